#pragma once

#include <cstdint>

#include "platform/window.h"

class DeviceContext;

// The toolkit's child window: it hands what it receives to the virtual hooks
// below, each of which does nothing by default. Its owner creates the window
// (Window::Create with kWsChild) and places it with Place.
//
// Mouse codes: left press 1 when neither Shift nor Ctrl is down, 5 with Ctrl,
// then 6 with Shift (both may come, and then no 1); left double-click 2;
// right press 11, or 13 with Shift; releases 1 and 11; moves 2 with Shift,
// else 1. With kCsDblClks in the class, a double-click arrives as press,
// release, double-click (2), release.
class QRMpane : public Window {
public:
    QRMpane();
    ~QRMpane() override;

    // Moves and sizes the pane in the parent's client area, on top of its
    // siblings, and shows it.
    void Place(int x, int y, int width, int height);
    void GetClientSize(int& width, int& height) const;

    virtual void OnCreated();
    virtual void OnSized(uint32_t type, int cx, int cy);
    virtual void OnDraw(DeviceContext* dc);
    virtual void OnMouseDown(int code, int x, int y);
    virtual void OnMouseUp(int code, int x, int y);
    virtual void OnMouseMoved(int code, int x, int y);
    // Scroll requests (kSbLineUp and the rest). For a thumb track from the
    // pane's own bar, the position is the bar's full 32-bit track position.
    virtual void OnVScrollRequest(uint32_t code, int32_t pos, Window* control);
    virtual void OnHScrollRequest(uint32_t code, int32_t pos, Window* control);

protected:
    int OnCreate(const CreateStruct& cs) override;
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;
    void OnPaint() override;
    void OnLButtonDown(uint32_t flags, Point point) override;
    void OnLButtonDblClk(uint32_t flags, Point point) override;
    void OnLButtonUp(uint32_t flags, Point point) override;
    void OnRButtonDown(uint32_t flags, Point point) override;
    void OnRButtonUp(uint32_t flags, Point point) override;
    void OnMouseMove(uint32_t flags, Point point) override;
    void OnVScroll(uint32_t code, uint32_t pos, Window* control) override;
    void OnHScroll(uint32_t code, uint32_t pos, Window* control) override;

private:
    int32_t RequestPosition(int bar, uint32_t code, uint32_t pos, Window* control) const;
};
