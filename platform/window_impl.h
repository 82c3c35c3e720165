#pragma once

// The Qt side of Window, for the platform layer's own files only: the
// toolkit and the program never include this. Its parts live in files named
// for what they do:
//   window.cpp           the Window operations: creation, placement, capture,
//                        timers, scroll bars, the default handlers
//   window_dispatch.cpp  handing the desktop's input, timers and close
//                        requests to the handlers
//   window_paint.cpp     invalidation, paint handlers, scrolling, and bringing
//                        the surfaces to the screen
//   window_widgets.cpp   the Qt widgets that stand for a window

#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/surface.h"
#include "platform/window.h"

class WindowHost;
class ClientArea;
class QMouseEvent;
class QKeyEvent;

struct WindowImpl {
    explicit WindowImpl(Window* owner) : self(owner) {}

    Window* self;
    bool created = false;
    // Expires when the Window object goes, so a dispatch can tell that a
    // handler deleted its own window.
    std::shared_ptr<int> token = std::make_shared<int>(0);

    QPointer<WindowHost> host;  // the whole window: frame parts, client area and bars
    QPointer<ClientArea> client; // the client area, which shows the surface
    QPointer<QScrollBar> bars[2]; // indexed by kSbHorz, kSbVert

    WindowClass windowClass;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t id = 0;
    Window* parent = nullptr;
    std::vector<Window*> children;
    std::string text;
    bool enabled = true;

    Surface surface;
    QSize hostSize;          // the host's size as last placed or resized
    Size clientSize{-1, -1}; // as last reported through OnSize
    int sizeDepth = 0;
    bool creating = false;

    Rect invalid;            // the update rectangle, empty when nothing is invalid
    bool erasePending = false;
    bool paintPosted = false;
    bool paintBegun = false;

    // Held back while the program works without handling events (see
    // EventHold): a close request, and timer ticks by our id.
    bool closeHeld = false;
    std::set<uint32_t> heldTimers;

    ScrollBarState scroll[2];
    std::map<uint32_t, int> timers; // our id -> Qt's timer id

    bool TopLevel() const { return !(style & kWsChild); }
    // Inset of the client area (and its bars) inside the host.
    int32_t Inset() const;
    // The host's geometry (in the parent's client area, or on the screen)
    // for a window rectangle, and back.
    QRect HostGeometryFor(const Rect& windowRect) const;
    Rect WindowRectOf(const QRect& hostGeometry) const;
    // The frame a top-level window has around its client area: the border on
    // each side and the caption above (none for a child).
    int32_t FrameBorder() const;
    int32_t CaptionHeight() const;
    uint32_t SizeType() const;

    // window_widgets.cpp: places the client area and the bars in the host,
    // sizes the surface and, when `notify` and the client size changed,
    // calls OnSize.
    void Layout(bool notify);
    void SyncBar(int bar);
    void MakeBar(int bar);
    void BarAction(int bar, int action);
    void BarReleased(int bar);

    // window_paint.cpp
    void PostPaint();
    void DispatchPaint();
    // Copies the changed part of the surface to the screen now and waits
    // until the display has it.
    void PushToScreen();

    // window_dispatch.cpp
    void DispatchKey(const QKeyEvent& event);
    void DispatchTimer(int qtId);
    void DispatchClose();

    enum class MouseKind { Press, Release, DoubleClick, Move };
    static void RouteMouse(WindowImpl* from, MouseKind kind, QMouseEvent* event);
    // The move owed after a released capture (OweMouseMove), to the window
    // under the pointer or the one holding the capture.
    static void DeliverOwedMove();

    static void SendDestroy(Window* window);
    static void TearDown(Window* window);
    static bool Contains(Window* ancestor, Window* window);
    static WindowImpl* Of(Window* window) { return window->impl.get(); }
};

// What all windows share.
struct WindowGlobals {
    std::vector<Window*> windows; // every window that exists, in creation order
    Window* capture = nullptr;
    Window* main = nullptr;
    int dispatchDepth = 0;          // handlers running, nested
    int holdDepth = 0;              // EventHold scopes open
    QWidget* qtPainting = nullptr;  // the client area Qt is painting right now
    bool pushing = false;           // Qt paints to copy surfaces, not to run paint handlers
};
WindowGlobals& Globals();

// Around every call into a handler: when the outermost one returns, whatever
// the handlers drew reaches the screen, and close requests that came in the
// meantime are handed on.
struct DispatchScope {
    DispatchScope();
    ~DispatchScope();
};

// While the program waits for the display in the middle of its own work
// (a window shown during a long command must be on the screen before the
// command draws into it), Qt's events are handled, but nothing reaches the
// program's handlers: input stays queued, and close requests, timer ticks and
// paints are held until the scope ends.
struct EventHold {
    EventHold();
    ~EventHold();
};

// Brings the changed parts of every window's surface to the screen, in Qt's
// next paint.
void ScheduleScreenUpdates();

// Hands on what EventHold held back; nothing while a handler still runs.
void ReleaseHeldEvents();

// The posted events of the window layer.
namespace WindowEvents {
const QEvent::Type kPaintRequest = QEvent::Type(QEvent::User + 71); // paint once the loop is idle
const QEvent::Type kOwedMove = QEvent::Type(QEvent::User + 72);     // see OweMouseMove
const QEvent::Type kHeldClose = QEvent::Type(QEvent::User + 73);    // a close request held back
} // namespace WindowEvents

// A released capture, and a window moved or resized under a still pointer,
// make the desktop send a mouse move where the pointer is, so that whatever
// lies under it learns of it (a button is hot again and the next press
// counts; a bar whose button moved away ends its tracking). The move is
// posted, and delivered before the next press at the latest.
void OweMouseMove();

// The whole window.
class WindowHost : public QWidget {
public:
    WindowHost(WindowImpl* impl, QWidget* parent, Qt::WindowFlags flags);
    WindowImpl* impl;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(class QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};

// The client area: shows the surface and delivers the input.
class ClientArea : public QWidget {
public:
    ClientArea(WindowImpl* impl, QWidget* parent);
    WindowImpl* impl;

protected:
    bool event(QEvent* event) override;
    void paintEvent(class QPaintEvent* event) override;
    void showEvent(class QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(class QTimerEvent* event) override;
};

// The client widget of a window, for platform classes that put Qt helpers
// into it (the status bar's size grip). Null while the window does not exist.
QWidget* ClientWidgetOf(Window& window);
