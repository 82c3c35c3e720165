/*
 * Checks a child pane inside a shown top-level window by logging the hooks it calls. QRMpaneTest
 * creates both windows, moves the pane to its test position and empties the log, so each test sees
 * just what it causes. Events go either straight to the pane's client widget, in pane coordinates,
 * or through the top-level window, which needs the pane's offset added. Painting is checked by the
 * clip rectangle OnDraw receives and by the pixels it leaves. Unlike the frame, the pane is a
 * plain member and stays alive after its window is destroyed.
 */
#include "toolkit/qrm_pane.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <string>
#include <vector>

#include "platform/device_context.h"
#include "platform/surface.h"
#include "platform/window_device_contexts.h"
#include "platform/window_impl.h"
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
        // The pane is created visible inside this window, so it has to exist and be exposed first.
        ASSERT_TRUE(top.Create(topClass, "top", kWsPopup | kWsVisible, Rect{0, 0, 300, 200}, nullptr, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(TopWindow()));
        WindowClass paneClass;
        paneClass.style = kCsDblClks;
        paneClass.background = BrushById(201)->colour;
        // The rectangle holds left, top, right and bottom, so 20..100 gives the 80 x 80 client
        // size checked next. Place, by contrast, takes a position and a size.
        ASSERT_TRUE(pane.Create(paneClass, "test", kWsChild | kWsVisible, Rect{20, 20, 100, 100}, &top, 1));
        EXPECT_EQ(pane.log, (std::vector<std::string>{"created", "sized 0 80x80"}));
        pane.Place(10, 30, 120, 90);
        // Runs the events left over from creating and placing the pane, so that their entries are
        // cleared with the rest.
        QCoreApplication::processEvents();
        pane.log.clear();
        pane.clips.clear();
    }
    void TearDown() override
    {
        pane.DestroyWindow();
        top.DestroyWindow();
        ToolkitTest::TearDown();
    }

    QWindow* TopWindow() { return WindowImpl::Of(&top)->host->windowHandle(); }

    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at)
    {
        QWidget* client = ClientWidgetOf(pane);
        // A release names no held button, since Qt gives the state after the event.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), QPointF(client->mapToGlobal(at)), button, held, mods);
        QApplication::sendEvent(client, &event);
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

// The pane's left press codes differ from the frame's: Ctrl gives 5 and Shift 6 in place of the
// plain 1, and both together make two calls, 5 before 6. A left double click gives 2 whatever the
// modifiers. Right presses, releases and moves follow the same codes as in the frame.
TEST_F(QRMpaneTest, MouseCodesFollowShiftAndCtrl)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier,
                                both = Qt::ShiftModifier | Qt::ControlModifier;
    struct Case {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        std::vector<std::string> expected;
    } cases[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, none, {"down 1 7,8"}},
        {QEvent::MouseButtonPress, Qt::LeftButton, ctrl, {"down 5 7,8"}},
        {QEvent::MouseButtonPress, Qt::LeftButton, shift, {"down 6 7,8"}},
        {QEvent::MouseButtonPress, Qt::LeftButton, both, {"down 5 7,8", "down 6 7,8"}},
        {QEvent::MouseButtonPress, Qt::RightButton, none, {"down 11 7,8"}},
        {QEvent::MouseButtonPress, Qt::RightButton, ctrl, {"down 11 7,8"}},
        {QEvent::MouseButtonPress, Qt::RightButton, shift, {"down 13 7,8"}},
        {QEvent::MouseButtonPress, Qt::RightButton, both, {"down 13 7,8"}},
        {QEvent::MouseButtonDblClick, Qt::LeftButton, both, {"down 2 7,8"}},
        {QEvent::MouseButtonRelease, Qt::LeftButton, both, {"up 1 7,8"}},
        {QEvent::MouseButtonRelease, Qt::RightButton, ctrl, {"up 11 7,8"}},
        {QEvent::MouseMove, Qt::NoButton, none, {"moved 1 7,8"}},
        {QEvent::MouseMove, Qt::NoButton, ctrl, {"moved 1 7,8"}},
        {QEvent::MouseMove, Qt::NoButton, both, {"moved 2 7,8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected[0] + " mods " + std::to_string(int(c.mods)));
        pane.log.clear();
        Mouse(c.type, c.button, c.mods, QPoint(7, 8));
        EXPECT_EQ(pane.log, c.expected);
    }
}

// A left double click reports its second press as code 2, even where the first press gave 5 or 6.
// A right one reports no second press, only the second release.
TEST_F(QRMpaneTest, DoubleClickSequences)
{
    // The pane lies at (10, 30) in the top-level window. Each case clicks far
    // from the one before, so that its first click starts a new double-click.
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        QPoint at;
        std::vector<std::string> expected;
    } cases[] = {
        {Qt::LeftButton, Qt::NoModifier, QPoint(5, 5), {"down 1 5,5", "up 1 5,5", "down 2 5,5", "up 1 5,5"}},
        {Qt::LeftButton, Qt::ShiftModifier, QPoint(60, 60), {"down 6 60,60", "up 1 60,60", "down 2 60,60", "up 1 60,60"}},
        {Qt::LeftButton, Qt::ControlModifier, QPoint(5, 60), {"down 5 5,60", "up 1 5,60", "down 2 5,60", "up 1 5,60"}},
        {Qt::RightButton, Qt::NoModifier, QPoint(100, 5), {"down 11 100,5", "up 11 100,5", "up 11 100,5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected[0]);
        pane.log.clear();
        // The click goes through the top-level window, so the pane's place is added: 5,5 in the
        // pane is sent as 15,35.
        QTest::mouseDClick(TopWindow(), c.button, c.mods, c.at + QPoint(10, 30));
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
