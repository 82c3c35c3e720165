/*
 * Turns a top-level window's messages into calls of the virtual hooks and draws the sunken border
 * around what OnDraw paints. Creation makes the status bar and then calls OnCreated; a size
 * message goes to OnSized first and then moves the bar. GetInnerSize is the shared geometry: the
 * bar's position is computed from it, and the right and lower border lines lie just outside the
 * area it reports.
 */
#include "toolkit/qrm_frame.h"

#include "platform/mouse_flags.h"
#include "platform/status_bar.h"
#include "platform/window_device_contexts.h"
#include "toolkit/drawing_resources.h"

namespace {

constexpr int kStatusBand = 20;     // the bottom band of the client area
constexpr int kStatusBarHeight = 21;
constexpr int kStatusBarGap = 2;    // from the inner area's bottom to the bar's top
constexpr uint32_t kStatusBarId = 711;

// Decides which ids OnCommandMessage passes on to OnCommand; others, such as 0 or 9002, are
// dropped silently.
bool RoutedCommand(uint32_t id)
{
    return (id >= 1 && id <= 9001) || (id >= 29700 && id <= 29999);
}

} // namespace

QRMframe::QRMframe() = default;

QRMframe::~QRMframe()
{
    delete statusBar;
}

void QRMframe::GetInnerSize(int& width, int& height) const
{
    const Rect client = GetClientRect();
    width = client.right - 1;
    height = client.bottom - kStatusBand;
}

bool QRMframe::PreCreateWindow(CreateStruct& cs)
{
    // The base class goes first, so clearing exStyle below also discards whatever it put there.
    if (!FrameWindow::PreCreateWindow(cs))
        return false;
    // No sunken client edge: the frame draws its own border.
    cs.exStyle = 0;
    return true;
}

int QRMframe::OnCreate(const CreateStruct&)
{
    statusBar = new StatusBar;
    statusBar->Create(kWsChild | kWsVisible | kSbarsSizeGrip, Rect{0, 0, 1, 1}, this, kStatusBarId);
    const int32_t rightEdge = -1;
    statusBar->SetParts(1, &rightEdge);
    statusBar->SetText(0, kSbtSunken, "");
    // Called last, so that an override can already use statusBar.
    OnCreated();
    return 0;
}

void QRMframe::OnSize(uint32_t type, int32_t cx, int32_t cy)
{
    OnSized(type, cx, cy);
    int w = 0, h = 0;
    GetInnerSize(w, h);
    // With a client area 480 high, h is 460 and the bar starts at 462, so its last 3 rows fall
    // below the client area. The pointer is null until OnCreate has run.
    if (statusBar)
        statusBar->SetWindowPos(ZOrder::Top, 0, h + kStatusBarGap, w, kStatusBarHeight, kSwpShowWindow);
}

void QRMframe::OnPaint()
{
    const Rect client = GetClientRect();
    const int32_t W = client.right, H = client.bottom;
    PaintDC dc(*this);
    dc.SelectPen(kBlackPen);
    // Runs before the border is drawn, so the lines below overwrite anything the hook paints along
    // the edges.
    OnDraw(&dc);

    // Shadow at the top and left, highlight at the right and above the
    // status bar: the inner area looks sunken.
    dc.SelectPen(*PenById(202));
    dc.MoveTo(0, 0);
    dc.LineTo(0, H);
    dc.MoveTo(0, 0);
    dc.LineTo(W, 0);
    dc.SelectPen(*PenById(200));
    dc.MoveTo(W - 1, 0);
    dc.LineTo(W - 1, H);
    dc.MoveTo(0, H - kStatusBand);
    dc.LineTo(W, H - kStatusBand);

    // Nothing that OnDraw selected stays selected.
    dc.SelectPen(kBlackPen);
    dc.SelectBrush(kBlackBrush);
    dc.SelectFont(SystemFont());
}

void QRMframe::OnClose()
{
    if (CanClose())
        DestroyWindow();
}

void QRMframe::OnCommandMessage(uint32_t id)
{
    if (RoutedCommand(id))
        OnCommand(id);
}

void QRMframe::OnLButtonDown(uint32_t flags, Point point)
{
    OnMouseDown((flags & kMkShift) ? 2 : 1, point.x, point.y);
    // An additional call, not an alternative: Ctrl alone gives 1 then 5, Ctrl with Shift gives 2
    // then 5.
    if (flags & kMkControl)
        OnMouseDown(5, point.x, point.y);
}

void QRMframe::OnLButtonUp(uint32_t, Point point)
{
    // Releases ignore the modifier keys, so a press reported as 2 still ends with 1.
    OnMouseUp(1, point.x, point.y);
}

void QRMframe::OnRButtonDown(uint32_t flags, Point point)
{
    OnMouseDown((flags & kMkShift) ? 13 : 11, point.x, point.y);
}

void QRMframe::OnRButtonUp(uint32_t, Point point)
{
    OnMouseUp(11, point.x, point.y);
}

void QRMframe::OnMouseMove(uint32_t flags, Point point)
{
    OnMouseMoved((flags & kMkShift) ? 2 : 1, point.x, point.y);
}

void QRMframe::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags)
{
    OnKeyPressed(key, repeatCount, flags);
}

void QRMframe::OnChar(uint32_t character, uint32_t repeatCount, uint32_t flags)
{
    OnCharTyped(character, repeatCount, flags);
}

void QRMframe::OnDraw(DeviceContext*) {}
void QRMframe::OnCreated() {}
void QRMframe::OnCommand(uint32_t) {}
void QRMframe::OnSized(uint32_t, int, int) {}
bool QRMframe::CanClose() { return true; }
void QRMframe::OnMouseDown(int, int, int) {}
void QRMframe::OnMouseUp(int, int, int) {}
void QRMframe::OnMouseMoved(int, int, int) {}
void QRMframe::OnKeyPressed(uint32_t, uint32_t, uint32_t) {}
void QRMframe::OnCharTyped(uint32_t, uint32_t, uint32_t) {}
