/*
 * Shows a surface as a borderless window that takes no input, and finds the window under a screen
 * point as if such popups were absent. ShowAt composes the surface and its clear marks into a
 * picture, hands it to the widget and enters the popup in g_shown; Hide and the destructor take it
 * out again. WindowFromPointBeneathPopups reads that list to decide whether the ordinary lookup
 * would meet a popup.
 */
#include "platform/popup_window.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/surface.h"
#include "platform/window.h"
#include "platform/window_impl.h"

namespace {

// The widget on the screen: it shows a picture composed from the surface and
// the clear marks, pixel for pixel, alpha included.
class PopupWidget : public QWidget {
public:
    PopupWidget()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    QImage picture;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Source mode overwrites alpha too; blending would let a clear pixel keep whatever was
        // painted there before.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, picture);
    }
};

// The pointers are not owned, so an impl must leave through Forget before it dies.
std::vector<PopupWindowImpl*> g_shown; // every popup on the screen

// Desktops that cut windows to a shape: there the clear pixels are cut out
// as well, so that they show through without a compositing manager.
bool CanShapeWindows()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

struct PopupWindowImpl {
    Surface surface;
    std::vector<uint8_t> clear; // one flag per surface pixel, row by row
    int32_t clearWidth = 0;
    int32_t clearHeight = 0;
    // Turns null by itself when Qt destroys the widget, so it is tested before use.
    QPointer<PopupWidget> widget;
    Rect onScreen;

    // The clear marks belong to one surface size; a new size drops them.
    void FitMarks()
    {
        // The caller may resize the surface through Pixels() without notice, so SetClear, IsClear
        // and Compose each come here before touching the marks.
        if (clearWidth == surface.Width() && clearHeight == surface.Height())
            return;
        clearWidth = surface.Width();
        clearHeight = surface.Height();
        clear.assign(size_t(clearWidth) * size_t(clearHeight), 0);
    }

    QImage Compose()
    {
        FitMarks();
        QImage picture(clearWidth, clearHeight, QImage::Format_ARGB32);
        for (int32_t y = 0; y < clearHeight; ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int32_t x = 0; x < clearWidth; ++x) {
                const ColorRef c = surface.Pixel(x, y);
                // Flags are indexed by y * width + x: on a surface 10 wide, pixel (3, 2) has flag
                // 23.
                row[x] = clear[size_t(y) * size_t(clearWidth) + size_t(x)]
                             ? qRgba(0, 0, 0, 0)
                             : qRgb(RedOf(c), GreenOf(c), BlueOf(c));
            }
        }
        return picture;
    }

    QRegion Shape() const
    {
        // Starts as the whole rectangle and loses a 1x1 region for each clear pixel. The marks are
        // not refitted here, so Compose must run first, as it does in ShowAt.
        QRegion shape(0, 0, clearWidth, clearHeight);
        for (int32_t y = 0; y < clearHeight; ++y)
            for (int32_t x = 0; x < clearWidth; ++x)
                if (clear[size_t(y) * size_t(clearWidth) + size_t(x)])
                    shape -= QRegion(x, y, 1, 1);
        return shape;
    }

    // Does nothing when the popup is not listed, so it may be called in any state.
    void Forget() { g_shown.erase(std::remove(g_shown.begin(), g_shown.end(), this), g_shown.end()); }
};

PopupWindow::PopupWindow() : impl(std::make_unique<PopupWindowImpl>()) {}

PopupWindow::~PopupWindow()
{
    impl->Forget();
    // After the application object has gone, Qt has already taken its
    // widgets down (the guard is then null) or must not be touched.
    if (QCoreApplication::instance() && impl->widget) {
        impl->widget->hide();
        delete impl->widget.data();
    }
}

Surface& PopupWindow::Pixels()
{
    return impl->surface;
}

void PopupWindow::SetClear(int32_t x, int32_t y)
{
    // A resize since the last call drops the old marks here, so size the surface first and mark it
    // afterwards.
    impl->FitMarks();
    if (x < 0 || y < 0 || x >= impl->clearWidth || y >= impl->clearHeight)
        return;
    impl->clear[size_t(y) * size_t(impl->clearWidth) + size_t(x)] = 1;
}

bool PopupWindow::IsClear(int32_t x, int32_t y) const
{
    impl->FitMarks();
    if (x < 0 || y < 0 || x >= impl->clearWidth || y >= impl->clearHeight)
        return false;
    return impl->clear[size_t(y) * size_t(impl->clearWidth) + size_t(x)] != 0;
}

void PopupWindow::ShowAt(Point screen)
{
    PopupWindowImpl* d = impl.get();
    // Widgets need a full QApplication; a QGuiApplication alone is not enough.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (d->surface.Width() <= 0 || d->surface.Height() <= 0) {
        Hide();
        return;
    }
    // The widget is made at the first showing and kept while hidden, so later showings reuse it.
    if (!d->widget)
        d->widget = new PopupWidget;
    d->widget->picture = d->Compose();
    d->widget->setGeometry(screen.x, screen.y, d->surface.Width(), d->surface.Height());
    if (CanShapeWindows())
        d->widget->setMask(d->Shape());
    d->widget->show();
    d->widget->update();
    // Right and bottom are exclusive: a 20 by 10 surface shown at (100, 50) ends at (120, 60).
    d->onScreen = Rect{screen.x, screen.y, screen.x + d->surface.Width(), screen.y + d->surface.Height()};
    // Removing the old entry first keeps a popup that is shown again from being listed twice.
    d->Forget();
    g_shown.push_back(d);
}

void PopupWindow::Refresh()
{
    PopupWindowImpl* d = impl.get();
    if (!IsShown())
        return;
    // Going through ShowAt again also picks up a changed surface size.
    ShowAt(Point{d->onScreen.left, d->onScreen.top});
}

void PopupWindow::Hide()
{
    PopupWindowImpl* d = impl.get();
    if (d->widget)
        d->widget->hide();
    // An empty rectangle contains no point, so a hidden popup cannot count as covering one.
    d->onScreen = Rect{};
    d->Forget();
}

bool PopupWindow::IsShown() const
{
    return impl->widget && impl->widget->isVisible();
}

Rect PopupWindow::ScreenRect() const
{
    return IsShown() ? impl->onScreen : Rect{};
}

Window* WindowFromPointBeneathPopups(Point screen)
{
    const bool covered = std::any_of(g_shown.begin(), g_shown.end(),
                                     [&](const PopupWindowImpl* p) { return p->onScreen.Contains(screen); });
    if (!covered)
        return Window::WindowFromPoint(screen);

    // The desktop would answer the popup: look for the uppermost window
    // beneath it that takes input, as the desktop itself looks.
    const QPoint point(screen.x, screen.y);
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        const QWindow* window = *it;
        // Popups carry the transparent-for-input flag themselves, so this test passes over them.
        if (!window->isVisible() || (window->flags() & Qt::WindowTransparentForInput) ||
            !window->geometry().contains(point))
            continue;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() != window)
                continue;
            // childAt gives null where no child covers the point, and the climb then starts at the
            // top-level widget. It ends at the nearest ancestor that belongs to a Window; a widget
            // whose impl is null is passed over.
            QWidget* at = top->childAt(top->mapFromGlobal(point));
            for (QWidget* w = at ? at : top; w; w = w->parentWidget()) {
                if (auto* client = dynamic_cast<ClientArea*>(w); client && client->impl)
                    return client->impl->self;
                if (auto* host = dynamic_cast<WindowHost*>(w); host && host->impl)
                    return host->impl->self;
            }
            // The widget found belongs to no Window but still hides what lies behind it, so the
            // search ends instead of going deeper.
            return nullptr;
        }
        return nullptr;
    }
    return nullptr;
}
