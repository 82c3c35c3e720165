#pragma once

#include <cstdint>

#include "platform/frame_window.h"

class DeviceContext;
class StatusBar;

// The toolkit's top-level window: a frame that paints its own etched border,
// keeps an empty status-bar strip along its bottom edge, and hands what it
// receives to the virtual hooks below. A program derives its main window from
// it. Like every frame window it is made with new and deletes itself once its
// window is destroyed.
//
// Geometry: the bottom 20 pixels of the client area are the status-bar band;
// the status bar (id 711) is 21 pixels high and starts 18 pixels above the
// client area's bottom edge.
//
// Mouse codes: left press 1, or 2 with Shift, then also 5 with Ctrl; right
// press 11, or 13 with Shift; releases 1 and 11; moves 2 with Shift, else 1.
class QRMframe : public FrameWindow {
public:
    QRMframe();
    ~QRMframe() override;

    // The area left of the right border line and above the status-bar band:
    // the client width - 1 and the client height - 20.
    void GetInnerSize(int& width, int& height) const;

    // Hooks. Each default does nothing, except CanClose, which allows closing.
    virtual void OnDraw(DeviceContext* dc);
    virtual void OnCreated();
    // Command ids 1 to 9001 and 29700 to 29999, and every button-bar click.
    virtual void OnCommand(uint32_t id);
    virtual void OnSized(uint32_t type, int cx, int cy);
    virtual bool CanClose();
    virtual void OnMouseDown(int code, int x, int y);
    virtual void OnMouseUp(int code, int x, int y);
    virtual void OnMouseMoved(int code, int x, int y);
    virtual void OnKeyPressed(uint32_t key, uint32_t repeatCount, uint32_t flags);
    virtual void OnCharTyped(uint32_t character, uint32_t repeatCount, uint32_t flags);

    StatusBar* statusBar = nullptr; // owned; none until the window is created

protected:
    bool PreCreateWindow(CreateStruct& cs) override;
    int OnCreate(const CreateStruct& cs) override;
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;
    void OnPaint() override;
    void OnClose() override;
    void OnCommandMessage(uint32_t id) override;
    void OnLButtonDown(uint32_t flags, Point point) override;
    void OnLButtonUp(uint32_t flags, Point point) override;
    void OnRButtonDown(uint32_t flags, Point point) override;
    void OnRButtonUp(uint32_t flags, Point point) override;
    void OnMouseMove(uint32_t flags, Point point) override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    void OnChar(uint32_t character, uint32_t repeatCount, uint32_t flags) override;
};
