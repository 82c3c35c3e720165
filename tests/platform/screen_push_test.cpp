// What reaches the screen, and when: UpdateWindow puts a window's pixels on
// the screen before it returns, in the middle of a handler; after a handler
// only the changed parts of the windows drawn to are repainted.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <functional>
#include <map>

#include "platform/device_context.h"
#include "platform/surface.h"
#include "platform/test_desktop.h"
#include "platform/test_input.h"
#include "platform/window.h"
#include "platform/window_device_contexts.h"
#include "platform/window_impl.h"
#include "platform/window_metrics.h"

namespace {

constexpr ColorRef kBackground = Rgb(10, 20, 30);
constexpr ColorRef kGreen = Rgb(0, 200, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 220);
constexpr ColorRef kRed = Rgb(210, 0, 0);

WindowClass Class()
{
    WindowClass c;
    c.background = kBackground;
    return c;
}

// A window whose paint fills its update rectangle with `ink`, and whose
// command handler runs whatever the test gives it.
class Painter : public Window {
public:
    ColorRef ink = kGreen;
    std::function<void()> onCommand;

protected:
    void OnPaint() override
    {
        PaintDC dc(*this);
        dc.FillSolidRect(dc.PaintRect(), ink);
    }
    void OnCommandMessage(uint32_t) override
    {
        if (onCommand)
            onCommand();
    }
};

// Counts Qt's paints of a widget and the rectangles they covered.
class PaintCounter : public QObject {
public:
    std::map<QObject*, std::vector<QRect>> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            paints[watched].push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

class ScreenPushTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureTestApplication();
        const Rect outer{40, 40, 40 + 320 + 2 * kSizingBorder, 40 + 240 + 2 * kSizingBorder + kCaptionHeight};
        ASSERT_TRUE(top.Create(Class(), "push", kWsOverlappedWindow | kWsVisible, outer, nullptr, 0));
        ASSERT_TRUE(left.Create(Class(), "", kWsChild | kWsVisible, Rect{0, 0, 100, 100}, &top, 1));
        ASSERT_TRUE(right.Create(Class(), "", kWsChild | kWsVisible, Rect{150, 0, 250, 100}, &top, 2));
        ASSERT_TRUE(WaitUntilShown(top));
        ProcessEvents();
    }

    // The colour the screen shows at a client point of a window.
    static ColorRef OnScreen(Window& w, Point p)
    {
        QWidget* client = ClientWidgetOf(w);
        QWidget* window = client->window();
        const QPoint at = client->mapTo(window, QPoint(p.x, p.y));
        const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
        if (!shot.rect().contains(at))
            return kInvalidColour;
        const QRgb c = shot.pixel(at);
        return Rgb(qRed(c), qGreen(c), qBlue(c));
    }

    Painter top, left, right;
};

TEST_F(ScreenPushTest, UpdateWindowInTheMiddleOfAHandlerPutsThePixelsOnTheScreen)
{
    ColorRef during = 0, afterDrawOnly = 0;
    top.onCommand = [&] {
        left.ink = kBlue;
        left.Invalidate(false);
        left.UpdateWindow();
        during = OnScreen(left, Point{50, 50});
        // Drawn, but not yet brought to the screen: the handler still runs.
        right.ClientSurface().Fill(Rect{0, 0, 100, 100}, kRed);
        afterDrawOnly = OnScreen(right, Point{50, 50});
    };
    top.SendCommand(1);
    EXPECT_EQ(during, kBlue);
    EXPECT_EQ(afterDrawOnly, kGreen) << "the window's last paint";
    ProcessEvents();
    EXPECT_EQ(OnScreen(right, Point{50, 50}), kRed) << "what a handler drew follows when it returns";
}

TEST_F(ScreenPushTest, AfterAHandlerOnlyTheChangedPartOfTheWindowsDrawnToIsRepainted)
{
    PaintCounter counter;
    for (Window* w : {static_cast<Window*>(&top), static_cast<Window*>(&left), static_cast<Window*>(&right)})
        ClientWidgetOf(*w)->installEventFilter(&counter);
    top.onCommand = [&] {
        ClientDC dc(left);
        dc.FillSolidRect(Rect{10, 20, 30, 25}, kBlue);
    };
    top.SendCommand(1);
    ProcessEvents();
    for (Window* w : {static_cast<Window*>(&top), static_cast<Window*>(&left), static_cast<Window*>(&right)})
        ClientWidgetOf(*w)->removeEventFilter(&counter);

    EXPECT_TRUE(counter.paints[ClientWidgetOf(top)].empty());
    EXPECT_TRUE(counter.paints[ClientWidgetOf(right)].empty());
    ASSERT_FALSE(counter.paints[ClientWidgetOf(left)].empty());
    for (const QRect& r : counter.paints[ClientWidgetOf(left)])
        EXPECT_EQ(r, QRect(10, 20, 20, 5));
    EXPECT_EQ(OnScreen(left, Point{15, 22}), kBlue);
}

TEST_F(ScreenPushTest, AWindowShownDuringAHandlerIsOnTheScreenWhenUpdateWindowReturns)
{
    Painter box;
    const Rect outer{420, 40, 420 + 200, 40 + 60};
    ASSERT_TRUE(box.Create(Class(), "", kWsPopup, outer, &top, 0));
    ColorRef during = 0;
    top.onCommand = [&] {
        box.ShowWindow(kSwShow);
        box.ink = kBlue;
        box.Invalidate(true);
        box.UpdateWindow();
        during = OnScreen(box, Point{100, 30});
    };
    top.SendCommand(1);
    EXPECT_EQ(during, kBlue);
}

} // namespace

namespace {

// Every drawing marks what it changed, the first one of a context as well:
// what is not marked never reaches the screen.
TEST(SurfaceChanges, EveryDrawingMarksTheAreaItChanged)
{
    EnsureTestApplication();
    const struct {
        const char* name;
        std::function<void(DeviceContext&)> draw;
        Rect expected;
    } cases[] = {
        {"fill", [](DeviceContext& dc) { dc.FillSolidRect(Rect{3, 4, 10, 12}, kBlue); }, Rect{3, 4, 10, 12}},
        {"pixel", [](DeviceContext& dc) { dc.SetPixel(7, 8, kBlue); }, Rect{7, 8, 8, 9}},
        {"line", [](DeviceContext& dc) { dc.MoveTo(2, 5); dc.LineTo(9, 5); }, Rect{2, 5, 9, 6}},
        {"rectangle", [](DeviceContext& dc) { dc.Rectangle(1, 1, 6, 6); }, Rect{1, 1, 6, 6}},
        {"clipped fill", [](DeviceContext& dc) { dc.FillSolidRect(Rect{-5, -5, 4, 4}, kBlue); }, Rect{0, 0, 4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(20, 20);
        s.TakeChanged();
        DeviceContext dc(&s);
        c.draw(dc);
        EXPECT_EQ(s.Changed(), c.expected);
        EXPECT_EQ(dc.DrawnBounds(), c.expected);
    }
}

} // namespace
