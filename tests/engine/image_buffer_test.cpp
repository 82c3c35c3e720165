/*
 * Exercises ImageBuffer as a container: creating it, reading samples, keeping the bottom-up
 * display bitmap in step with the 16-bit planes, copying regions, and ending up empty when a size
 * or an allocation fails. Images come from the fill helpers with samples computed from position
 * and channel, so a misplaced pixel is noticed. Two small mapping functions, for colour masks and
 * JPEG quality, are checked at the end.
 */
#include "engine/image_buffer.h"

#include <gtest/gtest.h>

#include "engine/scratch_buffer.h"
#include "tests/support/images.h"

namespace {

// The accessors must be usable on an empty buffer: RedAt gives 0 although the plane pointer is
// null.
TEST(ImageBufferTest, NewBufferIsEmptyWithKindZero)
{
    ImageBuffer image;
    EXPECT_EQ(image.valid, 0);
    EXPECT_EQ(image.kind, 0);
    EXPECT_EQ(image.red, nullptr);
    EXPECT_EQ(image.dibBits, nullptr);
    EXPECT_EQ(image.RedAt(0, 0), 0);
}

TEST(ImageBufferTest, StrideRoundsThreeBytesPerPixelUpToFour)
{
    // Width 5 needs 15 bytes and gets 16; width 4 needs exactly 12 and gets no filler.
    const struct {
        int32_t width, stride;
    } cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {100, 300}, {101, 304}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(ImageBuffer::StrideFor(c.width), c.stride);
        ImageBuffer image;
        ASSERT_TRUE(image.Create(c.width, 2));
        EXPECT_EQ(image.stride, c.stride);
    }
}

TEST(ImageBufferTest, AccessorsAnswerZeroOutside)
{
    ImageBuffer image;
    // Every stored sample is nonzero, so a 0 can only come from the range check.
    FillImage(image, 3, 2, [](int32_t, int32_t, int) -> uint16_t { return 0x1234; });
    const struct {
        int32_t x, y;
        uint16_t expected;
    } cases[] = {{0, 0, 0x1234}, {2, 1, 0x1234}, {-1, 0, 0}, {3, 0, 0}, {0, -1, 0}, {0, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(image.RedAt(c.x, c.y), c.expected);
        EXPECT_EQ(image.GreenAt(c.x, c.y), c.expected);
        EXPECT_EQ(image.BlueAt(c.x, c.y), c.expected);
    }
}

TEST(ImageBufferTest, DisplayBitmapIsBottomUpBlueGreenRedHighBytesWithZeroFiller)
{
    ImageBuffer image;
    // Width 2 leaves two filler bytes in every 8-byte row.
    FillImage(image, 2, 3, [](int32_t x, int32_t y, int c) -> uint16_t {
        // The numbers 1 to 27 in the high byte differ for each pixel and channel. The low byte
        // 0xFF tells cutting from rounding: 0x01FF must show as 1, not 2.
        return uint16_t(((x * 16 + y * 4 + c + 1) << 8) | 0xFF);
    });
    // Spoils the bitmap first, so the pixel bytes compared below must have been written by
    // RefreshDib.
    memset(image.dibBits, 0xAA, size_t(image.stride) * 3);
    image.RefreshDib();
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 2; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // Image row 0 is the last of three rows in memory, at offset 2 * 8 = 16.
            const uint8_t* pixel = image.dibBits + (2 - y) * image.stride + 3 * x;
            EXPECT_EQ(pixel[0], image.BlueAt(x, y) >> 8);
            EXPECT_EQ(pixel[1], image.GreenAt(x, y) >> 8);
            EXPECT_EQ(pixel[2], image.RedAt(x, y) >> 8);
        }
    ImageBuffer fresh;
    FillImage(fresh, 2, 3, [](int32_t, int32_t, int) -> uint16_t { return 0xFFFF; });
    for (int32_t row = 0; row < 3; ++row) {
        // Bytes 0 to 5 of a row are its two pixels, 6 and 7 the filler. With all samples at
        // 0xFFFF, a pixel byte straying there would read 255.
        EXPECT_EQ(fresh.dibBits[row * 8 + 6], 0);
        EXPECT_EQ(fresh.dibBits[row * 8 + 7], 0);
    }
}

TEST(ImageBufferTest, CopyRegionReachingOutsideGivesBlackBorders)
{
    ImageBuffer source;
    FillImage(source, 100, 100, [](int32_t x, int32_t y, int c) -> uint16_t {
        // Runs from 1 to 1 + 99 + 9900 + 22000 = 32000: never 0, so picture and black border can't
        // be confused, and never past 16 bits.
        return uint16_t(1 + x + 100 * y + c * 11000);
    });
    source.kind = 2;

    ImageBuffer crop;
    crop.CopyRegion(source, -10, -10, 150, 150);
    ASSERT_EQ(crop.valid, 1);
    EXPECT_EQ(crop.width, 150);
    EXPECT_EQ(crop.height, 150);
    EXPECT_EQ(crop.kind, 2);
    EXPECT_EQ(crop.dibHeader.bmiHeader.biXPelsPerMeter, 10000);
    for (int32_t j = 0; j < 150; ++j)
        for (int32_t i = 0; i < 150; ++i) {
            // Starting at -10 shifts the source by 10: crop pixel (10, 10) is source (0, 0). That
            // leaves 10 black columns on the left and 40 on the right, and the same above and
            // below.
            const bool inside = i >= 10 && i < 110 && j >= 10 && j < 110;
            for (int c = 0; c < 3; ++c) {
                const uint16_t got = c == 0 ? crop.RedAt(i, j) : c == 1 ? crop.GreenAt(i, j) : crop.BlueAt(i, j);
                const uint16_t want = inside ? uint16_t(1 + (i - 10) + 100 * (j - 10) + c * 11000) : 0;
                ASSERT_EQ(got, want) << i << "," << j << " channel " << c;
            }
        }
}

TEST(ImageBufferTest, CopyRegionOfEmptySourceOrNoSizeLeavesEmpty)
{
    ImageBuffer source;
    FillPattern(source, 8, 8);
    ImageBuffer empty;
    const struct {
        const ImageBuffer* from;
        int32_t w, h;
    } cases[] = {{&empty, 4, 4}, {&source, 0, 4}, {&source, 4, 0}, {&source, -3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        ImageBuffer crop;
        // Gives the crop a real image first, so the checks show that a failing CopyRegion drops
        // the old contents instead of keeping them.
        crop.CopyRegion(source, 0, 0, 5, 5);
        ASSERT_EQ(crop.valid, 1);
        crop.CopyRegion(*c.from, 0, 0, c.w, c.h);
        EXPECT_EQ(crop.valid, 0);
        EXPECT_EQ(crop.dibBits, nullptr);
        EXPECT_EQ(crop.red, nullptr);
    }
}

TEST(ImageBufferTest, CopyFromKeepsSizeKindAndHeader)
{
    ImageBuffer source;
    FillPattern(source, 20, 10);
    ImageBuffer crop;
    crop.CopyRegion(source, 0, 0, 4, 4);
    // Set after CopyRegion, so the check below shows that CopyFrom leaves the target's own kind
    // alone.
    crop.kind = 3;
    // Only source columns 18 and 19 and rows 8 and 9 exist from here on. They fill the crop's top
    // left 2 x 2 pixels; the rest becomes 0.
    crop.CopyFrom(source, 18, 8);
    EXPECT_EQ(crop.width, 4);
    EXPECT_EQ(crop.kind, 3);
    EXPECT_EQ(crop.dibHeader.bmiHeader.biXPelsPerMeter, 10000);
    EXPECT_EQ(crop.RedAt(0, 0), source.RedAt(18, 8));
    EXPECT_EQ(crop.GreenAt(1, 1), source.GreenAt(19, 9));
    EXPECT_EQ(crop.BlueAt(2, 0), 0);
    EXPECT_EQ(crop.RedAt(0, 2), 0);
    // The display bitmap follows: bottom row of memory is image row 3.
    EXPECT_EQ(crop.dibBits[2], 0);
    EXPECT_EQ(crop.dibBits[3 * crop.stride + 2], source.RedAt(18, 8) >> 8);

    ImageBuffer empty;
    // Unlike CopyRegion, an empty source here leaves the target's picture as it was.
    crop.CopyFrom(empty, 0, 0); // nothing happens
    EXPECT_EQ(crop.RedAt(0, 0), source.RedAt(18, 8));
}

TEST(ImageBufferTest, CreateRefusesImpossibleSizes)
{
    ImageBuffer image;
    EXPECT_FALSE(image.Create(0, 5));
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits; the size check must not be fooled by
    // that.
    EXPECT_FALSE(image.Create(65536, 65536));
    EXPECT_EQ(image.valid, 0);
    // A refused Create does not spoil the object: the same buffer can be created afterwards, and
    // its samples start at 0.
    EXPECT_TRUE(image.Create(1, 1));
    EXPECT_EQ(image.RedAt(0, 0), 0);
}

TEST(ImageBufferTest, EachImageBlockThatCannotBeHadLeavesTheBufferEmpty)
{
    // Fails the planes' and the display bitmap's requests one by one; what
    // was had before the failure is given back (the sanitizer build sees a leak).
    ImageBuffer source;
    FillPattern(source, 9, 7);
    source.kind = 3;
    int32_t request = 0;
    // Each round lets one more request through before the failure. The first round without a
    // failure ends the loop, so request then equals the number of blocks an image needs; 10 is
    // just a bound.
    for (; request < 10; ++request) {
        SCOPED_TRACE(request);
        ImageBuffer image;
        // Done before the countdown is armed, so the failing copy starts from a buffer that
        // already owns blocks.
        image.CopyRegion(source, 0, 0, 4, 4);
        imageFailureCountdown.store(request);
        image.CopyRegion(source, 0, 0, source.width, source.height);
        // A countdown below 0 means the failure was used up. It has to be read before the next
        // line stores -1, which switches the failures off for later allocations.
        const bool failureHappened = imageFailureCountdown.load() < 0;
        imageFailureCountdown.store(-1);
        if (image.valid) {
            EXPECT_FALSE(failureHappened);
            EXPECT_TRUE(SamePlanes(image, source));
            break;
        }
        EXPECT_TRUE(failureHappened);
        EXPECT_EQ(image.red, nullptr);
        EXPECT_EQ(image.green, nullptr);
        EXPECT_EQ(image.blue, nullptr);
        EXPECT_EQ(image.dibBits, nullptr);
        EXPECT_EQ(image.RedAt(0, 0), 0);
    }
    EXPECT_EQ(request, 4) << "three planes and the display bitmap";
}

// A mask counts only if it is one whole byte inside the pixel: 0xFF0000 starts at bit 16, so
// offset 2. 0xFF000000 is a whole byte but lies beyond 24 bits, and 0xF0 covers half a byte.
TEST(MaskToByteOffsetTest, SingleByteMasksOnly)
{
    const struct {
        uint32_t mask;
        int32_t bpp, expected;
    } cases[] = {
        {0xFF, 24, 0}, {0xFF00, 24, 1}, {0xFF0000, 24, 2},
        {0, 24, -1}, {0xFF000000u, 24, -1}, {0xFFFF, 24, -1}, {0xF0, 24, -1},
        {0xFF0000, 16, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mask);
        EXPECT_EQ(MaskToByteOffset(c.mask, c.bpp), c.expected);
    }
}

// Levels 1 to 5 halve the flag at each step, 0x800 down to 0x80. Any other level falls back to
// 0x80, FreeImage's highest JPEG quality.
TEST(JpegFlagTest, QualityLevelsMapToLibraryFlags)
{
    const struct {
        int32_t quality, flag;
    } cases[] = {{1, 0x800}, {2, 0x400}, {3, 0x200}, {4, 0x100}, {5, 0x80}, {0, 0x80}, {6, 0x80}, {-1, 0x80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        EXPECT_EQ(JpegFlagForQuality(c.quality), c.flag);
    }
}

} // namespace
