#pragma once

#include <memory>

#include "platform/geometry.h"

class Surface;
class Window;
struct PopupWindowImpl;

// A small top-level window that floats over everything on the screen, for
// pictures that other programs' desktops paint straight onto the screen (a
// tooltip). It has no frame, never takes the focus or the activation, and
// takes no input: the pointer's events go to whatever lies beneath it.
//
// It shows the pixels of its own surface, which the caller sizes and draws
// into with a device context; pixels marked clear let the screen beneath
// show through. Nothing is on the screen until ShowAt, and destroying the
// object takes the window off the screen.
class PopupWindow {
public:
    PopupWindow();
    ~PopupWindow();

    PopupWindow(const PopupWindow&) = delete;
    PopupWindow& operator=(const PopupWindow&) = delete;

    // Resizing clears every clear mark.
    Surface& Pixels();
    // Marks one pixel of the surface see-through; outside the surface it does nothing.
    void SetClear(int32_t x, int32_t y);
    bool IsClear(int32_t x, int32_t y) const;

    // Puts the window's top-left corner at a screen point, the size of the
    // surface, above every other window, without activating it; later drawing
    // into the surface reaches the screen by Refresh. Needs an application
    // object; without one nothing is shown.
    void ShowAt(Point screen);
    void Refresh();
    void Hide();
    bool IsShown() const;
    // Where the window stands on the screen (empty while it is not shown).
    Rect ScreenRect() const;

private:
    std::unique_ptr<PopupWindowImpl> impl;
};

// Window::WindowFromPoint as the pointer sees it: popup windows take no input,
// so a point under one of them answers the window beneath.
Window* WindowFromPointBeneathPopups(Point screen);
