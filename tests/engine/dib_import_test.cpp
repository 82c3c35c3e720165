/*
 * Builds packed device-independent bitmaps in memory, feeds them to ImageBuffer::FromDib and
 * checks the samples, the display bitmap or the refusal that follows. PackedDib::Build lays out
 * one block whose pixel bytes depend on their position, and HeaderOf hands that block over as a
 * header pointer, with the length passed separately. The accepting tests compare every pixel with
 * the builder's formula; the refusing ones bend a header field or the length and expect an empty
 * buffer.
 */
#include "engine/image_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "tests/support/images.h"

namespace {

// A packed bitmap as the clipboard holds it: header, colour table, rows.
struct PackedDib {
    // The defaults describe an acceptable 2 x 2 block of 56 bytes (40 of header, two rows of 8),
    // so a refusal case needs to change just one thing.
    int32_t width = 2, height = 2;
    // Goes into biSize and also moves the pixels. Build copies a whole BitmapInfoHeader, so it
    // needs at least 40 here; bytes beyond the copied header keep the filler value.
    uint32_t headerSize = 40;
    uint16_t bitCount = 24;
    uint32_t compression = kBiRgb;
    uint32_t colours = 0;

    // Pixel (x, y), y counted from the top: blue 10 + x, green 20 + y, red 30 + x + y.
    std::vector<uint8_t> Build() const
    {
        // Widened to 64 bits before multiplying. Width 5: (15 + 3) / 4 = 4, times 4 gives rows of
        // 16 bytes, one of them filler.
        const size_t stride = size_t(((3 * int64_t(width) + 3) / 4) * 4);
        const size_t pixelsAt = headerSize + 4 * size_t(colours);
        // Whatever is not written below stays 0xEE: row filler, colour table, the rest of a longer
        // header. An importer that reads from the wrong offset or copies the filler then shows up
        // in the comparisons.
        std::vector<uint8_t> block(pixelsAt + stride * size_t(height), 0xEE);
        BitmapInfoHeader header{};
        header.biSize = headerSize;
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = bitCount;
        header.biCompression = compression;
        header.biClrUsed = colours;
        std::memcpy(block.data(), &header, sizeof header);
        for (int32_t y = 0; y < height; ++y) {
            // Row 0 of the picture goes last in memory. With height 3, y = 0 lands at row index 2
            // and y = 2 directly at pixelsAt.
            uint8_t* row = block.data() + pixelsAt + size_t(height - 1 - y) * stride;
            for (int32_t x = 0; x < width; ++x) {
                row[3 * x + 0] = uint8_t(10 + x);
                row[3 * x + 1] = uint8_t(20 + y);
                row[3 * x + 2] = uint8_t(30 + x + y);
            }
        }
        return block;
    }
};

// A view into the vector, not a copy: the block must outlive the pointer and must not be resized.
// FromDib finds the colour table and pixels by reading on from this address.
const BitmapInfoHeader* HeaderOf(const std::vector<uint8_t>& block)
{
    return reinterpret_cast<const BitmapInfoHeader*>(block.data());
}

// Each 8-bit value becomes the high byte of a 16-bit sample with a low byte of 0: red 30 gives 30
// * 256 = 7680.
TEST(FromDibTest, PastedPixelBecomesHighByteSamplesOfKindOne)
{
    PackedDib dib;
    dib.width = 1;
    dib.height = 1;
    const std::vector<uint8_t> block = dib.Build(); // blue 10, green 20, red 30
    ImageBuffer image;
    ASSERT_EQ(image.FromDib(HeaderOf(block), block.size()), 1);
    EXPECT_EQ(image.valid, 1);
    EXPECT_EQ(image.kind, 1);
    EXPECT_EQ(image.RedAt(0, 0), 7680);
    EXPECT_EQ(image.GreenAt(0, 0), 5120);
    EXPECT_EQ(image.BlueAt(0, 0), 2560);
}

// The largest value, red 30 + 129 + 1 = 160 at width 130, still fits a byte, so the expected
// samples need no wrap-around.
TEST(FromDibTest, AcceptsAndReadsRowsBottomUp)
{
    const struct {
        const char* name;
        int32_t width, height;
        uint32_t headerSize, colours;
    } cases[] = {
        {"width 1, rows of 4 bytes", 1, 3, 40, 0},
        {"width 2, rows of 8 bytes", 2, 3, 40, 0},
        {"width 3, rows of 12 bytes", 3, 2, 40, 0},
        {"width 5, filler in every row", 5, 4, 40, 0},
        {"two colour-table entries before the pixels", 3, 2, 40, 2},
        {"a longer header", 2, 2, 108, 0},
        {"width 37: whole vectors of pixels and a remainder", 37, 3, 40, 0},
        {"width 130: many vectors of pixels", 130, 2, 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PackedDib dib;
        dib.width = c.width;
        dib.height = c.height;
        dib.headerSize = c.headerSize;
        dib.colours = c.colours;
        const std::vector<uint8_t> block = dib.Build();
        ImageBuffer image;
        ASSERT_EQ(image.FromDib(HeaderOf(block), block.size()), 1);
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                EXPECT_EQ(image.BlueAt(x, y), (10 + x) << 8);
                EXPECT_EQ(image.GreenAt(x, y), (20 + y) << 8);
                EXPECT_EQ(image.RedAt(x, y), (30 + x + y) << 8);
            }

        // The display bitmap is the pasted rows again, with zero filler and
        // its own 40-byte header.
        EXPECT_EQ(image.stride, ImageBuffer::StrideFor(c.width));
        const BitmapInfoHeader& header = image.dibHeader.bmiHeader;
        EXPECT_EQ(header.biSize, 40u);
        EXPECT_EQ(header.biWidth, c.width);
        EXPECT_EQ(header.biHeight, c.height);
        EXPECT_EQ(header.biPlanes, 1);
        EXPECT_EQ(header.biBitCount, 24);
        EXPECT_EQ(header.biCompression, kBiRgb);
        // Build leaves both resolution fields at 0, so this value must come from the import and
        // not from the pasted header.
        EXPECT_EQ(header.biXPelsPerMeter, 100000);
        EXPECT_EQ(header.biYPelsPerMeter, 100000);
        EXPECT_EQ(header.biClrUsed, 0u);
        // Same offset as in Build: with two colour-table entries the pixels start at 40 + 4 * 2 =
        // 48, with the long header at 108.
        const uint8_t* pixels = block.data() + c.headerSize + 4 * c.colours;
        for (int32_t row = 0; row < c.height; ++row)
            for (int32_t i = 0; i < image.stride; ++i) {
                // Block and image share one stride, so a single offset serves both. Past the 3 *
                // width pixel bytes the block holds 0xEE while the image must hold 0.
                const uint8_t expected = i < 3 * c.width ? pixels[size_t(row) * image.stride + i] : 0;
                ASSERT_EQ(image.dibBits[size_t(row) * image.stride + i], expected) << row << ":" << i;
            }
    }
}

TEST(FromDibTest, RefusesAndLeavesNoImage)
{
    const PackedDib good;
    const size_t goodLength = good.Build().size();
    const struct {
        const char* name;
        PackedDib dib;
        // Only the length told to FromDib changes; the storage stays whole. For example, 56 - 56 +
        // 39 = 39 is one byte less than a header, and 76 - 36 = 40 holds a plain header but not
        // the 60 bytes that biSize claims.
        int64_t lengthChange; // added to the built block's length
    } cases[] = {
        {"32 bits per pixel", [] { PackedDib d; d.bitCount = 32; return d; }(), 0},
        {"8 bits per pixel", [] { PackedDib d; d.bitCount = 8; return d; }(), 0},
        {"bit fields", [] { PackedDib d; d.compression = kBiBitfields; return d; }(), 0},
        {"run-length compressed", [] { PackedDib d; d.compression = 1; return d; }(), 0},
        {"top-down rows", [] { PackedDib d; d.height = -2; return d; }(), 0},
        {"zero width", [] { PackedDib d; d.width = 0; return d; }(), 0},
        {"zero height", [] { PackedDib d; d.height = 0; return d; }(), 0},
        {"negative width", [] { PackedDib d; d.width = -3; return d; }(), 0},
        {"header shorter than 40 bytes", [] { PackedDib d; d.headerSize = 12; return d; }(), 0},
        {"block shorter than the header", good, -int64_t(goodLength) + 39},
        {"header longer than the block", [] { PackedDib d; d.headerSize = 60; return d; }(), -20 - 16},
        {"pixel rows one byte short", good, -1},
        {"colour table past the block", [] { PackedDib d; d.colours = 1; return d; }(), -4 - 16},
        {"huge colour table", [] { PackedDib d; d.colours = 0xFFFFFFFFu; return d; }(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> block;
        // Build can't take these values: a negative height would become a huge allocation, and a
        // header size of 12 would give a 28-byte block, too small for the header copied into it.
        if (c.dib.width > 0 && c.dib.height > 0 && c.dib.colours < 1000 && c.dib.headerSize >= 40)
            block = c.dib.Build();
        else {
            // Header only, with the odd values; the block holds the good pixel rows.
            PackedDib shape = c.dib;
            // Back to a buildable 2 x 2 block; bit count and compression stay as the case set
            // them.
            shape.width = 2;
            shape.height = 2;
            shape.colours = 0;
            shape.headerSize = 40;
            block = shape.Build();
            BitmapInfoHeader header;
            std::memcpy(&header, block.data(), sizeof header);
            header.biWidth = c.dib.width;
            header.biHeight = c.dib.height;
            header.biSize = c.dib.headerSize;
            // In 32 bits, 4 * 0xFFFFFFFF wraps to -4, and 40 - 4 + 16 = 52 would seem to fit the
            // 56 bytes. The table size therefore has to be computed wider.
            header.biClrUsed = c.dib.colours;
            std::memcpy(block.data(), &header, sizeof header);
        }
        const size_t length = size_t(int64_t(block.size()) + c.lengthChange);
        ImageBuffer image;
        FillPattern(image, 3, 3); // whatever it held before is given up
        EXPECT_EQ(image.FromDib(HeaderOf(block), length), 0);
        EXPECT_EQ(image.valid, 0);
        EXPECT_EQ(image.red, nullptr);
        EXPECT_EQ(image.dibBits, nullptr);
    }
}

TEST(FromDibTest, RefusesSizesThatOverflowOrExceedTheLimit)
{
    // A header alone, announcing far more than the block holds; sizes that
    // would wrap in 32 bits must not pass the length check.
    const struct {
        // Width 0x55555556 needs rows of 0x100000004 bytes, which wrap to 4 and would seem to fit.
        // Rows of 0xC000 bytes times 0x10000 make 0xC0000000, negative as a signed 32-bit number.
        // The last two cases are 2^28 pixels and 2^28 + 32768.
        const char* name;
        int32_t width, height;
    } cases[] = {
        {"largest width and height", std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
        {"row bytes wrap 32 bits", 0x55555556, 1},
        {"rows times stride wrap 32 bits", 0x4000, 0x10000},
        {"at the pixel limit, far beyond the block", 0x4000, 0x4000},
        {"above the pixel limit", int32_t(1) << 15, (int32_t(1) << 13) + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 40 bytes of header and 24 more, far too few for any size in the table.
        std::vector<uint8_t> block(64, 0);
        BitmapInfoHeader header{};
        header.biSize = 40;
        header.biWidth = c.width;
        header.biHeight = c.height;
        header.biBitCount = 24;
        std::memcpy(block.data(), &header, sizeof header);
        ImageBuffer image;
        EXPECT_EQ(image.FromDib(HeaderOf(block), block.size()), 0);
        EXPECT_EQ(image.valid, 0);
    }
}

TEST(FromDibTest, NullBlockIsRefused)
{
    ImageBuffer image;
    EXPECT_EQ(image.FromDib(nullptr, 1000), 0);
    EXPECT_EQ(image.valid, 0);
}

} // namespace
