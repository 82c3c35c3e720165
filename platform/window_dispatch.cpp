// Handing what the desktop delivers to the window handlers: the mouse (with
// the capture and the move owed after a capture is released), keys, timers
// and close requests, and holding them back while the program waits for the
// display in the middle of its own work. Also the Window operations that
// set the capture and the timers.

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>
#include <cmath>

#include "platform/display_probe.h"
#include "platform/mouse_flags.h"
#include "platform/popup_window.h"
#include "platform/qt_key_map.h"
#include "platform/virtual_keys.h"
#include "platform/window_impl.h"

namespace {

// Where the pointer was at the last mouse event, on the screen, and what
// was held then.
struct PointerState {
    bool known = false;
    // Since the last event the pointer was used elsewhere (in a dialog that
    // blocked the windows): where it is now must be asked.
    bool stale = false;
    QPoint global;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
};
PointerState g_pointer;
bool g_moveOwed = false;

uint32_t FlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    uint32_t flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= kMkLButton;
    if (buttons & Qt::RightButton)
        flags |= kMkRButton;
    if (buttons & Qt::MiddleButton)
        flags |= kMkMButton;
    if (modifiers & Qt::ShiftModifier)
        flags |= kMkShift;
    if (modifiers & Qt::ControlModifier)
        flags |= kMkControl;
    return flags;
}

// Whether the desktop lets a window grab the mouse (the headless ones do not;
// the capture then only routes this program's own events).
bool CanGrabMouse()
{
    return !DrawsNowhere(QGuiApplication::platformName().toStdString());
}

QPoint Floor(const QPointF& p)
{
    return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}

// Receives the window layer's posted work that belongs to no one window.
class Dispatcher : public QObject {
public:
    bool event(QEvent* event) override;
};

QObject* TheDispatcher()
{
    static QPointer<Dispatcher> dispatcher;
    if (!dispatcher && QCoreApplication::instance()) {
        dispatcher = new Dispatcher;
        dispatcher->setParent(QCoreApplication::instance());
    }
    return dispatcher;
}

bool Dispatcher::event(QEvent* event)
{
    if (event->type() != WindowEvents::kOwedMove)
        return QObject::event(event);
    if (Globals().holdDepth > 0)
        return true; // posted again when the hold ends
    WindowImpl::DeliverOwedMove();
    return true;
}

} // namespace

// Delivers the owed move to the window under the pointer (or the one that
// holds the capture), as the desktop would.
void WindowImpl::DeliverOwedMove()
{
    if (!g_moveOwed || !g_pointer.known)
        return;
    if (g_pointer.stale && CanGrabMouse()) {
        // The desktop knows where the pointer went while a dialog had it
        // (the headless ones know only what this program sent).
        g_pointer.global = QCursor::pos();
        g_pointer.buttons = QGuiApplication::mouseButtons();
        g_pointer.modifiers = QGuiApplication::queryKeyboardModifiers();
        g_pointer.stale = false;
    }
    WindowGlobals& g = Globals();
    Window* target = g.capture ? g.capture : WindowFromPointBeneathPopups(Point{g_pointer.global.x(), g_pointer.global.y()});
    const WindowImpl* t = target ? WindowImpl::Of(target) : nullptr;
    if (target && (!target->IsWindowEnabled() || (t->client && !t->client->isEnabled()))) {
        // A dialog or message box blocks the window (a command's dialog,
        // opened right after the click): the move stays owed, and comes
        // before the next press once the window takes input again, or
        // where the pointer then is.
        g_pointer.stale = true;
        return;
    }
    g_moveOwed = false;
    if (!target)
        return;
    WindowImpl* d = WindowImpl::Of(target);
    if (!d->created || !d->client || !d->client->isVisible())
        return;
    const QPoint local = d->client->mapFromGlobal(g_pointer.global);
    DispatchScope scope;
    target->OnMouseMove(FlagsOf(g_pointer.buttons, g_pointer.modifiers), Point{local.x(), local.y()});
}

WindowGlobals& Globals()
{
    static WindowGlobals globals;
    return globals;
}

DispatchScope::DispatchScope()
{
    ++Globals().dispatchDepth;
}

DispatchScope::~DispatchScope()
{
    if (--Globals().dispatchDepth == 0) {
        ScheduleScreenUpdates();
        ReleaseHeldEvents();
    }
}

EventHold::EventHold()
{
    ++Globals().holdDepth;
}

EventHold::~EventHold()
{
    if (--Globals().holdDepth == 0)
        ReleaseHeldEvents();
}

void ReleaseHeldEvents()
{
    WindowGlobals& g = Globals();
    if (g.holdDepth > 0 || g.dispatchDepth > 0 || !QCoreApplication::instance())
        return;
    for (Window* w : g.windows) {
        WindowImpl* d = WindowImpl::Of(w);
        if (d->closeHeld && d->host) {
            d->closeHeld = false;
            QCoreApplication::postEvent(d->host, new QEvent(WindowEvents::kHeldClose));
        }
        if (!d->heldTimers.empty() && d->client) {
            for (uint32_t id : d->heldTimers)
                if (auto it = d->timers.find(id); it != d->timers.end())
                    QCoreApplication::postEvent(d->client, new QTimerEvent(it->second));
            d->heldTimers.clear();
        }
        if (!d->invalid.IsEmpty())
            d->PostPaint();
    }
    if (g_moveOwed)
        if (QObject* dispatcher = TheDispatcher())
            QCoreApplication::postEvent(dispatcher, new QEvent(WindowEvents::kOwedMove));
}

void OweMouseMove()
{
    if (!g_pointer.known)
        return;
    g_moveOwed = true;
    if (QObject* dispatcher = TheDispatcher())
        QCoreApplication::postEvent(dispatcher, new QEvent(WindowEvents::kOwedMove));
}

void WindowImpl::RouteMouse(WindowImpl* from, MouseKind kind, QMouseEvent* e)
{
    WindowGlobals& g = Globals();
    WindowImpl* target = from;
    QPoint local = Floor(e->position());
    if (g.capture && g.capture->impl.get() != from && g.capture->impl->client) {
        target = g.capture->impl.get();
        local = Floor(target->client->mapFromGlobal(e->globalPosition()));
    }
    g_pointer.known = true;
    g_pointer.stale = false;
    g_pointer.global = Floor(e->globalPosition());
    g_pointer.buttons = e->buttons();
    g_pointer.modifiers = e->modifiers();

    const uint32_t flags = FlagsOf(e->buttons(), e->modifiers());
    const Point point{local.x(), local.y()};
    Window* w = target->self;
    const bool doubleClicks = target->windowClass.style & kCsDblClks;
    std::weak_ptr<int> alive = target->token;
    DispatchScope scope;
    if (kind == MouseKind::Move) {
        g_moveOwed = false;
    } else if ((kind == MouseKind::Press || kind == MouseKind::DoubleClick) && g_moveOwed) {
        // The move the released capture owes comes before the press, at the
        // press's place, with only the buttons held before it.
        g_moveOwed = false;
        w->OnMouseMove(FlagsOf(e->buttons() & ~e->button(), e->modifiers()), point);
        if (alive.expired() || !target->created)
            return;
    }
    switch (kind) {
    case MouseKind::Move:
        w->OnMouseMove(flags, point);
        break;
    case MouseKind::Press:
        if (e->button() == Qt::LeftButton)
            w->OnLButtonDown(flags, point);
        else if (e->button() == Qt::RightButton)
            w->OnRButtonDown(flags, point);
        break;
    case MouseKind::DoubleClick:
        if (e->button() == Qt::LeftButton)
            doubleClicks ? w->OnLButtonDblClk(flags, point) : w->OnLButtonDown(flags, point);
        else if (e->button() == Qt::RightButton)
            doubleClicks ? w->OnRButtonDblClk(flags, point) : w->OnRButtonDown(flags, point);
        break;
    case MouseKind::Release:
        if (e->button() == Qt::LeftButton)
            w->OnLButtonUp(flags, point);
        else if (e->button() == Qt::RightButton)
            w->OnRButtonUp(flags, point);
        break;
    }
}

void WindowImpl::DispatchKey(const QKeyEvent& event)
{
    // Alt combinations are the desktop's own keys, not the window's.
    if (event.modifiers() & Qt::AltModifier)
        return;
    uint32_t flags = event.nativeScanCode() & 0xFF;
    if (event.isAutoRepeat())
        flags |= kKfRepeat;
    const uint32_t key = VirtualKeyOf(event);
    std::weak_ptr<int> alive = token;
    Window* w = self;
    DispatchScope scope;
    if (key != 0)
        w->OnKeyDown(key, 1, flags);
    const QString text = event.text();
    for (QChar c : text) {
        if (alive.expired() || !created || c.unicode() == 0)
            break;
        w->OnChar(c.unicode(), 1, flags);
    }
}

void WindowImpl::DispatchTimer(int qtId)
{
    for (const auto& [id, timer] : timers) {
        if (timer != qtId)
            continue;
        const uint32_t ours = id;
        if (Globals().holdDepth > 0) {
            heldTimers.insert(ours);
            return;
        }
        DispatchScope scope;
        self->OnTimer(ours);
        return;
    }
}

void WindowImpl::DispatchClose()
{
    if (!created)
        return;
    const WindowGlobals& g = Globals();
    if (g.holdDepth > 0 || g.dispatchDepth > 0) {
        // A handler is still at work (a long command, a wait for the
        // display): the window closes once it is done.
        closeHeld = true;
        return;
    }
    self->SendClose();
}

// ---------------------------------------------------------------------------
// Window: the mouse capture and timers

Window* Window::SetCapture()
{
    Window* before = Globals().capture;
    if (!impl->created || before == this)
        return before;
    Globals().capture = this;
    if (before && before->impl->client && QWidget::mouseGrabber() == before->impl->client)
        before->impl->client->releaseMouse();
    if (impl->client && impl->client->isVisible() && CanGrabMouse())
        impl->client->grabMouse();
    if (before) {
        DispatchScope scope;
        before->OnCaptureChanged(this);
    }
    return before;
}

bool Window::ReleaseCapture()
{
    Window* before = Globals().capture;
    if (!before)
        return true;
    Globals().capture = nullptr;
    if (before->impl->client && QWidget::mouseGrabber() == before->impl->client)
        before->impl->client->releaseMouse();
    OweMouseMove();
    DispatchScope scope;
    before->OnCaptureChanged(nullptr);
    return true;
}

Window* Window::GetCapture()
{
    return Globals().capture;
}

uint32_t Window::SetTimer(uint32_t id, uint32_t elapseMs)
{
    WindowImpl* d = impl.get();
    if (!d->created || !d->client)
        return 0;
    if (auto it = d->timers.find(id); it != d->timers.end()) {
        d->client->killTimer(it->second);
        d->timers.erase(it);
    }
    const int qtId = d->client->startTimer(int(std::max<uint32_t>(elapseMs, 1)));
    if (qtId == 0)
        return 0;
    d->timers[id] = qtId;
    return id == 0 ? 1 : id;
}

bool Window::KillTimer(uint32_t id)
{
    WindowImpl* d = impl.get();
    auto it = d->timers.find(id);
    if (it == d->timers.end())
        return false;
    if (d->client)
        d->client->killTimer(it->second);
    d->timers.erase(it);
    return true;
}

// ---------------------------------------------------------------------------
// The Qt events that carry input, timers and close requests

void WindowHost::closeEvent(QCloseEvent* event)
{
    // The window decides for itself whether a close request closes it.
    event->ignore();
    if (impl)
        impl->DispatchClose();
}

bool WindowHost::event(QEvent* event)
{
    if (event->type() == WindowEvents::kHeldClose) {
        if (impl)
            impl->DispatchClose();
        return true;
    }
    return QWidget::event(event);
}

void ClientArea::mousePressEvent(QMouseEvent* event)
{
    if (impl)
        WindowImpl::RouteMouse(impl, WindowImpl::MouseKind::Press, event);
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (impl)
        WindowImpl::RouteMouse(impl, WindowImpl::MouseKind::Release, event);
}

void ClientArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (impl)
        WindowImpl::RouteMouse(impl, WindowImpl::MouseKind::DoubleClick, event);
}

void ClientArea::mouseMoveEvent(QMouseEvent* event)
{
    if (impl)
        WindowImpl::RouteMouse(impl, WindowImpl::MouseKind::Move, event);
}

void ClientArea::keyPressEvent(QKeyEvent* event)
{
    if (impl)
        impl->DispatchKey(*event);
}

void ClientArea::timerEvent(QTimerEvent* event)
{
    if (impl)
        impl->DispatchTimer(event->timerId());
}
