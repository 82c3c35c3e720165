/*
 * Checks text output and measurement by drawing on in-memory surfaces and comparing sets of
 * pixels. Draw paints with distinct ink, ground and paper colours, PixelsOf picks out one colour,
 * and Bounds or a pixel count then tells where the text or its cell landed. Expected places come
 * from measured extents, not fixed numbers, so the tests do not depend on exact glyph widths. The
 * fixture makes the Qt application before each test, while the last test needs a process where
 * none exists.
 */
#include <QCoreApplication>
#include <QFontInfo>
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/device_context.h"
#include "platform/font_mapping.h"
#include "platform/surface.h"
#include "tests/platform/application.h"

namespace {

constexpr ColorRef kPaper = Rgb(255, 255, 255);
constexpr ColorRef kInk = Rgb(200, 0, 0);
constexpr ColorRef kGround = Rgb(0, 0, 160);

using PixelSet = std::set<std::pair<int32_t, int32_t>>;

// Matches the colour exactly, so a blended pixel belongs to none of the sets the tests collect.
PixelSet PixelsOf(const Surface& surface, ColorRef colour)
{
    PixelSet out;
    for (int32_t y = 0; y < surface.Height(); ++y)
        for (int32_t x = 0; x < surface.Width(); ++x)
            if (surface.Pixel(x, y) == colour)
                out.insert({x, y});
    return out;
}

PixelSet Shifted(const PixelSet& pixels, int32_t dx, int32_t dy)
{
    PixelSet out;
    for (const auto& [x, y] : pixels)
        out.insert({x + dx, y + dy});
    return out;
}

// The right and bottom edges are exclusive: a single pixel at (3, 4) gives {3, 4, 4, 5}. An empty
// set gives a default Rect.
Rect Bounds(const PixelSet& pixels)
{
    if (pixels.empty())
        return Rect{};
    Rect r{pixels.begin()->first, pixels.begin()->second, pixels.begin()->first + 1, pixels.begin()->second + 1};
    for (const auto& [x, y] : pixels)
        r = Rect{std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
    return r;
}

// The sign of the height matters: a negative one asks for a character height, a positive one for a
// whole cell height.
Font Arial(int32_t height, int32_t weight = 400)
{
    Font font;
    font.face = "Arial";
    font.height = height;
    font.weight = weight;
    return font;
}

class TextTest : public testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }

    // Draws `text` with the given alignment and background on a fresh surface.
    void Draw(Surface& surface, int32_t x, int32_t y, uint32_t align, BackgroundMode mode,
              const char* text = "Hello, Wg", const Font& font = Arial(-11))
    {
        // The context lives only for this call, so no font, colour or alignment carries over to
        // the next drawing.
        DeviceContext dc(&surface);
        dc.SelectFont(font);
        dc.SetTextColor(kInk);
        dc.SetBkColor(kGround);
        dc.SetBkMode(mode);
        dc.SetTextAlign(align);
        dc.TextOut(x, y, text);
    }

    // Shares its default text and font with Draw, so that the measured extent is that of the drawn
    // text. Measuring needs no room, hence the 1 x 1 surface.
    Size Extent(const char* text = "Hello, Wg", const Font& font = Arial(-11))
    {
        Surface surface(1, 1);
        DeviceContext dc(&surface);
        dc.SelectFont(font);
        return dc.GetTextExtent(text);
    }
};

TEST_F(TextTest, ClassicFacesResolveToLiberationFamilies)
{
    const struct {
        const char* face;
        const char* family;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"ARIAL", "Liberation Sans"},
        {"", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"courier new", "Liberation Mono"},
        {"Lucida Console", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        // Known faces are matched without regard to case, and an empty face falls back to the sans
        // family.
        EXPECT_EQ(ResolveFaceName(c.face).toStdString(), c.family);
        Font font = Arial(-11);
        font.face = c.face;
        EXPECT_EQ(QFontInfo(ToQFont(font)).family().toStdString(), c.family); // installed, not substituted
    }
    // A face without a mapping passes through unchanged.
    EXPECT_EQ(ResolveFaceName("Some Face").toStdString(), "Some Face");
}

TEST_F(TextTest, NegativeHeightIsTheCharacterHeightAndPositiveTheCell)
{
    for (const int32_t characterHeight : {7, 9, 11, 12, 16}) {
        SCOPED_TRACE(characterHeight);
        const QFontInfo info(ToQFont(Arial(-characterHeight)));
        EXPECT_EQ(info.pixelSize(), characterHeight);
        const Size cell = Extent("Hg", Arial(-characterHeight));
        EXPECT_GE(cell.cy, characterHeight); // the cell adds the internal leading, if any
        // Feeding the measured cell height back as a positive height must select a font with the
        // same cell.
        EXPECT_EQ(Extent("Hg", Arial(cell.cy)).cy, cell.cy);
    }
}

TEST_F(TextTest, NothingIsAntialiased)
{
    Font bold = Arial(-11, 700);
    Font italic = Arial(-11);
    italic.italic = true;
    Font underlined = Arial(-11);
    underlined.underline = true;
    Font upwards = Arial(-11);
    upwards.escapement = 900;
    const struct {
        const char* name;
        Font font;
    } cases[] = {{"normal", Arial(-11)}, {"bold", bold},     {"italic", italic},     {"underlined", underlined},
                 {"large", Arial(-16)},  {"upwards", upwards}, {"mono", [] { Font f = Arial(-14); f.face = "courier new"; return f; }()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface(120, 100, kPaper);
        Draw(surface, 5, 70, kAlignLeft | kAlignTop, BackgroundMode::Opaque, "Sharpen 0.8 %@", c.font);
        // The three sets cannot overlap because the colours differ, so their sizes add up to the
        // surface's 12000 pixels only if no pixel has a blended colour.
        const size_t ink = PixelsOf(surface, kInk).size();
        const size_t ground = PixelsOf(surface, kGround).size();
        const size_t paper = PixelsOf(surface, kPaper).size();
        EXPECT_GT(ink, 20u);
        EXPECT_GT(ground, 20u);
        EXPECT_EQ(ink + ground + paper, size_t(120 * 100)); // no third colour anywhere
    }
}

TEST_F(TextTest, OpaqueBackgroundFillsExactlyTheCellPlacedByTheAlignment)
{
    // Taken with the same default text and font that Draw uses below. With a width of 51, for
    // example, the centred cell would start at 60 - 25 = 35 and the right-aligned one at 9.
    const Size extent = Extent();
    const struct {
        const char* name;
        uint32_t align;
        int32_t left, top; // where the cell should start, for reference point (60, 30)
    } cases[] = {
        {"left top", kAlignLeft | kAlignTop, 60, 30},
        {"centre top", kAlignCenter | kAlignTop, 60 - extent.cx / 2, 30},
        {"right top", kAlignRight | kAlignTop, 60 - extent.cx, 30},
        {"left bottom", kAlignLeft | kAlignBottom, 60, 30 - extent.cy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface(140, 60, kPaper);
        Draw(surface, 60, 30, c.align, BackgroundMode::Opaque);
        const Rect cell{c.left, c.top, c.left + extent.cx, c.top + extent.cy};
        // Ink and ground together make up the opaque cell. The bounds alone would not notice holes
        // in it, which is why the count is compared as well.
        PixelSet painted = PixelsOf(surface, kInk);
        for (const auto& p : PixelsOf(surface, kGround))
            painted.insert(p);
        EXPECT_EQ(Bounds(painted), cell);
        EXPECT_EQ(painted.size(), size_t(extent.cx) * size_t(extent.cy)); // the whole cell
        EXPECT_TRUE(Bounds(PixelsOf(surface, kInk)).top >= cell.top);
    }
}

TEST_F(TextTest, TransparentTextPaintsOnlyTheGlyphsAtTheSamePlace)
{
    Surface opaque(140, 40, kPaper), transparent(140, 40, kPaper), moved(140, 40, kPaper);
    Draw(opaque, 10, 5, kAlignLeft, BackgroundMode::Opaque);
    Draw(transparent, 10, 5, kAlignLeft, BackgroundMode::Transparent);
    // Three pixels right and four down from the other two drawings, so the same glyph pixels must
    // appear shifted by exactly (3, 4).
    Draw(moved, 13, 9, kAlignLeft, BackgroundMode::Transparent);
    const PixelSet glyphs = PixelsOf(transparent, kInk);
    EXPECT_FALSE(glyphs.empty());
    EXPECT_EQ(glyphs, PixelsOf(opaque, kInk));
    EXPECT_EQ(PixelsOf(transparent, kPaper).size() + glyphs.size(), size_t(140 * 40));
    EXPECT_EQ(PixelsOf(moved, kInk), Shifted(glyphs, 3, 4)); // placed by the reference point alone
}

TEST_F(TextTest, TextIsClippedToTheClipRectangle)
{
    Surface whole(140, 40, kPaper), clipped(140, 40, kPaper);
    Draw(whole, 10, 5, kAlignLeft, BackgroundMode::Opaque);
    const Rect clip{20, 8, 45, 14};
    {
        // Background mode and alignment are left at the context's defaults. The comparison with
        // the explicitly opaque, left-aligned drawing holds only while those defaults mean the
        // same.
        DeviceContext dc(&clipped, clip);
        dc.SelectFont(Arial(-11));
        dc.SetTextColor(kInk);
        dc.SetBkColor(kGround);
        dc.TextOut(10, 5, "Hello, Wg");
    }
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 140; ++x)
            ASSERT_EQ(clipped.Pixel(x, y), clip.Contains(Point{x, y}) ? whole.Pixel(x, y) : kPaper) << x << "," << y;
}

TEST_F(TextTest, ExtTextOutFillsAndClipsToItsRectangle)
{
    Surface surface(140, 40, kPaper);
    const Rect box{8, 4, 40, 20};
    {
        DeviceContext dc(&surface);
        dc.SelectFont(Arial(-11));
        dc.SetTextColor(kInk);
        dc.SetBkColor(kGround);
        // The text starts inside the box and is longer than the box is wide. The filled margin at
        // the left and top shows that the rectangle is painted and not just the text's cell; the
        // right edge shows the clipping.
        dc.ExtTextOut(10, 5, kTextOpaque | kTextClipped, &box, "Hello, World and more");
    }
    PixelSet painted = PixelsOf(surface, kInk);
    EXPECT_FALSE(painted.empty());
    for (const auto& p : PixelsOf(surface, kGround))
        painted.insert(p);
    EXPECT_EQ(Bounds(painted), box);
    // The box is 32 x 16, so all 512 pixels have to be ink or ground.
    EXPECT_EQ(painted.size(), size_t(box.Width()) * size_t(box.Height()));
}

TEST_F(TextTest, UpwardFontRunsFromTheReferencePointUp)
{
    Font upwards = Arial(-11);
    // Escapement is in tenths of a degree, counter-clockwise, so 900 is a quarter turn.
    upwards.escapement = 900;
    const Size extent = Extent("Hello World", upwards);
    Surface surface(60, 120, kPaper);
    Draw(surface, 20, 100, kAlignLeft | kAlignTop, BackgroundMode::Opaque, "Hello World", upwards);
    PixelSet painted = PixelsOf(surface, kInk);
    for (const auto& p : PixelsOf(surface, kGround))
        painted.insert(p);
    // The extent is measured along the text, so its width becomes the height on the surface. An
    // extent of 60 x 14 would cover {20, 40, 34, 100}.
    EXPECT_EQ(Bounds(painted), (Rect{20, 100 - extent.cx, 20 + extent.cy, 100}));
}

TEST_F(TextTest, ExtentAndFitCountWholeCharacters)
{
    Surface surface(1, 1);
    DeviceContext dc(&surface);
    dc.SelectFont(Arial(-11));
    const int32_t abc = dc.GetTextExtent("abc").cx;
    EXPECT_GT(abc, 0);
    EXPECT_EQ(dc.GetTextExtent("").cx, 0);
    // An empty text has no width but keeps the font's full height.
    EXPECT_EQ(dc.GetTextExtent("").cy, dc.GetTextExtent("abc").cy);
    const struct {
        const char* text;
        int32_t maxExtent, fit;
    } cases[] = {
        {"abcdef", abc, 3}, {"abcdef", abc - 1, 2}, {"abcdef", 1000, 6}, {"abcdef", 0, 0}, {"", 50, 0},
        {"ab\xC3\xA9", 1000, 4}, // UTF-8: the count is in bytes of whole characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.maxExtent);
        // Starts at a value no case expects, so a call that leaves it unset fails.
        int32_t fit = -1;
        const Size whole = dc.GetTextExtentEx(c.text, c.maxExtent, &fit);
        EXPECT_EQ(fit, c.fit);
        // The returned size is that of the whole text, however few characters fit.
        EXPECT_EQ(whole.cx, dc.GetTextExtent(c.text).cx);
    }
}

TEST_F(TextTest, WiderFontsMeasureWider)
{
    // Only the order of the widths is compared: bold against normal, and a larger height against a
    // smaller one.
    EXPECT_GT(Extent("Sharpen", Arial(-11, 700)).cx, Extent("Sharpen", Arial(-11)).cx);
    EXPECT_GT(Extent("Sharpen", Arial(-16)).cx, Extent("Sharpen", Arial(-11)).cx);
}

// Runs in its own process under CTest, before anything has made an application.
TEST(TextWithoutApplication, DrawsNothingMeasuresNothingAndMakesNoApplication)
{
    if (QCoreApplication::instance())
        GTEST_SKIP() << "an earlier test in this process made the application";
    Surface surface(40, 20, kPaper);
    DeviceContext dc(&surface);
    dc.SetBkMode(BackgroundMode::Opaque);
    dc.TextOut(2, 2, "Hello");
    EXPECT_EQ(PixelsOf(surface, kPaper).size(), size_t(40 * 20));
    EXPECT_EQ(dc.GetTextExtent("Hello").cx, 0);
    int32_t fit = -1;
    dc.GetTextExtentEx("Hello", 100, &fit);
    // The count is still written without an application: it becomes 0 and does not keep the
    // initial -1.
    EXPECT_EQ(fit, 0);
    // Drawing and measuring must not have made an application on the way.
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

} // namespace
