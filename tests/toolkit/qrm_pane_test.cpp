#include "toolkit/qrm_pane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device_context.h"
#include "platform/surface.h"
#include "platform/test_desktop.h"
#include "platform/test_input.h"
#include "platform/window_device_contexts.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/drawing_resources.h"

namespace {

constexpr ColorRef kInk = Rgb(0, 0, 200);

class TestPane : public QRMpane {
public:
    std::vector<std::string> log;
    // One clip box for each OnDraw call, so the size of this list also counts the paints.
    std::vector<Rect> clips;

    void OnCreated() override { log.push_back("created"); }
    void OnSized(uint32_t type, int cx, int cy) override
    {
        log.push_back("sized " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    void OnDraw(DeviceContext* dc) override
    {
        clips.push_back(dc->GetClipBox());
        // Fills the whole client area on purpose: what stays unpainted afterwards was held back by
        // the clip alone.
        dc->FillSolidRect(GetClientRect(), kInk);
        log.push_back("draw");
    }
    void OnMouseDown(int code, int x, int y) override { Mouse("down", code, x, y); }
    void OnMouseUp(int code, int x, int y) override { Mouse("up", code, x, y); }
    void OnMouseMoved(int code, int x, int y) override { Mouse("moved", code, x, y); }
    void OnVScrollRequest(uint32_t code, int32_t pos, Window*) override
    {
        log.push_back("v " + std::to_string(code) + " " + std::to_string(pos));
    }
    void OnHScrollRequest(uint32_t code, int32_t pos, Window*) override
    {
        log.push_back("h " + std::to_string(code) + " " + std::to_string(pos));
    }

private:
    void Mouse(const char* what, int code, int x, int y)
    {
        log.push_back(std::string(what) + " " + std::to_string(code) + " " + std::to_string(x) + "," +
                      std::to_string(y));
    }
};

// A shown top-level window with one pane at (10, 30), 120 x 90.
class QRMpaneTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        WindowClass topClass;
        topClass.background = BrushById(201)->colour;
        ASSERT_TRUE(top.Create(topClass, "top", kWsPopup | kWsVisible, Rect{0, 0, 300, 200}, nullptr, 0));
        ASSERT_TRUE(WaitUntilShown(top));
        WindowClass paneClass;
        paneClass.style = kCsDblClks;
        paneClass.background = BrushById(201)->colour;
        ASSERT_TRUE(pane.Create(paneClass, "test", kWsChild | kWsVisible, Rect{20, 20, 100, 100}, &top, 1));
        EXPECT_EQ(pane.log, (std::vector<std::string>{"created", "sized 0 80x80"}));
        pane.Place(10, 30, 120, 90);
        ProcessEvents();
        pane.log.clear();
        pane.clips.clear();
    }
    void TearDown() override
    {
        pane.DestroyWindow();
        top.DestroyWindow();
        ToolkitTest::TearDown();
    }

    // The log without its move entries, which simulated clicks may add and which the click tests
    // do not count.
    std::vector<std::string> Clicks() const
    {
        std::vector<std::string> clicks;
        for (const std::string& entry : pane.log)
            if (entry.rfind("moved", 0) != 0)
                clicks.push_back(entry);
        return clicks;
    }

    Window top;
    TestPane pane;
};

TEST_F(QRMpaneTest, PlaceMovesSizesAndShows)
{
    TestPane hidden;
    // Created without kWsVisible, so that it is Place that makes it visible.
    ASSERT_TRUE(hidden.Create(WindowClass{}, "", kWsChild, Rect{0, 0, 10, 10}, &top, 2));
    EXPECT_FALSE(hidden.IsWindowVisible());
    hidden.log.clear();
    hidden.Place(50, 60, 70, 40);
    EXPECT_TRUE(hidden.IsWindowVisible());
    // A single entry: moving, sizing and showing in one call must report the size once.
    EXPECT_EQ(hidden.log, (std::vector<std::string>{"sized 0 70x40"}));
    int w = 0, h = 0;
    hidden.GetClientSize(w, h);
    EXPECT_EQ(w, 70);
    EXPECT_EQ(h, 40);
    const Rect placed = hidden.GetWindowRect();
    // Place counts from the parent's client area while GetWindowRect gives screen coordinates, so
    // the expected origin is converted first.
    const Point origin = top.ClientToScreen(Point{50, 60});
    EXPECT_EQ(placed.left, origin.x);
    EXPECT_EQ(placed.top, origin.y);
}

TEST_F(QRMpaneTest, PaintHandsTheClippedPaintContextToOnDraw)
{
    // Gets any waiting paint out of the way; otherwise it could join the one under test and widen
    // its clip box.
    pane.UpdateWindow();
    pane.clips.clear();
    const Rect part{5, 6, 20, 30};
    // A marker colour that OnDraw does not use, so each pixel tells whether the paint reached it.
    pane.ClientSurface().Fill(pane.GetClientRect(), Rgb(1, 2, 3));
    pane.InvalidateRect(&part, false);
    pane.UpdateWindow();
    ASSERT_EQ(pane.clips.size(), 1u);
    EXPECT_EQ(pane.clips[0], part);
    EXPECT_EQ(pane.ClientSurface().Pixel(5, 6), kInk);
    EXPECT_EQ(pane.ClientSurface().Pixel(4, 6), Rgb(1, 2, 3)) << "outside the update rectangle";
    // Right and bottom edges are exclusive: column 20 is already outside a rectangle that ends at
    // 20, though row 29 is inside.
    EXPECT_EQ(pane.ClientSurface().Pixel(20, 29), Rgb(1, 2, 3));
}

TEST_F(QRMpaneTest, MouseCodesFollowShiftAndCtrl)
{
    using TestInput::Button;
    constexpr uint32_t none = TestInput::kNoKeys, shift = TestInput::kShift, ctrl = TestInput::kControl,
                       both = TestInput::kShift | TestInput::kControl;
    enum class Action { Press, Release, Move, DoubleClick };
    struct Case {
        Action action;
        Button button; // not for a move
        uint32_t keys;
        std::vector<std::string> expected;
    } cases[] = {
        {Action::Press, Button::Left, none, {"down 1 7,8"}},
        {Action::Press, Button::Left, ctrl, {"down 5 7,8"}},
        {Action::Press, Button::Left, shift, {"down 6 7,8"}},
        {Action::Press, Button::Left, both, {"down 5 7,8", "down 6 7,8"}},
        {Action::Press, Button::Right, none, {"down 11 7,8"}},
        {Action::Press, Button::Right, ctrl, {"down 11 7,8"}},
        {Action::Press, Button::Right, shift, {"down 13 7,8"}},
        {Action::Press, Button::Right, both, {"down 13 7,8"}},
        // The second press of a double-click is 2 whatever the keys.
        {Action::DoubleClick, Button::Left, both, {"down 5 7,8", "down 6 7,8", "up 1 7,8", "down 2 7,8", "up 1 7,8"}},
        {Action::Release, Button::Left, both, {"up 1 7,8"}},
        {Action::Release, Button::Right, ctrl, {"up 11 7,8"}},
        {Action::Move, Button::Left, none, {"moved 1 7,8"}},
        {Action::Move, Button::Left, ctrl, {"moved 1 7,8"}},
        {Action::Move, Button::Left, both, {"moved 2 7,8"}},
    };
    const Point at{7, 8};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected[0] + " keys " + std::to_string(c.keys));
        // Only the case's own events are written down: the pointer gets there
        // first (from beside the point, for a move), a release comes after
        // its press, and a press is let go of afterwards.
        TestInput::Move(pane, c.action == Action::Move ? Point{at.x + 1, at.y} : at);
        if (c.action == Action::Release)
            TestInput::Press(pane, c.button, at, c.keys);
        pane.log.clear();
        switch (c.action) {
        case Action::Press: TestInput::Press(pane, c.button, at, c.keys); break;
        case Action::Release: TestInput::Release(pane, c.button, at, c.keys); break;
        case Action::Move: TestInput::Move(pane, at, c.keys); break;
        case Action::DoubleClick: TestInput::DoubleClick(pane, c.button, at, c.keys); break;
        }
        EXPECT_EQ(pane.log, c.expected);
        if (c.action == Action::Press)
            TestInput::Release(pane, c.button, at);
    }
}

TEST_F(QRMpaneTest, DoubleClickSequences)
{
    // Each case clicks far from the one before, so that nothing but its own
    // two clicks make its double-click.
    using TestInput::Button;
    struct Case {
        Button button;
        uint32_t keys;
        Point at;
        std::vector<std::string> expected;
    } cases[] = {
        {Button::Left, TestInput::kNoKeys, Point{5, 5}, {"down 1 5,5", "up 1 5,5", "down 2 5,5", "up 1 5,5"}},
        {Button::Left, TestInput::kShift, Point{60, 60}, {"down 6 60,60", "up 1 60,60", "down 2 60,60", "up 1 60,60"}},
        {Button::Left, TestInput::kControl, Point{5, 60}, {"down 5 5,60", "up 1 5,60", "down 2 5,60", "up 1 5,60"}},
        {Button::Right, TestInput::kNoKeys, Point{100, 5}, {"down 11 100,5", "up 11 100,5", "up 11 100,5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected[0]);
        pane.log.clear();
        TestInput::DoubleClick(pane, c.button, c.at, c.keys);
        EXPECT_EQ(Clicks(), c.expected);
    }
}

// A scroll message carries 16 bits of position, so 70000 arrives as 70000 - 65536 = 4464. While
// tracking, a pane that has the bar asks it for the full value instead.
TEST_F(QRMpaneTest, ThumbTrackFromTheOwnBarCarriesTheFullPosition)
{
    pane.SendScroll(kSbVert, kSbThumbTrack, 70000);
    EXPECT_EQ(pane.log.back(), "v 5 4464") << "no bar to ask: the message's 16 bits";

    pane.ShowScrollBar(kSbVert, true);
    ScrollInfo info;
    info.mask = kSifRange | kSifPage;
    info.max = 100000;
    info.page = 10;
    pane.SetScrollInfo(kSbVert, info);
    pane.ShowScrollBar(kSbHorz, true);
    // Showing a bar takes room from the client area and may log sizes, so the log is emptied
    // before the requests.
    pane.log.clear();
    pane.SendScroll(kSbVert, kSbThumbTrack, 70000);
    // Only tracking asks the bar: the final thumb position, code 4, still comes with the cut value
    // 4464.
    pane.SendScroll(kSbVert, kSbThumbPosition, 70000);
    // Cut to 16 bits this would be 1, so the result shows that the horizontal bar is asked as
    // well.
    pane.SendScroll(kSbHorz, kSbThumbTrack, 65537);
    pane.SendScroll(kSbVert, kSbLineDown, 0);
    EXPECT_EQ(pane.log, (std::vector<std::string>{"v 5 70000", "v 4 4464", "h 5 65537", "v 1 0"}));
}

} // namespace
