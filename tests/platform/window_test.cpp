/*
 * Creates real windows, acts on them and compares the handler calls that follow with expected
 * text. Recorder turns its handler calls into strings in `log`, so one vector comparison checks
 * both order and arguments, and the drawing tests read pixels back from the client surface. The
 * fixture supplies a shown parent and sends mouse events straight to a client widget. Creation
 * itself leaves entries, so tests that look at later calls clear the log first. The capture, the
 * main window and Qt's event queue belong to the whole process, so a test must not leave them
 * changed for the next one.
 */
#include "platform/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/frame_window.h"
#include "platform/mouse_flags.h"
#include "platform/qt_key_map.h"
#include "platform/status_bar.h"
#include "platform/system_colours.h"
#include "platform/surface.h"
#include "platform/virtual_keys.h"
#include "platform/window_device_contexts.h"
#include "platform/window_impl.h"
#include "platform/window_metrics.h"
#include "tests/platform/application.h"

namespace {

// The two colours differ in every channel, so a single pixel tells whether the erase or the ink
// touched it last.
constexpr ColorRef kBackground = Rgb(10, 20, 30);
constexpr ColorRef kInk = Rgb(200, 0, 0);

// A window that writes down every handler call.
class Recorder : public Window {
public:
    std::vector<std::string> log;
    std::vector<Rect> paints;
    bool paintInk = false; // the paint fills its rectangle with kInk
    // The window named by the last OnCaptureChanged, null when the capture went to nobody. The log
    // says only whether there was one.
    Window* captureGainer = nullptr;

    // Forgets the calls so far. paintInk and captureGainer keep their values.
    void Clear() { log.clear(); paints.clear(); }

protected:
    int OnCreate(const CreateStruct&) override
    {
        log.push_back("create");
        return 0;
    }
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override
    {
        log.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    void OnPaint() override
    {
        PaintDC dc(*this);
        // The rectangle is that of the whole update region, so two invalidations before one paint
        // give a single entry.
        paints.push_back(dc.PaintRect());
        if (paintInk)
            dc.FillSolidRect(dc.PaintRect(), kInk);
        log.push_back("paint");
    }
    void OnClose() override
    {
        log.push_back("close");
        // The base handler does the actual destroying; without this call the entry would be
        // written and the window would stay.
        Window::OnClose();
    }
    void OnDestroy() override { log.push_back("destroy"); }
    void OnNcDestroy() override
    {
        log.push_back("ncdestroy");
        Window::OnNcDestroy();
    }
    void OnCommandMessage(uint32_t id) override { log.push_back("command " + std::to_string(id)); }
    // One format for all the mouse handlers. Shift is written before ctrl, whatever order they
    // were pressed in, as in "ldown+shift+ctrl 4,6"; the other flags are left out.
    void Mouse(const char* what, uint32_t flags, Point p)
    {
        std::string s = what;
        if (flags & kMkShift)
            s += "+shift";
        if (flags & kMkControl)
            s += "+ctrl";
        log.push_back(s + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void OnLButtonDown(uint32_t f, Point p) override { Mouse("ldown", f, p); }
    void OnLButtonUp(uint32_t f, Point p) override { Mouse("lup", f, p); }
    void OnLButtonDblClk(uint32_t f, Point p) override { Mouse("ldbl", f, p); }
    void OnRButtonDown(uint32_t f, Point p) override { Mouse("rdown", f, p); }
    void OnRButtonUp(uint32_t f, Point p) override { Mouse("rup", f, p); }
    void OnRButtonDblClk(uint32_t f, Point p) override { Mouse("rdbl", f, p); }
    void OnMouseMove(uint32_t f, Point p) override { Mouse("move", f, p); }
    // The repeat count is always written, " again" only when the key was already down: "key 65 1"
    // for a first press, "key 65 1 again" for an auto-repeat.
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override
    {
        log.push_back("key " + std::to_string(key) + " " + std::to_string(repeat) +
                      ((flags & kKfRepeat) ? " again" : ""));
    }
    void OnChar(uint32_t c, uint32_t, uint32_t) override { log.push_back("char " + std::to_string(c)); }
    void OnTimer(uint32_t id) override { log.push_back("timer " + std::to_string(id)); }
    void OnCaptureChanged(Window* gaining) override
    {
        captureGainer = gaining;
        log.push_back(gaining ? "capture lost to a window" : "capture lost");
    }
    void OnVScroll(uint32_t code, uint32_t pos, Window*) override
    {
        log.push_back("vscroll " + std::to_string(code) + " " + std::to_string(pos));
    }
};

class WindowTest : public testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    // Runs while `parent` still exists, as members go after TearDown. The capture is shared by all
    // windows and would reach into the next test. Deferred deletions normally wait for an event
    // loop to come round, which many tests never run, so they are delivered by hand.
    void TearDown() override
    {
        Window::ReleaseCapture();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Erasing with kBackground is what lets the painting tests recognise an erased pixel; `style`
    // matters to the double-click test.
    static WindowClass Class(uint32_t style = 0)
    {
        WindowClass c;
        c.style = style;
        c.background = kBackground;
        return c;
    }

    // A shown top-level parent with a client area of 300 x 200.
    void MakeParent()
    {
        // Works back from the client size: a border on both sides in each direction, and the
        // caption once, at the top.
        const Rect outer{50, 50, 50 + 300 + 2 * kSizingBorder, 50 + 200 + 2 * kSizingBorder + kCaptionHeight};
        ASSERT_TRUE(parent.Create(Class(), "parent", kWsOverlappedWindow | kWsVisible, outer, nullptr, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(TopWindow()));
    }

    // Needs a created parent: the host widget and its native window are looked up afresh on each
    // call.
    QWindow* TopWindow() { return WindowImpl::Of(&parent)->host->windowHandle(); }

    static QWidget* Client(Window& w) { return ClientWidgetOf(w); }

    // Delivers the event synchronously and directly to the client widget, so the handlers have run
    // on return. Qt's own search for the widget under the mouse and its double-click detection are
    // bypassed.
    static void Send(Window& w, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers mods,
                     QPoint at)
    {
        QWidget* client = Client(w);
        // Qt's `buttons` is the state after the event: a release holds nothing any more, a press
        // holds its own button, and a move sent with NoButton holds none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), QPointF(client->mapToGlobal(at)), button, held, mods);
        QApplication::sendEvent(client, &event);
    }

    Recorder parent;
};

TEST_F(WindowTest, CreationIsFollowedAtOnceByASize)
{
    MakeParent();
    Recorder child;
    ASSERT_TRUE(child.Create(Class(), "child", kWsChild | kWsVisible, Rect{10, 20, 110, 70}, &parent, 7));
    // The child spans 10 to 110 and 20 to 70, hence 100x50. The size entry is there without any
    // event loop having run.
    EXPECT_EQ(child.log, (std::vector<std::string>{"create", "size 0 100x50"}));
    EXPECT_EQ(child.GetClientRect(), (Rect{0, 0, 100, 50}));
    EXPECT_EQ(child.ClientSurface().Width(), 100);
    EXPECT_EQ(child.ClientSurface().Height(), 50);
    EXPECT_EQ(child.GetDlgCtrlID(), 7u);
    EXPECT_EQ(child.GetParent(), &parent);
}

TEST_F(WindowTest, RefusedCreationLeavesNoWindow)
{
    struct Refuser : Recorder {
        // A result of -1 makes Create fail, where Recorder's 0 lets it go on.
        int OnCreate(const CreateStruct&) override { return -1; }
    } refuser;
    MakeParent();
    EXPECT_FALSE(refuser.Create(Class(), "", kWsChild, Rect{0, 0, 10, 10}, &parent, 1));
    EXPECT_FALSE(refuser.IsCreated());
    Recorder orphan;
    // A child style without a parent is refused before there is anything to show.
    EXPECT_FALSE(orphan.Create(Class(), "", kWsChild, Rect{0, 0, 10, 10}, nullptr, 1));
}

TEST_F(WindowTest, OuterRectangleOfATopLevelWindowGivesItsClientSize)
{
    // The first outer rectangle is 930 x 650; the frame takes 8 across and 27 down (two borders of
    // 4 and a caption of 19), leaving 922 x 623. The client edge takes 2 more on every side,
    // giving 918 x 619. The popup has no frame, so its 50 x 18 is all client area.
    struct Case {
        uint32_t style;
        uint32_t exStyle;
        Rect outer;
        Size client;
    } cases[] = {
        {kWsOverlappedWindow, 0, Rect{20, 20, 950, 670}, Size{922, 623}},
        {kWsOverlappedWindow, kWsExClientEdge, Rect{20, 20, 950, 670}, Size{918, 619}},
        {kWsPopup, 0, Rect{5, 5, 55, 23}, Size{50, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Recorder w;
        ASSERT_TRUE(w.CreateEx(c.exStyle, Class(), "t", c.style, c.outer, nullptr, 0));
        EXPECT_EQ(w.GetClientRect(), (Rect{0, 0, c.client.cx, c.client.cy}));
        // These windows are never shown, so the outer rectangle must be right without help from
        // the window system.
        EXPECT_EQ(w.GetWindowRect(), c.outer);
        w.DestroyWindow();
    }
}

TEST_F(WindowTest, PlacementThatChangesTheClientSizeReportsItBeforeReturning)
{
    MakeParent();
    Recorder child;
    ASSERT_TRUE(child.Create(Class(), "", kWsChild | kWsVisible, Rect{0, 0, 40, 30}, &parent, 1));
    child.Clear();
    child.SetWindowPos(ZOrder::Top, 5, 5, 40, 30, 0); // a move alone
    EXPECT_TRUE(child.log.empty());
    // The origin stays at 5,5 and only the size changes, so one size entry is expected, already
    // written when the call returns.
    child.SetWindowPos(ZOrder::Top, 5, 5, 60, 35, kSwpShowWindow);
    EXPECT_EQ(child.log, (std::vector<std::string>{"size 0 60x35"}));
    const Rect screen = child.GetWindowRect();
    // The child's position is relative to the parent's client area, so mapping 5,5 to the screen
    // must give the child's outer corner.
    const Point origin = parent.ClientToScreen(Point{5, 5});
    EXPECT_EQ(screen.left, origin.x);
    EXPECT_EQ(screen.top, origin.y);
}

TEST_F(WindowTest, InvalidationErasesOnlyWhenAskedAndPaintsTheUnion)
{
    MakeParent();
    Recorder child;
    ASSERT_TRUE(child.Create(Class(), "", kWsChild | kWsVisible, Rect{0, 0, 50, 40}, &parent, 1));
    // Uses up the invalidation left by creation, so that it cannot join the rectangles below.
    child.UpdateWindow();
    // Drawn straight on the surface, past OnPaint. Ink that survives an update proves that nothing
    // was erased there.
    child.ClientSurface().Fill(child.GetClientRect(), kInk);
    child.Clear();

    // Their union takes the smallest left and top and the largest right and bottom: 2,3 to 30,12,
    // including the gap between them.
    const Rect a{2, 3, 10, 8}, b{20, 5, 30, 12};
    child.InvalidateRect(&a, false);
    child.InvalidateRect(&b, false);
    Rect update;
    ASSERT_TRUE(child.GetUpdateRect(&update));
    EXPECT_EQ(update, (Rect{2, 3, 30, 12}));
    child.UpdateWindow();
    ASSERT_EQ(child.paints.size(), 1u);
    EXPECT_EQ(child.paints[0], (Rect{2, 3, 30, 12}));
    EXPECT_EQ(child.ClientSurface().Pixel(5, 5), kInk) << "no erase was asked for";
    // With a null pointer the call only answers whether anything is invalid; the update has just
    // cleared it.
    EXPECT_FALSE(child.GetUpdateRect(nullptr));

    // Only `a` is invalid now: 5,5 lies inside it and is erased, while 15,5 lies right of its edge
    // at 10 and keeps the ink.
    child.InvalidateRect(&a, true);
    child.UpdateWindow();
    EXPECT_EQ(child.ClientSurface().Pixel(5, 5), kBackground);
    EXPECT_EQ(child.ClientSurface().Pixel(15, 5), kInk) << "outside the update rectangle";

    child.UpdateWindow();
    EXPECT_EQ(child.paints.size(), 2u) << "nothing invalid, nothing painted";
}

TEST_F(WindowTest, InvalidatedShownWindowPaintsWhenTheLoopRuns)
{
    MakeParent();
    Recorder child;
    child.paintInk = true;
    ASSERT_TRUE(child.Create(Class(), "", kWsChild | kWsVisible, Rect{0, 0, 50, 40}, &parent, 1));
    // Lets the first paint happen, so that the single paint counted below comes from Invalidate.
    QCoreApplication::processEvents();
    child.Clear();
    child.Invalidate(false);
    // Invalidate only marks the area; the paint waits for the event loop.
    EXPECT_TRUE(child.paints.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(child.paints.size(), 1u);
    EXPECT_EQ(child.paints[0], child.GetClientRect());
    // The last pixel of the 50 x 40 client area, as right and bottom edges are exclusive.
    EXPECT_EQ(child.ClientSurface().Pixel(49, 39), kInk);
}

TEST_F(WindowTest, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredStrip)
{
    MakeParent();
    Recorder child;
    ASSERT_TRUE(child.Create(Class(), "", kWsChild | kWsVisible, Rect{0, 0, 20, 30}, &parent, 1));
    child.UpdateWindow();
    Surface& s = child.ClientSurface();
    // Row y gets grey level y, so a pixel read later names the row it came from.
    for (int y = 0; y < 30; ++y)
        s.Fill(Rect{0, y, 20, y + 1}, Rgb(y, y, y));
    // Up by 16: row 16 lands on row 0 and row 29 on row 13, which leaves rows 14 to 29 uncovered.
    child.ScrollWindow(0, -16);
    EXPECT_EQ(s.Pixel(3, 0), Rgb(16, 16, 16));
    EXPECT_EQ(s.Pixel(3, 13), Rgb(29, 29, 29));
    Rect update;
    ASSERT_TRUE(child.GetUpdateRect(&update));
    EXPECT_EQ(update, (Rect{0, 14, 20, 30}));
    child.UpdateWindow();
    EXPECT_EQ(s.Pixel(3, 14), kBackground) << "the strip is erased";

    // Down by 5, starting from the scrolled picture: row 0 held grey 16 and moves to row 5, and
    // rows 0 to 4 are uncovered.
    child.ScrollWindow(0, 5);
    EXPECT_EQ(s.Pixel(3, 5), Rgb(16, 16, 16));
    ASSERT_TRUE(child.GetUpdateRect(&update));
    EXPECT_EQ(update, (Rect{0, 0, 20, 5}));
}

TEST_F(WindowTest, MouseFlagsCarryShiftAndCtrl)
{
    MakeParent();
    struct Case {
        Qt::KeyboardModifiers mods;
        const char* expected;
    } cases[] = {
        {Qt::NoModifier, "ldown 4,6"},
        {Qt::ShiftModifier, "ldown+shift 4,6"},
        {Qt::ControlModifier, "ldown+ctrl 4,6"},
        {Qt::ShiftModifier | Qt::ControlModifier, "ldown+shift+ctrl 4,6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        parent.Clear();
        Send(parent, QEvent::MouseButtonPress, Qt::LeftButton, c.mods, QPoint(4, 6));
        EXPECT_EQ(parent.log, (std::vector<std::string>{c.expected}));
        // Ends the press so that the next case starts with no button down. Its entry is dropped by
        // the next Clear.
        Send(parent, QEvent::MouseButtonRelease, Qt::LeftButton, c.mods, QPoint(4, 6));
    }
}

TEST_F(WindowTest, DoubleClickArrivesAsPressReleaseDoubleClickRelease)
{
    // Each case clicks far from the one before, so that its first click is
    // not taken for the second half of a double-click.
    struct Case {
        // With kCsDblClks the second press arrives as a double-click; without it, as one more
        // ordinary press.
        uint32_t classStyle;
        Qt::MouseButton button;
        QPoint at;
        std::vector<std::string> expected;
    } cases[] = {
        {kCsDblClks, Qt::LeftButton, QPoint(30, 40), {"ldown 30,40", "lup 30,40", "ldbl 30,40", "lup 30,40"}},
        {0, Qt::LeftButton, QPoint(150, 100), {"ldown 150,100", "lup 150,100", "ldown 150,100", "lup 150,100"}},
        {kCsDblClks, Qt::RightButton, QPoint(30, 100), {"rdown 30,100", "rup 30,100", "rdbl 30,100", "rup 30,100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected[2]);
        Recorder top;
        ASSERT_TRUE(top.Create(Class(c.classStyle), "", kWsOverlappedWindow | kWsVisible,
                               Rect{0, 0, 200, 150}, nullptr, 0));
        QWindow* window = WindowImpl::Of(&top)->host->windowHandle();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        top.Clear();
        // Goes in at the native window, unlike Send, so that Qt itself finds the widget and
        // recognises the double-click.
        QTest::mouseDClick(window, c.button, Qt::NoModifier, c.at);
        std::vector<std::string> clicks;
        // Moves that come along with the clicks are left out, as their number is not what is
        // tested. rfind from position 0 matches only at the start of the entry.
        for (const std::string& entry : top.log)
            if (entry.rfind("move", 0) != 0)
                clicks.push_back(entry);
        EXPECT_EQ(clicks, c.expected);
        top.DestroyWindow();
    }
}

TEST_F(WindowTest, KeysArriveAsVirtualKeysThenCharacters)
{
    MakeParent();
    // The key code names the key, the character names its text. Shift+1 reaches Qt as Key_Exclam
    // but must give key 49, the digit 1, then character 33. The keypad's 5 gives key 101 instead
    // of 53, yet the same character 53. Keys without text give no character entry.
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        bool autoRepeat;
        std::vector<std::string> expected;
    } cases[] = {
        {Qt::Key_F9, Qt::NoModifier, "", false, {"key 120 1"}},
        {Qt::Key_A, Qt::NoModifier, "a", false, {"key 65 1", "char 97"}},
        {Qt::Key_A, Qt::ShiftModifier, "A", true, {"key 65 1 again", "char 65"}},
        {Qt::Key_Return, Qt::NoModifier, "\r", false, {"key 13 1", "char 13"}},
        {Qt::Key_Down, Qt::NoModifier, "", false, {"key 40 1"}},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", false, {"key 49 1", "char 33"}},
        {Qt::Key_5, Qt::KeypadModifier, "5", false, {"key 101 1", "char 53"}},
        {Qt::Key_Tab, Qt::NoModifier, "\t", false, {"key 9 1", "char 9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected[0]);
        parent.Clear();
        QKeyEvent event(QEvent::KeyPress, c.key, c.mods, c.text, c.autoRepeat);
        // Sent directly to the client widget, so the test does not depend on which window has the
        // keyboard focus.
        QApplication::sendEvent(Client(parent), &event);
        EXPECT_EQ(parent.log, c.expected);
    }
}

// The keys that tests press go the other way through the same map: each
// code with a key arrives as itself.
TEST(KeyMapTest, EveryCodeWithAKeyComesBackAsItself)
{
    // A key event takes the application's keyboard device (made without an
    // application, Qt never frees it).
    EnsureApplication();
    std::vector<uint32_t> withKey = {
        kVkBack, kVkTab, kVkReturn, kVkShift, kVkControl, kVkMenu, kVkPause, kVkCapital, kVkEscape,
        kVkSpace, kVkPrior, kVkNext, kVkEnd, kVkHome, kVkLeft, kVkUp, kVkRight, kVkDown,
        kVkInsert, kVkDelete, kVkNumLock, kVkScroll, kVkOem1, kVkOemPlus, kVkOemComma, kVkOemMinus,
        kVkOemPeriod, kVkOem2, kVkOem3, kVkOem4, kVkOem5, kVkOem6, kVkOem7,
    };
    // Letters and digits have their ASCII values as codes, so character ranges list them.
    for (uint32_t vk = 'A'; vk <= 'Z'; ++vk)
        withKey.push_back(vk);
    for (uint32_t vk = '0'; vk <= '9'; ++vk)
        withKey.push_back(vk);
    for (uint32_t vk = kVkF1; vk <= kVkF24; ++vk)
        withKey.push_back(vk);
    for (const uint32_t vk : withKey) {
        SCOPED_TRACE(testing::Message() << "code " << vk);
        const int key = QtKeyOf(vk);
        ASSERT_NE(key, int(Qt::Key_unknown));
        // No modifiers are set, so the way back must work from the key alone.
        const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        EXPECT_EQ(VirtualKeyOf(event), vk);
    }
    EXPECT_EQ(QtKeyOf(kVkTab), int(Qt::Key_Tab)) << "not Backtab";
    EXPECT_EQ(QtKeyOf(kVkReturn), int(Qt::Key_Return)) << "not the keypad's Enter";
    // Qt tells keypad keys apart by a modifier, not by a key value of their own, so a plain key
    // cannot stand for them.
    for (const uint32_t vk : {0u, kVkNumpad0, kVkMultiply, kVkAdd, kVkSubtract, kVkDecimal, kVkDivide, 0xFFu})
        EXPECT_EQ(QtKeyOf(vk), int(Qt::Key_unknown)) << "code " << vk << ": the keypad's, or none";
}

TEST_F(WindowTest, TimersTickByIdUntilKilled)
{
    MakeParent();
    parent.Clear();
    EXPECT_EQ(parent.SetTimer(1236, 10), 1236u);
    // Room for several ticks of 10 ms, but only the first is checked, as the number depends on how
    // busy the machine is.
    QTest::qWait(60);
    ASSERT_FALSE(parent.log.empty());
    EXPECT_EQ(parent.log.front(), "timer 1236");
    EXPECT_TRUE(parent.KillTimer(1236));
    // Lets anything already queued arrive before the log is cleared, so that the quiet wait below
    // sees only new ticks.
    QCoreApplication::processEvents();
    parent.Clear();
    QTest::qWait(40);
    EXPECT_TRUE(parent.log.empty());
    // The id is gone after the first kill, so a second one reports failure.
    EXPECT_FALSE(parent.KillTimer(1236));
}

TEST_F(WindowTest, CaptureTakesEveryMouseEventAndReportsItsLoss)
{
    MakeParent();
    Recorder a, b;
    ASSERT_TRUE(a.Create(Class(), "", kWsChild | kWsVisible, Rect{0, 0, 50, 50}, &parent, 1));
    ASSERT_TRUE(b.Create(Class(), "", kWsChild | kWsVisible, Rect{100, 0, 150, 50}, &parent, 2));
    a.Clear();
    b.Clear();

    EXPECT_EQ(a.SetCapture(), nullptr);
    EXPECT_EQ(Window::GetCapture(), &a);
    // Sent to b, whose left edge is at 100 in the parent. Its 10,10 is therefore 110,10 for a,
    // which sits at the parent's origin.
    Send(b, QEvent::MouseMove, Qt::NoButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(b.log.empty());
    EXPECT_EQ(a.log, (std::vector<std::string>{"move 110,10"})) << "in the capturing window's coordinates";

    // Returns the previous holder, and a has been told who takes over by the time the call
    // returns.
    EXPECT_EQ(b.SetCapture(), &a);
    EXPECT_EQ(a.log.back(), "capture lost to a window");
    EXPECT_EQ(a.captureGainer, &b);

    Window::ReleaseCapture();
    EXPECT_EQ(b.log.back(), "capture lost");
    EXPECT_EQ(Window::GetCapture(), nullptr);

    a.SetCapture();
    a.Clear();
    a.DestroyWindow();
    // The loss comes before the destroy notices, while the window can still react to it.
    EXPECT_EQ(a.log.front(), "capture lost") << "a destroyed window gives up the capture";
    EXPECT_EQ(Window::GetCapture(), nullptr);
}

TEST_F(WindowTest, ScrollBarsShowAndHideByTheirRangeAndChangeTheClientSize)
{
    MakeParent();
    Recorder child;
    ASSERT_TRUE(child.Create(Class(), "", kWsChild | kWsVisible, Rect{0, 0, 100, 80}, &parent, 1));
    ScrollInfo info;
    // A bar that was never set up has no information to give, while its position simply reads as
    // 0.
    EXPECT_FALSE(child.GetScrollInfo(kSbVert, &info)) << "never set up";
    EXPECT_EQ(child.GetScrollPos(kSbVert), 0);
    child.Clear();

    info.mask = kSifRange | kSifPage | kSifPos;
    info.min = 0;
    info.max = 10;
    info.page = 5;
    info.pos = 3;
    // The range holds 11 positions and a page shows 5, so the bar is needed. It takes 16 of the
    // 100 pixels of width, leaving 84.
    child.SetScrollInfo(kSbVert, info);
    EXPECT_EQ(child.log, (std::vector<std::string>{"size 0 84x80"}));
    EXPECT_TRUE(child.GetStyle() & kWsVScroll);

    // The highest position is max - page + 1 = 10 - 11 + 1 = 0, so the 3 still in `info` is pulled
    // down to 0. Hiding the bar also clears the style bit and gives the width back.
    info.page = 11; // covers the whole range: the bar goes
    child.SetScrollInfo(kSbVert, info);
    EXPECT_EQ(child.log.back(), "size 0 100x80");
    EXPECT_FALSE(child.GetStyle() & kWsVScroll);
    ScrollInfo read;
    read.mask = kSifAll;
    ASSERT_TRUE(child.GetScrollInfo(kSbVert, &read));
    EXPECT_EQ(read.pos, 0) << "the only position left";
}

TEST_F(WindowTest, ScrollRequestsCarryThePositionIn16BitsAndTheTrackPositionInFull)
{
    MakeParent();
    parent.Clear();
    // The handler's position has 16 bits: 70000 - 65536 = 4464. The full value must be fetched
    // through GetScrollInfo.
    parent.SendScroll(kSbVert, kSbThumbTrack, 70000);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"vscroll 5 4464"}));
    ScrollInfo info;
    info.mask = kSifAll;
    parent.ShowScrollBar(kSbVert, false);
    ASSERT_TRUE(parent.GetScrollInfo(kSbVert, &info));
    EXPECT_EQ(info.trackPos, 70000);
}

TEST_F(WindowTest, CloseDestroysByDefaultChildrenFirstForTheLastNotice)
{
    // On the heap, but still deleted by the test: a plain window does not delete its object when
    // it is destroyed, unlike the frame window in the next test.
    Recorder* top = new Recorder;
    Recorder child;
    ASSERT_TRUE(top->Create(Class(), "", kWsOverlappedWindow, Rect{0, 0, 100, 100}, nullptr, 0));
    ASSERT_TRUE(child.Create(Class(), "", kWsChild | kWsVisible, Rect{0, 0, 10, 10}, top, 1));
    top->Clear();
    child.Clear();
    QWidget* host = WindowImpl::Of(top)->host;
    host->close(); // as the title bar's close button
    // Each window has its own log, so each comparison checks that window's own order. The child
    // gets no close entry, as only the top window is asked to close.
    EXPECT_EQ(top->log, (std::vector<std::string>{"close", "destroy", "ncdestroy"}));
    EXPECT_EQ(child.log, (std::vector<std::string>{"destroy", "ncdestroy"}));
    EXPECT_FALSE(top->IsCreated());
    EXPECT_FALSE(child.IsCreated());
    delete top;
}

TEST_F(WindowTest, FrameWindowDeletesItselfAndTheMainOneEndsTheLoop)
{
    // Static because a local class cannot use the function's ordinary local variables. It is reset
    // below, so that a repeated run starts from 0.
    static int destroyed = 0;
    struct Frame : FrameWindow {
        ~Frame() override { ++destroyed; }
    };
    destroyed = 0;
    // Never deleted here: the frame deletes itself once destroyed, so the pointer must not be used
    // after Run returns.
    auto* frame = new Frame;
    ASSERT_TRUE(frame->Create(Class(), "main", kWsOverlappedWindow | kWsVisible, Rect{0, 0, 300, 200}));
    EXPECT_EQ(frame->GetExStyle() & kWsExClientEdge, kWsExClientEdge);
    Window::SetMainWindow(frame);
    // Queued rather than called, so the close happens once the loop is running and has something
    // to end.
    QTimer::singleShot(0, [frame] { frame->SendClose(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If the loop is not ended by the frame, exit code 99 fails the comparison with 0 after five
    // seconds instead of hanging the test run.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(5000);
    EXPECT_EQ(Application::Instance()->Run(), 0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Window::MainWindow(), nullptr);
}

TEST_F(WindowTest, CommandsReachTheHandler)
{
    MakeParent();
    parent.Clear();
    // The handler has run when SendCommand returns; no event loop is needed.
    parent.SendCommand(29700);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"command 29700"}));
}

} // namespace

namespace {

class StatusBarTest : public WindowTest {};

TEST_F(StatusBarTest, PartsAreSunkenAndTheGripIsEtchedInTheCorner)
{
    MakeParent();
    StatusBar bar;
    ASSERT_TRUE(bar.Create(kWsChild | kWsVisible | kSbarsSizeGrip, Rect{0, 0, 1, 1}, &parent, 711));
    // Right edges of the parts; -1 means as far as the bar's right end.
    const int32_t edges[] = {60, -1};
    ASSERT_TRUE(bar.SetParts(2, edges));
    EXPECT_TRUE(bar.SetText(1, kSbtSunken, ""));
    // Two parts have the indexes 0 and 1, so 2 is refused.
    EXPECT_FALSE(bar.SetText(2, kSbtSunken, "x"));
    // Replaces the 1 x 1 rectangle given at creation. The last part follows the new width of 200,
    // and the next part starts 2 pixels after an edge, at 62.
    bar.SetWindowPos(ZOrder::Top, 0, 100, 200, 21, kSwpShowWindow);
    EXPECT_EQ(bar.PartRect(0), (Rect{0, 2, 60, 21}));
    EXPECT_EQ(bar.PartRect(1), (Rect{62, 2, 200, 21}));
    bar.UpdateWindow();
    const Surface& s = bar.ClientSurface();
    const ColorRef shadow = GetSystemColour(SystemColour::ButtonShadow);
    const ColorRef highlight = GetSystemColour(SystemColour::ButtonHighlight);
    const ColorRef face = GetSystemColour(SystemColour::ButtonFace);
    EXPECT_EQ(s.Pixel(30, 0), face);
    EXPECT_EQ(s.Pixel(30, 2), shadow);
    EXPECT_EQ(s.Pixel(0, 10), shadow);
    // Right and bottom are exclusive, so the highlight of part 0 lies in row 20 and column 59.
    EXPECT_EQ(s.Pixel(30, 20), highlight);
    EXPECT_EQ(s.Pixel(59, 10), highlight);
    EXPECT_EQ(s.Pixel(60, 10), face) << "the gap between parts";
    EXPECT_EQ(s.Pixel(30, 10), face);
    // The stripes run diagonally: 197,20 and 199,18 have the same sum of 217 and so lie on one
    // highlight line, with the shadow right beside it.
    EXPECT_EQ(s.Pixel(197, 20), highlight) << "the grip's first stripe";
    EXPECT_EQ(s.Pixel(196, 20), shadow);
    EXPECT_EQ(s.Pixel(199, 20 - 2), highlight);
}

} // namespace
