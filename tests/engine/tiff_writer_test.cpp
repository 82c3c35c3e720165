// The program's own 16-bit TIFF writer, and its files loading back through
// ImageBuffer::Load.

#include "engine/image_buffer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/tiff_reader.h"
#include "tests/support/images.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tiff_files.h"

namespace {

uint32_t LongAt(const std::string& bytes, size_t at)
{
    // The bytes go through uint8_t because char may be signed: 0xAC would otherwise widen to
    // 0xFFFFFFAC and spoil the upper bytes. The caller makes sure that four bytes exist from `at`
    // on.
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint32_t(uint8_t(bytes[at + 2])) << 16 |
           uint32_t(uint8_t(bytes[at + 3])) << 24;
}

uint16_t ShortAt(const std::string& bytes, size_t at)
{
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

class TiffWriterTest : public testing::Test {
protected:
    size_t FilesInDir() const
    {
        // Counts the direct entries of the folder, directories included, without descending into
        // them. A temporary file left behind by a save would raise the number.
        return size_t(std::distance(std::filesystem::directory_iterator(dir.path()), {}));
    }
    TempDir dir;
};

TEST_F(TiffWriterTest, TwoByOneImageGivesTheExactBytes)
{
    ImageBuffer image;
    // The two bytes of most samples differ, so a swapped byte order would show: 0x0102 has to be
    // written as 02 01.
    const uint16_t samples[2][3] = {{0x0102, 0x0304, 0x0506}, {0xFFFF, 0x0000, 0x8001}};
    FillImage(image, 2, 1, [&](int32_t x, int32_t, int c) { return samples[x][c]; });
    image.kind = 3;
    const std::string path = dir.Path("two.tif");
    ASSERT_TRUE(image.Save(path.c_str(), 0));

    // The pixels start at 172 because 8 header bytes, 6 for BitsPerSample and 8 for the resolution
    // put the directory at 22, and its count, twelve 12-byte entries and closing link take 2 + 144
    // + 4 bytes. Both resolution entries point at the same fraction at 14.
    const std::vector<uint8_t> expected = {
        0x49, 0x49, 0x2A, 0x00, 0x16, 0x00, 0x00, 0x00,             // "II", 42, directory at 22
        0x10, 0x00, 0x10, 0x00, 0x10, 0x00,                         // BitsPerSample 16, 16, 16
        0x2C, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,             // 300 / 1
        0x0C, 0x00,                                                 // twelve entries
        0x00, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, // ImageWidth 2
        0x01, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // ImageLength 1
        0x02, 0x01, 0x03, 0x00, 0x03, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, // BitsPerSample at 8
        0x03, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // Compression none
        0x06, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, // RGB
        0x11, 0x01, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0xAC, 0x00, 0x00, 0x00, // StripOffsets 172
        0x15, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, // SamplesPerPixel 3
        0x16, 0x01, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // RowsPerStrip 1
        0x17, 0x01, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, // StripByteCounts 12
        0x1A, 0x01, 0x05, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, // XResolution at 14
        0x1B, 0x01, 0x05, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, // YResolution at 14
        0x28, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, // inch
        0x00, 0x00, 0x00, 0x00,                                     // no further directory
        0x02, 0x01, 0x04, 0x03, 0x06, 0x05, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x80, // the pixels
    };
    // 172 bytes ahead of the pixels and two pixels of six bytes; this catches a slip in the table
    // before it is blamed on the writer.
    ASSERT_EQ(expected.size(), 184u);
    const std::string written = ReadWholeFile(path);
    EXPECT_EQ(written, std::string(expected.begin(), expected.end()));
}

TEST_F(TiffWriterTest, SixteenBitRoundTripsInBothByteOrders)
{
    const struct {
        int32_t w, h;
    } sizes[] = {{1, 1}, {3, 2}, {10000, 1}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
        ImageBuffer image;
        FillPattern(image, size.w, size.h, 3);
        image.kind = 3;
        const std::string written = dir.Path("written.tif");
        ASSERT_TRUE(image.Save(written.c_str(), 0));
        // Everything before the pixels has a fixed length of 172 bytes, so a 1 x 1 image makes a
        // file of 178 bytes.
        EXPECT_EQ(std::filesystem::file_size(written), 172u + 6u * size.w * size.h);
        QRMtiffreader reader(written.c_str());
        EXPECT_EQ(reader.bitsPerSample, 16);

        // The same image as files of either byte order, tables at offsets.
        const std::string little = dir.Path("little.tif"), big = dir.Path("big.tif");
        WriteWholeFile(little, RgbTiff(image, 16, true, 1).Bytes());
        WriteWholeFile(big, RgbTiff(image, 16, false, 1).Bytes());
        for (const std::string& path : {written, little, big}) {
            SCOPED_TRACE(path);
            ImageBuffer back;
            // A successful Load has to clear the text, not just leave it alone.
            std::string error = "stale";
            ASSERT_EQ(back.Load(path.c_str(), error), 1) << error;
            EXPECT_EQ(error, "");
            EXPECT_EQ(back.kind, 3);
            EXPECT_TRUE(SamePlanes(back, image));
            EXPECT_EQ(back.dibHeader.bmiHeader.biXPelsPerMeter, 100000);
            // The bitmap stores its rows from the bottom up and each pixel as blue, green, red, so
            // byte 2 is the red of the image's last row, cut down to its high byte.
            EXPECT_EQ(back.dibBits[2], uint8_t(image.RedAt(0, size.h - 1) >> 8)); // display bitmap built
        }
    }
}

TEST_F(TiffWriterTest, SidesAbove65535AreWrittenAsLongs)
{
    // 65535 is the largest value a SHORT can hold, so the last size has to keep the shorter type.
    const struct {
        int32_t w, h;
    } sizes[] = {{70000, 1}, {1, 70000}, {65535, 1}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
        ImageBuffer image;
        FillPattern(image, size.w, size.h);
        const std::string path = dir.Path("long.tif");
        ASSERT_TRUE(image.WriteTiff16(path.c_str()));
        const std::string bytes = ReadWholeFile(path);
        ASSERT_EQ(bytes.size(), 172u + 6u * size.w * size.h);
        // Entries start at byte 24 and take 12 bytes each, with the type at +2 and the value at
        // +8. ImageWidth is therefore read at 24, 26 and 32, and ImageLength at 36, 38 and 44.
        EXPECT_EQ(ShortAt(bytes, 24), 256);
        EXPECT_EQ(ShortAt(bytes, 26), size.w > 65535 ? 4 : 3);
        // Reading four bytes works for a SHORT too, because the writer leaves the other two at
        // zero.
        EXPECT_EQ(LongAt(bytes, 32), uint32_t(size.w));
        EXPECT_EQ(ShortAt(bytes, 36), 257);
        EXPECT_EQ(ShortAt(bytes, 38), size.h > 65535 ? 4 : 3);
        EXPECT_EQ(LongAt(bytes, 44), uint32_t(size.h));
        // StripByteCounts is the ninth entry, so its value is at 24 + 96 + 8 = 128. For 70000
        // pixels it is 420000, which needs a LONG as well.
        EXPECT_EQ(LongAt(bytes, 24 + 8 * 12 + 8), uint32_t(6 * size.w * size.h)); // StripByteCounts
        EXPECT_EQ(bytes.substr(172, 6), std::string({char(image.red[0]), char(image.red[0] >> 8),
                                                      char(image.green[0]), char(image.green[0] >> 8),
                                                      char(image.blue[0]), char(image.blue[0] >> 8)}));
    }
}

TEST_F(TiffWriterTest, ImageWhoseFileWouldPass4GiBIsRefused)
{
    // The buffer never holds that many pixels; its fields claim them, and
    // the writer must turn them away before it touches a plane.
    ImageBuffer claim;
    claim.valid = 1;
    claim.width = 30000;
    // 720 million pixels of six bytes are 4320000000 bytes, just over the 4294967295 that a 32-bit
    // offset can reach. Computed in 32 bits the product would wrap to 25032704 and look harmless.
    claim.height = 24000; // 4.32 GB of samples
    claim.kind = 3;
    EXPECT_FALSE(claim.Save(dir.Path("huge.tif").c_str(), 0));
    // Withdrawn before the buffer is destroyed, since there are no pixels behind the claim.
    claim.valid = 0;
    // The refusal has to come before any file is created, a temporary one included.
    EXPECT_EQ(FilesInDir(), 0u);
}

TEST_F(TiffWriterTest, ExistingFileIsReplacedWholeOrLeftAlone)
{
    ImageBuffer image;
    FillPattern(image, 8, 4);
    image.kind = 3;

    const std::string photo = dir.Path("photo.tif");
    WriteWholeFile(photo, "old bytes");
    ASSERT_TRUE(image.Save(photo.c_str(), 0));
    EXPECT_EQ(std::filesystem::file_size(photo), 172u + 6u * 32u);
    EXPECT_EQ(FilesInDir(), 1u); // no temporary left beside it

    // The targets that follow fail in different ways: a folder that does not exist, a plain file
    // used as a folder, a directory in the place of the file, and an empty path.
    std::filesystem::create_directory(dir.Path("taken.tif"));
    WriteWholeFile(dir.Path("plain"), "x");
    for (const std::string& target :
         {dir.Path("no/such/folder/out.tif"), dir.Path("plain/out.tif"), dir.Path("taken.tif"), std::string()}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(image.WriteTiff16(target.c_str()));
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path("taken.tif")));
    // photo.tif, taken.tif and plain are all there is, so the failed writes cleaned up after
    // themselves.
    EXPECT_EQ(FilesInDir(), 3u);

    ImageBuffer empty;
    // A buffer without an image is refused and must not leave an empty file behind.
    EXPECT_FALSE(empty.WriteTiff16(dir.Path("empty.tif").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("empty.tif")));
}

} // namespace
