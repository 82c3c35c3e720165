/*
 * Builds and lends the one set of colours, brushes, pens and fonts that windows paint with.
 * GuiResourcesInit derives the palette first, then fills three tables of objects from colours and
 * rows listed in the order of the id tables, and sets `ready` once they are full. The lookups turn
 * an id into a table position and lend a pointer to the object there; while `ready` is false they
 * lend the fallback objects instead. The state is file-wide, and pointers lent from the tables end
 * with GuiResourcesShutdown.
 */
#include "toolkit/drawing_resources.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "foundation/log_file.h"
#include "platform/system_colours.h"

namespace {

struct Components {
    int r = 0, g = 0, b = 0;
};

// The derived palette, as components; packed only when asked for.
struct Palette {
    Components base, shade, deeper, dark, light, accent;
};

// The position of an id is the slot of its object, so a new id needs its colour or font row at the
// same position in GuiResourcesInit. Id 1 has to stay first, because slot 0 is what the lookups
// give for an unknown id.
constexpr std::array<int, 9> kBrushIds{1, 2, 3, 4, 5, 6, 101, 201, 301};
constexpr std::array<int, 10> kPenIds{1, 2, 3, 5, 6, 199, 200, 201, 202, 203};
constexpr std::array<int, 14> kFontIds{1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 101, 102};

Palette palette;
std::array<std::unique_ptr<Brush>, kBrushIds.size()> brushes;
std::array<std::unique_ptr<Pen>, kPenIds.size()> pens;
std::array<std::unique_ptr<Font>, kFontIds.size()> fonts;
bool ready = false;

// What a lookup lends outside init..shutdown, so that no caller ever gets null.
const Brush kFallbackBrush = SolidBrush(Rgb(0, 0, 0));
const Pen kFallbackPen = SolidPen(Rgb(0, 0, 0));
const Font kFallbackFont{};

// Red goes into the low byte and blue into the third: {1, 2, 3} becomes 0x030201. The masks keep a
// component outside 0..255 from spilling into its neighbour.
constexpr ColorRef Pack(const Components& c)
{
    return ColorRef(c.r & 0xFF) | ColorRef(c.g & 0xFF) << 8 | ColorRef(c.b & 0xFF) << 16;
}

int Trunc(double v)
{
    return int(v); // toward zero
}

int Clamp255(int v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

Palette Derive(int r, int g, int b)
{
    Palette p;
    p.base = {r, g, b};
    auto each = [&](auto f) { return Components{f(r), f(g), f(b)}; };
    // The factors work on each channel alone and the fraction is dropped: a channel of 192 gives
    // shade 165, deeper 145, dark 134 and light 229.
    p.shade = each([](int c) { return Trunc(c * 0.86); });
    p.deeper = each([](int c) { return Trunc(c * 0.76); });
    p.dark = each([](int c) { return Trunc(c * 0.7); });
    p.light = each([](int c) { return Trunc(255.0 - (255 - c) * 0.4); });
    const Components c88 = each([](int c) { return Trunc(c * 0.88); });
    const int lum = Trunc((r + g + b) * 0.31);
    // Pushes each channel away from `lum`, which strengthens the hue, so a result can leave 0..255
    // and has to be clamped. Base (201, 101, 51) scales to (176, 88, 44) with lum 109; the results
    // 276, 56 and -53 become 255, 56 and 0.
    auto accent = [lum](int c) { return Clamp255(Trunc((c - lum) * 1.5 + c)); };
    p.accent = Components{accent(c88.r), accent(c88.g), accent(c88.b)};
    return p;
}

template <size_t N>
int IndexOf(const std::array<int, N>& ids, int id)
{
    for (size_t i = 0; i < N; ++i)
        if (ids[i] == id)
            return int(i);
    return -1;
}

Font MakeFont(int height, int weight, bool italic, bool underline, int escapement, const char* face)
{
    Font font;
    // The one angle goes in as both escapement and orientation, so the characters turn together
    // with their line of text.
    CreateFontHelper(&font, height, 0, escapement, escapement, weight, italic ? 1 : 0,
                     underline ? 1 : 0, 0, face);
    return font;
}

} // namespace

void GuiResourcesInit(const int rgb[3], int logEnabled, const char* logDir)
{
    LogStart(0, ""); // the log stays off until the scheme exists

    // The palette has to be there before the colour lists below, which read it through ColourById.
    palette = Derive(rgb[0], rgb[1], rgb[2]);

    // Brushes 1 to 3 take the nearest colour the screen shows. The surfaces
    // every window draws on show every RGB colour, so that is the colour
    // itself.
    const ColorRef brushColours[] = {
        ColourById(1), ColourById(2), ColourById(3), Rgb(0, 255, 0), Rgb(0, 0, 255),
        Rgb(255, 0, 0), ColourById(101), GetSystemColour(SystemColour::ButtonFace),
        Rgb(210, 210, 210)};
    // Storing into a slot destroys what an earlier init left there, so pointers lent before a
    // second init would no longer be valid.
    for (size_t i = 0; i < brushes.size(); ++i)
        brushes[i] = std::make_unique<Brush>(SolidBrush(brushColours[i]));

    // Pen ids are not colour ids: pen 1 takes colour 0 (light), pen 2 colour -1 (dark) and pen 3
    // colour 1 (base).
    const ColorRef penColours[] = {
        ColourById(0),
        ColourById(-1),
        ColourById(1),
        Rgb(255, 0, 0),
        Rgb(0, 0, 255),
        GetSystemColour(SystemColour::Light3D),
        GetSystemColour(SystemColour::ButtonHighlight),
        GetSystemColour(SystemColour::ButtonFace),
        GetSystemColour(SystemColour::ButtonShadow),
        GetSystemColour(SystemColour::DarkShadow3D)};
    for (size_t i = 0; i < pens.size(); ++i)
        pens[i] = std::make_unique<Pen>(SolidPen(penColours[i], 1));

    struct FontRow {
        int height, weight;
        bool italic, underline;
        int escapement;
        const char* face;
    };
    const FontRow fontRows[] = {
        {-11, 400, false, false, 0, "Arial"},          // 1
        {-11, 600, false, false, 0, "Arial"},          // 2
        {-11, 400, true, false, 0, "Arial"},           // 3
        {-9, 400, false, false, 0, "Arial"},           // 4
        {-14, 400, false, false, 0, "courier new"},    // 5
        {-7, 400, false, false, 0, "Arial"},           // 6
        {-11, 400, true, false, 0, "Arial"},           // 7
        {-12, 400, false, false, 0, "Lucida Console"}, // 8
        {-16, 700, false, false, 0, "Arial"},          // 11
        {-13, 700, false, false, 0, "Arial"},          // 12
        {-12, 400, false, false, 0, "Arial"},          // 13
        {-11, 400, false, true, 0, "Arial"},           // 14
        {-11, 400, false, false, 900, "Arial"},        // 101
        {-10, 400, false, false, 900, "Arial"},        // 102
    };
    for (size_t i = 0; i < fonts.size(); ++i) {
        const FontRow& row = fontRows[i];
        fonts[i] = std::make_unique<Font>(
            MakeFont(row.height, row.weight, row.italic, row.underline, row.escapement, row.face));
    }
    ready = true;

    if (!LogStart(logEnabled, logDir)) {
        // This runs before any window or application object can exist, so
        // the message goes to standard error, as the console reports do.
        std::fprintf(stderr, "Error: Could not create log file in %s\n", logDir ? logDir : "");
        std::fflush(stderr);
        std::exit(0);
    }
}

void GuiResourcesShutdown()
{
    // Cleared before the objects go, so that a later lookup gets a fallback object and not an
    // emptied slot.
    ready = false;
    for (auto& brush : brushes)
        brush.reset();
    for (auto& pen : pens)
        pen.reset();
    for (auto& font : fonts)
        font.reset();
    LogEnd();
}

// Does not look at `ready`, because GuiResourcesInit calls it before the flag is set. Before that
// the palette is all zero and its ids answer black; after shutdown the last palette stays
// readable.
ColorRef ColourById(int id)
{
    switch (id) {
    case 1: return Pack(palette.base);
    case 2: return Pack(palette.shade);
    case 3: return Pack(palette.deeper);
    case -1: return Pack(palette.dark);
    case 0: return Pack(palette.light);
    case 4: return Rgb(0, 255, 0);
    case 101: return Pack(palette.accent);
    default: return 0;
    }
}

const Brush* BrushById(int id)
{
    if (!ready)
        return &kFallbackBrush;
    const int index = IndexOf(kBrushIds, id);
    return brushes[size_t(index < 0 ? 0 : index)].get();
}

const Pen* PenById(int id)
{
    if (!ready)
        return &kFallbackPen;
    const int index = IndexOf(kPenIds, id);
    return pens[size_t(index < 0 ? 0 : index)].get();
}

const Font* FontById(int id)
{
    if (!ready)
        return &kFallbackFont;
    const int index = IndexOf(kFontIds, id);
    // Id 11 sits at position 8 and gets the bold Arial of height -16; id 9 is not in the table, so
    // its -1 turns into slot 0, which is font 1.
    return fonts[size_t(index < 0 ? 0 : index)].get();
}

void CreateFontHelper(Font* font, int height, int width, int escapement, int orientation,
                      int weight, uint8_t italic, uint8_t underline, uint8_t strikeOut,
                      const char* face)
{
    if (!font)
        return;
    // The character set, precision and quality the toolkit always asks for
    // (default set, TrueType clipping, proof quality) are what every font of
    // the drawing layer gets.
    font->face = face ? face : "";
    font->height = height;
    font->width = width;
    font->escapement = escapement;
    font->orientation = orientation;
    font->weight = weight;
    font->italic = italic != 0;
    font->underline = underline != 0;
    font->strikeOut = strikeOut != 0;
}
