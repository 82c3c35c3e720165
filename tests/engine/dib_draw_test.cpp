/*
 * Draws images through ImageBuffer::DrawScaled onto an in-memory Surface and reads back which
 * image pixel ended up under each device pixel. FillCoordinates writes a pixel's own position into
 * its colour and Decode turns a surface colour back into that position, so the checks need no
 * stored pictures. Surfaces start out filled with a colour the images cannot contain, which
 * separates drawn pixels from those left alone. A table of placements covers clipping, zoom and
 * scrolling; the later tests cover shrinking by a third, refused arguments and extreme numbers.
 */
#include "engine/image_buffer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/device_context.h"
#include "platform/surface.h"
#include "tests/support/images.h"

namespace {

// No image pixel has blue 0, so this colour marks what was not drawn.
constexpr ColorRef kUntouched = Rgb(77, 77, 0);

// Image pixel (x, y) shows red x mod 256, green y mod 256 and a blue that
// holds the high parts, so every pixel of an image up to 1024 x 1024 is
// told apart.
void FillCoordinates(ImageBuffer& image, int32_t w, int32_t h)
{
    // The position sits in the high byte of each 16-bit sample, the part that shows up in an 8-bit
    // surface colour. Pixel (300, 260) gets red 44, green 4 and blue 1 + 1 + 4 * 1 = 6. The
    // leading 1 keeps blue above 0 even at (0, 0).
    FillImage(image, w, h, [](int32_t x, int32_t y, int c) -> uint16_t {
        const int value = c == 0 ? x & 0xFF : c == 1 ? y & 0xFF : 1 + (x >> 8) + 4 * (y >> 8);
        return uint16_t(value << 8);
    });
}

// Reverses FillCoordinates: red 44, green 4, blue 6 gives high = 5, so x = 44 + 256 * 1 and y = 4
// + 256 * 1, which is (300, 260). The colour must come from a drawn pixel. For kUntouched, high is
// -1 and x comes out as 77 - 256 = -179, so callers rule out blue 0 first.
Point Decode(ColorRef c)
{
    const int high = BlueOf(c) - 1;
    return Point{RedOf(c) + 256 * (high % 4), GreenOf(c) + 256 * (high / 4)};
}

// One call of DrawScaled and what must come of it. Rectangles exclude their right and bottom
// edges, so {0, 0, 10, 10} means columns and rows 0 to 9.
struct Placement {
    const char* name;
    int32_t width, height;
    float zoom;
    // Logical position of the image's top left corner; negative when the image is scrolled.
    Point origin;
    // Logical too, so dcOrigin shifts it on the surface. In the scrolled case columns 0 to 50
    // widen by 4 on each side to -4 to 54, and dcOrigin.x = 10 turns that into surface columns 6
    // to 64.
    Rect clip;
    Point dcOrigin;     // where the context puts logical (0, 0) on the surface
    Size surface;
    Rect drawn;         // surface pixels that change; empty: nothing drawn
    bool exact;         // every device pixel shows image pixel floor((d - origin) / zoom)
    std::vector<std::pair<Point, Point>> samples; // surface pixel -> image pixel
};

TEST(DrawScaledTest, DrawsExactlyTheTouchedPartOfTheImage)
{
    // When shrinking, several image columns can begin at one device column, and the samples then
    // expect a later one. At zoom 0.5 with origin 5, columns 6 and 7 begin at 5 + 3.0 + 0.1 and 5
    // + 3.5 + 0.1, both rounded down to 8, and column 8 must show 7.
    const Placement cases[] = {
        {"zoom 1 over a 10 x 10 image", 10, 10, 1.0f, {0, 0}, {0, 0, 10, 10}, {}, {20, 20}, {0, 0, 10, 10}, true,
         {{{9, 9}, {9, 9}}, {{0, 0}, {0, 0}}}},
        {"origin (2, 2), a 150 x 150 image", 150, 150, 1.0f, {2, 2}, {0, 0, 160, 160}, {}, {160, 160},
         {2, 2, 152, 152}, true, {{{2, 2}, {0, 0}}, {{151, 151}, {149, 149}}}},
        {"clip rows 0 to 2 draw rows 0 to 6", 10, 10, 1.0f, {0, 0}, {0, 0, 10, 3}, {}, {20, 20}, {0, 0, 10, 7}, true,
         {{{5, 6}, {5, 6}}}},
        {"a small clip inside a large image, widened by 4", 100, 100, 1.0f, {0, 0}, {40, 40, 50, 50}, {}, {100, 100},
         {36, 36, 54, 54}, true, {{{36, 36}, {36, 36}}, {{53, 53}, {53, 53}}}},
        {"zoom 0.5: column 7 begins at floor(5 + 3.5 + 0.1)", 20, 20, 0.5f, {5, 0}, {0, 0, 40, 40}, {}, {30, 30},
         {5, 0, 15, 10}, false, {{{8, 0}, {7, 1}}, {{14, 9}, {19, 19}}}},
        {"zoom 0.45: bounds are rounded down after adding 0.1", 40, 40, 0.45f, {0, 0}, {9, 9, 12, 12}, {},
         {30, 30}, {5, 5, 16, 16}, false, {{{5, 5}, {12, 12}}}},
        {"zoom 2: each pixel a 2 x 2 block", 5, 5, 2.0f, {1, 1}, {0, 0, 20, 20}, {}, {20, 20}, {1, 1, 11, 11}, true,
         {{{2, 2}, {0, 0}}, {{3, 1}, {1, 0}}, {{10, 10}, {4, 4}}}},
        {"scrolled by 300: drawing starts at column 296", 400, 5, 1.0f, {-300, 0}, {0, 0, 50, 5}, {10, 0}, {80, 5},
         {6, 0, 64, 5}, true, {{{6, 0}, {296, 0}}, {{10, 0}, {300, 0}}}},
        {"zoom 0.6666667", 30, 30, 0.6666667f, {0, 0}, {0, 0, 20, 20}, {}, {30, 30}, {0, 0, 20, 20}, false,
         {{{19, 19}, {29, 29}}}},
        {"clip right of the image", 10, 10, 1.0f, {0, 0}, {20, 0, 30, 10}, {}, {40, 20}, {}, false, {}},
        {"clip below the image", 10, 10, 1.0f, {0, 0}, {0, 15, 10, 25}, {}, {20, 40}, {}, false, {}},
        {"clip left of and above the image", 10, 10, 1.0f, {0, 0}, {-30, -30, -10, -10}, {}, {20, 20}, {}, false, {}},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuffer image;
        FillCoordinates(image, c.width, c.height);
        Surface surface(c.surface.cx, c.surface.cy, kUntouched);
        DeviceContext dc(&surface, surface.Bounds(), c.dcOrigin);
        // Starts from a mode other than the one checked at the end, so finding ColorOnColor there
        // proves that DrawScaled set it.
        dc.SetStretchBltMode(StretchMode::Halftone);
        const int32_t result = image.DrawScaled(&dc, c.origin.x, c.origin.y, c.zoom, &c.clip);
        // Only zero or non-zero matters here: zero exactly when the clip misses the image.
        EXPECT_EQ(result != 0, !c.drawn.IsEmpty());

        Point previous{-1, -1};
        for (int32_t y = 0; y < surface.Height(); ++y)
            for (int32_t x = 0; x < surface.Width(); ++x) {
                const ColorRef pixel = surface.Pixel(x, y);
                // With an empty drawn rectangle this branch takes every pixel, so the whole
                // surface must be unchanged.
                if (!c.drawn.Contains(Point{x, y})) {
                    ASSERT_EQ(pixel, kUntouched) << "drawn outside at " << x << "," << y;
                    continue;
                }
                // Has to come before Decode, which gives a false position for an undrawn pixel.
                ASSERT_NE(BlueOf(pixel), 0) << "not drawn at " << x << "," << y;
                const Point shown = Decode(pixel);
                ASSERT_TRUE(shown.x >= 0 && shown.x < c.width && shown.y >= 0 && shown.y < c.height);
                if (c.exact) {
                    // Takes off both origins to get the distance from the image's corner. That
                    // distance is not negative inside the drawn area, so the cast below rounds
                    // down. At zoom 2 with origin 1, surface column 3 gives dx = 2 and image
                    // column 1.
                    const int32_t dx = x - c.dcOrigin.x - c.origin.x, dy = y - c.dcOrigin.y - c.origin.y;
                    ASSERT_EQ(shown.x, int32_t(dx / c.zoom)) << x << "," << y;
                    ASSERT_EQ(shown.y, int32_t(dy / c.zoom)) << x << "," << y;
                }
                // Columns and rows keep their order.
                if (x > c.drawn.left) {
                    // Equal neighbours are allowed because enlarging repeats columns. The first
                    // pixel of a row is left out, since previous still holds the end of the row
                    // above.
                    ASSERT_GE(shown.x, previous.x) << x << "," << y;
                }
                previous = shown;
            }
        for (const auto& [device, expected] : c.samples) {
            SCOPED_TRACE(testing::Message() << "at " << device.x << "," << device.y);
            const Point shown = Decode(surface.Pixel(device.x, device.y));
            EXPECT_EQ(shown.x, expected.x);
            EXPECT_EQ(shown.y, expected.y);
        }
        // The modes are checked only after a call that drew something.
        if (!c.drawn.IsEmpty()) {
            EXPECT_EQ(dc.GetStretchBltMode(), StretchMode::ColorOnColor);
            EXPECT_EQ(dc.GetMapMode(), MapMode::Text);
        }
    }
}

TEST(DrawScaledTest, ZoomTwoThirdsDropsWholeRowsAndColumnsWithoutBlending)
{
    // 90 x 60 pixels shrink to exactly 60 x 40, so a third of the columns and rows must vanish. A
    // blended pixel would decode to a position that breaks the checks on order and agreement.
    ImageBuffer image;
    FillCoordinates(image, 90, 60);
    Surface surface(60, 40, kUntouched);
    DeviceContext dc(&surface);
    const Rect clip = surface.Bounds();
    ASSERT_NE(image.DrawScaled(&dc, 0, 0, 0.6666667f, &clip), 0);
    // Every device pixel is one source pixel, each device column shows one
    // source column on every row (and each row one source row), in order.
    std::vector<int32_t> columnOf(60, -1), rowOf(40, -1);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 60; ++x) {
            const ColorRef pixel = surface.Pixel(x, y);
            ASSERT_NE(BlueOf(pixel), 0) << x << "," << y;
            const Point shown = Decode(pixel);
            ASSERT_TRUE(shown.x < 90 && shown.y < 60) << x << "," << y;
            // The first row to reach a column records which image column it shows; each later row
            // must agree. rowOf does the same for rows.
            if (columnOf[x] < 0)
                columnOf[x] = shown.x;
            if (rowOf[y] < 0)
                rowOf[y] = shown.y;
            ASSERT_EQ(shown.x, columnOf[x]) << x << "," << y;
            ASSERT_EQ(shown.y, rowOf[y]) << x << "," << y;
        }
    // Strictly greater, unlike the table test: when shrinking, no image column may appear twice.
    for (int32_t x = 1; x < 60; ++x)
        EXPECT_GT(columnOf[x], columnOf[x - 1]) << x;
    for (int32_t y = 1; y < 40; ++y)
        EXPECT_GT(rowOf[y], rowOf[y - 1]) << y;
    EXPECT_EQ(columnOf[59], 89); // the last column is shown
    EXPECT_EQ(rowOf[39], 59);
}

TEST(DrawScaledTest, DrawsNothingWithoutAnImageOrArguments)
{
    Surface surface(10, 10, kUntouched);
    DeviceContext dc(&surface);
    const Rect clip = surface.Bounds();
    ImageBuffer empty;
    // A buffer that was never filled holds no image.
    EXPECT_EQ(empty.DrawScaled(&dc, 0, 0, 1.0f, &clip), 0);

    ImageBuffer image;
    FillCoordinates(image, 4, 4);
    EXPECT_EQ(image.DrawScaled(nullptr, 0, 0, 1.0f, &clip), 0);
    EXPECT_EQ(image.DrawScaled(&dc, 0, 0, 1.0f, nullptr), 0);
    EXPECT_EQ(image.DrawScaled(&dc, 0, 0, 0.0f, &clip), 0);
    EXPECT_EQ(image.DrawScaled(&dc, 0, 0, -1.0f, &clip), 0);
    // All the calls above share one surface, so a single pass at the end shows that none of them
    // drew.
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            ASSERT_EQ(surface.Pixel(x, y), kUntouched);
}

TEST(DrawScaledTest, ExtremeOriginsAndZoomsDoNotOverflow)
{
    ImageBuffer image;
    FillCoordinates(image, 8, 8);
    Surface surface(10, 10, kUntouched);
    DeviceContext dc(&surface);
    const Rect clip = surface.Bounds();
    const struct {
        int32_t originX;
        float zoom;
    } cases[] = {{std::numeric_limits<int32_t>::min(), 1.0f}, {std::numeric_limits<int32_t>::max(), 1.0f},
                 {0, 1e-30f}, {0, 1e30f}};
    // The clip's left edge minus the smallest int32_t is 2147483648, one more than the type holds,
    // and 10 / 1e-30 is far beyond it as well. Converting such a float to an integer is undefined
    // in C++. What is drawn is left open, so the result is not looked at.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.originX << " at " << c.zoom);
        image.DrawScaled(&dc, c.originX, 0, c.zoom, &clip); // must simply return
    }
}

} // namespace
