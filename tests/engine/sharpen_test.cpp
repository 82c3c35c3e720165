#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/filter_params.h"
#include "engine/image_buffer.h"
#include "engine/parallel_rows.h"
#include "engine/scratch_buffer.h"
#include "tests/engine/plane_samples.h"
#include "tests/engine/reference_sharpen.h"
#include "tests/support/images.h"

namespace {

FilterParams Params(float radius, float intensity = 2.0f, float control = 0.8f, float edge = 0.8f,
                    int32_t iterations = 1)
{
    FilterParams params;
    params.radius = radius;
    params.intensity = intensity;
    params.control = control;
    params.edge = edge;
    params.iterations = iterations;
    return params;
}

std::string Describe(const FilterParams& p)
{
    std::ostringstream text;
    text << "radius " << p.radius << ", intensity " << p.intensity << ", control " << p.control << ", edge "
         << p.edge << ", iterations " << p.iterations << ", scale " << p.scale;
    return text.str();
}

// A grey image whose intensity is exactly level(x, y): every sample 2 * level.
void FillGrey(ImageBuffer& image, int32_t w, int32_t h, const std::function<uint16_t(int32_t, int32_t)>& level)
{
    FillImage(image, w, h, [&](int32_t x, int32_t y, int) { return uint16_t(2 * level(x, y)); });
}

// Column bands whose steps give edge magnitudes around and above 32768
// (a step of s gives 4s), with a slow vertical ramp for vertical gradients.
void FillBands(ImageBuffer& image, int32_t w, int32_t h)
{
    static const uint16_t levels[] = {0, 8192, 16384, 25384, 32767, 8000, 17000, 100, 20000, 12000};
    FillGrey(image, w, h, [&](int32_t x, int32_t y) {
        const int32_t level = levels[(x / 5) % 10] + ((y / 3) % 4) * 40;
        return uint16_t(std::min(level, 32767));
    });
}

// Independent full-range samples in every channel.
void FillNoise(ImageBuffer& image, int32_t w, int32_t h, uint32_t seed)
{
    const std::vector<uint16_t> noise = RandomPlane(w * 3, h, seed);
    FillImage(image, w, h, [&](int32_t x, int32_t y, int c) { return noise[size_t(y) * size_t(w * 3) + size_t(x * 3 + c)]; });
}

// Sharpens a same-size copy of the source; false when Sharpen refused.
bool SharpenCopy(const ImageBuffer& source, const FilterParams& params, ImageBuffer& result)
{
    result.CopyRegion(source, 0, 0, source.width, source.height);
    return result.Sharpen(source, params);
}

// The fast filter against the literal one, sample for sample and display byte for byte.
void ExpectSameAsReference(const ImageBuffer& source, const FilterParams& params)
{
    SCOPED_TRACE(Describe(params));
    ImageBuffer fast, slow;
    ASSERT_TRUE(SharpenCopy(source, params, fast));
    slow.CopyRegion(source, 0, 0, source.width, source.height);
    ReferenceSharpen(source, params, slow);
    const int32_t w = source.width, h = source.height;
    EXPECT_EQ(FirstDifference(fast.red, slow.red, w, h), "") << "red";
    EXPECT_EQ(FirstDifference(fast.green, slow.green, w, h), "") << "green";
    EXPECT_EQ(FirstDifference(fast.blue, slow.blue, w, h), "") << "blue";
    EXPECT_EQ(std::memcmp(fast.dibBits, slow.dibBits, size_t(fast.stride) * size_t(h)), 0) << "display bitmap";
}

struct Snapshot {
    explicit Snapshot(const ImageBuffer& image)
        : valid(image.valid), kind(image.kind), width(image.width), height(image.height)
    {
        if (!image.valid)
            return;
        const size_t n = size_t(image.width) * size_t(image.height);
        red.assign(image.red, image.red + n);
        green.assign(image.green, image.green + n);
        blue.assign(image.blue, image.blue + n);
        dib.assign(image.dibBits, image.dibBits + size_t(image.stride) * size_t(image.height));
        std::memcpy(&header, &image.dibHeader, sizeof(header));
    }
    bool operator==(const Snapshot& o) const
    {
        return valid == o.valid && kind == o.kind && width == o.width && height == o.height && red == o.red &&
               green == o.green && blue == o.blue && dib == o.dib &&
               std::memcmp(&header, &o.header, sizeof(header)) == 0;
    }
    int32_t valid, kind, width, height;
    std::vector<uint16_t> red, green, blue;
    std::vector<uint8_t> dib;
    BitmapInfo header{};
};

TEST(SharpenTest, HandCheckedFixtureAtRadiusOne)
{
    // 5 x 5 of intensity 1000 with 4000 in the middle, sharpened once with
    // gain 1 and no edge weighting. The kernel is 4909 in the centre, 1748 at
    // the four sides and 586 at the four corners (sum 14245), so the blur is
    //   centre:   (4909*4000 + 4*1748*1000 + 4*586*1000) / 14245 = 2033
    //   sides:    (4909*1000 + 1748*(4000 + 3*1000) + 4*586*1000) / 14245 = 1368
    //   corners:  (4909*1000 + 4*1748*1000 + 586*(3*1000 + 4000)) / 14245 = 1123
    // and 1000 on the outer ring, which the kernel's non-zero weights do not
    // reach from the middle. The new intensities are 5967, 632 and 877; the
    // extremes over the cross around each pixel are 4000 / 1000 (centre),
    // 4000 / 1000 (sides) and 1000 / 1000 (corners).
    ImageBuffer source;
    FillGrey(source, 5, 5, [](int32_t x, int32_t y) -> uint16_t { return x == 2 && y == 2 ? 4000 : 1000; });
    const struct {
        float control;
        uint16_t centre, side, corner;
    } cases[] = {
        {0.0f, 11934, 1264, 1754}, // 8000 * 5967 / 4000, 2000 * 632 / 1000, 2000 * 877 / 1000
        {0.5f, 9966, 1632, 1876},  // halfway back: 4983, 816, 938
        {1.0f, 8000, 2000, 2000},  // fully back to the extremes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        ImageBuffer result;
        ASSERT_TRUE(SharpenCopy(source, Params(1.0f, 1.0f, c.control, 0.0f, 1), result));
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 5; ++x) {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                const int32_t dx = std::abs(x - 2), dy = std::abs(y - 2);
                uint16_t expected = 2000;
                if (dx == 0 && dy == 0)
                    expected = c.centre;
                else if (dx + dy == 1)
                    expected = c.side;
                else if (dx == 1 && dy == 1)
                    expected = c.corner;
                EXPECT_EQ(result.RedAt(x, y), expected);
                EXPECT_EQ(result.GreenAt(x, y), expected);
                EXPECT_EQ(result.BlueAt(x, y), expected);
            }
    }
}

TEST(SharpenTest, FlatImageComesBackUnchanged)
{
    const FilterParams sets[] = {Params(2.0f), Params(20.0f, 5.0f, 0.0f, 0.0f, 3), Params(7.3f, -1.5f, 1.5f, 2.0f, 2),
                                 Params(0.1f)};
    for (const auto& params : sets)
        for (int32_t size : {1, 4, 60}) {
            SCOPED_TRACE(testing::Message() << Describe(params) << ", size " << size);
            ImageBuffer source, result;
            FillImage(source, size, size + 3, [](int32_t, int32_t, int c) { return uint16_t(30000 - 10000 * c); });
            ASSERT_TRUE(SharpenCopy(source, params, result));
            EXPECT_TRUE(SamePlanes(result, source));
        }
}

TEST(SharpenTest, NoBlurOrNoIterationChangesOnlyBlackPixels)
{
    // Pixels of intensity 0 come back as half the new intensity, which is 0.
    ImageBuffer source;
    FillPattern(source, 40, 30, 4);
    const struct {
        int32_t x, y;
        uint16_t r, g, b;
    } dark[] = {{3, 3, 0, 0, 0}, {10, 20, 3, 1, 1}, {39, 29, 5, 0, 0}};
    for (const auto& d : dark) {
        const size_t k = size_t(d.y) * 40 + size_t(d.x);
        source.red[k] = d.r;
        source.green[k] = d.g;
        source.blue[k] = d.b;
    }
    ImageBuffer expected;
    expected.CopyRegion(source, 0, 0, 40, 30);
    for (const auto& d : dark) {
        const size_t k = size_t(d.y) * 40 + size_t(d.x);
        expected.red[k] = expected.green[k] = expected.blue[k] = 0;
    }
    const FilterParams sets[] = {Params(0.1f), Params(0.5f, 10.0f, 0.0f, 0.0f, 3), Params(0.5f, -3.0f, 1.5f, 0.8f, 1),
                                 Params(2.0f, 2.0f, 0.8f, 0.8f, 0), Params(20.0f, 5.0f, 0.8f, 0.8f, -4)};
    for (const auto& params : sets) {
        SCOPED_TRACE(Describe(params));
        ImageBuffer result;
        ASSERT_TRUE(SharpenCopy(source, params, result));
        EXPECT_TRUE(SamePlanes(result, expected));
    }
}

TEST(SharpenTest, ControlOneKeepsEveryValueWithinTheLocalExtremes)
{
    // On a grey image of even samples the result is exactly twice the new
    // intensity, which must lie between the extremes of the source intensity
    // over the disk of the rounded radius.
    ImageBuffer source;
    FillGrey(source, 50, 40, [](int32_t x, int32_t y) -> uint16_t {
        return uint16_t(1 + (((x / 7 + y / 5) % 3) * 12000 + (x * 131 + y * 71) % 900));
    });
    const std::vector<uint16_t> intensity = ReferenceIntensity(source);
    for (float radius : {1.0f, 2.5f, 7.3f}) {
        for (const FilterParams& params : {Params(radius, 5.0f, 1.0f, 0.0f, 3), Params(radius, -4.0f, 1.0f, 0.8f, 2)}) {
            SCOPED_TRACE(Describe(params));
            ImageBuffer result;
            ASSERT_TRUE(SharpenCopy(source, params, result));
            const int32_t rL = int32_t(std::floor(radius + 0.5f));
            std::vector<uint16_t> high(intensity.size()), low(intensity.size());
            ReferenceDiskMax(rL, intensity.data(), high.data(), 50, 40);
            ReferenceDiskMin(rL, intensity.data(), low.data(), 50, 40);
            for (size_t k = 0; k < intensity.size(); ++k) {
                ASSERT_EQ(result.red[k] % 2, 0);
                ASSERT_GE(result.red[k] / 2, low[k]) << "pixel " << k;
                ASSERT_LE(result.red[k] / 2, high[k]) << "pixel " << k;
            }
        }
    }
}

TEST(SharpenTest, EdgeWeightingLeavesPixelsAwayFromEdgesAlone)
{
    // A step at column 20. With radius 4 the blur reaches 8 columns, the
    // dilated edges only 5: column 26 is blurred but has no edge strength.
    ImageBuffer source;
    FillGrey(source, 40, 9, [](int32_t x, int32_t) -> uint16_t { return x < 20 ? 1000 : 3000; });
    const struct {
        float edge;
        bool changed;
    } cases[] = {{0.8f, false}, {3.0f, false}, {0.01f, true}, {0.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        ImageBuffer result;
        ASSERT_TRUE(SharpenCopy(source, Params(4.0f, 2.0f, 0.0f, c.edge, 1), result));
        EXPECT_EQ(result.RedAt(26, 4) != source.RedAt(26, 4), c.changed);
        EXPECT_NE(result.RedAt(21, 4), source.RedAt(21, 4)); // beside the step: always sharpened
    }
}

TEST(SharpenTest, EdgeMagnitudesOf32768AndMoreAddNothing)
{
    // Dark and bright stripes: every edge magnitude is 65535, which the
    // dilation reads as negative, so the dilated edges are 0 everywhere and
    // weighted sharpening does nothing. Unweighted, it does.
    ImageBuffer source;
    FillGrey(source, 36, 10, [](int32_t x, int32_t) -> uint16_t { return (x / 6) % 2 ? 30000 : 2000; });
    ImageBuffer weighted, unweighted;
    ASSERT_TRUE(SharpenCopy(source, Params(2.0f, 2.0f, 0.0f, 0.8f, 1), weighted));
    EXPECT_TRUE(SamePlanes(weighted, source));
    ASSERT_TRUE(SharpenCopy(source, Params(2.0f, 2.0f, 0.0f, 0.0f, 1), unweighted));
    EXPECT_FALSE(SamePlanes(unweighted, source));
}

TEST(SharpenTest, BlackPixelBecomesHalfTheNewIntensity)
{
    // A black pixel amid intensity 1000, radius 1: its blur is
    // (4*1748 + 4*586) * 1000 / 14245 = 655. A negative gain of -1 makes the
    // new intensity 0 - (0 - 655) = 655; the colour is half of it.
    ImageBuffer source;
    FillGrey(source, 9, 9, [](int32_t x, int32_t y) -> uint16_t { return x == 4 && y == 4 ? 0 : 1000; });
    ImageBuffer result;
    ASSERT_TRUE(SharpenCopy(source, Params(1.0f, -1.0f, 0.0f, 0.0f, 1), result));
    EXPECT_EQ(result.RedAt(4, 4), 327);
    EXPECT_EQ(result.GreenAt(4, 4), 327);
    EXPECT_EQ(result.BlueAt(4, 4), 327);
    // A positive gain pushes it below 0: it stays black.
    ASSERT_TRUE(SharpenCopy(source, Params(1.0f), result));
    EXPECT_EQ(result.RedAt(4, 4), 0);
}

TEST(SharpenTest, RefusalLeavesTheDestinationAlone)
{
    ImageBuffer source, other, empty;
    FillPattern(source, 6, 5, 1);
    FillPattern(other, 5, 5, 2);
    const Snapshot before(other);
    EXPECT_FALSE(other.Sharpen(source, FilterParams{}));
    EXPECT_TRUE(Snapshot(other) == before);
    EXPECT_FALSE(other.Sharpen(empty, FilterParams{}));
    EXPECT_TRUE(Snapshot(other) == before);
    EXPECT_FALSE(empty.Sharpen(source, FilterParams{}));
    EXPECT_EQ(empty.valid, 0);
}

TEST(SharpenTest, MemoryThatCannotBeHadLeavesTheDestinationAlone)
{
    // Fails each memory request of the call in turn, until the call needs no more.
    ImageBuffer source, destination;
    FillPattern(source, 60, 45, 3);
    FillPattern(destination, 60, 45, 9);
    destination.kind = 2;
    const Snapshot before(destination);
    int32_t request = 0;
    for (; request < 100; ++request) {
        SCOPED_TRACE(request);
        scratchFailureCountdown.store(request);
        const bool done = destination.Sharpen(source, Params(2.5f));
        const bool failureHappened = scratchFailureCountdown.load() < 0;
        scratchFailureCountdown.store(-1);
        if (done) {
            EXPECT_FALSE(failureHappened);
            break;
        }
        EXPECT_TRUE(failureHappened);
        ASSERT_TRUE(Snapshot(destination) == before);
    }
    EXPECT_GT(request, 6); // the six work planes at least
    EXPECT_LT(request, 100);
    ExpectSameAsReference(source, Params(2.5f));
}

TEST(SharpenTest, SharpeningAnImageIntoItselfGivesTheSameResult)
{
    // The command line sharpens in place, to keep one image fewer in memory:
    // every source sample is read before its own pixel is written.
    for (const float radius : {1.0f, 2.0f, 7.3f}) {
        SCOPED_TRACE(radius);
        ImageBuffer source, expected, image;
        FillPattern(source, 320, 210, 4);
        expected.CopyRegion(source, 0, 0, source.width, source.height);
        ASSERT_TRUE(expected.Sharpen(source, Params(radius)));
        image.CopyRegion(source, 0, 0, source.width, source.height);
        ASSERT_TRUE(image.Sharpen(image, Params(radius)));
        EXPECT_TRUE(SamePlanes(image, expected));
        EXPECT_EQ(std::memcmp(image.dibBits, expected.dibBits, size_t(image.stride) * size_t(image.height)), 0);
    }
}

TEST(SharpenTest, KeepsKindAndHeader)
{
    ImageBuffer source, result;
    FillPattern(source, 30, 20, 5);
    result.CopyRegion(source, 0, 0, 30, 20);
    result.kind = 3;
    result.dibHeader.bmiHeader.biXPelsPerMeter = 1234;
    ASSERT_TRUE(result.Sharpen(source, FilterParams{}));
    EXPECT_EQ(result.kind, 3);
    EXPECT_EQ(result.dibHeader.bmiHeader.biXPelsPerMeter, 1234);
    EXPECT_EQ(result.width, 30);
}

TEST(SharpenTest, ImageSharpenedIntoItself)
{
    ImageBuffer source, image, expected;
    FillPattern(source, 70, 40, 13);
    image.CopyRegion(source, 0, 0, 70, 40);
    expected.CopyRegion(source, 0, 0, 70, 40);
    ReferenceSharpen(source, Params(2.5f), expected);
    ASSERT_TRUE(image.Sharpen(image, Params(2.5f)));
    EXPECT_TRUE(SamePlanes(image, expected));
}

TEST(SharpenTest, HugeIterationCountsFinish)
{
    // A gain of -2 without halo control mirrors each pixel about its blur:
    // from the first step on, every pixel alternates between two values, so
    // a billion steps give what 6 or 7 steps give.
    ImageBuffer source;
    FillPattern(source, 40, 30, 6);
    for (int32_t extra : {0, 1}) {
        SCOPED_TRACE(extra);
        ImageBuffer fast, slow;
        ASSERT_TRUE(SharpenCopy(source, Params(2.0f, -2.0f, 0.0f, 0.0f, 1000000006 + extra), fast));
        slow.CopyRegion(source, 0, 0, 40, 30);
        ReferenceSharpen(source, Params(2.0f, -2.0f, 0.0f, 0.0f, 6 + extra), slow);
        EXPECT_TRUE(SamePlanes(fast, slow));
    }
}

// --- the fast filter against the literal one ---

TEST(SharpenOracleTest, SizesAndRadiiAtTheDefaults)
{
    const struct {
        int32_t width, height;
    } sizes[] = {{1, 1}, {2, 2}, {3, 3}, {7, 5}, {2, 9}, {9, 2}, {64, 33}, {150, 150}};
    for (const auto& size : sizes) {
        ImageBuffer source;
        FillPattern(source, size.width, size.height, 7);
        for (float radius : {0.1f, 0.5f, 1.0f, 1.0005f, 2.0f, 2.5f, 7.3f, 20.0f}) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
            ExpectSameAsReference(source, Params(radius));
        }
    }
}

TEST(SharpenOracleTest, ParameterSets)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const FilterParams sets[] = {
        Params(2.5f),
        Params(2.5f, 2.0f, 0.8f, 0.01f),    // edge exactly at the threshold: no weighting
        Params(2.5f, 2.0f, 0.8f, 0.0101f),  // just above it
        Params(2.5f, 2.0f, 0.8f, 0.0f),
        Params(2.5f, 2.0f, 0.8f, 3.0f),
        Params(2.5f, 2.0f, 0.0f),
        Params(2.5f, 2.0f, 1.0f),
        Params(2.5f, 2.0f, 1.5f),
        Params(2.5f, 2.0f, -0.5f),
        Params(2.5f, 2.0f, 0.8f, 0.8f, 0),
        Params(2.5f, 2.0f, 0.8f, 0.8f, 3),
        Params(2.5f, 2.0f, 0.8f, 0.8f, -2),
        Params(2.5f, 6.0f, 0.3f, 0.5f, 12),
        Params(2.5f, -1.5f, 0.8f, 0.8f, 3),
        Params(2.5f, -2.0f, 0.0f, 0.0f, 5),
        Params(2.5f, 0.0f),
        // Out of range, as the command line may pass them: conversions saturate.
        Params(2.5f, 1e30f),
        Params(2.5f, -1e30f, 0.8f, 0.8f, 2),
        Params(2.5f, 2.0f, 1e20f),
        Params(2.5f, 3.0f, -1e20f, 0.8f, 2),
        Params(2.5f, nan),
        Params(2.5f, 2.0f, nan),
        Params(2.5f, 2.0f, 0.8f, nan),
        Params(7.3f, 3.0f, 1.5f, 0.01f, 3),
        Params(1.0f, -1.5f, 0.0f, 1.0f, 3),
    };
    ImageBuffer pattern, bands;
    FillPattern(pattern, 64, 33, 8);
    FillBands(bands, 64, 33);
    for (const auto& params : sets) {
        ExpectSameAsReference(pattern, params);
        ExpectSameAsReference(bands, params);
    }
    FilterParams scaled = Params(2.0f);
    scaled.scale = 2.0f;
    ExpectSameAsReference(pattern, scaled);
}

TEST(SharpenOracleTest, StrongEdgesAndNoise)
{
    // Edge magnitudes of exactly 32768, between 32768 and 65535, and saturated.
    ImageBuffer bands, noise;
    FillBands(bands, 150, 150);
    FillNoise(noise, 70, 50, 12);
    for (float radius : {1.0f, 2.0f, 7.3f, 20.0f}) {
        ExpectSameAsReference(bands, Params(radius));
        ExpectSameAsReference(noise, Params(radius, 3.0f, 0.5f, 1.5f, 2));
    }
    ImageBuffer stripes;
    FillGrey(stripes, 36, 10, [](int32_t x, int32_t) -> uint16_t { return (x / 6) % 2 ? 30000 : 2000; });
    ExpectSameAsReference(stripes, Params(2.0f));
}

TEST(SharpenOracleTest, ColourQuotientsThatAreWholeOrPastTheRange)
{
    // Without an iteration every new intensity equals the old one, so each
    // channel's quotient is a whole number: the case where a rounded estimate
    // of it falls just short. Strong gains on saturated colours push
    // quotients past 65535. Both images are wider than one column tile.
    ImageBuffer noise, saturated;
    FillNoise(noise, 1100, 70, 21);
    FillImage(saturated, 1100, 40, [](int32_t x, int32_t y, int c) {
        return uint16_t(c == 0 ? 65535 - (x * 7 + y) % 300 : (x * 13 + y * 7 + c) % 64);
    });
    for (const ImageBuffer* source : {&noise, &saturated}) {
        ExpectSameAsReference(*source, Params(2.0f, 2.0f, 0.8f, 0.8f, 0));
        ExpectSameAsReference(*source, Params(2.0f, 8.0f, 0.0f, 0.0f, 2));
        ExpectSameAsReference(*source, Params(1.0f, -3.0f, 0.0f, 0.0f, 1));
    }
}

TEST(SharpenOracleTest, ManyPixelsWithFewEdgeValuesWorkOutEveryWeight)
{
    // Low steps on a gentle ramp: the largest edge strength is small beside
    // the pixel count, so the whole weight table is worked out ahead, while
    // the steps still give every pixel near them an edge strength of its own.
    ImageBuffer source;
    FillGrey(source, 700, 110, [](int32_t x, int32_t y) -> uint16_t {
        return uint16_t(9000 + 2 * x + y + ((x / 45 + y / 17) % 3) * 30);
    });
    for (float radius : {1.0f, 2.0f, 7.3f})
        ExpectSameAsReference(source, Params(radius, 3.0f, 0.5f, 1.5f, 2));
}

TEST(SharpenOracleTest, ImagesSplitOverSeveralStrips)
{
    // Enough pixels for several workers: strips shorter than the kernel, and
    // images wider than one column tile (1024), with kernels across tile edges.
    const struct {
        int32_t width, height;
        float radius;
    } cases[] = {{300, 220, 2.0f},  {1100, 32, 20.0f}, {20, 4000, 7.3f},
                 {400, 170, 7.3f},  {1300, 60, 2.5f},  {70000, 1, 2.5f},
                 {1, 70000, 2.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ImageBuffer source;
        FillPattern(source, c.width, c.height, 10);
        ExpectSameAsReference(source, Params(c.radius));
        ExpectSameAsReference(source, Params(c.radius, -1.5f, 1.5f, 0.01f, 3));
    }
}

TEST(SharpenOracleTest, ResultDoesNotDependOnTheNumberOfWorkers)
{
    // Different splits put the strip and tile edges elsewhere.
    ImageBuffer source, expected;
    FillPattern(source, 900, 110, 14);
    const FilterParams params = Params(7.3f, 2.0f, 0.8f, 0.8f, 2);
    expected.CopyRegion(source, 0, 0, 900, 110);
    ReferenceSharpen(source, params, expected);
    for (int32_t limit : {1, 2, 3, 0}) {
        SCOPED_TRACE(testing::Message() << "worker limit " << limit);
        SetWorkerLimit(limit);
        ImageBuffer fast;
        ASSERT_TRUE(SharpenCopy(source, params, fast));
        EXPECT_TRUE(SamePlanes(fast, expected));
    }
    SetWorkerLimit(0);
}

TEST(SharpenOracleTest, RadiiBeyondTheRange)
{
    // Far above 20 the kernel's weights are all 0: the blur is the source.
    ImageBuffer source;
    FillPattern(source, 30, 25, 11);
    ExpectSameAsReference(source, Params(100.0f));
    ExpectSameAsReference(source, Params(0.0001f));
}

} // namespace
