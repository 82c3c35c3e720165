/*
 * Shows popups through Qt and checks them from both sides: the PopupWindow object and the widget
 * found among the application's top-level widgets. Pixels are drawn on the popup's surface,
 * brought to the screen by showing or refreshing, and read back by grabbing the widget. The last
 * test puts a popup over a real window and expects point lookups to find the window beneath.
 */
#include "platform/popup_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "platform/surface.h"
#include "platform/window.h"
#include "platform/window_impl.h"
#include "platform/window_metrics.h"
#include "tests/platform/application.h"

namespace {

// Recognises a popup by being visible and transparent for input. Returns null for none and also
// for several, so a popup left over from elsewhere makes a test fail instead of being picked.
QWidget* OnlyPopup()
{
    QWidget* found = nullptr;
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowFlags() & Qt::WindowTransparentForInput)) {
            found = w;
            ++count;
        }
    return count == 1 ? found : nullptr;
}

class PopupWindowTest : public testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
};

TEST_F(PopupWindowTest, ShowsItsPixelsAtTheScreenPointAndGoesWithTheObject)
{
    auto popup = std::make_unique<PopupWindow>();
    EXPECT_FALSE(popup->IsShown());
    popup->Pixels().Resize(6, 4, Rgb(10, 20, 30));
    popup->Pixels().SetPixel(1, 1, Rgb(200, 100, 50));
    // Marks the pixel as see-through; the grabbed image has alpha 0 there.
    popup->SetClear(5, 0);
    popup->SetClear(9, 9); // outside: ignored
    popup->ShowAt(Point{40, 30});
    ASSERT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->ScreenRect(), (Rect{40, 30, 46, 34}));

    // QPointer turns null when the widget is deleted, which shows below that the popup takes its
    // widget along.
    QPointer<QWidget> widget = OnlyPopup();
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget->windowHandle()));
    EXPECT_EQ(widget->geometry(), QRect(40, 30, 6, 4));
    EXPECT_TRUE(widget->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(widget->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(widget->isActiveWindow());
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(shown.pixel(1, 1), qRgb(200, 100, 50));
    EXPECT_EQ(qAlpha(shown.pixel(5, 0)), 0);

    // Drawing after showing reaches the window by Refresh.
    popup->Pixels().SetPixel(2, 2, Rgb(0, 255, 0));
    popup->Refresh();
    EXPECT_EQ(widget->grab().toImage().convertToFormat(QImage::Format_ARGB32).pixel(2, 2), qRgb(0, 255, 0));

    popup->Hide();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(popup->ScreenRect(), Rect{});
    popup->ShowAt(Point{0, 0});
    EXPECT_TRUE(popup->IsShown());
    popup.reset();
    EXPECT_TRUE(widget.isNull());
    EXPECT_EQ(OnlyPopup(), nullptr);
}

TEST_F(PopupWindowTest, ResizingDropsTheClearMarksAndAnEmptySurfaceShowsNothing)
{
    PopupWindow popup;
    // The surface has no size yet, so there is nothing to show and the popup stays hidden.
    popup.ShowAt(Point{0, 0});
    EXPECT_FALSE(popup.IsShown());
    popup.Pixels().Resize(3, 3);
    popup.SetClear(1, 1);
    EXPECT_TRUE(popup.IsClear(1, 1));
    // Even the unchanged height does not keep the marks: any mark has to be set again after this
    // resize.
    popup.Pixels().Resize(4, 3);
    EXPECT_FALSE(popup.IsClear(1, 1));
}

TEST_F(PopupWindowTest, PointsUnderAPopupBelongToTheWindowBeneath)
{
    Window top;
    // Borders and caption are added so that a client area of 200 x 100 remains, which leaves room
    // for the point (50, 50) and for one 100 pixels to its right.
    const Rect outer{100, 100, 100 + 200 + 2 * kSizingBorder, 100 + 100 + 2 * kSizingBorder + kCaptionHeight};
    ASSERT_TRUE(top.Create(WindowClass{}, "beneath", kWsOverlappedWindow | kWsVisible, outer, nullptr, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WindowImpl::Of(&top)->host->windowHandle()));
    const Point inside = top.ClientToScreen(Point{50, 50});
    ASSERT_EQ(Window::WindowFromPoint(inside), &top);

    PopupWindow popup;
    popup.Pixels().Resize(20, 20);
    // Covers 5 pixels to the left of and above the point and 15 from it onwards, so the point lies
    // under the popup and the one 100 pixels to the right does not.
    popup.ShowAt(Point{inside.x - 5, inside.y - 5});
    ASSERT_TRUE(popup.IsShown());
    EXPECT_EQ(WindowFromPointBeneathPopups(inside), &top);
    EXPECT_EQ(WindowFromPointBeneathPopups(Point{inside.x + 100, inside.y}), &top) << "beside the popup";
    EXPECT_EQ(WindowFromPointBeneathPopups(Point{outer.right + 300, outer.bottom + 300}), nullptr);
    top.DestroyWindow();
}

} // namespace
