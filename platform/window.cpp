/*
 * Builds a window out of two nested Qt widgets, a host and the client area inside it, and turns
 * calls on it into Qt calls and handler calls. CreateEx makes the widgets, enters the window in
 * the global list and its parent's children, then calls OnCreate and OnSize. DestroyWindow goes
 * the other way: OnDestroy from the top down, then TearDown from the bottom up, ending in
 * OnNcDestroy. Handlers may destroy the window or delete the object, so creation, destruction and
 * moves hold a weak pointer to its token and test it before going on. Scroll bars keep their state
 * in the implementation; SyncBar and Layout carry it to the widgets.
 */
#include "platform/window.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <algorithm>

#include "platform/application.h"
#include "platform/bitmap_resources.h"
#include "platform/window_impl.h"

namespace {

Qt::CursorShape ToQtCursor(CursorShape shape)
{
    // There is no default label, so a compiler can warn when a new shape is not handled; an
    // unlisted value ends as the arrow.
    switch (shape) {
    case CursorShape::Wait: return Qt::WaitCursor;
    case CursorShape::Cross: return Qt::CrossCursor;
    case CursorShape::Arrow: break;
    }
    return Qt::ArrowCursor;
}

// The program's icon resource as the desktop shows it; empty when missing.
QIcon IconOf(uint32_t id)
{
    int32_t w = 0, h = 0;
    std::vector<uint32_t> argb;
    if (!IconPixels(id, w, h, argb))
        return QIcon();
    QImage image(w, h, QImage::Format_ARGB32);
    // The pixels lie row after row without gaps, so row y starts at y * w; the product is taken in
    // size_t so that it cannot overflow 32 bits. Each row is copied to where QImage keeps its own.
    for (int32_t y = 0; y < h; ++y)
        std::copy_n(argb.data() + size_t(y) * size_t(w), w, reinterpret_cast<QRgb*>(image.scanLine(y)));
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

// Climbs the parent links from `window`, which counts as containing itself; a null `window` gives
// false. DestroyWindow uses it to learn whether the capture is held inside the tree about to go.
bool WindowImpl::Contains(Window* ancestor, Window* window)
{
    for (Window* w = window; w; w = w->impl->parent)
        if (w == ancestor)
            return true;
    return false;
}

// Tells a window before its children, while the links between them still stand. Nothing is taken
// apart here; that is TearDown's work.
void WindowImpl::SendDestroy(Window* window)
{
    std::weak_ptr<int> alive = window->impl->token;
    window->OnDestroy();
    // OnDestroy may have deleted the window, and its list of children with it.
    if (alive.expired())
        return;
    // Handlers can change the list during the walk, so a copy is walked and each child is looked
    // up in the live list first. If the first child's OnDestroy destroys the second, the second is
    // still in the copy but no longer in the list, and is skipped.
    const std::vector<Window*> children = window->impl->children;
    for (Window* child : children) {
        const auto& now = window->impl->children;
        if (std::find(now.begin(), now.end(), child) != now.end())
            SendDestroy(child);
    }
}

// Unlinks a window from everything that points to it, children first, so each OnNcDestroy runs
// after those of the windows below it. It does not call OnDestroy; SendDestroy has to run before.
void WindowImpl::TearDown(Window* window)
{
    WindowImpl* d = window->impl.get();
    // A copy, because each child's TearDown erases that child from this very list.
    const std::vector<Window*> children = d->children;
    for (Window* child : children)
        if (child->impl->created)
            TearDown(child);

    // The map leads from the program's timer id to Qt's. Qt's is the one to kill, and on the
    // client area, which owns the timers.
    if (d->client)
        for (const auto& [id, qtId] : d->timers)
            d->client->killTimer(qtId);
    d->timers.clear();
    if (Globals().capture == window)
        Globals().capture = nullptr;
    Globals().windows.erase(std::remove(Globals().windows.begin(), Globals().windows.end(), window), Globals().windows.end());
    if (d->parent) {
        auto& siblings = d->parent->impl->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    // Cuts the bars' signals, since the bars live on until the host widget is deleted.
    for (auto& bar : d->bars)
        if (bar)
            bar->disconnect();
    // The widgets can outlive this object until the event loop deletes them. With a null back
    // pointer they lead to no window any more; WindowFromPoint, for one, tests it.
    if (d->host)
        d->host->impl = nullptr;
    if (d->client)
        d->client->impl = nullptr;
    d->host = nullptr;
    d->client = nullptr;
    d->bars[0] = d->bars[1] = nullptr;
    // From here on the methods that test `created` refuse to work, and CreateEx would accept the
    // object again.
    d->created = false;
    d->parent = nullptr;
    d->invalid = Rect{};
    d->erasePending = false;
    d->paintPosted = false;
    d->clientSize = Size{-1, -1};
    // Has to be the last step: it leads to PostNcDestroy, where an override may delete the window
    // and `d` with it.
    window->OnNcDestroy();
}

// ---------------------------------------------------------------------------
// Window

Window::Window() : impl(std::make_unique<WindowImpl>(this)) {}

Window::~Window()
{
    // A window never created, or already destroyed, has no links left to undo.
    if (!impl->created)
        return;
    if (!QCoreApplication::instance()) {
        // The widgets went with the application object; only our own
        // bookkeeping is left to undo.
        Globals().windows.erase(std::remove(Globals().windows.begin(), Globals().windows.end(), this), Globals().windows.end());
        if (Globals().capture == this)
            Globals().capture = nullptr;
        if (Globals().main == this)
            Globals().main = nullptr;
        // No handler runs on this path.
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

// Answers false when the window exists already, there is no application object, PreCreateWindow
// refuses, the parent is not created, or a child style comes without a parent. It also answers
// false when OnCreate returns -1 or a handler destroys the window on the way.
bool Window::CreateEx(uint32_t exStyle, const WindowClass& windowClass, const std::string& text,
                      uint32_t style, const Rect& rect, Window* parent, uint32_t id)
{
    if (impl->created || !QApplication::instance())
        return false;
    // PreCreateWindow may change this structure, so the code below reads class, styles, rectangle
    // and id from it and not from the arguments. Text and parent are not part of it.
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
        // A top-level window is attached to its owner's outermost widget, even when the owner is
        // itself a child window. A child goes into the parent's client area instead, so its
        // position counts from there.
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
    // The client area is a Qt child of the host, so deleting the host deletes both. Neither is
    // owned by a smart pointer: DestroyWindow hands the host to deleteLater.
    d->host = new WindowHost(d, qtParent, flags);
    d->client = new ClientArea(d, d->host);
    if (cs.style & kWsPopup)
        d->host->setAttribute(Qt::WA_ShowWithoutActivating);
    if (d->TopLevel()) {
        d->host->setWindowTitle(QString::fromUtf8(text.c_str()));
        if (cs.windowClass.icon)
            d->host->setWindowIcon(IconOf(cs.windowClass.icon));
        if (!(cs.style & kWsPopup)) {
            d->client->setFocusPolicy(Qt::StrongFocus);
            d->client->setFocus(Qt::OtherFocusReason);
        }
    }
    d->client->setCursor(ToQtCursor(cs.windowClass.cursor));
    // The rectangle given is the whole window's; HostGeometryFor turns it into the host widget's
    // geometry, and WindowRectOf is the way back.
    const QRect geometry = d->HostGeometryFor(cs.rect);
    d->host->setGeometry(geometry);
    // GetWindowRect and SetWindowPos take the position from the widget but the size from here, so
    // every change of geometry has to update it.
    d->hostSize = geometry.size();

    // Set before any handler runs, because most methods do nothing on a window that is not
    // created, and OnCreate may call them.
    d->created = true;
    Globals().windows.push_back(this);
    if (parent)
        parent->impl->children.push_back(this);
    // The bars are settled before Layout, so the first client size already leaves room for them.
    if (cs.style & kWsVScroll)
        d->scroll[kSbVert].Show(true);
    if (cs.style & kWsHScroll)
        d->scroll[kSbHorz].Show(true);
    for (int bar : {kSbHorz, kSbVert})
        if (d->scroll[bar].Exists())
            d->SyncBar(bar);
    d->Layout(false);
    // The whole client area waits to be erased and painted, so the first paint covers all of it.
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
    // Only -1 refuses the window. It is then destroyed in the usual way, so OnDestroy and
    // OnNcDestroy still run, unless the handler has destroyed it already.
    if (created == -1) {
        if (!alive.expired() && impl->created)
            DestroyWindow();
        return false;
    }
    if (alive.expired() || !d->created)
        return false;
    // Read after OnCreate, which may have changed the size. The rectangle starts at 0, 0, so right
    // and bottom are width and height: a client area of 640 x 480 is reported as 640, 480.
    const Rect client = GetClientRect();
    d->clientSize = Size{client.right, client.bottom};
    OnSize(kSizeRestored, client.right, client.bottom);
    if (alive.expired() || !d->created)
        return false;
    if (cs.style & kWsDisabled)
        EnableWindow(false);
    // Shown last, once OnCreate and OnSize have prepared it. The explicit hide matters for a
    // child: Qt shows children along with their parent unless they were hidden by name.
    if (cs.style & kWsVisible)
        d->host->show();
    else
        d->host->hide();
    return true;
}

// Answers false only when there is nothing to destroy. The object may be deleted by the time this
// returns, so a caller must not touch it unless it knows that PostNcDestroy leaves it alone.
bool Window::DestroyWindow()
{
    WindowImpl* d = impl.get();
    if (!d->created)
        return false;
    DispatchScope scope;
    // A guarded copy of the pointer: TearDown clears `d->host` and may delete `d`, yet the widget
    // is needed at the end. It turns null by itself if Qt deletes the widget first.
    QPointer<WindowHost> host = d->host;
    if (host)
        host->hide();
    // The capture may be held by this window or by one below it. It is let go while the tree is
    // still whole, before any OnDestroy.
    if (Globals().capture && WindowImpl::Contains(this, Globals().capture))
        ReleaseCapture();
    std::weak_ptr<int> alive = d->token;
    WindowImpl::SendDestroy(this);
    // A handler finished the destruction itself; that is success too.
    if (alive.expired() || !d->created)
        return true;
    // May delete this object (PostNcDestroy).
    WindowImpl::TearDown(this);
    // Only locals may be used here. The deletion is put off because this call may come from inside
    // an event handler of the very widget.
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

uint32_t Window::GetStyle() const
{
    // These bits only record what was asked for at creation. They are cleared and worked out anew,
    // so a window created visible and hidden since answers without kWsVisible.
    uint32_t style = impl->style & ~(kWsVisible | kWsVScroll | kWsHScroll | kWsDisabled);
    // isHidden looks at this widget's own state: a child shown inside a hidden parent keeps the
    // bit, while IsWindowVisible answers false for it.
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
    // Only a top-level window has a title to show; for others the text is just kept for
    // GetWindowText.
    if (impl->host && impl->TopLevel())
        impl->host->setWindowTitle(QString::fromUtf8(text.c_str()));
}

std::string Window::GetWindowText() const
{
    return impl->text;
}

Window* Window::MainWindow()
{
    return Globals().main;
}

void Window::SetMainWindow(Window* window)
{
    // The window set here ends the program when it goes: OnNcDestroy compares against it and
    // quits.
    Globals().main = window;
}

Window* Window::WindowFromPoint(Point screen)
{
    // Starts at the innermost widget and climbs. A scroll bar is neither a client area nor a host,
    // so the climb reaches the host and answers the window that the bar belongs to. Widgets whose
    // window is torn down are passed over.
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
    // A child's host is placed relative to the parent's client area, so it is mapped to the
    // screen: at 10, 20 in a client area standing at 300, 200 it lands at 310, 220.
    QRect g(d->host->geometry().topLeft(), d->hostSize);
    if (!d->TopLevel() && d->host->parentWidget())
        g.moveTopLeft(d->host->parentWidget()->mapToGlobal(g.topLeft()));
    return d->WindowRectOf(g);
}

// Works in three steps: geometry, stacking order, visibility. It answers false only for a window
// that is not created; if a handler destroys the window halfway, the rest is dropped and the
// answer is still true.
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
        // Moving keeps the size, and sizing keeps the top left corner. From 10, 10, 110, 60 a move
        // to 30, 40 gives 30, 40, 130, 90; a width of 200 and a height of -5 then give 30, 40,
        // 230, 40, as negative sizes count as zero.
        Rect next = current;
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
        // An unchanged rectangle causes no layout and owes no mouse move.
        if (!(next == current)) {
            const QRect geometry = d->HostGeometryFor(next);
            // Stored before setGeometry, which can send resize events at once, so that code
            // reached from there already reads the new size.
            d->hostSize = geometry.size();
            d->host->setGeometry(geometry);
            if (alive.expired() || !d->created)
                return true;
            d->Layout(true);
            if (alive.expired() || !d->created)
                return true;
            // What lies under a still pointer may have changed.
            OweMouseMove();
        }
    }
    if (!(flags & kSwpNoZOrder) && d->host) {
        switch (order) {
        case ZOrder::Top: d->host->raise(); break;
        case ZOrder::Bottom: d->host->lower(); break;
        case ZOrder::TopMost:
        case ZOrder::NoTopMost:
            if (d->TopLevel()) {
                // Changing a window flag makes Qt hide the widget, so one that was visible has to
                // be shown again.
                const bool wasVisible = d->host->isVisible();
                d->host->setWindowFlag(Qt::WindowStaysOnTopHint, order == ZOrder::TopMost);
                if (wasVisible)
                    d->host->show();
            }
            d->host->raise();
            break;
        }
    }
    // With both flags given, showing wins.
    if (flags & kSwpShowWindow)
        ShowWindow((flags & kSwpNoActivate) ? kSwShowNa : kSwShow);
    else if (flags & kSwpHideWindow)
        ShowWindow(kSwHide);
    return true;
}

void Window::MoveWindow(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The order passed has no effect, because kSwpNoZOrder skips that step.
    SetWindowPos(ZOrder::Top, x, y, width, height, kSwpNoZOrder);
}

// Answers whether the window was shown before the call, not whether the call worked.
bool Window::ShowWindow(int showCommand)
{
    WindowImpl* d = impl.get();
    if (!d->created || !d->host)
        return false;
    const bool wasVisible = !d->host->isHidden();
    DispatchScope scope;
    switch (showCommand) {
    case kSwHide: d->host->hide(); break;
    case kSwShowMinimized:
    case kSwMinimize:
        // Minimized, maximized and normal are states of top-level windows; a child is simply
        // shown.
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
        // Has to be set before show, which is when Qt looks at it.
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
    // Without a client area there is nothing to map by, and the point comes back unchanged.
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

bool Window::EnableWindow(bool enable)
{
    // The flag is the window's own, kept apart from Qt's state, which also reads as disabled under
    // a disabled parent. The answer is the state before: true if it was disabled.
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
    // CreateEx sets a focus policy for ordinary top-level windows only. A client area still at
    // NoFocus gets one here, and from then on a mouse click focuses it as well.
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

void Window::ShowScrollBar(int bar, bool show)
{
    WindowImpl* d = impl.get();
    // `bar` is used as an index into the scroll array, so any other value is turned away first.
    if (!d->created || (bar != kSbVert && bar != kSbHorz))
        return;
    d->scroll[bar].Show(show);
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
    // Set may show or hide the bar, which changes the room left for the client area. Comparing
    // before and after keeps a mere change of position from causing a layout.
    const bool wasVisible = d->scroll[bar].Visible();
    const int32_t pos = d->scroll[bar].Set(info);
    d->SyncBar(bar);
    if (wasVisible != d->scroll[bar].Visible())
        d->Layout(true); // the client size changes: a size notification
    return pos;
}

int32_t Window::SetScrollPos(int bar, int32_t pos, bool)
{
    WindowImpl* d = impl.get();
    if (!d->created || (bar != kSbVert && bar != kSbHorz))
        return 0;
    // Answers the position before the change. The unnamed last argument is ignored: the bar is
    // brought up to date either way.
    const int32_t before = d->scroll[bar].SetPos(pos);
    d->SyncBar(bar);
    return before;
}

int32_t Window::GetScrollPos(int bar) const
{
    // 0 is also the answer when the bar does not exist, so it does not prove that there is one.
    if (!impl->created || (bar != kSbVert && bar != kSbHorz) || !impl->scroll[bar].Exists())
        return 0;
    return impl->scroll[bar].Pos();
}

void Window::SendClose()
{
    if (!impl->created)
        return;
    // The default OnClose destroys the window, so nothing of the object may be used after the
    // handler returns.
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
    // The full position is stored before the handler runs, because the handler receives only the
    // low 16 bits.
    if (code == kSbThumbTrack || code == kSbThumbPosition)
        impl->scroll[bar].SetTrackPos(pos);
    DispatchScope scope;
    // A position of 70000 reaches the handler as 4464 (70000 - 65536), and -1 as 65535.
    const uint32_t low16 = uint32_t(pos) & 0xFFFF;
    if (bar == kSbVert)
        OnVScroll(code, low16, nullptr);
    else
        OnHScroll(code, low16, nullptr);
}

// The desktop's default handling.
bool Window::PreCreateWindow(CreateStruct&) { return true; }
int Window::OnCreate(const CreateStruct&) { return 0; }
void Window::OnSize(uint32_t, int32_t, int32_t) {}
void Window::OnPaint()
{
    BeginPaint();
    EndPaint();
}
// An override that does not call DestroyWindow keeps the window open.
void Window::OnClose() { DestroyWindow(); }
void Window::OnDestroy() {}
// An override has to call this one, or losing the main window no longer ends the program and
// PostNcDestroy is not reached.
void Window::OnNcDestroy()
{
    if (Globals().main == this) {
        Globals().main = nullptr;
        Application::Quit(0);
    }
    // Comes last, since an override may delete the object.
    PostNcDestroy();
}
// Leaves the object alone, so whoever made it still owns it; a class whose windows delete
// themselves does so by overriding this.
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
