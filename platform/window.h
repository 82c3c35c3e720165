#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/geometry.h"
#include "platform/scroll_bar.h"
#include "platform/window_style.h"

class Surface;
struct WindowImpl;

// A window: the base every window of the toolkit and the program derives
// from. It turns what the desktop delivers into the handlers below, with the
// behaviour the toolkit was written for:
//
// - Creation runs PreCreateWindow, then OnCreate, then at once OnSize with
//   the client size. Later placements that change the client size call
//   OnSize before they return.
// - Each window owns a retained surface the size of its client area. Every
//   device context draws into it, inside a paint or not; the screen only ever
//   shows a copy. Invalidated parts are gathered into one update rectangle;
//   OnPaint runs when the event loop is idle (for a shown window) or at once
//   through UpdateWindow. BeginPaint erases the update rectangle with the
//   class background when an invalidation asked for erasing.
// - Mouse handlers get the key-state flags (mouse_flags.h) and client
//   coordinates. With kCsDblClks in the class, a double-click arrives as
//   press, release, double-click, release; without it, the second press is a
//   press. While a window holds the capture, every mouse event goes to it.
// - Key-down handlers get virtual-key codes (virtual_keys.h), a repeat count
//   and the key flags; characters follow as OnChar.
// - Destroying a window sends OnDestroy to it and then to its children, then
//   OnNcDestroy to the children and last to the window; OnNcDestroy ends with
//   PostNcDestroy. Destroying the main window ends the event loop.
//
// Handlers that the derived class does not override do what the desktop
// does by default: OnPaint validates, OnClose destroys the window, the rest
// do nothing.
class Window {
public:
    Window();
    virtual ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creation. For a child, `rect` is in the parent's client coordinates; for
    // a top-level window it is the outer rectangle on the screen, and the
    // client area is what the fixed frame metrics (window_metrics.h) leave.
    bool CreateEx(uint32_t exStyle, const WindowClass& windowClass, const std::string& text,
                  uint32_t style, const Rect& rect, Window* parent, uint32_t id);
    bool Create(const WindowClass& windowClass, const std::string& text, uint32_t style,
                const Rect& rect, Window* parent, uint32_t id);
    bool DestroyWindow();
    // Whether the window exists (created and not yet destroyed).
    bool IsCreated() const;

    Window* GetParent() const;
    uint32_t GetDlgCtrlID() const;
    uint32_t GetStyle() const;
    uint32_t GetExStyle() const;
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;

    // The top-level window whose destruction ends the program.
    static Window* MainWindow();
    static void SetMainWindow(Window* window);
    // The window under a screen point, or null.
    static Window* WindowFromPoint(Point screen);

    // Placement. The client rectangle is (0, 0, width, height); the window
    // rectangle is in screen coordinates and includes the frame.
    Rect GetClientRect() const;
    Rect GetWindowRect() const;
    bool SetWindowPos(ZOrder order, int32_t x, int32_t y, int32_t width, int32_t height,
                      uint32_t flags);
    void MoveWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    // Answers whether the window was visible before.
    bool ShowWindow(int showCommand);
    // Shown, and so are all its parents.
    bool IsWindowVisible() const;
    Point ClientToScreen(Point point) const;
    Point ScreenToClient(Point point) const;
    bool EnableWindow(bool enable);
    // False while disabled or while a modal dialog blocks the window.
    bool IsWindowEnabled() const;
    void SetFocus();
    bool HasFocus() const;
    void SetCursor(CursorShape shape);

    // Painting. A null rectangle means the whole client area.
    Surface& ClientSurface();
    const Surface& ClientSurface() const;
    void InvalidateRect(const Rect* rect, bool erase = true);
    void Invalidate(bool erase = true) { InvalidateRect(nullptr, erase); }
    void ValidateRect(const Rect* rect);
    // The update rectangle; false when nothing is invalid.
    bool GetUpdateRect(Rect* rect) const;
    // Paints at once when something is invalid.
    void UpdateWindow();
    // Brings a part of the surface drawn outside any handler to the screen
    // (drawing inside handlers gets there by itself).
    void ShowOnScreen(const Rect& area);
    // Moves the client pixels by (dx, dy) and invalidates, with erasing, what
    // was uncovered.
    void ScrollWindow(int32_t dx, int32_t dy);

    // Mouse capture. Answers the window that held it before.
    Window* SetCapture();
    static bool ReleaseCapture();
    static Window* GetCapture();

    // Timers by id: setting an id that runs restarts it. Ticks arrive as OnTimer.
    uint32_t SetTimer(uint32_t id, uint32_t elapseMs);
    bool KillTimer(uint32_t id);

    // The window's own scroll bars (kSbVert, kSbHorz).
    void ShowScrollBar(int bar, bool show = true);
    bool GetScrollInfo(int bar, ScrollInfo* info) const;
    int32_t SetScrollInfo(int bar, const ScrollInfo& info, bool redraw = true);
    int32_t SetScrollPos(int bar, int32_t pos, bool redraw = true);
    int32_t GetScrollPos(int bar) const;

    // What the desktop sends a window: a close request, a command, a request
    // from one of its own scroll bars (its position goes to the handler in
    // 16 bits; the full value is the bar's track position while tracking).
    void SendClose();
    void SendCommand(uint32_t id);
    void SendScroll(int bar, uint32_t code, int32_t pos);

protected:
    virtual bool PreCreateWindow(CreateStruct& cs);
    // Answers 0 to go on, -1 to refuse the creation.
    virtual int OnCreate(const CreateStruct& cs);
    virtual void OnSize(uint32_t type, int32_t cx, int32_t cy);
    virtual void OnPaint();
    virtual void OnClose();
    virtual void OnDestroy();
    virtual void OnNcDestroy();
    virtual void PostNcDestroy();
    virtual void OnCommandMessage(uint32_t id);
    virtual void OnLButtonDown(uint32_t flags, Point point);
    virtual void OnLButtonUp(uint32_t flags, Point point);
    virtual void OnLButtonDblClk(uint32_t flags, Point point);
    virtual void OnRButtonDown(uint32_t flags, Point point);
    virtual void OnRButtonUp(uint32_t flags, Point point);
    virtual void OnRButtonDblClk(uint32_t flags, Point point);
    virtual void OnMouseMove(uint32_t flags, Point point);
    virtual void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags);
    virtual void OnChar(uint32_t character, uint32_t repeatCount, uint32_t flags);
    virtual void OnTimer(uint32_t id);
    // `gaining` is the window that takes the capture, or null.
    virtual void OnCaptureChanged(Window* gaining);
    // `control` is a scroll-bar control that sent the request; null for the
    // window's own bars.
    virtual void OnVScroll(uint32_t code, uint32_t pos, Window* control);
    virtual void OnHScroll(uint32_t code, uint32_t pos, Window* control);

    // What a paint handler does: BeginPaint erases when asked to, validates
    // and answers the rectangle to paint; EndPaint ends the paint.
    Rect BeginPaint();
    void EndPaint();

private:
    friend struct WindowImpl;
    friend class PaintDC;
    std::unique_ptr<WindowImpl> impl;
};
