/*
 * Builds a tooltip completely in its constructor: the text is measured, the box placed on the
 * screen, painted into the popup's surface and only then shown. The position is converted to
 * screen coordinates once, so the tip does not follow its owner when that moves.
 */
#include "toolkit/qrm_tooltip.h"

#include "platform/device_context.h"
#include "platform/popup_window.h"
#include "platform/screen_metrics.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "toolkit/drawing_resources.h"

namespace {

struct TipColours {
    ColorRef fill, border, shadow;
};

TipColours ColoursOf(int style)
{
    // Any style other than 2 gets the cream colours.
    if (style == 2)
        return {Rgb(160, 160, 190), Rgb(0, 0, 0), Rgb(0, 0, 0)};
    return {Rgb(250, 230, 200), Rgb(128, 128, 128), Rgb(100, 100, 100)};
}

std::string Cut(const char* text)
{
    // A null text counts as empty, so a null second line makes a one-line tip.
    std::string copy = text ? text : "";
    if (copy.size() > QRMtooltip::kMaxLine)
        copy.resize(QRMtooltip::kMaxLine);
    return copy;
}

} // namespace

QRMtooltip::QRMtooltip(Window* owner, int tipX, int tipY, const char* text1, const char* text2, int style)
    : line1(Cut(text1)), line2(Cut(text2)), owner(owner), popup(std::make_unique<PopupWindow>())
{
    Point at{tipX, tipY};
    if (owner)
        at = owner->ClientToScreen(at);
    x = at.x;
    y = at.y;

    Surface& pixels = popup->Pixels();
    {
        DeviceContext measure(&pixels);
        measure.SelectFont(*FontById(1));
        width = measure.GetTextExtent(line1).cx + 10;
        height = 18;
        if (!line2.empty()) {
            const int32_t second = measure.GetTextExtent(line2).cx + 10;
            if (second > width)
                width = second;
            height += 16;
        }
    }
    const int32_t screenWidth = ScreenSize().cx;
    // On a screen 1920 wide, a tip of width 130 at x 1850 would end at 1980; it moves to 1788 and
    // ends at 1918.
    if (x + width > screenWidth - 2)
        x = screenWidth - width - 2;

    // Painted in screen coordinates: the surface's (0, 0) is the screen's (x, y).
    pixels.Resize(width, height);
    DeviceContext dc(&pixels, pixels.Bounds(), Point{-x, -y});
    dc.SelectFont(*FontById(1));
    const TipColours colours = ColoursOf(style);
    dc.FillSolidRect(x, y, width - 2, height - 2, colours.fill);
    // Without the null brush, Rectangle would fill the box again and cover the colour just
    // painted.
    dc.SelectBrush(kNullBrush);
    dc.SelectPen(SolidPen(colours.border, 1));
    dc.Rectangle(x, y, x + width - 1, y + height - 1);
    dc.SelectPen(kBlackPen);
    // The shadow must follow Rectangle, because it covers the outline's right and bottom lines
    // except for their first two pixels.
    dc.FillSolidRect(x + 2, y + height - 2, width - 2, 2, colours.shadow);
    dc.FillSolidRect(x + width - 2, y + 2, 2, height - 2, colours.shadow);
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.TextOut(x + 5, y + 1, line1);
    if (!line2.empty())
        dc.TextOut(x + 5, y + 16, line2);

    // What the painting leaves untouched: the top two pixels of the last
    // column and the left two of the last row, beyond the shadow's ends.
    popup->SetClear(width - 1, 0);
    popup->SetClear(width - 1, 1);
    popup->SetClear(0, height - 1);
    popup->SetClear(1, height - 1);
    popup->ShowAt(Point{x, y});
}

// Defined here because destroying popup needs the complete PopupWindow type, which the header only
// declares.
QRMtooltip::~QRMtooltip() = default;
