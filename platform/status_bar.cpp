/*
 * Draws a strip of text parts and an optional size grip into a window's client surface. Create
 * makes the window first and the grip afterwards; SetParts and SetText change the stored parts and
 * only invalidate, so that OnPaint draws from them later. The painted grip is just a picture: an
 * invisible Qt size grip, which PlaceGrip keeps over the same corner, does the resizing.
 */
#include "platform/status_bar.h"

#include <QPaintEvent>
#include <QSizeGrip>

#include "platform/device_context.h"
#include "platform/surface.h"
#include "platform/system_colours.h"
#include "platform/window_impl.h"

namespace {

constexpr int32_t kGripSize = 13;
constexpr int32_t kPartTop = 2; // the parts start below a 2-pixel band
constexpr int32_t kPartGap = 2;

// Resizes the top-level window like any size grip, but shows the grip that
// the bar paints into its own surface.
class InvisibleGrip : public QSizeGrip {
public:
    using QSizeGrip::QSizeGrip;

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

// A QPointer, because the widget belongs to its Qt parent, the client area, and becomes null here
// when Qt deletes it.
struct StatusBar::Grip {
    QPointer<InvisibleGrip> widget;
};

// A new bar has one part, whose default right edge of -1 reaches the end.
StatusBar::StatusBar() : parts(1) {}

StatusBar::~StatusBar() = default;

bool StatusBar::Create(uint32_t style, const Rect& rect, Window* parent, uint32_t id)
{
    WindowClass windowClass;
    windowClass.background = GetSystemColour(SystemColour::ButtonFace);
    if (!Window::Create(windowClass, "", style | kWsChild, rect, parent, id))
        return false;
    if (style & kSbarsSizeGrip) {
        grip = std::make_unique<Grip>();
        grip->widget = new InvisibleGrip(ClientWidgetOf(*this));
        grip->widget->show();
        PlaceGrip();
    }
    return true;
}

bool StatusBar::SetParts(int count, const int32_t* rightEdges)
{
    if (count < 1 || count > 255 || !rightEdges)
        return false;
    // Parts that exist before and after keep their type and text; added ones start sunken and
    // empty, and surplus ones are dropped.
    std::vector<Part> next;
    next.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        next[size_t(i)].right = rightEdges[i];
        if (size_t(i) < parts.size()) {
            next[size_t(i)].type = parts[size_t(i)].type;
            next[size_t(i)].text = parts[size_t(i)].text;
        }
    }
    parts = std::move(next);
    Invalidate(true);
    return true;
}

bool StatusBar::SetText(int part, int type, const std::string& text)
{
    if (part < 0 || part >= PartCount())
        return false;
    parts[size_t(part)].type = type;
    parts[size_t(part)].text = text;
    const Rect area = PartRect(part);
    InvalidateRect(&area, true);
    return true;
}

std::string StatusBar::Text(int part) const
{
    if (part < 0 || part >= PartCount())
        return std::string();
    return parts[size_t(part)].text;
}

Rect StatusBar::PartRect(int part) const
{
    const Rect client = GetClientRect();
    if (part < 0 || part >= PartCount())
        return Rect{};
    // Each part starts kPartGap after the right edge of the one before. Edges 100, 200 and -1 give
    // 0 to 100, 102 to 200, and 202 to the client's right edge.
    int32_t left = 0;
    for (int i = 0; i < part; ++i) {
        const int32_t right = parts[size_t(i)].right;
        left = (right < 0 ? client.right : right) + kPartGap;
    }
    const int32_t right = parts[size_t(part)].right;
    return Rect{left, kPartTop, right < 0 ? client.right : right, client.bottom};
}

void StatusBar::OnSize(uint32_t, int32_t, int32_t)
{
    PlaceGrip();
    Invalidate(true);
}

void StatusBar::PlaceGrip()
{
    // The first size notification comes from within Window::Create, before the grip is made.
    if (!grip || !grip->widget)
        return;
    const Rect client = GetClientRect();
    grip->widget->setGeometry(client.right - kGripSize, client.bottom - kGripSize, kGripSize,
                              kGripSize);
}

void StatusBar::OnPaint()
{
    const ColorRef face = GetSystemColour(SystemColour::ButtonFace);
    const ColorRef shadow = GetSystemColour(SystemColour::ButtonShadow);
    const ColorRef highlight = GetSystemColour(SystemColour::ButtonHighlight);
    BeginPaint();
    Surface& s = ClientSurface();
    const Rect client = GetClientRect();
    s.Fill(client, face);
    for (int i = 0; i < PartCount(); ++i) {
        const Rect r = PartRect(i);
        if (r.IsEmpty() || (parts[size_t(i)].type & kSbtNoBorders))
            continue;
        const bool popOut = parts[size_t(i)].type & kSbtPopOut;
        // Light from the top left makes a part look raised, so popping out is the sunken look with
        // the two colours swapped.
        const ColorRef topLeft = popOut ? highlight : shadow;
        const ColorRef bottomRight = popOut ? shadow : highlight;
        s.Fill(Rect{r.left, r.top, r.right, r.top + 1}, topLeft);
        s.Fill(Rect{r.left, r.top, r.left + 1, r.bottom}, topLeft);
        s.Fill(Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
        s.Fill(Rect{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    }
    // Texts have a loop of their own, so that parts without borders still get theirs.
    for (int i = 0; i < PartCount(); ++i) {
        const std::string& text = parts[size_t(i)].text;
        if (text.empty())
            continue;
        const Rect r = PartRect(i);
        // The text is confined to the area within the one-pixel border, so a long one cannot run
        // into the next part.
        const Rect inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        DeviceContext dc(&s, inside);
        dc.SetBkMode(BackgroundMode::Transparent);
        dc.SetTextColor(GetSystemColour(SystemColour::ButtonText));
        dc.TextOut(r.left + 3, r.top + 2, text);
    }
    if (grip) {
        // Three etched diagonal stripes in the corner: a highlight line
        // followed by two shadow lines each.
        const int32_t x = client.right - 1, y = client.bottom - 1;
        for (int stripe = 0; stripe < 3; ++stripe) {
            // Stripes start at diagonals 2, 6 and 10 and take three each, leaving 5 and 9 in the
            // face colour. The last, 12, is 13 pixels long and so fills kGripSize.
            const int32_t first = 4 * stripe + 2;
            for (int line = 0; line < 3; ++line) {
                const int32_t d = first + line;
                const ColorRef colour = line == 0 ? highlight : shadow;
                for (int32_t i = 0; i <= d; ++i)
                    s.SetPixel(x - i, y - (d - i), colour);
            }
        }
    }
    EndPaint();
}
