// The progress box of long runs: a small caption-less box, owned by the
// window that runs the work and above every other window, with one text of
// a few lines. It is a Window of this layer, so that UpdateWindow puts each
// new text on the screen before ShowProgress returns, while the caller goes
// on working without handling any event.
//
// Its layout is a dialog's, in dialog units of its font: 312 x 44 units, the
// text at (7, 16), 298 x 20 units. The font is the classic 8-point dialog
// face at the screen's 96 dots per inch, an 11-pixel character height, which
// the font mapping turns into Liberation Sans; the units follow from that
// font's measures as the desktop computes them (a quarter of the average
// letter width, an eighth of the cell height), so the box keeps its
// proportions on any machine. It stands at the top-left corner of its
// owner's client area, as a dialog placed without absolute alignment does.

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/device_context.h"
#include "platform/qt_services.h"
#include "platform/surface.h"
#include "platform/system_colours.h"
#include "platform/window.h"
#include "platform/window_device_contexts.h"

namespace {

constexpr int32_t kBoxWidthUnits = 312;
constexpr int32_t kBoxHeightUnits = 44;
constexpr int32_t kTextLeftUnits = 7;
constexpr int32_t kTextTopUnits = 16;
constexpr int32_t kTextWidthUnits = 298;
constexpr int32_t kTextHeightUnits = 20;

// The modal dialog frame: a raised edge two pixels deep and one of face.
constexpr int32_t kFrame = 3;

constexpr std::string_view kEllipsis = "...";

Font BoxFont()
{
    Font font;
    font.face = "MS Sans Serif";
    font.height = -11;
    return font;
}

struct BaseUnits {
    int32_t x = 0;
    int32_t y = 0;
};

// The desktop's dialog base units of a font: the average width of the 52
// letters, rounded, and the cell height.
BaseUnits BaseUnitsOf(const Font& font)
{
    Surface scratch(1, 1);
    DeviceContext dc(&scratch);
    dc.SelectFont(font);
    const Size letters = dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return BaseUnits{(letters.cx / 26 + 1) / 2, letters.cy};
}

int32_t Scale(int32_t units, int32_t base, int32_t divisor)
{
    return (units * base + divisor / 2) / divisor;
}

bool StartsCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The line as it fits `width`: whole when it does, else its beginning and
// its end around "...", keeping as much of both as fits. A path is cut in
// its middle, so the count in front and the file's own name stay readable.
std::string FitLine(const DeviceContext& dc, const std::string& line, int32_t width)
{
    if (dc.GetTextExtent(line).cx <= width)
        return line;
    // Character starts, so that no UTF-8 sequence is cut apart.
    std::vector<size_t> starts;
    for (size_t i = 0; i < line.size(); ++i)
        if (StartsCharacter(line[i]))
            starts.push_back(i);
    starts.push_back(line.size());
    const size_t characters = starts.size() - 1;
    auto shortened = [&](size_t dropped) {
        const size_t keep = characters - dropped;
        const size_t head = keep / 2;
        const size_t tail = keep - head;
        return line.substr(0, starts[head]) + std::string(kEllipsis) + line.substr(starts[characters - tail]);
    };
    // The fewest characters dropped for the line to fit; the width shrinks
    // as more are dropped.
    size_t low = 1, high = characters;
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (dc.GetTextExtent(shortened(mid)).cx <= width)
            high = mid;
        else
            low = mid + 1;
    }
    return shortened(low);
}

class ProgressBox : public Window {
public:
    ProgressBox() : font(BoxFont())
    {
        const BaseUnits base = BaseUnitsOf(font);
        clientWidth = Scale(kBoxWidthUnits, base.x, 4);
        clientHeight = Scale(kBoxHeightUnits, base.y, 8);
        textArea = Rect{kFrame + Scale(kTextLeftUnits, base.x, 4), kFrame + Scale(kTextTopUnits, base.y, 8), 0, 0};
        textArea.right = textArea.left + Scale(kTextWidthUnits, base.x, 4);
        textArea.bottom = textArea.top + Scale(kTextHeightUnits, base.y, 8);
    }

    bool Make(Window* owner)
    {
        Point at{0, 0};
        if (owner && owner->IsCreated())
            at = owner->ClientToScreen(Point{0, 0});
        else
            owner = nullptr;
        WindowClass windowClass;
        windowClass.background = GetSystemColour(SystemColour::ButtonFace);
        const Rect outer{at.x, at.y, at.x + clientWidth + 2 * kFrame, at.y + clientHeight + 2 * kFrame};
        return Create(windowClass, "", kWsPopup | kWsTopMost, outer, owner, 0);
    }

    void Say(const std::string& newText)
    {
        text = newText;
        InvalidateRect(&textArea, true);
        UpdateWindow();
    }

protected:
    void OnPaint() override
    {
        PaintDC dc(*this);
        DrawFrame(dc);
        dc.SelectFont(font);
        dc.SetTextColor(GetSystemColour(SystemColour::WindowText));
        dc.SetBkMode(BackgroundMode::Transparent);
        dc.SetTextAlign(kAlignLeft | kAlignTop);
        dc.IntersectClipRect(textArea);
        const int32_t lineHeight = dc.GetTextExtent("Ag").cy;
        int32_t y = textArea.top;
        size_t from = 0;
        while (from <= text.size() && y < textArea.bottom) {
            const size_t end = std::min(text.find('\n', from), text.size());
            dc.TextOut(textArea.left, y, FitLine(dc, text.substr(from, end - from), textArea.Width()));
            y += lineHeight;
            from = end + 1;
        }
    }

private:
    void DrawFrame(DeviceContext& dc)
    {
        const Rect all = GetClientRect();
        auto edge = [&](int32_t inset, ColorRef topLeft, ColorRef bottomRight) {
            const int32_t l = all.left + inset, t = all.top + inset;
            const int32_t r = all.right - 1 - inset, b = all.bottom - 1 - inset;
            dc.FillSolidRect(Rect{l, t, r, t + 1}, topLeft);
            dc.FillSolidRect(Rect{l, t, l + 1, b}, topLeft);
            dc.FillSolidRect(Rect{l, b, r + 1, b + 1}, bottomRight);
            dc.FillSolidRect(Rect{r, t, r + 1, b}, bottomRight);
        };
        edge(0, GetSystemColour(SystemColour::Light3D), GetSystemColour(SystemColour::DarkShadow3D));
        edge(1, GetSystemColour(SystemColour::ButtonHighlight), GetSystemColour(SystemColour::ButtonShadow));
    }

    Font font;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    Rect textArea;
    std::string text;
};

// The one box; none while no run shows progress.
ProgressBox* g_box = nullptr;

} // namespace

namespace QtServices {

void ShowProgress(Window* owner, const std::string& text)
{
    if (!g_box) {
        auto* box = new ProgressBox;
        if (!box->Make(owner ? owner : Window::MainWindow())) {
            delete box;
            return;
        }
        g_box = box;
        g_box->ShowWindow(kSwShow);
    }
    g_box->Say(text);
}

void CloseProgress()
{
    ProgressBox* box = g_box;
    g_box = nullptr;
    if (box)
        box->DestroyWindow();
    delete box;
}

Window* ProgressBoxWindow()
{
    return g_box;
}

} // namespace QtServices
