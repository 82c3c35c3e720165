/*
 * Checks the integer weights that GaussKernel derives from a radius and the blur it makes with
 * them. The weights form a square around the centre, and their sum is kept in a field of its own
 * beside them. Known values and a directly computed reference kernel settle the weights, including
 * for radii that are out of range or not a number. Blur is then compared sample by sample with a
 * direct convolution, also with weights replaced by hand.
 */
#include "engine/gauss_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/plane_samples.h"
#include "tests/engine/reference_sharpen.h"

namespace {

// The weights are stored row by row in a square of side 2R + 1, and offsets count from its centre.
// With R = 2, offset (1, -1) is index (-1 + 2) * 5 + 1 + 2 = 8. Both offsets must lie within -R to
// R.
int32_t WeightAt(const GaussKernel& kernel, int32_t dx, int32_t dy)
{
    const int32_t R = kernel.halfSize;
    return kernel.weights[(dy + R) * (2 * R + 1) + dx + R];
}

TEST(GaussKernelTest, WeightsOfTheKnownRadii)
{
    const struct {
        float radius;
        int32_t halfSize, centre, side, diagonal;
    } cases[] = {
        {1.0f, 2, 4909, 1748, 586},
        {2.0f, 4, 1228, 951, 736},
        {20.0f, 40, 12, 12, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        const GaussKernel kernel(c.radius);
        ASSERT_NE(kernel.weights, nullptr);
        EXPECT_EQ(kernel.halfSize, c.halfSize);
        // Sides and diagonals are read in different directions, so a kernel that is shifted or
        // lopsided fails even if its centre is right.
        EXPECT_EQ(WeightAt(kernel, 0, 0), c.centre);
        EXPECT_EQ(WeightAt(kernel, 1, 0), c.side);
        EXPECT_EQ(WeightAt(kernel, 0, -1), c.side);
        EXPECT_EQ(WeightAt(kernel, 1, 1), c.diagonal);
        EXPECT_EQ(WeightAt(kernel, -1, 1), c.diagonal);
    }
    // At radius 2 the square reaches four pixels out, where the weight has already dropped to 0.
    EXPECT_EQ(WeightAt(GaussKernel(2.0f), 4, 0), 0);
}

TEST(GaussKernelTest, RadiiUpToAHalfKeepOnlyTheCentre)
{
    for (float radius : {0.1f, 0.3f, 0.5f}) {
        SCOPED_TRACE(radius);
        const GaussKernel kernel(radius);
        EXPECT_EQ(kernel.halfSize, 1);
        // The sum equals the centre weight, so the eight neighbours add nothing and the blur
        // changes nothing.
        EXPECT_EQ(kernel.weightSum, 4909);
        EXPECT_EQ(WeightAt(kernel, 0, 0), 4909);
    }
}

TEST(GaussKernelTest, WeightsAndSumMatchTheDirectFormula)
{
    for (float radius : {0.1f, 0.5f, 1.0f, 1.0005f, 2.0f, 2.5f, 7.3f, 13.0f, 20.0f}) {
        SCOPED_TRACE(radius);
        const GaussKernel kernel(radius);
        const ReferenceKernel expected = MakeReferenceKernel(radius);
        // This must stop the test on a mismatch: the loop below runs over the reference's weights
        // and would read past the end of a smaller kernel.
        ASSERT_EQ(kernel.halfSize, expected.halfSize);
        EXPECT_EQ(kernel.weightSum, expected.weightSum);
        for (size_t i = 0; i < expected.weights.size(); ++i)
            ASSERT_EQ(kernel.weights[i], expected.weights[i]) << "index " << i;
    }
}

TEST(GaussKernelTest, RadiiOutsideTheRangeGiveAUsableKernel)
{
    // Below 0.0005 the half size is 0; the weight scale then stays at its cap.
    const GaussKernel tiny(0.0001f);
    EXPECT_EQ(tiny.halfSize, 0);
    EXPECT_EQ(tiny.weightSum, 4909);
    // NaN fails every comparison, so a plain range check can let it slip through; it must end up
    // with half size 0, like zero and negative radii.
    for (float radius : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(radius);
        const GaussKernel kernel(radius);
        EXPECT_EQ(kernel.halfSize, 0);
        EXPECT_EQ(kernel.weightSum, 4909);
    }
    // Far above the range every weight is 0.
    for (float radius : {80.0f, 1000.0f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(radius);
        const GaussKernel kernel(radius);
        // The bound keeps the weight table from growing with the radius, even for infinity.
        EXPECT_LE(kernel.halfSize, GaussKernel::kMaxHalfSize);
        EXPECT_EQ(kernel.weightSum, 0);
    }
}

TEST(GaussKernelTest, ZeroWeightSumBlursToTheSource)
{
    // A weighted average divides by the sum of the weights, which is 0 here, so Blur needs a way
    // round the division and must give back the source.
    const GaussKernel kernel(100.0f);
    ASSERT_EQ(kernel.weightSum, 0);
    const std::vector<uint16_t> source = RandomPlane(9, 7, 3, 32767);
    // The filler 0xABCD is 43981, above the largest source sample, so a position that Blur skipped
    // cannot pass for a copied one.
    std::vector<uint16_t> out(source.size(), 0xABCD);
    ASSERT_TRUE(kernel.Blur(source.data(), out.data(), 9, 7));
    EXPECT_EQ(out, source);
}

TEST(GaussKernelTest, BlurMatchesTheDirectConvolution)
{
    const struct {
        int32_t width, height;
    } sizes[] = {{1, 1}, {2, 2}, {3, 3}, {7, 5}, {1, 40}, {40, 1}, {64, 33}, {5, 150}, {300, 120}};
    for (float radius : {0.1f, 1.0f, 1.0005f, 2.0f, 2.5f, 7.3f, 20.0f}) {
        // One kernel serves every plane size, so a blur must not depend on the size of the one
        // before.
        const GaussKernel kernel(radius);
        ReferenceKernel reference = MakeReferenceKernel(radius);
        for (const auto& size : sizes) {
            // Only radius 20 is affected, and only for the 300 x 120 plane. The small planes stay
            // in, and there the 81-wide kernel reaches past every edge.
            if (radius > 7.5f && size.width * size.height > 5000)
                continue; // keeps the direct convolution quick
            // Full-range samples exercise the signed reading, 0..32767 the
            // intensities that the sharpening blurs.
            for (uint32_t maxSample : {32767u, 65535u}) {
                SCOPED_TRACE(testing::Message() << "radius " << radius << ", " << size.width << "x" << size.height
                                                << ", samples up to " << maxSample);
                const std::vector<uint16_t> source = RandomPlane(size.width, size.height, 7, maxSample);
                std::vector<uint16_t> fast(source.size()), slow(source.size());
                ASSERT_TRUE(kernel.Blur(source.data(), fast.data(), size.width, size.height));
                ReferenceBlur(reference, source.data(), slow.data(), size.width, size.height);
                ASSERT_EQ(FirstDifference(fast.data(), slow.data(), size.width, size.height), "");
            }
        }
    }
    // Large enough to be split over several strips, each shorter than the kernel.
    const GaussKernel wide(20.0f);
    // The kernel is 81 rows high and the plane only 32, so a strip needs rows from its neighbours
    // and is also cut off at the image's top and bottom.
    const std::vector<uint16_t> source = RandomPlane(1100, 32, 11, 32767);
    std::vector<uint16_t> fast(source.size()), slow(source.size());
    ASSERT_TRUE(wide.Blur(source.data(), fast.data(), 1100, 32));
    ReferenceBlur(MakeReferenceKernel(20.0f), source.data(), slow.data(), 1100, 32);
    EXPECT_EQ(FirstDifference(fast.data(), slow.data(), 1100, 32), "");
}

TEST(GaussKernelTest, BlurFollowsWeightsThatAreNotSymmetric)
{
    // The weights are plain fields; the blur must follow whatever they hold.
    GaussKernel kernel(2.0f);
    ReferenceKernel reference;
    reference.halfSize = kernel.halfSize;
    const int32_t side = 2 * kernel.halfSize + 1;
    for (int32_t i = 0; i < side * side; ++i) {
        // Gives values from 0 to 22 with no symmetry: index 0 gets 11, while index 80 in the
        // opposite corner gets 4. A blur that mirrored the kernel, or assumed equal halves, would
        // differ from the reference.
        kernel.weights[i] = (i * 37 + 11) % 23;
        reference.weights.push_back(kernel.weights[i]);
        reference.weightSum += kernel.weights[i];
    }
    // Writing the weights does not update the sum, so it has to be set by hand before Blur uses
    // it.
    kernel.weightSum = reference.weightSum;
    // The kernel is 9 wide. At width 3 it sticks out on both sides of every pixel; at width 20 it
    // fits whole across columns 4 to 15, so both the cut and the full case are run.
    for (int32_t width : {3, 20}) {
        SCOPED_TRACE(width);
        const std::vector<uint16_t> source = RandomPlane(width, 17, 5);
        std::vector<uint16_t> fast(source.size()), slow(source.size());
        ASSERT_TRUE(kernel.Blur(source.data(), fast.data(), width, 17));
        ReferenceBlur(reference, source.data(), slow.data(), width, 17);
        EXPECT_EQ(FirstDifference(fast.data(), slow.data(), width, 17), "");
    }
}

} // namespace
