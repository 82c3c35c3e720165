// Invalidation and painting, scrolling, and bringing the surfaces to the
// screen. Every drawing lands in a window's surface first; the surface
// remembers what changed, and only that reaches the screen: after each
// handler through Qt's next paint, at once through UpdateWindow and through
// drawing outside a paint (ShowOnScreen).

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

#include "platform/qt_geometry.h"
#include "platform/window_impl.h"

namespace {

// The longest a command waits for a window it has just shown to be mapped.
constexpr int kExposeWaitMs = 2000;

// Waits, holding every handler back, until the display shows `window`.
void WaitUntilExposed(QWindow* window)
{
    EventHold hold;
    const QDeadlineTimer deadline(kExposeWaitMs);
    while (window && !window->isExposed() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

// Sends what Qt has queued for the display and waits until the display has
// handled it, so that the pixels are on the screen when this returns.
void FlushDisplay()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11)
        return; // the headless platforms draw nowhere else
    xcb_connection_t* connection = x11->connection();
    if (!connection)
        return;
    // Any request with a reply is a round trip: the requests before it are done.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

void WindowImpl::PostPaint()
{
    if (paintPosted || !client)
        return;
    paintPosted = true;
    QCoreApplication::postEvent(client, new QEvent(WindowEvents::kPaintRequest), Qt::LowEventPriority);
}

void WindowImpl::DispatchPaint()
{
    if (!created || invalid.IsEmpty() || Globals().holdDepth > 0)
        return;
    DispatchScope scope;
    paintBegun = false;
    std::weak_ptr<int> alive = token;
    self->OnPaint();
    // A paint handler that never began painting still leaves nothing invalid,
    // so it is not called again and again.
    if (!alive.expired() && !paintBegun) {
        invalid = Rect{};
        erasePending = false;
    }
}

void WindowImpl::PushToScreen()
{
    if (!client || !client->isVisible()) {
        // A hidden window is painted whole when it is shown again.
        surface.TakeChanged();
        return;
    }
    const Rect changed = surface.TakeChanged();
    if (changed.IsEmpty())
        return;
    if (Globals().qtPainting) {
        // Qt is painting a window right now and cannot paint another one
        // inside it: this one follows in Qt's next paint.
        client->update(ToQRect(changed));
        return;
    }
    QWindow* handle = client->window()->windowHandle();
    if (handle && !handle->isExposed())
        WaitUntilExposed(handle);
    if (!client)
        return;
    Globals().pushing = true;
    client->repaint(ToQRect(changed));
    Globals().pushing = false;
    FlushDisplay();
}

void ScheduleScreenUpdates()
{
    for (Window* w : Globals().windows) {
        WindowImpl* d = WindowImpl::Of(w);
        ClientArea* client = d->client;
        if (!client || client == Globals().qtPainting)
            continue;
        const Rect changed = d->surface.TakeChanged();
        if (!changed.IsEmpty() && client->isVisible())
            client->update(ToQRect(changed));
    }
}

QWidget* ClientWidgetOf(Window& window)
{
    return WindowImpl::Of(&window)->client;
}

// ---------------------------------------------------------------------------
// The client area's part in painting

bool ClientArea::event(QEvent* event)
{
    if (event->type() == WindowEvents::kPaintRequest) {
        if (impl) {
            impl->paintPosted = false;
            // Held paints are posted again when the hold ends.
            if (Globals().holdDepth == 0 && impl->self->IsWindowVisible())
                impl->DispatchPaint();
        }
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Tab is a key like any other here, not a focus move.
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void ClientArea::paintEvent(QPaintEvent* event)
{
    // A paint of Qt's own (the window uncovered) paints what is invalid
    // first; a push only copies what is there.
    if (impl && !impl->invalid.IsEmpty() && Globals().holdDepth == 0 && !Globals().pushing) {
        QWidget* before = Globals().qtPainting;
        Globals().qtPainting = this;
        impl->DispatchPaint();
        Globals().qtPainting = before;
    }
    if (!impl || !impl->surface.Image())
        return;
    QPainter p(this);
    p.drawImage(event->rect().topLeft(), *impl->surface.Image(), event->rect());
    // What changed outside this paint's rectangle follows in the next one.
    const Rect changed = impl->surface.TakeChanged();
    if (!changed.IsEmpty() && !event->rect().contains(ToQRect(changed)))
        update(ToQRect(changed));
}

void ClientArea::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (impl && !impl->invalid.IsEmpty())
        impl->PostPaint();
}

// ---------------------------------------------------------------------------
// Window: invalidation, paints, scrolling

void Window::InvalidateRect(const Rect* rect, bool erase)
{
    WindowImpl* d = impl.get();
    if (!d->created)
        return;
    const Rect bounds = d->surface.Bounds();
    const Rect area = rect ? Intersection(*rect, bounds) : bounds;
    if (area.IsEmpty())
        return;
    d->invalid = BoundingUnion(d->invalid, area);
    d->erasePending = d->erasePending || erase;
    d->PostPaint();
}

void Window::ValidateRect(const Rect* rect)
{
    WindowImpl* d = impl.get();
    if (!rect) {
        d->invalid = Rect{};
        d->erasePending = false;
        return;
    }
    // One update rectangle: it goes when the validated part covers it.
    const Rect covered = Intersection(*rect, d->invalid);
    if (covered == d->invalid)
        d->invalid = Rect{};
}

bool Window::GetUpdateRect(Rect* rect) const
{
    if (rect)
        *rect = impl->invalid;
    return !impl->invalid.IsEmpty();
}

void Window::UpdateWindow()
{
    if (!impl->created)
        return;
    // Outside every handler, the paint's own scope would hand its drawing to
    // Qt's next paint as it ends; held open, the push below takes it now.
    DispatchScope scope;
    std::weak_ptr<int> alive = impl->token;
    impl->DispatchPaint();
    if (alive.expired() || !impl->created)
        return;
    const std::vector<Window*> children = impl->children;
    for (Window* child : children)
        if (child->impl->created && !child->impl->invalid.IsEmpty())
            child->UpdateWindow();
    if (alive.expired() || !impl->created)
        return;
    impl->PushToScreen();
}

void Window::ShowOnScreen(const Rect& area)
{
    if (area.IsEmpty() || !impl->created)
        return;
    impl->surface.MarkChanged(area);
    impl->PushToScreen();
}

void Window::ScrollWindow(int32_t dx, int32_t dy)
{
    WindowImpl* d = impl.get();
    if (!d->created || (dx == 0 && dy == 0))
        return;
    const Rect bounds = d->surface.Bounds();
    d->surface.Scroll(dx, dy, bounds);
    // A pending update moves with the pixels it belongs to.
    if (!d->invalid.IsEmpty())
        d->invalid = Intersection(Offset(d->invalid, Point{dx, dy}), bounds);
    const int32_t w = bounds.right, h = bounds.bottom;
    if (dx > 0) {
        const Rect strip{0, 0, std::min(dx, w), h};
        InvalidateRect(&strip, true);
    } else if (dx < 0) {
        const Rect strip{std::max(w + dx, 0), 0, w, h};
        InvalidateRect(&strip, true);
    }
    if (dy > 0) {
        const Rect strip{0, 0, w, std::min(dy, h)};
        InvalidateRect(&strip, true);
    } else if (dy < 0) {
        const Rect strip{0, std::max(h + dy, 0), w, h};
        InvalidateRect(&strip, true);
    }
    // Child windows move with the pixels.
    for (Window* child : d->children)
        if (child->impl->host)
            child->impl->host->move(child->impl->host->pos() + QPoint(dx, dy));
    d->PushToScreen(); // the moved pixels reach the screen
}

Rect Window::BeginPaint()
{
    WindowImpl* d = impl.get();
    d->paintBegun = true;
    const Rect area = d->invalid;
    if (d->erasePending && d->windowClass.background)
        d->surface.Fill(area, *d->windowClass.background);
    d->erasePending = false;
    d->invalid = Rect{};
    return area;
}

void Window::EndPaint() {}
