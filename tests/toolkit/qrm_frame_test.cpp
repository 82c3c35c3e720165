#include "toolkit/qrm_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device_context.h"
#include "platform/status_bar.h"
#include "platform/surface.h"
#include "platform/system_colours.h"
#include "platform/test_desktop.h"
#include "platform/test_input.h"
#include "platform/virtual_keys.h"
#include "platform/window_metrics.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/drawing_resources.h"

namespace {

constexpr ColorRef kInk = Rgb(30, 60, 90);

// A frame that writes down every hook call. Frames delete themselves when
// their window goes; `gone` tells the test.
class TestFrame : public QRMframe {
public:
    // The flag must outlive the frame, because the destructor writes through this pointer.
    explicit TestFrame(bool* gone) : gone(gone) {}
    ~TestFrame() override { *gone = true; }

    std::vector<std::string> log;
    bool allowClose = true;
    // Stays at -1 until the first OnSized call fills it in. A client rectangle starts at 0, so -1
    // cannot be mistaken for a recorded one.
    Rect statusBarAtFirstSize{-1, -1, -1, -1};
    bool statusBarAtCreated = false;

    void OnDraw(DeviceContext* dc) override
    {
        // Paints everything, so that the border is seen to go on top.
        dc->FillSolidRect(GetClientRect(), kInk);
        // Returns with another pen selected, so the border lines get their own colours only if the
        // frame selects its pens after this hook.
        dc->SelectPen(*PenById(5));
        log.push_back("draw");
    }
    void OnCreated() override
    {
        // Two conditions: the bar object must exist and its window must already be created when
        // this hook runs.
        statusBarAtCreated = statusBar && statusBar->IsCreated();
        log.push_back("created");
    }
    void OnCommand(uint32_t id) override { log.push_back("command " + std::to_string(id)); }
    void OnSized(uint32_t type, int cx, int cy) override
    {
        // Later sizes leave the record alone, so it keeps the bar's rectangle from before the
        // frame placed it.
        if (statusBarAtFirstSize.left == -1 && statusBar)
            statusBarAtFirstSize = statusBar->GetClientRect();
        log.push_back("sized " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    bool CanClose() override
    {
        log.push_back("can close");
        return allowClose;
    }
    void OnMouseDown(int code, int x, int y) override { Mouse("down", code, x, y); }
    void OnMouseUp(int code, int x, int y) override { Mouse("up", code, x, y); }
    void OnMouseMoved(int code, int x, int y) override { Mouse("moved", code, x, y); }
    void OnKeyPressed(uint32_t key, uint32_t repeat, uint32_t) override
    {
        log.push_back("key " + std::to_string(key) + " " + std::to_string(repeat));
    }
    void OnCharTyped(uint32_t c, uint32_t repeat, uint32_t) override
    {
        log.push_back("char " + std::to_string(c) + " " + std::to_string(repeat));
    }

private:
    // Gives entries such as "down 5 40,50": the hook, the code, then the position in client
    // coordinates.
    void Mouse(const char* what, int code, int x, int y)
    {
        log.push_back(std::string(what) + " " + std::to_string(code) + " " + std::to_string(x) + "," +
                      std::to_string(y));
    }
    bool* gone;
};

class QRMframeTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        // Has to come first: BrushById below needs the drawing resources that the base class sets
        // up.
        ToolkitTest::SetUp();
        // The fixture has no delete for this. The frame goes when its window is destroyed, either
        // by the test or in TearDown.
        frame = new TestFrame(&gone);
        WindowClass windowClass;
        windowClass.style = kCsDblClks;
        windowClass.background = BrushById(201)->colour;
        // An outer rectangle that leaves a client area of 400 x 300.
        const Rect outer{20, 20, 20 + 400 + 2 * kSizingBorder, 20 + 300 + 2 * kSizingBorder + kCaptionHeight};
        ASSERT_TRUE(frame->Create(windowClass, "Frame", kWsOverlappedWindow | kWsClipChildren, outer));
    }
    void TearDown() override
    {
        // After a test that closed the frame the pointer dangles, so the flag is asked before the
        // frame is touched.
        if (!gone)
            frame->DestroyWindow();
        EXPECT_TRUE(gone);
        ToolkitTest::TearDown();
    }

    void Show()
    {
        frame->ShowWindow(kSwShow);
        ASSERT_TRUE(WaitUntilShown(*frame));
        ProcessEvents();
        frame->log.clear();
    }

    bool gone = false;
    TestFrame* frame = nullptr;
};

TEST_F(QRMframeTest, CreationMakesTheStatusBarThenCallsOnCreatedThenSizes)
{
    EXPECT_EQ(frame->log, (std::vector<std::string>{"created", "sized 0 400x300"}));
    EXPECT_TRUE(frame->statusBarAtCreated);
    EXPECT_EQ(frame->statusBarAtFirstSize, (Rect{0, 0, 1, 1})) << "OnSized comes before the bar is placed";
    EXPECT_EQ(frame->GetExStyle() & kWsExClientEdge, 0u) << "the frame draws its own border";
    ASSERT_NE(frame->statusBar, nullptr);
    EXPECT_EQ(frame->statusBar->GetDlgCtrlID(), 711u);
    EXPECT_EQ(frame->statusBar->PartCount(), 1);
    EXPECT_EQ(frame->statusBar->Text(0), "");
}

// All numbers derive from the 400 x 300 client area. The inner size is 400 - 1 by 300 - 20, and
// the bar starts at 300 - 18 = 282. Being 21 high, the bar ends at 303, three pixels past the
// client's lower edge.
TEST_F(QRMframeTest, InnerSizeAndStatusBarPlacementFollowTheClientArea)
{
    int w = 0, h = 0;
    frame->GetInnerSize(w, h);
    EXPECT_EQ(w, 399);
    EXPECT_EQ(h, 280);
    const Rect bar = frame->statusBar->GetWindowRect();
    const Point topLeft = frame->ScreenToClient(Point{bar.left, bar.top});
    EXPECT_EQ(topLeft.x, 0);
    EXPECT_EQ(topLeft.y, 282);
    EXPECT_EQ(bar.Width(), 399);
    EXPECT_EQ(bar.Height(), 21);

    frame->log.clear();
    const Rect outer = frame->GetWindowRect();
    // kSwpNoMove makes the two zeros count for nothing. Borders and caption keep their sizes, so
    // the client area grows by the same 100 x 50; the bar then starts at 350 - 18 = 332 and is 500
    // - 1 wide.
    frame->SetWindowPos(ZOrder::Top, 0, 0, outer.Width() + 100, outer.Height() + 50, kSwpNoMove);
    EXPECT_EQ(frame->log, (std::vector<std::string>{"sized 0 500x350"}));
    const Rect moved = frame->statusBar->GetWindowRect();
    EXPECT_EQ(frame->ScreenToClient(Point{moved.left, moved.top}).y, 332);
    EXPECT_EQ(moved.Width(), 499);
}

// Crossing points show the drawing order: the right line takes 399,0 from the top line, and the
// line at y 280 takes 0,280 from the left line. Those two lines lie just outside the inner size of
// 399 x 280. Point 398,290 is inside the status bar's rectangle, yet the frame's own surface is
// expected to keep OnDraw's colour there.
TEST_F(QRMframeTest, BorderLinesAreDrawnOverWhatOnDrawPainted)
{
    frame->UpdateWindow();
    const Surface& s = frame->ClientSurface();
    const ColorRef shadow = GetSystemColour(SystemColour::ButtonShadow);
    const ColorRef highlight = GetSystemColour(SystemColour::ButtonHighlight);
    struct Case {
        int x, y;
        ColorRef expected;
    } cases[] = {
        {0, 150, shadow},     // left edge
        {0, 299, shadow},
        {200, 0, shadow},     // top edge
        {0, 0, shadow},
        {399, 150, highlight}, // right edge, over the top edge's last pixel
        {399, 0, highlight},
        {399, 299, highlight},
        {200, 280, highlight}, // above the status bar, over the left edge
        {0, 280, highlight},
        {200, 150, kInk},      // what OnDraw painted
        {1, 1, kInk},
        {200, 279, kInk},
        {200, 281, kInk},
        {398, 290, kInk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(s.Pixel(c.x, c.y), c.expected);
    }
}

TEST_F(QRMframeTest, MouseCodesFollowShiftAndCtrl)
{
    Show();
    using TestInput::Button;
    constexpr uint32_t none = TestInput::kNoKeys, shift = TestInput::kShift, ctrl = TestInput::kControl,
                       both = TestInput::kShift | TestInput::kControl;
    enum class Action { Press, Release, Move };
    struct Case {
        Action action;
        Button button; // not for a move
        uint32_t keys;
        std::vector<std::string> expected;
    } cases[] = {
        {Action::Press, Button::Left, none, {"down 1 40,50"}},
        {Action::Press, Button::Left, shift, {"down 2 40,50"}},
        {Action::Press, Button::Left, ctrl, {"down 1 40,50", "down 5 40,50"}},
        {Action::Press, Button::Left, both, {"down 2 40,50", "down 5 40,50"}},
        {Action::Press, Button::Right, none, {"down 11 40,50"}},
        {Action::Press, Button::Right, ctrl, {"down 11 40,50"}},
        {Action::Press, Button::Right, shift, {"down 13 40,50"}},
        {Action::Press, Button::Right, both, {"down 13 40,50"}},
        {Action::Release, Button::Left, both, {"up 1 40,50"}},
        {Action::Release, Button::Right, shift, {"up 11 40,50"}},
        {Action::Move, Button::Left, none, {"moved 1 40,50"}},
        {Action::Move, Button::Left, ctrl, {"moved 1 40,50"}},
        {Action::Move, Button::Left, shift, {"moved 2 40,50"}},
    };
    const Point at{40, 50};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected[0] + " keys " + std::to_string(c.keys));
        // Only the case's own event is written down: the pointer gets there
        // first (from beside the point, for a move), a release comes after
        // its press, and a press is let go of afterwards.
        TestInput::Move(*frame, c.action == Action::Move ? Point{at.x + 1, at.y} : at);
        if (c.action == Action::Release)
            TestInput::Press(*frame, c.button, at, c.keys);
        frame->log.clear();
        switch (c.action) {
        case Action::Press: TestInput::Press(*frame, c.button, at, c.keys); break;
        case Action::Release: TestInput::Release(*frame, c.button, at, c.keys); break;
        case Action::Move: TestInput::Move(*frame, at, c.keys); break;
        }
        EXPECT_EQ(frame->log, c.expected);
        if (c.action == Action::Press)
            TestInput::Release(*frame, c.button, at);
    }
}

TEST_F(QRMframeTest, DoubleClickGivesNoSecondPress)
{
    Show();
    TestInput::DoubleClick(*frame, TestInput::Button::Left, Point{60, 70});
    std::vector<std::string> clicks;
    for (const std::string& entry : frame->log)
        if (entry.rfind("moved", 0) != 0)
            clicks.push_back(entry);
    EXPECT_EQ(clicks, (std::vector<std::string>{"down 1 60,70", "up 1 60,70", "up 1 60,70"}));
}

TEST_F(QRMframeTest, KeysAndCharactersReachTheirHooks)
{
    Show();
    TestInput::KeyDown(*frame, kVkF9);
    TestInput::KeyUp(*frame, kVkF9);
    TestInput::KeyDown(*frame, 'X');
    TestInput::KeyUp(*frame, 'X');
    EXPECT_EQ(frame->log, (std::vector<std::string>{"key 120 1", "key 88 1", "char 120 1"}));
}

TEST_F(QRMframeTest, OnlyTheRoutedCommandIdsReachOnCommand)
{
    // This test does not call Show, so the entries from creation are still in the log.
    frame->log.clear();
    // Most of these sit on either side of a limit: 29700 and 29999 get through while 29699 and
    // 30000 do not, and 9001 does while 9002 does not.
    for (uint32_t id : {0u, 1u, 9001u, 9002u, 29699u, 29700u, 29999u, 30000u})
        frame->SendCommand(id);
    EXPECT_EQ(frame->log,
              (std::vector<std::string>{"command 1", "command 9001", "command 29700", "command 29999"}));
}

TEST_F(QRMframeTest, CanCloseRefusingKeepsTheWindowAndAllowingDestroysIt)
{
    Show();
    frame->allowClose = false;
    frame->SendClose();
    TestInput::RequestClose(*frame); // as the title bar's close button
    EXPECT_EQ(frame->log, (std::vector<std::string>{"can close", "can close"}));
    EXPECT_TRUE(frame->IsCreated());
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_FALSE(gone);

    frame->allowClose = true;
    frame->SendClose();
    EXPECT_TRUE(gone) << "the frame deletes itself once its window is destroyed";
}

} // namespace
