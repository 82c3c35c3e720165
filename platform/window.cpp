/*
 * Gives the program a tree of windows with overridable handlers on top of Qt widgets. A created
 * window has a WindowHost for its frame and scroll bars and, inside it, a ClientArea that shows a
 * retained surface. Qt events go through WindowImpl to the handlers of Window; these draw into the
 * surface, and the end of the outermost DispatchScope asks Qt to show the result. A handler may
 * destroy its window or delete the object, which is why much of the code holds a weak token across
 * a call.
 */
#include "platform/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>

#include "platform/mouse_flags.h"
#include "platform/qt_key_map.h"
#include "platform/system_colours.h"
#include "platform/virtual_keys.h"
#include "platform/window_impl.h"
#include "platform/window_metrics.h"

namespace {

std::vector<Window*> g_windows; // every window that exists, in creation order
// Holds no ownership. SetCapture sets it, and ReleaseCapture, TearDown or the destructor clears
// it, so that no mouse event is routed to a window that is gone.
Window* g_capture = nullptr;
// Destroying this window ends the event loop; see OnNcDestroy.
Window* g_main = nullptr;
int g_dispatchDepth = 0;
QWidget* g_qtPainting = nullptr; // the client area Qt is painting right now

// The posted request that paints a window once the event loop is idle.
const QEvent::Type kPaintRequest = QEvent::Type(QEvent::User + 71);

// Around every call into a handler: when the outermost one returns, whatever
// the handlers drew into surfaces is copied to the screen.
struct DispatchScope {
    DispatchScope() { ++g_dispatchDepth; }
    ~DispatchScope()
    {
        if (--g_dispatchDepth == 0)
            WindowImpl::SyncScreens();
    }
};

// Rectangles that do not meet give edges in reverse order, which callers must test with IsEmpty: 0
// to 10 and 20 to 30 give left 20 and right 10.
Rect Intersect(const Rect& a, const Rect& b)
{
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// The smallest rectangle around both. An empty one is left out, because its corner at 0, 0 would
// stretch the result: 50 to 60 joined with an empty rectangle would become 0 to 60.
Rect Union(const Rect& a, const Rect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

QColor ToQColor(ColorRef c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}


// Qt reports the buttons as they are after the event, so a press includes its own button and a
// release no longer does.
uint32_t MouseFlags(const QMouseEvent& e)
{
    uint32_t flags = 0;
    if (e.buttons() & Qt::LeftButton)
        flags |= kMkLButton;
    if (e.buttons() & Qt::RightButton)
        flags |= kMkRButton;
    if (e.buttons() & Qt::MiddleButton)
        flags |= kMkMButton;
    if (e.modifiers() & Qt::ShiftModifier)
        flags |= kMkShift;
    if (e.modifiers() & Qt::ControlModifier)
        flags |= kMkControl;
    return flags;
}

// Whether the desktop lets a window grab the mouse (the headless ones do not;
// the capture then only routes this program's own events).
bool CanGrabMouse()
{
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

Qt::CursorShape ToQtCursor(CursorShape shape)
{
    switch (shape) {
    case CursorShape::Wait: return Qt::WaitCursor;
    case CursorShape::Cross: return Qt::CrossCursor;
    case CursorShape::Arrow: break;
    }
    return Qt::ArrowCursor;
}

} // namespace

// ---------------------------------------------------------------------------
// WindowImpl

int32_t WindowImpl::Inset() const
{
    // The margin between the host's edge and the client area, in which WindowHost::paintEvent
    // draws its lines; both test the same style bits and must go on agreeing. A top-level window's
    // border lies outside the host and is not counted.
    int32_t inset = 0;
    if ((style & kWsBorder) && !TopLevel())
        inset += kThinBorder;
    if (exStyle & kWsExClientEdge)
        inset += kClientEdge;
    return inset;
}

// Turns a window rectangle, frame included, into the geometry Qt wants, which leaves the frame
// out. For a child both are the same. Sizes too small for the frame end at 0.
QRect WindowImpl::HostGeometryFor(const Rect& r) const
{
    int32_t left = r.left, top = r.top;
    int32_t width = std::max(r.Width(), 0), height = std::max(r.Height(), 0);
    if (TopLevel()) {
        const int32_t border =
            (style & kWsThickFrame) ? kSizingBorder : (style & (kWsBorder | kWsCaption)) ? kThinBorder : 0;
        const int32_t caption = (style & kWsCaption) ? kCaptionHeight : 0;
        left += border;
        top += border + caption;
        width = std::max(width - 2 * border, 0);
        height = std::max(height - 2 * border - caption, 0);
    }
    return QRect(left, top, width, height);
}

// The way back from HostGeometryFor. The right edge is x plus width, because QRect::right() would
// be one less.
Rect WindowImpl::WindowRectOf(const QRect& g) const
{
    Rect r{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
    if (TopLevel()) {
        const int32_t border =
            (style & kWsThickFrame) ? kSizingBorder : (style & (kWsBorder | kWsCaption)) ? kThinBorder : 0;
        const int32_t caption = (style & kWsCaption) ? kCaptionHeight : 0;
        r.left -= border;
        r.top -= border + caption;
        r.right += border;
        r.bottom += border;
    }
    return r;
}

uint32_t WindowImpl::SizeType() const
{
    if (host && TopLevel()) {
        if (host->isMinimized())
            return kSizeMinimized;
        if (host->isMaximized())
            return kSizeMaximized;
    }
    return kSizeRestored;
}

// Divides the host between the client area and the visible bars, fits the surface to the result
// and, if asked, reports a changed client size to the window. Everything that alters the host size
// or a bar's visibility ends up here.
void WindowImpl::Layout(bool notify)
{
    if (!created || !host || !client)
        return;
    // hostSize is used rather than the widget's own size events, which Qt holds back while a
    // widget is hidden. A 200 x 100 host with an inset of 2 and no bars gives a client of 196 x
    // 96.
    const int32_t inset = Inset();
    int32_t cw = std::max(hostSize.width() - 2 * inset, 0);
    int32_t ch = std::max(hostSize.height() - 2 * inset, 0);
    const bool vertical = scroll[kSbVert].Visible();
    const bool horizontal = scroll[kSbHorz].Visible();
    if (vertical)
        cw = std::max(cw - kScrollBarWidth, 0);
    if (horizontal)
        ch = std::max(ch - kScrollBarHeight, 0);
    client->setGeometry(inset, inset, cw, ch);
    // Each bar is only as long as the client area, so two bars leave the corner between them free.
    if (bars[kSbVert]) {
        bars[kSbVert]->setGeometry(inset + cw, inset, kScrollBarWidth, ch);
        bars[kSbVert]->setVisible(vertical);
    }
    if (bars[kSbHorz]) {
        bars[kSbHorz]->setGeometry(inset, inset + ch, cw, kScrollBarHeight);
        bars[kSbHorz]->setVisible(horizontal);
    }

    // New client area is invalid and erased; what stays keeps its pixels.
    const int32_t oldW = surface.Width(), oldH = surface.Height();
    if (oldW != cw || oldH != ch) {
        surface.Resize(cw, ch, windowClass.background.value_or(Rgb(255, 255, 255)));
        const Rect bounds{0, 0, cw, ch};
        // What was already waiting to be painted stays invalid, as far as it still lies on the
        // surface.
        invalid = Intersect(invalid, bounds);
        if (invalid.IsEmpty())
            invalid = Rect{};
        // Growing from 100 to 120 pixels in width adds the strip from 100 to 120 over the full
        // height.
        if (cw > oldW)
            invalid = Union(invalid, Rect{oldW, 0, cw, ch});
        if (ch > oldH)
            invalid = Union(invalid, Rect{0, oldH, cw, ch});
        // Shrinking uncovers nothing and so asks for no painting.
        if (cw > oldW || ch > oldH) {
            erasePending = true;
            PostPaint();
        }
    }

    // clientSize is the size last reported, so an unchanged one is not reported again. OnSize may
    // show or hide a bar and thereby come back here; the depth limit ends a window that keeps
    // switching a bar on and off.
    if (notify && !creating && (clientSize.cx != cw || clientSize.cy != ch) && sizeDepth < 8) {
        clientSize = Size{cw, ch};
        DispatchScope scope;
        ++sizeDepth;
        std::weak_ptr<int> alive = token;
        self->OnSize(SizeType(), cw, ch);
        // The counter is a member and may be touched only if OnSize left the object alive.
        if (!alive.expired())
            --sizeDepth;
    }
}

// Makes the Qt bar on first need; later calls do nothing. It starts hidden, since Layout decides
// where and whether it shows. With the host as context, the connections end when the host is
// deleted.
void WindowImpl::MakeBar(int bar)
{
    if (bars[bar] || !host)
        return;
    auto* widget = new QScrollBar(bar == kSbVert ? Qt::Vertical : Qt::Horizontal, host);
    widget->setVisible(false);
    widget->setFocusPolicy(Qt::NoFocus);
    QObject::connect(widget, &QAbstractSlider::actionTriggered, host,
                     [this, bar](int action) { BarAction(bar, action); });
    QObject::connect(widget, &QAbstractSlider::sliderReleased, host, [this, bar] { BarReleased(bar); });
    bars[bar] = widget;
}

// Copies the state of a bar to its Qt widget, never the other way round. Signals are blocked
// meanwhile, so that these changes do not return as scroll requests from the user.
void WindowImpl::SyncBar(int bar)
{
    MakeBar(bar);
    QScrollBar* widget = bars[bar];
    if (!widget)
        return;
    const ScrollBarState& s = scroll[bar];
    const QSignalBlocker block(widget);
    // Qt's maximum is the highest position itself, not the end of the content: range 0 to 99 with
    // page 10 becomes 0 to 90.
    widget->setRange(s.Min(), s.MaxPos());
    widget->setPageStep(int(std::max<uint32_t>(s.Page(), 1)));
    widget->setSingleStep(1);
    // While the user holds the thumb, its place belongs to the pointer.
    if (!widget->isSliderDown())
        widget->setValue(s.Pos());
    widget->setEnabled(s.Enabled());
}

// Turns a user's action on a bar into a scroll request. Qt calls this after moving the slider
// position but before taking it over as the value, so the position set at the end is the one that
// counts.
void WindowImpl::BarAction(int bar, int action)
{
    if (!created)
        return;
    QScrollBar* widget = bars[bar];
    uint32_t code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = kSbLineDown; break;
    case QAbstractSlider::SliderSingleStepSub: code = kSbLineUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = kSbPageDown; break;
    case QAbstractSlider::SliderPageStepSub: code = kSbPageUp; break;
    case QAbstractSlider::SliderToMinimum: code = kSbTop; break;
    case QAbstractSlider::SliderToMaximum: code = kSbBottom; break;
    case QAbstractSlider::SliderMove: code = kSbThumbTrack; break;
    default: return;
    }
    const int32_t position = widget ? widget->sliderPosition() : 0;
    std::weak_ptr<int> alive = token;
    QPointer<QScrollBar> guard = widget;
    // Only a drag carries a position; the other codes say what to do and leave the new position to
    // the window.
    self->SendScroll(bar, code, code == kSbThumbTrack ? position : 0);
    // The bar shows where the window put the position, not where the click
    // would have moved it; while dragging, the thumb follows the pointer.
    if (!alive.expired() && guard && code != kSbThumbTrack)
        guard->setSliderPosition(scroll[bar].Pos());
}

// Ends a drag with two requests, the final position and then the end of scrolling. Syncing
// afterwards moves the thumb to the position the window has stored, so it jumps back if the window
// ignored the drag.
void WindowImpl::BarReleased(int bar)
{
    if (!created || !bars[bar])
        return;
    const int32_t position = bars[bar]->sliderPosition();
    std::weak_ptr<int> alive = token;
    self->SendScroll(bar, kSbThumbPosition, position);
    if (alive.expired())
        return;
    self->SendScroll(bar, kSbEndScroll, 0);
    if (!alive.expired())
        SyncBar(bar);
}

void WindowImpl::PostPaint()
{
    // One request in the queue is enough, as it paints the whole invalid area. ClientArea::event
    // clears the flag when the request arrives.
    if (paintPosted || !client)
        return;
    paintPosted = true;
    QCoreApplication::postEvent(client, new QEvent(kPaintRequest), Qt::LowEventPriority);
}

// Calls OnPaint if something is invalid. BeginPaint is what empties the invalid area, and it sets
// paintBegun to show that it ran.
void WindowImpl::DispatchPaint()
{
    if (!created || invalid.IsEmpty())
        return;
    DispatchScope scope;
    paintBegun = false;
    std::weak_ptr<int> alive = token;
    self->OnPaint();
    // A paint handler that never began painting still leaves nothing invalid,
    // so it is not called again and again.
    if (!alive.expired() && !paintBegun) {
        // Done in this case only: after BeginPaint, an area found here is a new request made by
        // the handler and has to survive.
        invalid = Rect{};
        erasePending = false;
    }
}

// Passes a mouse event to the window under the pointer or, during a capture, to the capturing
// window, with the point converted to that window's client coordinates.
void WindowImpl::RouteMouse(WindowImpl* from, MouseKind kind, QMouseEvent* e)
{
    WindowImpl* target = from;
    // Rounds down, not towards zero: -0.5 has to become -1, outside the window, and not 0.
    QPoint local = QPoint(int(std::floor(e->position().x())), int(std::floor(e->position().y())));
    if (g_capture && g_capture->impl.get() != from && g_capture->impl->client) {
        target = g_capture->impl.get();
        const QPointF p = target->client->mapFromGlobal(e->globalPosition());
        local = QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
    }
    const uint32_t flags = MouseFlags(*e);
    const Point point{local.x(), local.y()};
    Window* w = target->self;
    // Without this class style, the second press of a double click arrives as an ordinary one:
    // down, up, down, up.
    const bool doubleClicks = target->windowClass.style & kCsDblClks;
    DispatchScope scope;
    switch (kind) {
    case MouseKind::Move:
        w->OnMouseMove(flags, point);
        break;
    // The middle button has no handler of its own and shows up only in the flags.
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

// A window counts as its own ancestor, so DestroyWindow finds a capture held by the window itself
// as well as one below it.
bool WindowImpl::Contains(Window* ancestor, Window* window)
{
    for (Window* w = window; w; w = w->impl->parent)
        if (w == ancestor)
            return true;
    return false;
}

// Tells a window and then its descendants that they are about to go, while the widgets still
// exist.
void WindowImpl::SendDestroy(Window* window)
{
    std::weak_ptr<int> alive = window->impl->token;
    window->OnDestroy();
    if (alive.expired())
        return;
    // Handlers may change the list, so the loop runs over a copy and looks each child up in the
    // current list before using the pointer.
    const std::vector<Window*> children = window->impl->children;
    for (Window* child : children) {
        const auto& now = window->impl->children;
        if (std::find(now.begin(), now.end(), child) != now.end())
            SendDestroy(child);
    }
}

// Undoes creation, children first, the reverse of SendDestroy's order. The widgets are only let go
// here; DestroyWindow deletes the outermost host, and Qt deletes child widgets along with it.
void WindowImpl::TearDown(Window* window)
{
    WindowImpl* d = window->impl.get();
    const std::vector<Window*> children = d->children;
    for (Window* child : children)
        if (child->impl->created)
            TearDown(child);

    if (d->client)
        for (const auto& [id, qtId] : d->timers)
            d->client->killTimer(qtId);
    d->timers.clear();
    if (g_capture == window)
        g_capture = nullptr;
    g_windows.erase(std::remove(g_windows.begin(), g_windows.end(), window), g_windows.end());
    if (d->parent) {
        auto& siblings = d->parent->impl->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    // The bars live on until Qt deletes the host, and their signals must not reach a window that
    // has been torn down.
    for (auto& bar : d->bars)
        if (bar)
            bar->disconnect();
    // The widgets outlive this call and may still get events; a null impl makes their handlers do
    // nothing.
    if (d->host)
        d->host->impl = nullptr;
    if (d->client)
        d->client->impl = nullptr;
    d->host = nullptr;
    d->client = nullptr;
    d->bars[0] = d->bars[1] = nullptr;
    d->created = false;
    d->parent = nullptr;
    d->invalid = Rect{};
    d->erasePending = false;
    d->paintPosted = false;
    // No real size equals this one, so the next comparison in Layout always finds a change.
    d->clientSize = Size{-1, -1};
    // Has to come last: PostNcDestroy may delete the object, and d with it.
    window->OnNcDestroy();
}

// Asks Qt to repaint every visible client area, whichever was drawn to. The one being painted is
// left out, because an update from within its own paint event would bring on the next one without
// end.
void WindowImpl::SyncScreens()
{
    for (Window* w : g_windows) {
        ClientArea* client = w->impl->client;
        if (client && client != g_qtPainting && client->isVisible())
            client->update();
    }
}

QWidget* ClientWidgetOf(Window& window)
{
    return WindowImpl::Of(&window)->client;
}

// ---------------------------------------------------------------------------
// The Qt widgets

WindowHost::WindowHost(WindowImpl* owner, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), impl(owner)
{
    // This colour shows wherever neither client area nor bars cover the host, such as the corner
    // between two bars.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(GetSystemColour(SystemColour::ButtonFace)));
    setPalette(palette);
    setAutoFillBackground(true);
}

void WindowHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!impl)
        return;
    // Resizing by the user or the desktop arrives only here, so the stored size must be renewed
    // before Layout reads it.
    impl->hostSize = size();
    impl->Layout(true);
}

void WindowHost::closeEvent(QCloseEvent* event)
{
    // The window decides for itself whether a close request closes it.
    event->ignore();
    // Even if this destroys the window, the widget lasts through the event, because DestroyWindow
    // removes it with deleteLater.
    if (impl)
        impl->self->SendClose();
}

void WindowHost::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!impl)
        return;
    QPainter p(this);
    int32_t inset = 0;
    const int w = width(), h = height();
    // Draws one ring of one pixel and moves inset inwards, so that successive calls nest: a client
    // edge is two rings, the second within the first.
    auto frame = [&](ColorRef topLeft, ColorRef bottomRight) {
        p.setPen(ToQColor(topLeft));
        p.drawLine(inset, inset, w - 1 - inset, inset);
        p.drawLine(inset, inset, inset, h - 1 - inset);
        p.setPen(ToQColor(bottomRight));
        p.drawLine(inset, h - 1 - inset, w - 1 - inset, h - 1 - inset);
        p.drawLine(w - 1 - inset, inset, w - 1 - inset, h - 1 - inset);
        ++inset;
    };
    if ((impl->style & kWsBorder) && !impl->TopLevel())
        frame(Rgb(0, 0, 0), Rgb(0, 0, 0));
    if (impl->exStyle & kWsExClientEdge) {
        frame(GetSystemColour(SystemColour::ButtonShadow), GetSystemColour(SystemColour::ButtonHighlight));
        frame(GetSystemColour(SystemColour::DarkShadow3D), GetSystemColour(SystemColour::Light3D));
    }
}

void WindowHost::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (impl && event->type() == QEvent::WindowStateChange) {
        // Minimising keeps the size but is reported as a size notification.
        impl->clientSize = Size{-1, -1};
        // With the remembered size made impossible, Layout reports even an unchanged client size,
        // now with the new size type.
        impl->Layout(true);
    }
}

ClientArea::ClientArea(WindowImpl* owner, QWidget* parent) : QWidget(parent), impl(owner)
{
    // The surface covers the whole client area, so Qt need not clear the background first, which
    // could flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt would report moves only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

bool ClientArea::event(QEvent* event)
{
    if (event->type() == kPaintRequest) {
        if (impl) {
            // Cleared before painting, so that a handler which invalidates again can post a new
            // request.
            impl->paintPosted = false;
            // A hidden window keeps its invalid area; showEvent posts the request again once it
            // appears.
            if (impl->self->IsWindowVisible())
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
    // Whatever is still invalid is painted into the surface first, so that the copy below does not
    // show old pixels.
    if (impl && !impl->invalid.IsEmpty()) {
        QWidget* before = g_qtPainting;
        // Keeps SyncScreens from updating this widget. The previous value is put back because
        // paint events can nest.
        g_qtPainting = this;
        impl->DispatchPaint();
        g_qtPainting = before;
    }
    // Checked again because OnPaint may have destroyed the window.
    if (!impl || !impl->surface.Image())
        return;
    QPainter p(this);
    // Surface and client area share their coordinates, so one rectangle serves as source and
    // target.
    p.drawImage(event->rect().topLeft(), *impl->surface.Image(), event->rect());
}

void ClientArea::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (impl && !impl->invalid.IsEmpty())
        impl->PostPaint();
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

// Sends one key press as a key-down followed by its characters. A key without a virtual-key code
// skips the first part but can still deliver text.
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
        // Either handler may destroy the window. The token comes first, since `created` may be
        // read only while the object exists.
        if (alive.expired() || !created || c.unicode() == 0)
            break;
        w->OnChar(c.unicode(), 1, flags);
    }
}

void WindowImpl::DispatchTimer(int qtId)
{
    for (const auto& [id, timer] : timers) {
        if (timer == qtId) {
            // The id is copied and the loop left right after the call, because OnTimer may start
            // or kill timers and so change the map being walked.
            const uint32_t ours = id;
            DispatchScope scope;
            self->OnTimer(ours);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Window

Window::Window() : impl(std::make_unique<WindowImpl>(this)) {}

Window::~Window()
{
    if (!impl->created)
        return;
    if (!QCoreApplication::instance()) {
        // The widgets went with the application object; only our own
        // bookkeeping is left to undo.
        g_windows.erase(std::remove(g_windows.begin(), g_windows.end(), this), g_windows.end());
        if (g_capture == this)
            g_capture = nullptr;
        if (g_main == this)
            g_main = nullptr;
        return;
    }
    // Handlers of derived classes are gone by now; the base ones run.
    DestroyWindow();
}

bool Window::Create(const WindowClass& windowClass, const std::string& text, uint32_t style,
                    const Rect& rect, Window* parent, uint32_t id)
{
    return CreateEx(0, windowClass, text, style, rect, parent, id);
}

// Builds the widgets, enters the window in the lists, lays it out without notice, then calls
// OnCreate and the first OnSize, and shows it at the end. False means that it was refused, that
// OnCreate answered -1 or that a handler destroyed it.
bool Window::CreateEx(uint32_t exStyle, const WindowClass& windowClass, const std::string& text,
                      uint32_t style, const Rect& rect, Window* parent, uint32_t id)
{
    if (impl->created || !QApplication::instance())
        return false;
    // PreCreateWindow may change these values, so everything below reads them from cs and not from
    // the arguments.
    CreateStruct cs{windowClass, style, exStyle, rect, id};
    if (!PreCreateWindow(cs))
        return false;
    if (parent && !parent->IsCreated())
        return false;
    if ((cs.style & kWsChild) && !parent)
        return false;

    WindowImpl* d = impl.get();
    d->windowClass = cs.windowClass;
    d->style = cs.style;
    d->exStyle = cs.exStyle;
    d->id = cs.id;
    d->text = text;
    d->parent = parent;

    QWidget* qtParent = nullptr;
    Qt::WindowFlags flags = Qt::Widget;
    if (d->TopLevel()) {
        // Qt ties a top-level window to the top-level window its parent lies in, even when that
        // parent is a child window.
        if (parent)
            qtParent = parent->impl->host->window();
        if (cs.style & kWsPopup)
            flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
        else
            flags = Qt::Window;
        if (cs.style & kWsTopMost)
            flags |= Qt::WindowStaysOnTopHint;
    } else {
        qtParent = parent->impl->client;
    }
    d->host = new WindowHost(d, qtParent, flags);
    d->client = new ClientArea(d, d->host);
    if (cs.style & kWsPopup)
        d->host->setAttribute(Qt::WA_ShowWithoutActivating);
    if (d->TopLevel()) {
        d->host->setWindowTitle(QString::fromUtf8(text.c_str()));
        // Only an ordinary top-level window takes the keyboard from the start; popups must not
        // draw it away from the window in use.
        if (!(cs.style & kWsPopup)) {
            d->client->setFocusPolicy(Qt::StrongFocus);
            d->client->setFocus(Qt::OtherFocusReason);
        }
    }
    d->client->setCursor(ToQtCursor(cs.windowClass.cursor));
    const QRect geometry = d->HostGeometryFor(cs.rect);
    d->host->setGeometry(geometry);
    d->hostSize = geometry.size();

    // Set before the layout, which does nothing for a window that is not created.
    d->created = true;
    g_windows.push_back(this);
    if (parent)
        parent->impl->children.push_back(this);
    if (cs.style & kWsVScroll)
        d->scroll[kSbVert].Show(true);
    if (cs.style & kWsHScroll)
        d->scroll[kSbHorz].Show(true);
    for (int bar : {kSbHorz, kSbVert})
        if (d->scroll[bar].Exists())
            d->SyncBar(bar);
    // No notification here, because the first OnSize must come after OnCreate.
    d->Layout(false);
    d->invalid = d->surface.Bounds();
    d->erasePending = true;

    std::weak_ptr<int> alive = d->token;
    DispatchScope scope;
    // Size changes during creation are reported once, by the first size
    // notification right after it.
    d->creating = true;
    const int created = OnCreate(cs);
    if (!alive.expired())
        d->creating = false;
    if (created == -1) {
        if (!alive.expired() && impl->created)
            DestroyWindow();
        return false;
    }
    if (alive.expired() || !d->created)
        return false;
    const Rect client = GetClientRect();
    // Remembered so that a later Layout does not report the same size again.
    d->clientSize = Size{client.right, client.bottom};
    OnSize(kSizeRestored, client.right, client.bottom);
    if (alive.expired() || !d->created)
        return false;
    if (cs.style & kWsDisabled)
        EnableWindow(false);
    // Shown last, so the window appears only after its handlers have set it up.
    if (cs.style & kWsVisible)
        d->host->show();
    else
        d->host->hide();
    return true;
}

// Hides the window, gives up a capture held in its tree, sends OnDestroy downwards and then tears
// the tree down. False only when there is no window to destroy.
bool Window::DestroyWindow()
{
    WindowImpl* d = impl.get();
    if (!d->created)
        return false;
    DispatchScope scope;
    // TearDown clears d->host and may delete this object, so the widget is remembered outside
    // both.
    QPointer<WindowHost> host = d->host;
    if (host)
        host->hide();
    if (g_capture && WindowImpl::Contains(this, g_capture))
        ReleaseCapture();
    std::weak_ptr<int> alive = d->token;
    WindowImpl::SendDestroy(this);
    // A handler may have destroyed the window itself; then the inner call has done the rest.
    if (alive.expired() || !d->created)
        return true;
    // May delete this object (PostNcDestroy).
    WindowImpl::TearDown(this);
    if (host)
        host->deleteLater();
    return true;
}

bool Window::IsCreated() const
{
    return impl->created;
}

Window* Window::GetParent() const
{
    return impl->parent;
}

uint32_t Window::GetDlgCtrlID() const
{
    return impl->id;
}

// The stored style keeps the creation values; visibility, bars and the disabled state are read
// afresh. A shown child counts as visible here even while its parent is hidden.
uint32_t Window::GetStyle() const
{
    uint32_t style = impl->style & ~(kWsVisible | kWsVScroll | kWsHScroll | kWsDisabled);
    if (impl->host && !impl->host->isHidden())
        style |= kWsVisible;
    if (impl->scroll[kSbVert].Visible())
        style |= kWsVScroll;
    if (impl->scroll[kSbHorz].Visible())
        style |= kWsHScroll;
    if (!impl->enabled)
        style |= kWsDisabled;
    return style;
}

uint32_t Window::GetExStyle() const
{
    return impl->exStyle;
}

void Window::SetWindowText(const std::string& text)
{
    impl->text = text;
    if (impl->host && impl->TopLevel())
        impl->host->setWindowTitle(QString::fromUtf8(text.c_str()));
}

std::string Window::GetWindowText() const
{
    return impl->text;
}

Window* Window::MainWindow()
{
    return g_main;
}

void Window::SetMainWindow(Window* window)
{
    g_main = window;
}

// The widget hit may be a scroll bar or another plain Qt widget, so the search climbs until it
// meets one that belongs to a window.
Window* Window::WindowFromPoint(Point screen)
{
    for (QWidget* w = QApplication::widgetAt(QPoint(screen.x, screen.y)); w; w = w->parentWidget()) {
        if (auto* client = dynamic_cast<ClientArea*>(w); client && client->impl)
            return client->impl->self;
        if (auto* host = dynamic_cast<WindowHost*>(w); host && host->impl)
            return host->impl->self;
    }
    return nullptr;
}

Rect Window::GetClientRect() const
{
    if (!impl->created)
        return Rect{};
    return impl->surface.Bounds();
}

Rect Window::GetWindowRect() const
{
    const WindowImpl* d = impl.get();
    if (!d->created || !d->host)
        return Rect{};
    QRect g(d->host->geometry().topLeft(), d->hostSize);
    // A child's geometry is relative to its Qt parent, while the result is in screen coordinates.
    if (!d->TopLevel() && d->host->parentWidget())
        g.moveTopLeft(d->host->parentWidget()->mapToGlobal(g.topLeft()));
    return d->WindowRectOf(g);
}

// Moves, resizes, restacks and shows or hides, each unless or only if the flags say so. The answer
// is also true when a handler destroys the window on the way.
bool Window::SetWindowPos(ZOrder order, int32_t x, int32_t y, int32_t width, int32_t height,
                          uint32_t flags)
{
    WindowImpl* d = impl.get();
    if (!d->created || !d->host)
        return false;
    DispatchScope scope;
    std::weak_ptr<int> alive = d->token;
    if ((flags & (kSwpNoMove | kSwpNoSize)) != (kSwpNoMove | kSwpNoSize)) {
        // The window rectangle, in the parent's client area or on the screen.
        const Rect current = d->WindowRectOf(QRect(d->host->geometry().topLeft(), d->hostSize));
        Rect next = current;
        // A move shifts the right and bottom edges along and keeps the size. A size alone keeps
        // the corner: 10, 10, 110, 60 set to 200 x 80 becomes 10, 10, 210, 90.
        if (!(flags & kSwpNoMove)) {
            next.left = x;
            next.top = y;
            next.right = x + current.Width();
            next.bottom = y + current.Height();
        }
        if (!(flags & kSwpNoSize)) {
            next.right = next.left + std::max(width, 0);
            next.bottom = next.top + std::max(height, 0);
        }
        if (!(next == current)) {
            const QRect geometry = d->HostGeometryFor(next);
            // Stored before the call below, which can deliver the resize event at once.
            d->hostSize = geometry.size();
            d->host->setGeometry(geometry);
            if (alive.expired() || !d->created)
                return true;
            // A hidden window gets no resize event yet, so the layout is run here. If the event
            // has already come, the size is unchanged and nothing is reported twice.
            d->Layout(true);
            if (alive.expired() || !d->created)
                return true;
        }
    }
    if (!(flags & kSwpNoZOrder) && d->host) {
        switch (order) {
        case ZOrder::Top: d->host->raise(); break;
        case ZOrder::Bottom: d->host->lower(); break;
        case ZOrder::TopMost:
        case ZOrder::NoTopMost:
            if (d->TopLevel()) {
                // Changing a window flag makes Qt hide the window, so a visible one has to be
                // shown again.
                const bool wasVisible = d->host->isVisible();
                d->host->setWindowFlag(Qt::WindowStaysOnTopHint, order == ZOrder::TopMost);
                if (wasVisible)
                    d->host->show();
            }
            d->host->raise();
            break;
        }
    }
    if (flags & kSwpShowWindow)
        ShowWindow((flags & kSwpNoActivate) ? kSwShowNa : kSwShow);
    else if (flags & kSwpHideWindow)
        ShowWindow(kSwHide);
    return true;
}

void Window::MoveWindow(int32_t x, int32_t y, int32_t width, int32_t height)
{
    SetWindowPos(ZOrder::Top, x, y, width, height, kSwpNoZOrder);
}

bool Window::ShowWindow(int showCommand)
{
    WindowImpl* d = impl.get();
    if (!d->created || !d->host)
        return false;
    // The answer is the window's own earlier state, not whether its parents let it be seen.
    const bool wasVisible = !d->host->isHidden();
    DispatchScope scope;
    switch (showCommand) {
    case kSwHide: d->host->hide(); break;
    case kSwShowMinimized:
    case kSwMinimize:
        d->TopLevel() ? d->host->showMinimized() : d->host->show();
        break;
    case kSwShowMaximized:
        d->TopLevel() ? d->host->showMaximized() : d->host->show();
        break;
    case kSwRestore:
    case kSwShowNormal:
        d->TopLevel() ? d->host->showNormal() : d->host->show();
        break;
    case kSwShowNoActivate:
    case kSwShowNa:
        d->host->setAttribute(Qt::WA_ShowWithoutActivating);
        d->host->show();
        break;
    default: d->host->show(); break;
    }
    return wasVisible;
}

bool Window::IsWindowVisible() const
{
    return impl->created && impl->host && impl->host->isVisible();
}

Point Window::ClientToScreen(Point point) const
{
    if (!impl->client)
        return point;
    const QPoint p = impl->client->mapToGlobal(QPoint(point.x, point.y));
    return Point{p.x(), p.y()};
}

Point Window::ScreenToClient(Point point) const
{
    if (!impl->client)
        return point;
    const QPoint p = impl->client->mapFromGlobal(QPoint(point.x, point.y));
    return Point{p.x(), p.y()};
}

// Answers whether the window was disabled before, not whether the call succeeded.
bool Window::EnableWindow(bool enable)
{
    const bool wasDisabled = !impl->enabled;
    impl->enabled = enable;
    if (impl->host)
        impl->host->setEnabled(enable);
    return wasDisabled;
}

bool Window::IsWindowEnabled() const
{
    if (!impl->created || !impl->enabled)
        return false;
    // A modal dialog blocks every other top-level window, as if disabled.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && impl->host && modal->window() != impl->host->window())
        return false;
    return true;
}

void Window::SetFocus()
{
    if (!impl->client)
        return;
    // A client area that took no focus so far can from now on also get it by a click.
    if (impl->client->focusPolicy() == Qt::NoFocus)
        impl->client->setFocusPolicy(Qt::ClickFocus);
    impl->client->setFocus(Qt::OtherFocusReason);
}

bool Window::HasFocus() const
{
    return impl->client && impl->client->hasFocus();
}

void Window::SetCursor(CursorShape shape)
{
    if (impl->client)
        impl->client->setCursor(ToQtCursor(shape));
}

Surface& Window::ClientSurface()
{
    return impl->surface;
}

const Surface& Window::ClientSurface() const
{
    return impl->surface;
}

// Adds to the area that the next OnPaint must redraw; null means the whole client area. There is a
// single rectangle, so 0 to 10 and 90 to 100 together become 0 to 100.
void Window::InvalidateRect(const Rect* rect, bool erase)
{
    WindowImpl* d = impl.get();
    if (!d->created)
        return;
    const Rect bounds = d->surface.Bounds();
    const Rect area = rect ? Intersect(*rect, bounds) : bounds;
    if (area.IsEmpty())
        return;
    d->invalid = Union(d->invalid, area);
    // Once erasing is asked for, a later request without it does not take it back.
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
    const Rect covered = Intersect(*rect, d->invalid);
    // A partly covered area stays invalid as a whole: with 0 to 100 invalid, validating 0 to 50
    // changes nothing.
    if (covered == d->invalid)
        d->invalid = Rect{};
}

bool Window::GetUpdateRect(Rect* rect) const
{
    if (rect)
        *rect = impl->invalid;
    return !impl->invalid.IsEmpty();
}

// Paints now instead of waiting for the posted request, parent before children. A child with
// nothing invalid is passed over together with its own children.
void Window::UpdateWindow()
{
    if (!impl->created)
        return;
    std::weak_ptr<int> alive = impl->token;
    impl->DispatchPaint();
    if (alive.expired() || !impl->created)
        return;
    const std::vector<Window*> children = impl->children;
    for (Window* child : children)
        if (child->impl->created && !child->impl->invalid.IsEmpty())
            child->UpdateWindow();
}

void Window::ShowOnScreen(const Rect& area)
{
    if (impl->client && !area.IsEmpty())
        impl->client->update(QRect(area.left, area.top, area.Width(), area.Height()));
}

// Shifts the pixels, the pending invalid area and the child windows together, and invalidates the
// strips that are uncovered.
void Window::ScrollWindow(int32_t dx, int32_t dy)
{
    WindowImpl* d = impl.get();
    if (!d->created || (dx == 0 && dy == 0))
        return;
    const Rect bounds = d->surface.Bounds();
    d->surface.Scroll(dx, dy, bounds);
    // The invalid area describes pixels that have just moved, so it moves with them and loses what
    // leaves the surface.
    if (!d->invalid.IsEmpty()) {
        Rect moved{d->invalid.left + dx, d->invalid.top + dy, d->invalid.right + dx,
                   d->invalid.bottom + dy};
        d->invalid = Intersect(moved, bounds);
        if (d->invalid.IsEmpty())
            d->invalid = Rect{};
    }
    const int32_t w = bounds.right, h = bounds.bottom;
    // In a client 100 wide, dx = 5 uncovers 0 to 5 and dx = -5 uncovers 95 to 100. The limits make
    // a shift beyond the width invalidate everything.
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
    { DispatchScope sync; } // the moved pixels reach the screen
}

Window* Window::SetCapture()
{
    Window* before = g_capture;
    if (!impl->created || before == this)
        return before;
    // Changed before the old holder is told, so that its handler already sees the new state.
    g_capture = this;
    if (before && before->impl->client && QWidget::mouseGrabber() == before->impl->client)
        before->impl->client->releaseMouse();
    // Where no grab is made, RouteMouse still sends the program's own mouse events to this window.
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
    Window* before = g_capture;
    if (!before)
        return true;
    // Cleared first, so that OnCaptureChanged finds no capture and may set a new one.
    g_capture = nullptr;
    if (before->impl->client && QWidget::mouseGrabber() == before->impl->client)
        before->impl->client->releaseMouse();
    DispatchScope scope;
    before->OnCaptureChanged(nullptr);
    return true;
}

Window* Window::GetCapture()
{
    return g_capture;
}

// Starts a timer under the caller's id, replacing one that already runs under it. The map leads
// from that id to Qt's, and DispatchTimer searches it the other way.
uint32_t Window::SetTimer(uint32_t id, uint32_t elapseMs)
{
    WindowImpl* d = impl.get();
    if (!d->created || !d->client)
        return 0;
    if (auto it = d->timers.find(id); it != d->timers.end()) {
        d->client->killTimer(it->second);
        d->timers.erase(it);
    }
    // At least one millisecond, as Qt fires a zero timer whenever the event loop has nothing else
    // to do.
    const int qtId = d->client->startTimer(int(std::max<uint32_t>(elapseMs, 1)));
    if (qtId == 0)
        return 0;
    d->timers[id] = qtId;
    // 0 means failure, so id 0 answers 1; the timer itself is still kept under 0.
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

void Window::ShowScrollBar(int bar, bool show)
{
    WindowImpl* d = impl.get();
    if (!d->created || (bar != kSbVert && bar != kSbHorz))
        return;
    d->scroll[bar].Show(show);
    // The widget must exist before Layout can place it, and SyncBar makes it if needed.
    d->SyncBar(bar);
    d->Layout(true);
}

bool Window::GetScrollInfo(int bar, ScrollInfo* info) const
{
    if (!impl->created || !info || (bar != kSbVert && bar != kSbHorz))
        return false;
    return impl->scroll[bar].Get(*info);
}

int32_t Window::SetScrollInfo(int bar, const ScrollInfo& info, bool)
{
    WindowImpl* d = impl.get();
    if (!d->created || (bar != kSbVert && bar != kSbHorz))
        return 0;
    // Set may hide or show the bar by its rules; only then does the client area need a new layout.
    const bool wasVisible = d->scroll[bar].Visible();
    const int32_t pos = d->scroll[bar].Set(info);
    d->SyncBar(bar);
    if (wasVisible != d->scroll[bar].Visible())
        d->Layout(true); // the client size changes: a size notification
    return pos;
}

// Moves the bar without telling the window: no OnVScroll or OnHScroll follows from it.
int32_t Window::SetScrollPos(int bar, int32_t pos, bool)
{
    WindowImpl* d = impl.get();
    if (!d->created || (bar != kSbVert && bar != kSbHorz))
        return 0;
    const int32_t before = d->scroll[bar].SetPos(pos);
    d->SyncBar(bar);
    return before;
}

int32_t Window::GetScrollPos(int bar) const
{
    if (!impl->created || (bar != kSbVert && bar != kSbHorz) || !impl->scroll[bar].Exists())
        return 0;
    return impl->scroll[bar].Pos();
}

void Window::SendClose()
{
    if (!impl->created)
        return;
    DispatchScope scope;
    OnClose();
}

void Window::SendCommand(uint32_t id)
{
    if (!impl->created)
        return;
    DispatchScope scope;
    OnCommandMessage(id);
}

void Window::SendScroll(int bar, uint32_t code, int32_t pos)
{
    if (!impl->created || (bar != kSbVert && bar != kSbHorz))
        return;
    // Stored before the handler runs, because the handler receives just the low 16 bits. Position
    // 70000 arrives as 4464, and the full value can be read with GetScrollInfo and kSifTrackPos.
    if (code == kSbThumbTrack || code == kSbThumbPosition)
        impl->scroll[bar].SetTrackPos(pos);
    DispatchScope scope;
    const uint32_t low16 = uint32_t(pos) & 0xFFFF;
    if (bar == kSbVert)
        OnVScroll(code, low16, nullptr);
    else
        OnHScroll(code, low16, nullptr);
}

// Answers the area to redraw, erased to the class background if that was asked for and there is
// one.
Rect Window::BeginPaint()
{
    WindowImpl* d = impl.get();
    d->paintBegun = true;
    const Rect area = d->invalid;
    if (d->erasePending && d->windowClass.background)
        d->surface.Fill(area, *d->windowClass.background);
    d->erasePending = false;
    // Emptied at the start of painting, so that anything invalidated from here on stays for the
    // next OnPaint.
    d->invalid = Rect{};
    return area;
}

// Nothing to finish: the drawing is already in the surface, and the end of the dispatch brings it
// to the screen.
void Window::EndPaint() {}

// The desktop's default handling.
bool Window::PreCreateWindow(CreateStruct&) { return true; }
// Any answer but -1 lets creation go on.
int Window::OnCreate(const CreateStruct&) { return 0; }
void Window::OnSize(uint32_t, int32_t, int32_t) {}
void Window::OnPaint()
{
    BeginPaint();
    EndPaint();
}
// By default a close request destroys the window; an override that does nothing keeps it open.
void Window::OnClose() { DestroyWindow(); }
void Window::OnDestroy() {}
void Window::OnNcDestroy()
{
    // With the main window gone, the event loop is told to end with code 0.
    if (g_main == this) {
        g_main = nullptr;
        QCoreApplication::exit(0);
    }
    // The very last call, since an override may delete the object; nothing may touch a member
    // after it.
    PostNcDestroy();
}
void Window::PostNcDestroy() {}
void Window::OnCommandMessage(uint32_t) {}
void Window::OnLButtonDown(uint32_t, Point) {}
void Window::OnLButtonUp(uint32_t, Point) {}
void Window::OnLButtonDblClk(uint32_t, Point) {}
void Window::OnRButtonDown(uint32_t, Point) {}
void Window::OnRButtonUp(uint32_t, Point) {}
void Window::OnRButtonDblClk(uint32_t, Point) {}
void Window::OnMouseMove(uint32_t, Point) {}
void Window::OnKeyDown(uint32_t, uint32_t, uint32_t) {}
void Window::OnChar(uint32_t, uint32_t, uint32_t) {}
void Window::OnTimer(uint32_t) {}
void Window::OnCaptureChanged(Window*) {}
void Window::OnVScroll(uint32_t, uint32_t, Window*) {}
void Window::OnHScroll(uint32_t, uint32_t, Window*) {}
