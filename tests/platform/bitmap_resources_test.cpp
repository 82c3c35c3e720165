/*
 * Checks the button bitmaps built into the program, both as finished surfaces and as the table
 * they are made from. CreateMappedBitmap finds a bitmap by id, turns its rows of palette keys into
 * colours and replaces those listed in an optional colour map. The table test guards what such a
 * lookup relies on: ordered ids, rows of full width and keys that the palette knows.
 */
#include "platform/bitmap_resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/surface.h"

namespace {

constexpr ColorRef kGround = Rgb(192, 192, 192);

TEST(BitmapResourcesTest, ButtonImagesHaveTheirSizesAndALightGreyGround)
{
    struct Case {
        uint32_t id;
        int width, height;
    } cases[] = {
        {101, 27, 21}, {102, 12, 17}, {103, 12, 17}, {104, 27, 21}, {105, 27, 21}, {106, 39, 21},
        {107, 39, 21}, {108, 27, 21}, {109, 27, 21}, {110, 27, 21}, {111, 27, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bitmap " << c.id);
        const std::unique_ptr<Surface> bitmap = CreateMappedBitmap(c.id, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->Width(), c.width);
        EXPECT_EQ(bitmap->Height(), c.height);
        // All four corners must show the ground colour, which would reveal rows that are shifted
        // or cut short.
        for (const auto& [x, y] : {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}})
            EXPECT_EQ(bitmap->Pixel(x, y), kGround) << x << "," << y;
        int picture = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                picture += bitmap->Pixel(x, y) != kGround;
        EXPECT_GT(picture, 20) << "a picture on the ground";
    }
}

TEST(BitmapResourcesTest, TableIsWellFormed)
{
    size_t count = 0, colours = 0;
    const BitmapResource* table = ProgramBitmapTable(&count);
    const BitmapPaletteEntry* palette = ProgramBitmapPalette(&colours);
    ASSERT_EQ(count, 11u);
    ASSERT_EQ(colours, 16u);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(testing::Message() << "bitmap " << table[i].id);
        if (i > 0) {
            // Strictly rising ids also rule out duplicates.
            EXPECT_LT(table[i - 1].id, table[i].id);
        }
        for (int y = 0; y < table[i].height; ++y) {
            // An assertion, not an expectation: the loop below reads the row by column, and a
            // short row would be read past its end.
            ASSERT_EQ(std::strlen(table[i].rows[y]), size_t(table[i].width)) << "row " << y;
            for (int x = 0; x < table[i].width; ++x) {
                bool known = false;
                for (size_t k = 0; k < colours; ++k)
                    known = known || palette[k].key == table[i].rows[y][x];
                EXPECT_TRUE(known) << "row " << y << " column " << x;
            }
        }
    }
}

TEST(BitmapResourcesTest, MapReplacesEachOriginalColourOnce)
{
    // The left triangle: ground at the corner, black at its tip (3, 8).
    const std::unique_ptr<Surface> plain = CreateMappedBitmap(102, nullptr, 0);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->Pixel(3, 8), Rgb(0, 0, 0));

    // The first two entries form a chain, ground to black and black to white. Each pixel is looked
    // up once by its original colour, so the ground ends as black, while pixels that were black
    // become white.
    const ColourMapEntry chain[] = {
        {kGround, Rgb(0, 0, 0)},
        {Rgb(0, 0, 0), Rgb(255, 255, 255)},
        {kGround, Rgb(1, 2, 3)}, // never reached: the first match counts
    };
    const std::unique_ptr<Surface> mapped = CreateMappedBitmap(102, chain, 3);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(mapped->Pixel(0, 0), Rgb(0, 0, 0)) << "ground to black, and not on to white";
    EXPECT_EQ(mapped->Pixel(3, 8), Rgb(255, 255, 255));

    const ColourMapEntry partial[] = {{Rgb(0, 0, 0), Rgb(64, 64, 64)}};
    // The map itself is valid here, so only the count can keep the black tip from turning grey.
    const std::unique_ptr<Surface> once = CreateMappedBitmap(102, partial, 0);
    EXPECT_EQ(once->Pixel(3, 8), Rgb(0, 0, 0)) << "a count of 0 maps nothing";
}

TEST(BitmapResourcesTest, UnknownIdsLoadNothing)
{
    // 100 and 112 lie directly outside the range of ids, 101 to 111, and the last value is the
    // largest that a 32-bit id can hold.
    for (uint32_t id : {0u, 1u, 100u, 112u, 10000u, 20000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(testing::Message() << "bitmap " << id);
        EXPECT_EQ(CreateMappedBitmap(id, nullptr, 0), nullptr);
    }
}

} // namespace
