#pragma once

// The Qt side of Window, for the platform layer's own files only: the
// toolkit and the program never include this.

#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "platform/surface.h"
#include "platform/window.h"

class WindowHost;
class ClientArea;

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

    ScrollBarState scroll[2];
    std::map<uint32_t, int> timers; // our id -> Qt's timer id

    bool TopLevel() const { return !(style & kWsChild); }
    // Inset of the client area (and its bars) inside the host.
    int32_t Inset() const;
    // The host's geometry (in the parent's client area, or on the screen)
    // for a window rectangle, and back.
    QRect HostGeometryFor(const Rect& windowRect) const;
    Rect WindowRectOf(const QRect& hostGeometry) const;
    uint32_t SizeType() const;

    // Places the client area and the bars in the host, sizes the surface and,
    // when `notify` and the client size changed, calls OnSize.
    void Layout(bool notify);
    void SyncBar(int bar);
    void MakeBar(int bar);
    void BarAction(int bar, int action);
    void BarReleased(int bar);

    void PostPaint();
    void DispatchPaint();
    void DispatchKey(const class QKeyEvent& event);
    void DispatchTimer(int qtId);

    enum class MouseKind { Press, Release, DoubleClick, Move };
    static void RouteMouse(WindowImpl* from, MouseKind kind, class QMouseEvent* event);

    static void SendDestroy(Window* window);
    static void TearDown(Window* window);
    static bool Contains(Window* ancestor, Window* window);
    static void SyncScreens();
    static WindowImpl* Of(Window* window) { return window->impl.get(); }
};

// The whole window.
class WindowHost : public QWidget {
public:
    WindowHost(WindowImpl* impl, QWidget* parent, Qt::WindowFlags flags);
    WindowImpl* impl;

protected:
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
    void keyPressEvent(class QKeyEvent* event) override;
    void timerEvent(class QTimerEvent* event) override;
};

// The client widget of a window, for platform classes that put Qt helpers
// into it (the status bar's size grip). Null while the window does not exist.
QWidget* ClientWidgetOf(Window& window);
