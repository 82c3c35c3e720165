#pragma once

#include <gtest/gtest.h>

#include "platform/test_desktop.h"
#include "platform/test_input.h"
#include "platform/window.h"
#include "toolkit/drawing_resources.h"

// Every toolkit test runs with an application object and the drawing scheme
// the program uses: base colour 192, 192, 192, logging off. The pointer
// starts away from every window with nothing held, whatever the test before
// left behind.
class ToolkitTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureTestApplication();
        TestInput::ParkPointer();
        const int rgb[3] = {192, 192, 192};
        GuiResourcesInit(rgb, 0, "");
    }
    void TearDown() override
    {
        Window::ReleaseCapture();
        ProcessEvents();
        GuiResourcesShutdown();
    }
};
