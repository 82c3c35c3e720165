#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/window.h"
#include "tests/platform/application.h"
#include "toolkit/drawing_resources.h"

// Every toolkit test runs with an application object and the drawing scheme
// the program uses: base colour 192, 192, 192, logging off.
class ToolkitTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        const int rgb[3] = {192, 192, 192};
        GuiResourcesInit(rgb, 0, "");
    }
    void TearDown() override
    {
        Window::ReleaseCapture();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GuiResourcesShutdown();
    }
};
