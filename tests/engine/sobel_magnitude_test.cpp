/*
 * Runs SobelMagnitude and LargestSignedSobelMagnitude over small planes with hand-worked answers
 * and over random planes whose answers come from ReferenceSobel. Samples are stored as uint16_t
 * but count as signed 16-bit numbers, which several cases depend on. Border pixels repeat an
 * interior result, and an image with a side under 3 has no interior and yields 0. VerticalStep
 * supplies the planes with a known gradient, and LargestBelow32768 turns the reference output into
 * the expected value for the second function.
 */
#include "engine/sobel_magnitude.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/plane_samples.h"
#include "tests/engine/reference_sharpen.h"

namespace {

// A plane of `width` x 4 whose columns left of `column` hold `left` and the
// others `right`.
std::vector<uint16_t> VerticalStep(int32_t width, int32_t column, uint16_t left, uint16_t right)
{
    // Four rows give two interior rows and two border rows. With width 6 and column 3, columns 0
    // to 2 hold `left` and columns 3 to 5 hold `right`.
    std::vector<uint16_t> plane(size_t(width) * 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < width; ++x)
            plane[size_t(y * width + x)] = x < column ? left : right;
    return plane;
}

TEST(SobelMagnitudeTest, StepMagnitudes)
{
    // Across a vertical step of height s the two columns beside it see
    // |gx| = 4s; the magnitude saturates at 65535.
    const struct {
        uint16_t left, right;
        uint16_t expected;
    } cases[] = {
        {0, 1000, 4000}, {1000, 0, 4000}, {0, 8192, 32768}, {0, 9000, 36000}, {0, 32767, 65535},
        // 40000 reads as -25536: a step of 25536.
        {0, 40000, 65535}, {30000, 40000, 65535}, {40000, 40100, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " to " << c.right);
        const std::vector<uint16_t> source = VerticalStep(6, 3, c.left, c.right);
        std::vector<uint16_t> out(source.size());
        SobelMagnitude(source.data(), out.data(), 6, 4);
        // Rows 0 and 3 are borders and are held to the same values as the interior rows 1 and 2.
        for (int32_t y = 0; y < 4; ++y) {
            EXPECT_EQ(out[size_t(y * 6 + 0)], 0);
            EXPECT_EQ(out[size_t(y * 6 + 1)], 0);
            EXPECT_EQ(out[size_t(y * 6 + 2)], c.expected);
            EXPECT_EQ(out[size_t(y * 6 + 3)], c.expected);
            EXPECT_EQ(out[size_t(y * 6 + 4)], 0);
            EXPECT_EQ(out[size_t(y * 6 + 5)], 0);
        }
    }
}

TEST(SobelMagnitudeTest, ThreeByThreeTakesTheCentreEverywhere)
{
    // gx = (1 + 2*4 + 7) - (3 + 2*6 + 9) = -8, gy = (7 + 2*8 + 9) - (1 + 2*2 + 3) = 24.
    const std::vector<uint16_t> source = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<uint16_t> out(9);
    // A 3 x 3 plane has a single interior pixel, so the eight border pixels can only repeat its
    // value.
    SobelMagnitude(source.data(), out.data(), 3, 3);
    EXPECT_EQ(out, std::vector<uint16_t>(9, 25)); // sqrt(640) = 25.3
}

TEST(SobelMagnitudeTest, ImagesUnderThreePixelsGetZero)
{
    const struct {
        int32_t width, height;
    } sizes[] = {{1, 1}, {2, 2}, {1, 5}, {5, 1}, {2, 9}, {9, 2}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        const std::vector<uint16_t> source = RandomPlane(size.width, size.height, 2);
        // The filler is not zero, so a call that returned early without writing the output would
        // fail the comparison.
        std::vector<uint16_t> out(source.size(), 0xABCD);
        SobelMagnitude(source.data(), out.data(), size.width, size.height);
        EXPECT_EQ(out, std::vector<uint16_t>(source.size(), 0));
    }
}

TEST(SobelMagnitudeTest, MatchesTheDirectOperator)
{
    // A side of 3 leaves a single interior row or column. Samples up to 1000 keep both gradients
    // within 4000 and the magnitude below 5657, so nothing saturates; samples up to 65535 bring in
    // values that read as negative.
    const struct {
        int32_t width, height;
    } sizes[] = {{3, 3}, {3, 8}, {8, 3}, {7, 5}, {64, 33}, {400, 100}};
    for (const auto& size : sizes)
        for (uint32_t maxSample : {1000u, 32767u, 65535u}) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " up to " << maxSample);
            const std::vector<uint16_t> source = RandomPlane(size.width, size.height, 9, maxSample);
            std::vector<uint16_t> fast(source.size()), slow(source.size());
            SobelMagnitude(source.data(), fast.data(), size.width, size.height);
            ReferenceSobel(source.data(), slow.data(), size.width, size.height);
            ASSERT_EQ(FirstDifference(fast.data(), slow.data(), size.width, size.height), "");
        }
}

// The largest magnitude of the direct operator below 32768, or 0.
int32_t LargestBelow32768(const std::vector<uint16_t>& source, int32_t width, int32_t height)
{
    std::vector<uint16_t> magnitudes(source.size());
    ReferenceSobel(source.data(), magnitudes.data(), width, height);
    // Starting from 0 makes 0 the answer when every magnitude is 32768 or more; saturated values
    // of 65535 are skipped like the rest.
    int32_t largest = 0;
    for (uint16_t m : magnitudes)
        if (m < 32768 && m > largest)
            largest = m;
    return largest;
}

TEST(SobelMagnitudeTest, LargestSignedMagnitudeIsTheLargestBelow32768)
{
    // Steps whose magnitudes lie just below, at and above 32768, beside a
    // smaller one that then is the answer; random planes whose gradients
    // reach past 2^15, where squares in 32 bits wrap.
    std::vector<uint16_t> twoSteps = VerticalStep(12, 3, 0, 8192);
    // Columns 8 to 11 become 9692. Columns 2 and 3 then have the magnitude 32768, which is out of
    // range, and columns 7 and 8 have 4 * 1500 = 6000, the answer.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 8; x < 12; ++x)
            twoSteps[size_t(y * 12 + x)] = uint16_t(8192 + 1500);
    const struct {
        const char* name;
        std::vector<uint16_t> source;
        int32_t width, height;
        // -1, which no result can be, has LargestBelow32768 work out the value; the other cases
        // state it outright.
        int32_t expected;
    } cases[] = {
        {"step of 8191: 32764", VerticalStep(6, 3, 0, 8191), 6, 4, 32764},
        {"step of 8192: 32768 and nothing below", VerticalStep(6, 3, 0, 8192), 6, 4, 0},
        {"step of 8192 beside one of 1500", twoSteps, 12, 4, 6000},
        {"step to 40000, read as a negative sample", VerticalStep(6, 3, 40000, 40100), 6, 4, 400},
        {"random up to 8000", RandomPlane(70, 40, 3, 8000), 70, 40, -1},
        {"random up to 32767", RandomPlane(70, 40, 4, 32767), 70, 40, -1},
        {"random full range", RandomPlane(300, 20, 5), 300, 20, -1},
        {"two rows", RandomPlane(9, 2, 6), 9, 2, 0},
        {"three by three", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, 3, 25},
        // gx = 65537, gy = 1: the square wraps in 32 bits to 131074, a magnitude of 362.
        {"a gradient past 2^16", {16384, 0, 0, 16384, 0, 0, 16385, 0, 0}, 3, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t expected = c.expected >= 0 ? c.expected : LargestBelow32768(c.source, c.width, c.height);
        EXPECT_EQ(LargestSignedSobelMagnitude(c.source.data(), c.width, c.height), expected);
    }
}

} // namespace
