/*
 * Checks how the program's text-drawn pictures become surfaces and icon pixels. A picture is a set
 * of character rows, and a palette gives a character its colour; CreateMappedBitmap decodes one by
 * id and can swap colours on the way, while IconPixels answers ARGB values. The first tests read
 * the program's own tables, and the last one installs small tables in their place. Installed
 * tables outlast the call that sets them, so the fixture has to put the program's back before
 * another test looks up an id.
 */
#include "platform/bitmap_resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/surface.h"
#include "resources/program_resources.h"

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
        for (const auto& [x, y] : {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}})
            EXPECT_EQ(bitmap->Pixel(x, y), kGround) << x << "," << y;
        // Counting the pixels that differ from the ground catches a picture that decodes to plain
        // grey, which the corner checks alone would pass.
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
        // Strictly rising ids also rule out duplicates.
        if (i > 0) {
            EXPECT_LT(table[i - 1].id, table[i].id);
        }
        for (int y = 0; y < table[i].height; ++y) {
            // The length is asserted before the columns are read: a shorter row ends the test
            // here, so rows[y][x] stays inside the string.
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

    // With a count of 3, the corner matches entry 0 and turns black, and stays black although
    // entry 1 turns black into white. The tip starts out black and matches entry 1.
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
    const std::unique_ptr<Surface> once = CreateMappedBitmap(102, partial, 0);
    EXPECT_EQ(once->Pixel(3, 8), Rgb(0, 0, 0)) << "a count of 0 maps nothing";
}

TEST(BitmapResourcesTest, UnknownIdsLoadNothing)
{
    // 100 and 112 lie directly outside the ids 101 to 111 of the table, so a lookup that is off by
    // one shows.
    for (uint32_t id : {0u, 1u, 100u, 112u, 10000u, 20000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(testing::Message() << "bitmap " << id);
        EXPECT_EQ(CreateMappedBitmap(id, nullptr, 0), nullptr);
    }
}

// Small pictures of this test's own, in the program's palette, installed as
// both the bitmap and the icon table; the program's tables come back after.
class OwnPicturesTest : public testing::Test {
protected:
    // GoogleTest runs this after a failed assertion too. The test's tables are arrays local to its
    // body, so they must not stay installed once it has ended.
    void TearDown() override
    {
        InstallButtonBitmaps();
        InstallIcons();
    }
};

TEST_F(OwnPicturesTest, BitmapsAndIconsDecodeOnlyWellFormedPictures)
{
    constexpr const char* kGood[] = {".#", "#."};
    constexpr const char* kShortRow[] = {".#", "#"};
    constexpr const char* kUnknownKey[] = {".#", "#?"};
    // The space is the key on which the two decoders differ: it yields no button bitmap, but an
    // icon pixel of 0, which is fully transparent.
    constexpr const char* kBlank[] = {" #", "#."};
    constexpr const char* kMissingRow[] = {".#", nullptr};
    // Entries 5 to 7 have a width of 0, no row array and a null second row. Id 8 in the cases
    // below is not in the table at all.
    const BitmapResource table[] = {
        {1, 2, 2, kGood},       {2, 2, 2, kShortRow}, {3, 2, 2, kUnknownKey}, {4, 2, 2, kBlank},
        {5, 0, 2, kGood},       {6, 2, 2, nullptr},   {7, 2, 2, kMissingRow},
    };
    size_t colours = 0;
    const BitmapPaletteEntry* palette = ProgramBitmapPalette(&colours);
    InstallBitmapTable(table, std::size(table), palette, colours);
    InstallIconTable(table, std::size(table));

    struct Case {
        uint32_t id;
        bool bitmap; // loads as a button bitmap
        bool icon;   // loads as an icon: a blank is see-through there
    } cases[] = {
        {1, true, true},   {2, false, false}, {3, false, false}, {4, false, true},
        {5, false, false}, {6, false, false}, {7, false, false}, {8, false, false},
    };
    constexpr uint32_t kOpaqueBlack = 0xFF000000u, kOpaqueGround = 0xFFC0C0C0u;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture " << c.id);
        const std::unique_ptr<Surface> bitmap = CreateMappedBitmap(c.id, nullptr, 0);
        EXPECT_EQ(bitmap != nullptr, c.bitmap);
        if (bitmap) {
            EXPECT_EQ(bitmap->Pixel(0, 0), kGround);
            EXPECT_EQ(bitmap->Pixel(1, 0), Rgb(0, 0, 0));
        }
        // No picture has a side of -1, so finding it again after a refusal shows that IconPixels
        // left its outputs alone.
        int32_t width = -1, height = -1;
        std::vector<uint32_t> argb;
        EXPECT_EQ(IconPixels(c.id, width, height, argb), c.icon);
        if (c.icon) {
            EXPECT_EQ(width, 2);
            EXPECT_EQ(height, 2);
            const uint32_t first = c.id == 4 ? 0u : kOpaqueGround;
            EXPECT_EQ(argb, (std::vector<uint32_t>{first, kOpaqueBlack, kOpaqueBlack, kOpaqueGround}));
        } else {
            EXPECT_EQ(width, -1) << "nothing is answered";
            EXPECT_TRUE(argb.empty());
        }
    }
}

} // namespace
