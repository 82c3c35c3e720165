#pragma once

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "app/main_frame.h"
#include "platform/device_context.h"
#include "platform/surface.h"
#include "platform/system_colours.h"
#include "platform/test_desktop.h"
#include "platform/test_input.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "toolkit/drawing_resources.h"
#include "toolkit/qrm_buttonbar.h"

// The pixels of a rectangle of a surface, row by row.
inline std::vector<ColorRef> Area(const Surface& s, const Rect& r)
{
    std::vector<ColorRef> p;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            p.push_back(s.Pixel(x, y));
    return p;
}

// A parameter value as the panel draws it, on its own: right-aligned at the
// anchor in the panel's font on the button face, with nothing to clip it.
inline std::vector<ColorRef> ValueAlone(const std::string& text, const Rect& area, Point anchor)
{
    Surface s(anchor.x + 10, anchor.y + 20, GetSystemColour(SystemColour::ButtonFace));
    DeviceContext dc(&s);
    dc.SelectFont(*FontById(1));
    dc.SetBkColor(GetSystemColour(SystemColour::ButtonFace));
    dc.SetTextAlign(kAlignRight | kAlignTop);
    dc.TextOut(anchor.x, anchor.y, text);
    return Area(s, area);
}

// The main window as the program makes it, headless, with a scripted Ui, in
// a temporary current directory (where the settings file is read from and
// written to). Input goes through the desktop's event path.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureTestApplication();
        const int rgb[3] = {192, 192, 192};
        GuiResourcesInit(rgb, 0, "");
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        previousDirectory = here;
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        BeforeFrame();
        Open();
    }

    void TearDown() override
    {
        Close();
        ProcessEvents();
        GuiResourcesShutdown();
        ASSERT_EQ(chdir(previousDirectory.c_str()), 0);
    }

    // Runs before the frame is made (a test's settings file, say).
    virtual void BeforeFrame() {}

    void Open()
    {
        frame = new MainFrame(ui);
        ASSERT_TRUE(frame->CreateMainWindow());
        frame->ShowWindow(kSwShowNormal);
        ASSERT_TRUE(WaitUntilShown(*frame));
        ProcessEvents();
    }

    // Destroys the window; the frame deletes itself (and writes the settings).
    void Close()
    {
        if (!frame)
            return;
        frame->DestroyWindow();
        frame = nullptr;
        ProcessEvents();
    }

    // A click in the middle of a button of one of the frame's bars.
    void ClickButton(QRMbuttonbar* bar, int index)
    {
        const QRMbutton* b = bar->GetButton(index);
        ASSERT_NE(b, nullptr);
        const Point at{b->x + b->width / 2, b->y + b->height / 2};
        // The desktop drops a move to where the pointer already is, and a
        // window made by the test before may have left it there.
        TestInput::Move(*bar, Point{at.x + 1, at.y});
        TestInput::Move(*bar, at);
        TestInput::Click(*bar, TestInput::Button::Left, at);
        ProcessEvents();
    }

    TempDir dir;
    ScriptedUi ui;
    MainFrame* frame = nullptr;
    std::string previousDirectory;
};
