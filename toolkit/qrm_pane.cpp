/*
 * Forwards a child window's messages to the virtual hooks, translating mouse buttons and modifier
 * keys into a single code on the way. Scroll messages take one extra step: RequestPosition settles
 * the position before the request hook sees it. Nothing is stored between messages, so a derived
 * class has to keep any state it needs.
 */
#include "toolkit/qrm_pane.h"

#include "platform/mouse_flags.h"
#include "platform/window_device_contexts.h"

QRMpane::QRMpane() = default;

QRMpane::~QRMpane() = default;

void QRMpane::Place(int x, int y, int width, int height)
{
    SetWindowPos(ZOrder::Top, x, y, width, height, kSwpShowWindow);
}

void QRMpane::GetClientSize(int& width, int& height) const
{
    const Rect client = GetClientRect();
    width = client.right;
    height = client.bottom;
}

int QRMpane::OnCreate(const CreateStruct&)
{
    OnCreated();
    return 0;
}

void QRMpane::OnSize(uint32_t type, int32_t cx, int32_t cy)
{
    OnSized(type, cx, cy);
}

void QRMpane::OnPaint()
{
    PaintDC dc(*this);
    OnDraw(&dc);
}

void QRMpane::OnLButtonDown(uint32_t flags, Point point)
{
    // The three tests are not exclusive: no modifier gives 1, Ctrl gives 5, Shift gives 6, and
    // both together give 5 then 6. Unlike in QRMframe, a modified press never sends 1.
    if (!(flags & (kMkShift | kMkControl)))
        OnMouseDown(1, point.x, point.y);
    if (flags & kMkControl)
        OnMouseDown(5, point.x, point.y);
    if (flags & kMkShift)
        OnMouseDown(6, point.x, point.y);
}

void QRMpane::OnLButtonDblClk(uint32_t, Point point)
{
    OnMouseDown(2, point.x, point.y);
}

void QRMpane::OnLButtonUp(uint32_t, Point point)
{
    OnMouseUp(1, point.x, point.y);
}

void QRMpane::OnRButtonDown(uint32_t flags, Point point)
{
    OnMouseDown((flags & kMkShift) ? 13 : 11, point.x, point.y);
}

void QRMpane::OnRButtonUp(uint32_t, Point point)
{
    OnMouseUp(11, point.x, point.y);
}

void QRMpane::OnMouseMove(uint32_t flags, Point point)
{
    OnMouseMoved((flags & kMkShift) ? 2 : 1, point.x, point.y);
}

int32_t QRMpane::RequestPosition(int bar, uint32_t code, uint32_t pos, Window* control) const
{
    // A thumb-track message carries only 16 bits of the position; the bar
    // itself knows all 32.
    if (code == kSbThumbTrack && !control) {
        // Only the pane's own bar can be asked here, which is why a message from a separate scroll
        // bar control keeps the position it carried. If the query fails, the message's position is
        // used as well.
        ScrollInfo info;
        info.mask = kSifAll;
        if (GetScrollInfo(bar, &info))
            return info.trackPos;
    }
    return int32_t(pos);
}

void QRMpane::OnVScroll(uint32_t code, uint32_t pos, Window* control)
{
    OnVScrollRequest(code, RequestPosition(kSbVert, code, pos, control), control);
}

void QRMpane::OnHScroll(uint32_t code, uint32_t pos, Window* control)
{
    OnHScrollRequest(code, RequestPosition(kSbHorz, code, pos, control), control);
}

void QRMpane::OnCreated() {}
void QRMpane::OnSized(uint32_t, int, int) {}
void QRMpane::OnDraw(DeviceContext*) {}
void QRMpane::OnMouseDown(int, int, int) {}
void QRMpane::OnMouseUp(int, int, int) {}
void QRMpane::OnMouseMoved(int, int, int) {}
void QRMpane::OnVScrollRequest(uint32_t, int32_t, Window*) {}
void QRMpane::OnHScrollRequest(uint32_t, int32_t, Window*) {}
