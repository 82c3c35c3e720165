/*
 * Checks the disk-shaped maximum and minimum filters: first the table of row half-widths that
 * defines the disk, then the results of Apply on small planes worked out by hand, and last on
 * larger planes against a plain reference scan. The constructor fills the table and holds the
 * radius to its range; Apply reads the table, so a test can alter it in between to provoke a
 * refusal.
 */
#include "engine/disk_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/plane_samples.h"
#include "tests/engine/reference_sharpen.h"

namespace {

// Entry i is the reach to either side in the rows i above and below the centre: the square root of
// radius² - i², rounded down. Radius 3, row 1: the root of 8 gives 2.
TEST(DiskFilterTest, HalfWidthsOfSmallDisks)
{
    const struct {
        int32_t radius;
        std::vector<int32_t> halfWidths;
        int32_t pixels;
    } cases[] = {
        {0, {0}, 1},
        {1, {1, 0}, 5},
        {2, {2, 1, 0}, 13},
        {3, {3, 2, 2, 0}, 29},
        {4, {4, 3, 3, 2, 0}, 49},
        {5, {5, 4, 4, 4, 3, 0}, 81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        const DiskMaxFilter maxFilter(c.radius);
        const DiskMinFilter minFilter(c.radius);
        EXPECT_EQ(maxFilter.diskRadius, c.radius);
        int32_t pixels = 0;
        for (int32_t i = 0; i <= c.radius; ++i) {
            EXPECT_EQ(maxFilter.halfWidth[i], c.halfWidths[size_t(i)]) << "row " << i;
            EXPECT_EQ(minFilter.halfWidth[i], c.halfWidths[size_t(i)]) << "row " << i;
            // The centre row counts once, the others twice, above and below. Radius 2: 5 + 2 * 3 +
            // 2 * 1 = 13.
            pixels += (i == 0 ? 1 : 2) * (2 * c.halfWidths[size_t(i)] + 1);
        }
        EXPECT_EQ(pixels, c.pixels);
    }
}

// Radii outside 0 to 99 are moved to the nearer end, not refused, so callers should read
// diskRadius to learn what is in force.
TEST(DiskFilterTest, RadiusIsHeldToTheTable)
{
    EXPECT_EQ(DiskMaxFilter(99).diskRadius, 99);
    EXPECT_EQ(DiskMaxFilter(100).diskRadius, 99);
    EXPECT_EQ(DiskMinFilter(5000).diskRadius, 99);
    EXPECT_EQ(DiskMaxFilter(99).halfWidth[99], 0);
    EXPECT_EQ(DiskMaxFilter(-4).diskRadius, 0);
}

// (2, 0) reaches the 100 because its own row extends 2 pixels; (2, 1) does not, since one row away
// the disk extends only 1. The minimum of 50 at (0, 0) shows that positions outside the image are
// left out, not read as 0.
TEST(DiskFilterTest, EdgePixelsTakeTheExtremesOfTheDiskInsideTheImage)
{
    // 5 x 5 of 50 with 100 at (0, 0) and 10 at (4, 4); disk radius 2.
    std::vector<uint16_t> source(25, 50);
    source[0] = 100;
    source[24] = 10;
    std::vector<uint16_t> highest(25), lowest(25);
    ASSERT_TRUE(DiskMaxFilter(2).Apply(source.data(), highest.data(), 5, 5));
    ASSERT_TRUE(DiskMinFilter(2).Apply(source.data(), lowest.data(), 5, 5));
    const struct {
        int32_t x, y;
        uint16_t high, low;
    } cases[] = {
        {0, 0, 100, 50}, {2, 0, 100, 50}, {2, 1, 50, 50}, {1, 1, 100, 50},
        {2, 2, 50, 50},  {4, 2, 50, 10},  {3, 3, 50, 10}, {4, 4, 50, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(highest[size_t(c.y * 5 + c.x)], c.high);
        EXPECT_EQ(lowest[size_t(c.y * 5 + c.x)], c.low);
    }
}

// Radius 1 is a plus of five pixels. (0, 0) sees nothing but 40000 and keeps the starting 0, while
// (1, 0) has the 7 right below it.
TEST(DiskFilterTest, SamplesCompareAsSigned)
{
    // 40000 reads as -25536: it never wins the maximum, which starts at 0,
    // and always wins the minimum.
    const std::vector<uint16_t> source = {40000, 40000, 40000, 40000, 7, 40000};
    std::vector<uint16_t> highest(6), lowest(6);
    ASSERT_TRUE(DiskMaxFilter(1).Apply(source.data(), highest.data(), 3, 2));
    ASSERT_TRUE(DiskMinFilter(1).Apply(source.data(), lowest.data(), 3, 2));
    EXPECT_EQ(highest, (std::vector<uint16_t>{0, 7, 0, 7, 7, 7}));
    EXPECT_EQ(lowest, std::vector<uint16_t>(6, 40000));
}

TEST(DiskFilterTest, MatchesTheDiskScan)
{
    // Includes single rows, single columns and images smaller than the disk, where it is cut off
    // on several sides at once.
    const struct {
        int32_t width, height;
    } sizes[] = {{1, 1}, {2, 3}, {7, 5}, {41, 1}, {1, 41}, {64, 33}, {150, 150}, {700, 60}, {1100, 24}};
    for (int32_t radius : {0, 1, 2, 3, 5, 7, 20}) {
        for (const auto& size : sizes) {
            // Of these sizes only 700 x 60, with 42000 pixels, is dropped, and only at radius 20.
            if (radius > 7 && size.width * size.height > 30000)
                continue; // keeps the scan quick
            SCOPED_TRACE(testing::Message() << "radius " << radius << ", " << size.width << "x" << size.height);
            const std::vector<uint16_t> source = RandomPlane(size.width, size.height, uint32_t(radius + 1));
            std::vector<uint16_t> fast(source.size()), slow(source.size());
            ASSERT_TRUE(DiskMaxFilter(radius).Apply(source.data(), fast.data(), size.width, size.height));
            ReferenceDiskMax(radius, source.data(), slow.data(), size.width, size.height);
            ASSERT_EQ(FirstDifference(fast.data(), slow.data(), size.width, size.height), "") << "maximum";
            ASSERT_TRUE(DiskMinFilter(radius).Apply(source.data(), fast.data(), size.width, size.height));
            ReferenceDiskMin(radius, source.data(), slow.data(), size.width, size.height);
            ASSERT_EQ(FirstDifference(fast.data(), slow.data(), size.width, size.height), "") << "minimum";
        }
    }
}

// halfWidth can be written from outside after construction, so Apply has to check it before using
// it as a reach; a false return is the only sign the caller gets.
TEST(DiskFilterTest, RefusesATableThatIsNoDisk)
{
    DiskMaxFilter filter(3);
    filter.halfWidth[1] = 4; // wider than the radius
    std::vector<uint16_t> source(16, 1), out(16);
    EXPECT_FALSE(filter.Apply(source.data(), out.data(), 4, 4));
}

} // namespace
