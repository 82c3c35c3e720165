/*
 * Draws pictograms by code on a small surface of one ground colour and judges them by the pixels
 * left behind. A test makes a Surface, wraps it in a DeviceContext and calls DrawGlyph with a
 * reference point; expected positions are offsets from that point. ChangedPixels reduces the
 * result to a bounding box and a count, while single pixels are read for their colours. The main
 * table also checks that the context keeps its pen, brush and font, and what background colour it
 * ends with.
 */
#include "toolkit/glyphs.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/device_context.h"
#include "platform/surface.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/drawing_resources.h"

namespace {

// A ground colour that no pictogram uses, and the reference point.
constexpr ColorRef kGround = Rgb(1, 2, 3);
// Leaves room on all sides: the table's offsets run from -4 to 14, so drawing covers 26 to 44 on a
// surface 64 pixels wide and high.
constexpr int kX = 30, kY = 30;

ColorRef Grey(int g)
{
    return Rgb(g, g, g);
}

struct Probe {
    int i, j; // offset from the reference point
    ColorRef colour;
};

// One expected picture, checked in three ways: the box catches a shift, the count catches gaps or
// extra pixels inside the box, and the probes catch wrong colours. A probe may also expect the
// ground colour, to pin down a hole.
struct GlyphCase {
    int code;
    Rect box;  // changed pixels, as offsets: left, top, right, bottom inclusive
    int changed;
    std::vector<Probe> probes;
    // Empty means that drawing must leave the background colour as it was, which the table expects
    // for codes 4 and 10000.
    std::optional<ColorRef> background; // the context's background colour afterwards
};

// The box starts inside out so that the first changed pixel sets all four edges. If nothing was
// drawn it stays that way, and only the count of 0 has meaning.
struct Drawn {
    Rect box{1000, 1000, -1000, -1000};
    int changed = 0;
};

Drawn ChangedPixels(const Surface& s)
{
    Drawn d;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.Pixel(x, y) != kGround) {
                // A pixel painted in exactly the ground colour would not be counted, so the ground
                // must differ from the colours a picture uses.
                ++d.changed;
                d.box.left = std::min(d.box.left, x - kX);
                d.box.top = std::min(d.box.top, y - kY);
                d.box.right = std::max(d.box.right, x - kX);
                d.box.bottom = std::max(d.box.bottom, y - kY);
            }
    return d;
}

class GlyphTest : public ToolkitTest {};

TEST_F(GlyphTest, EachCodeDrawsItsPictureAtItsOffsets)
{
    const ColorRef purple = Rgb(192, 70, 192);
    // The edges are inclusive, so the box of code 3, from 2 to 6 both ways, holds 5 x 5 = 25
    // pixels and its count of 25 means a solid square. Code 20000 has a box of 2 x 3 = 6 but only
    // 4 changed pixels.
    const GlyphCase cases[] = {
        {-4, {3, 1, 9, 7}, 31,
         {{3, 1, Rgb(210, 0, 0)}, {9, 1, Rgb(210, 0, 0)}, {9, 2, Grey(50)}, {4, 7, Grey(50)},
          {9, 6, Rgb(160, 128, 128)}, {8, 5, Rgb(160, 128, 128)}},
         Rgb(210, 0, 0)},
        {1, {0, 1, 11, 10}, 69,
         {{0, 3, Rgb(92, 92, 255)}, {10, 5, Rgb(92, 92, 255)}, {11, 6, Rgb(0, 0, 0)}, {1, 8, Rgb(0, 0, 0)},
          {7, 10, Rgb(0, 0, 0)}, {6, 9, Rgb(92, 92, 255)}},
         Rgb(92, 92, 255)},
        {2, {2, 2, 6, 6}, 19,
         {{4, 4, Rgb(0, 192, 0)}, {3, 2, Rgb(0, 255, 0)}, {2, 4, Rgb(0, 255, 0)}, {4, 6, Rgb(0, 128, 0)},
          {6, 5, Rgb(0, 128, 0)}, {6, 3, Rgb(0, 160, 0)}, {3, 6, Rgb(0, 160, 0)}},
         Rgb(0, 160, 0)},
        {3, {2, 2, 6, 6}, 25, {{2, 2, Grey(192)}, {6, 6, Grey(192)}, {4, 4, Grey(92)}}, Grey(92)},
        {4, {0, 0, 11, 7}, 34,
         {{10, 0, Rgb(0, 255, 0)}, {4, 6, Rgb(0, 255, 0)}, {0, 2, Rgb(0, 255, 0)}, {11, 1, Grey(100)},
          {5, 7, Grey(100)}},
         std::nullopt},
        {5, {3, 3, 13, 11}, 55, {{3, 6, purple}, {4, 7, purple}, {12, 10, purple}, {13, 11, Grey(90)}, {7, 4, Grey(90)}},
         purple},
        {6, {3, 3, 13, 11}, 55, {{3, 6, Grey(140)}, {13, 11, Grey(140)}}, Grey(140)},
        {11, {1, 3, 8, 11}, 56,
         {{1, 3, Rgb(192, 50, 50)}, {5, 8, Rgb(192, 50, 50)}, {8, 11, Grey(70)}, {2, 11, Grey(70)}},
         Rgb(192, 50, 50)},
        {199, {0, 0, 14, 14}, 225,
         {{0, 0, Grey(230)}, {1, 7, Grey(230)}, {2, 7, Grey(128)}, {12, 7, Grey(128)}, {11, 8, Grey(128)},
          {3, 2, Grey(128)}, {3, 12, Grey(128)}, {10, 4, Grey(128)}},
         Grey(128)},
        {201, {0, 0, 14, 14}, 225,
         {{2, 1, Grey(200)}, {2, 2, Grey(170)}, {3, 2, Grey(140)}, {5, 2, Grey(170)}, {9, 9, Grey(100)},
          {10, 9, Grey(80)}, {12, 9, Grey(100)}, {7, 1, Grey(230)}, {2, 3, Grey(230)}, {12, 12, Grey(190)}},
         Grey(190)},
        {202, {0, 0, 14, 14}, 225,
         {{2, 2, Rgb(160, 160, 255)}, {4, 4, Rgb(160, 160, 255)}, {5, 5, Grey(230)}, {10, 6, Rgb(250, 250, 255)},
          {12, 12, Rgb(70, 70, 255)}},
         Rgb(70, 70, 255)},
        {203, {0, 0, 14, 14}, 225,
         {{0, 0, Grey(90)}, {3, 2, Rgb(255, 0, 0)}, {4, 4, Rgb(255, 0, 0)}, {8, 3, Rgb(140, 140, 255)},
          {11, 5, Rgb(140, 140, 255)}, {5, 11, Rgb(0, 255, 0)}, {4, 10, Rgb(0, 255, 0)}, {9, 12, Rgb(0, 255, 255)}},
         Rgb(0, 255, 255)},
        {204, {0, 0, 14, 14}, 225,
         {{2, 2, Grey(80)}, {5, 5, Grey(80)}, {2, 6, Grey(192)}, {6, 10, Grey(128)}, {2, 13, Grey(210)},
          {13, 13, Grey(80)}, {10, 2, Grey(230)}},
         Grey(80)},
        {205, {0, 0, 14, 14}, 225,
         {{4, 5, Grey(100)}, {3, 5, Grey(140)}, {3, 4, Grey(180)}, {11, 4, Grey(80)}, {12, 5, Grey(170)},
          {5, 10, Grey(100)}, {7, 10, Grey(140)}, {4, 9, Grey(180)}, {7, 11, Grey(180)}, {9, 7, Grey(130)}},
         Grey(230)},
        {10000, {-4, -4, 4, 4}, 21,
         {{0, 0, Rgb(255, 210, 0)}, {1, 0, Rgb(255, 255, 0)}, {0, -1, Rgb(255, 255, 0)},
          {1, 1, Rgb(230, 230, 192)}, {-2, 0, Rgb(230, 230, 192)}, {0, 3, Rgb(240, 240, 230)},
          {0, -4, Rgb(250, 250, 240)}, {4, 0, Rgb(250, 250, 240)}, {2, 2, kGround}, {1, 2, kGround}},
         std::nullopt},
        {10002, {2, -4, 4, 4}, 16,
         {{3, -4, Rgb(0, 0, 0)}, {2, -3, Rgb(0, 0, 0)}, {3, 2, Rgb(0, 0, 0)}, {2, 2, Grey(128)},
          {4, 4, Grey(128)}, {3, 3, kGround}},
         Rgb(0, 0, 0)},
        {20000, {0, 0, 1, 2}, 4, {{0, 0, Rgb(0, 0, 0)}, {0, 2, Rgb(0, 0, 0)}, {1, 1, Rgb(0, 0, 0)}, {1, 0, kGround}},
         Rgb(0, 0, 0)},
    };
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        Surface s(64, 64, kGround);
        DeviceContext dc(&s);
        // Matches no background in the table, so a colour left by drawing cannot be mistaken for
        // the untouched one.
        const ColorRef before = Rgb(7, 8, 9);
        dc.SetBkColor(before);
        const Pen pen = dc.GetPen();
        const Brush brush = dc.GetBrush();
        const Font font = dc.GetFont();
        DrawGlyph(&dc, kX, kY, c.code);

        const Drawn d = ChangedPixels(s);
        EXPECT_EQ(d.box, c.box);
        EXPECT_EQ(d.changed, c.changed);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message() << "pixel " << p.i << "," << p.j);
            EXPECT_EQ(s.Pixel(kX + p.i, kY + p.j), p.colour);
        }
        EXPECT_EQ(dc.GetBkColor(), c.background.value_or(before)) << "only the fills leave the background colour";
        EXPECT_TRUE(dc.GetPen() == pen && dc.GetBrush() == brush && dc.GetFont() == font)
            << "nothing is selected";
        EXPECT_EQ(dc.GetBkMode(), BackgroundMode::Opaque);
    }
}

// Several codes are direct neighbours of ones that draw: 200 and 206 enclose 201 to 205, and 10001
// lies between 10000 and 10002.
TEST_F(GlyphTest, CodesOutsideTheFamilyAndIconCodesDrawNothing)
{
    const int codes[] = {0, 20, 200, 206, 999, 9999, 10003, -1, -5, 7, 8, 9, 10, 12, 19, 10001, 10004, 19999, 20001};
    for (int code : codes) {
        SCOPED_TRACE(testing::Message() << "code " << code);
        Surface s(64, 64, kGround);
        DeviceContext dc(&s);
        DrawGlyph(&dc, kX, kY, code);
        EXPECT_EQ(ChangedPixels(s).changed, 0);
    }
}

TEST_F(GlyphTest, DisabledArrowHasNoneOfTheEnabledColour)
{
    Surface s(64, 64, kGround);
    DeviceContext dc(&s);
    DrawGlyph(&dc, kX, kY, 6);
    // Scans the whole surface, since the table probes only two pixels of code 6. The assertion
    // ends the test at the first hit instead of reporting up to 4096 pixels.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_NE(s.Pixel(x, y), Rgb(192, 70, 192)) << x << "," << y;
}

TEST_F(GlyphTest, SparkleLeavesTheDiagonalsBeyondItsCentreSquare)
{
    Surface s(64, 64, kGround);
    DeviceContext dc(&s);
    DrawGlyph(&dc, kX, kY, 10000);
    for (int j = -4; j <= 4; ++j)
        for (int i = -4; i <= 4; ++i) {
            // The two axes cover 9 + 9 - 1 = 17 pixels and the 3 x 3 centre adds its 4 corners,
            // giving the 21 that the table counts for code 10000. Offset (1, 2) meets neither
            // condition and must keep the ground colour.
            const bool onAxis = i == 0 || j == 0;
            const bool centreSquare = std::abs(i) <= 1 && std::abs(j) <= 1;
            SCOPED_TRACE(testing::Message() << i << "," << j);
            EXPECT_EQ(s.Pixel(kX + i, kY + j) != kGround, onAxis || centreSquare);
        }
}

TEST_F(GlyphTest, UnlitLampTakesTheSchemesBaseColour)
{
    // Three different channels reveal a swapped order or a fixed grey. The scheme must be set
    // before drawing; the rim follows it, while the centre stays at grey 92 as in the table.
    const int rgb[3] = {100, 150, 200};
    GuiResourcesInit(rgb, 0, "");
    Surface s(64, 64, kGround);
    DeviceContext dc(&s);
    DrawGlyph(&dc, kX, kY, 3);
    EXPECT_EQ(s.Pixel(kX + 2, kY + 2), Rgb(100, 150, 200));
    EXPECT_EQ(s.Pixel(kX + 4, kY + 4), Grey(92));
}

TEST_F(GlyphTest, PartsOffTheSurfaceAreDropped)
{
    // The tick across the surface's corner: what falls outside is dropped.
    Surface s(8, 8, kGround);
    DeviceContext dc(&s);
    // The tick spans offsets 0 to 11 across and 0 to 7 down, so from (-2, -2) it runs off the
    // left, top and right edges of the 8 x 8 surface. Pixel (0, 0) is offset (2, 2), which the
    // tick does not touch.
    DrawGlyph(&dc, -2, -2, 4);
    EXPECT_EQ(s.Pixel(4, 0), Rgb(0, 255, 0)) << "tick pixel (x + 6, y + 2)";
    EXPECT_EQ(s.Pixel(0, 0), kGround);
    DrawGlyph(nullptr, 0, 0, 4); // no context: nothing happens
}

} // namespace
