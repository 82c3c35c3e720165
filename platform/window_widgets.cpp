// The Qt widgets that stand for a window: the host (the whole window, with
// its frame parts and scroll bars) and the client area inside it, their
// geometry, and the scroll-bar widgets.

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/qt_geometry.h"
#include "platform/system_colours.h"
#include "platform/window_impl.h"
#include "platform/window_metrics.h"

// Turns the style bits and scroll state into widget geometry, and Qt's resize, state and slider
// events back into window notifications. The host stores its new size in hostSize and calls
// Layout, which places the client area and the bars, resizes the surface and reports through
// OnSize. SyncBar writes the scroll state into a bar, while BarAction and BarReleased carry the
// user's moves to SendScroll. A handler may destroy the window, so code that goes on after one
// first tests a weak copy of token.
int32_t WindowImpl::Inset() const
{
    int32_t inset = 0;
    if ((style & kWsBorder) && !TopLevel())
        inset += kThinBorder;
    if (exStyle & kWsExClientEdge)
        inset += kClientEdge;
    return inset;
}

// Covers top-level windows only. A child's thin border lies inside its host and is counted by
// Inset instead, so no border is counted twice.
int32_t WindowImpl::FrameBorder() const
{
    if (!TopLevel())
        return 0;
    return (style & kWsThickFrame) ? kSizingBorder : (style & (kWsBorder | kWsCaption)) ? kThinBorder : 0;
}

int32_t WindowImpl::CaptionHeight() const
{
    return TopLevel() && (style & kWsCaption) ? kCaptionHeight : 0;
}

// Qt's geometry leaves the frame out, so the frame parts come off the outer rectangle. With a
// sizing border and a caption, {0, 0, 200, 100} gives x 4, y 4 + 19 = 23, width 192 and height 100
// - 8 - 19 = 73. A child has neither part and keeps its rectangle.
QRect WindowImpl::HostGeometryFor(const Rect& r) const
{
    const int32_t border = FrameBorder(), caption = CaptionHeight();
    return QRect(r.left + border, r.top + border + caption, std::max(r.Width() - 2 * border, 0),
                 std::max(r.Height() - 2 * border - caption, 0));
}

// The inverse of HostGeometryFor, except where that cut a size off at 0. It adds width and height
// to the origin because QRect::right() and bottom() lie one pixel short of the edge.
Rect WindowImpl::WindowRectOf(const QRect& g) const
{
    const int32_t border = FrameBorder(), caption = CaptionHeight();
    return Rect{g.x() - border, g.y() - border - caption, g.x() + g.width() + border, g.y() + g.height() + border};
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

void WindowImpl::Layout(bool notify)
{
    if (!created || !host || !client)
        return;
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
    if (bars[kSbVert]) {
        bars[kSbVert]->setGeometry(inset + cw, inset, kScrollBarWidth, ch);
        bars[kSbVert]->setVisible(vertical);
    }
    // With both bars in sight, cw and ch are already reduced, so the bars stop short of each other
    // and the corner between them shows the host's background.
    if (bars[kSbHorz]) {
        bars[kSbHorz]->setGeometry(inset, inset + ch, cw, kScrollBarHeight);
        bars[kSbHorz]->setVisible(horizontal);
    }

    // New client area is invalid and erased; what stays keeps its pixels.
    const int32_t oldW = surface.Width(), oldH = surface.Height();
    if (oldW != cw || oldH != ch) {
        surface.Resize(cw, ch, windowClass.background.value_or(Rgb(255, 255, 255)));
        const Rect bounds{0, 0, cw, ch};
        // An update left over from a larger client area must not reach past the new one.
        invalid = Intersection(invalid, bounds);
        // Growing from 100 x 50 to 120 x 60 adds {100, 0, 120, 60} and {0, 50, 120, 60}. A single
        // update rectangle has to hold both, so the whole client area is then painted again.
        if (cw > oldW)
            invalid = BoundingUnion(invalid, Rect{oldW, 0, cw, ch});
        if (ch > oldH)
            invalid = BoundingUnion(invalid, Rect{0, oldH, cw, ch});
        if (cw > oldW || ch > oldH) {
            erasePending = true;
            PostPaint();
        }
    }

    // clientSize is the size last reported, not the surface's, so a change laid out with notify
    // false is still reported later. It is set before OnSize, so a nested Layout of the same size
    // stays silent; sizeDepth ends a chain of handlers that keep changing the size.
    if (notify && !creating && (clientSize.cx != cw || clientSize.cy != ch) && sizeDepth < 8) {
        clientSize = Size{cw, ch};
        DispatchScope scope;
        ++sizeDepth;
        std::weak_ptr<int> alive = token;
        self->OnSize(SizeType(), cw, ch);
        if (!alive.expired())
            --sizeDepth;
    }
}

// Makes the bar on first need and leaves it hidden until Layout shows it. The host is both its
// parent and the context of the connections, so bar and connections end with the host.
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

void WindowImpl::SyncBar(int bar)
{
    MakeBar(bar);
    QScrollBar* widget = bars[bar];
    if (!widget)
        return;
    const ScrollBarState& s = scroll[bar];
    const QSignalBlocker block(widget);
    // The range comes before the value, because Qt clamps a value to the range in force.
    widget->setRange(s.Min(), s.MaxPos());
    widget->setPageStep(int(std::max<uint32_t>(s.Page(), 1)));
    widget->setSingleStep(1);
    // During a drag the thumb belongs to the pointer; BarReleased syncs it afterwards.
    if (!widget->isSliderDown())
        widget->setValue(s.Pos());
    widget->setEnabled(s.Enabled());
}

// Qt emits actionTriggered after moving sliderPosition but before taking it over as the value, so
// the position set at the end is the one the bar keeps.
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
    self->SendScroll(bar, code, code == kSbThumbTrack ? position : 0);
    // The bar shows where the window put the position, not where the click
    // would have moved it; while dragging, the thumb follows the pointer.
    if (!alive.expired() && guard && code != kSbThumbTrack)
        guard->setSliderPosition(scroll[bar].Pos());
}

// Sends the final position, then the end of the scroll, either of which may destroy the window.
// The slider is no longer down by now, so SyncBar can set it to the stored position.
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

WindowHost::WindowHost(WindowImpl* owner, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), impl(owner)
{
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
    impl->hostSize = size();
    impl->Layout(true);
    // A window resized by the desktop moves its contents under a still
    // pointer (a button that was under it, a tip shown for it).
    if (impl && impl->TopLevel())
        OweMouseMove();
}

void WindowHost::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!impl)
        return;
    QPainter p(this);
    int32_t inset = 0;
    const int w = width(), h = height();
    // Draws one ring a pixel wide and steps inwards, so a bordered child with a client edge gets
    // three rings, the 3 pixels that Inset reserves.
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

// Layout never computes a negative size, so -1 differs from whatever it finds and OnSize is sent
// with the new size type even when the size is the same.
void WindowHost::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (impl && event->type() == QEvent::WindowStateChange) {
        // Minimising keeps the size but is reported as a size notification.
        impl->clientSize = Size{-1, -1};
        impl->Layout(true);
    }
}

// The client area is copied from the surface, so Qt need not erase it first. Mouse tracking
// delivers moves with no button held down.
ClientArea::ClientArea(WindowImpl* owner, QWidget* parent) : QWidget(parent), impl(owner)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}
