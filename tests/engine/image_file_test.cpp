// Loading and saving through the image library, with files the tests make
// with that library themselves.

#include "engine/image_buffer.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/tiff_structure.h"
#include "tests/support/child_process.h"
#include "tests/support/images.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tiff_files.h"

namespace {

// Saves and loads real files in a temporary folder and checks what ImageBuffer makes of them. The
// files come from the image library directly, from ImageBuffer::Save, or from bytes put together
// by hand. Two conventions run through the checks: an 8-bit sample v sits in the colour planes as
// v * 256, and the display bitmap stores its rows bottom up with blue, green, red in each pixel.
// The field kind links loading to saving: 1 is JPEG, 2 is TIFF with 8-bit samples, 3 is TIFF with
// 16-bit samples. Work that needs a write limit or a deadly signal runs in a child process, so the
// test runner itself is untouched.
struct Rgb {
    uint8_t r, g, b;
};

// Distinct colours, so that a swapped channel or a flipped row shows.
const Rgb kColours[3][4] = {
    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}},
    {{200, 100, 50}, {1, 2, 3}, {255, 255, 0}, {0, 255, 255}},
    {{17, 34, 51}, {128, 64, 32}, {250, 5, 125}, {99, 0, 198}},
};

// Makes a 4 x 3 24-bit bitmap through the library's own pixel access, so the
// test does not assume the byte layout it is checking.
FIBITMAP* MakeKnownColours()
{
    FIBITMAP* bitmap = FreeImage_Allocate(4, 3, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    // Row 0 of the table is the top of the picture, so it goes to scanline 2 and row 2 goes to
    // scanline 0.
    for (unsigned row = 0; row < 3; ++row)
        for (unsigned x = 0; x < 4; ++x) {
            const Rgb& c = kColours[row][x];
            RGBQUAD quad{};
            quad.rgbRed = c.r;
            quad.rgbGreen = c.g;
            quad.rgbBlue = c.b;
            // The library counts scanlines from the bottom.
            FreeImage_SetPixelColor(bitmap, x, 2 - row, &quad);
        }
    // The caller owns the bitmap and has to unload it or hand it to SaveBitmap.
    return bitmap;
}

// Takes over the bitmap: it is unloaded whether or not the save worked, so a caller can pass
// MakeKnownColours() directly but must not use or unload the bitmap afterwards.
bool SaveBitmap(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, const std::string& path, int flags = 0)
{
    const bool ok = FreeImage_Save(format, bitmap, path.c_str(), flags);
    FreeImage_Unload(bitmap);
    return ok;
}

// A failed ASSERT here returns from this helper only, not from the calling test. The size checks
// come first because the loops read pixels and display bytes at fixed positions.
void ExpectKnownColours(const ImageBuffer& image)
{
    ASSERT_EQ(image.valid, 1);
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            const Rgb& c = kColours[y][x];
            // The 8-bit value comes back in the high byte: 200 in the table must read as 51200.
            EXPECT_EQ(image.RedAt(x, y), c.r * 256);
            EXPECT_EQ(image.GreenAt(x, y), c.g * 256);
            EXPECT_EQ(image.BlueAt(x, y), c.b * 256);
            // Picture row 0 is the last row stored. Pixel (1, 0) therefore starts at byte 2 *
            // stride + 3.
            const uint8_t* shown = image.dibBits + (2 - y) * image.stride + 3 * x;
            EXPECT_EQ(shown[0], c.b);
            EXPECT_EQ(shown[1], c.g);
            EXPECT_EQ(shown[2], c.r);
        }
}

class ImageFileTest : public testing::Test {
protected:
    // The test framework builds a new fixture for every test, so file names used in one test
    // cannot meet those of another.
    TempDir dir;
};

TEST_F(ImageFileTest, LosslessFileLoadsWithRightChannelsAndRowOrder)
{
    const struct {
        FREE_IMAGE_FORMAT format;
        const char* name;
    } cases[] = {{FIF_PNG, "colours.png"}, {FIF_BMP, "colours.bmp"}, {FIF_TIFF, "colours.tif"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Path(c.name);
        ASSERT_TRUE(SaveBitmap(MakeKnownColours(), c.format, path));
        ImageBuffer image;
        // Starts non-empty to prove that a successful Load clears the text instead of merely
        // leaving it alone.
        std::string error = "stale";
        ASSERT_EQ(image.Load(path.c_str(), error), 1);
        EXPECT_EQ(error, "");
        EXPECT_EQ(image.dibHeader.bmiHeader.biXPelsPerMeter, 100000);
        EXPECT_EQ(image.dibHeader.bmiHeader.biBitCount, 24);
        ExpectKnownColours(image);
    }
}

// With rows padded to a multiple of 4 bytes, the widths cover each filler count: 4 pixels take 12
// bytes and need 0, 5 take 15 and need 1, 6 take 18 and need 2, 7 take 21 and need 3. Width 37
// takes 111 and needs 1.
TEST_F(ImageFileTest, DisplayRowsOfALoadedPictureHoldItsPixelsAndZeroFiller)
{
    // The library's own pixel rows become the display bitmap: every width
    // leaves 0 to 3 filler bytes at the end of a row.
    for (const unsigned width : {4u, 5u, 6u, 7u, 37u}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        const unsigned height = 3;
        FIBITMAP* bitmap = FreeImage_Allocate(int(width), int(height), 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                              FI_RGBA_BLUE_MASK);
        ASSERT_NE(bitmap, nullptr);
        // The cast wraps the sum modulo 256: x = 36, row = 2, channel = 2 gives 533, stored as 21.
        // Neighbours in a row differ by 7, so a shift by one pixel shows.
        auto colour = [](unsigned x, unsigned row, unsigned channel) { return uint8_t(x * 7 + row * 50 + channel * 90 + 1); };
        for (unsigned row = 0; row < height; ++row)
            for (unsigned x = 0; x < width; ++x) {
                RGBQUAD quad{};
                quad.rgbRed = colour(x, row, 0);
                quad.rgbGreen = colour(x, row, 1);
                quad.rgbBlue = colour(x, row, 2);
                FreeImage_SetPixelColor(bitmap, x, height - 1 - row, &quad);
            }
        const std::string path = dir.Path("odd.png");
        ASSERT_TRUE(SaveBitmap(bitmap, FIF_PNG, path));
        ImageBuffer image;
        std::string error;
        ASSERT_EQ(image.Load(path.c_str(), error), 1);
        // Checked before the loops, because both the row address and the end of the filler are
        // worked out from the stride.
        ASSERT_EQ(image.stride, ImageBuffer::StrideFor(int32_t(width)));
        for (unsigned row = 0; row < height; ++row) {
            const uint8_t* shown = image.dibBits + size_t(height - 1 - row) * size_t(image.stride);
            for (unsigned x = 0; x < width; ++x) {
                SCOPED_TRACE(testing::Message() << "pixel " << x << "," << row);
                EXPECT_EQ(image.RedAt(int32_t(x), int32_t(row)), colour(x, row, 0) * 256);
                EXPECT_EQ(image.BlueAt(int32_t(x), int32_t(row)), colour(x, row, 2) * 256);
                EXPECT_EQ(shown[3 * x + 0], colour(x, row, 2));
                EXPECT_EQ(shown[3 * x + 1], colour(x, row, 1));
                EXPECT_EQ(shown[3 * x + 2], colour(x, row, 0));
            }
            // Starts just past the last pixel: for width 7 these are bytes 21, 22 and 23, for
            // width 4 there are none.
            for (size_t i = 3 * size_t(width); i < size_t(image.stride); ++i)
                EXPECT_EQ(shown[i], 0) << "filler byte " << i << " of row " << row;
        }
    }
}

// The order of the loads matters. One buffer goes through JPEG (1) and TIFF (2) before the PNG, so
// the 2 seen after the PNG can only be left over from the TIFF; the fresh buffer shows that
// without an earlier load the value is 0.
TEST_F(ImageFileTest, KindFollowsTheFormat)
{
    const std::string tiff = dir.Path("k.tif"), png = dir.Path("k.png"), jpeg = dir.Path("k.jpg");
    ASSERT_TRUE(SaveBitmap(MakeKnownColours(), FIF_TIFF, tiff));
    ASSERT_TRUE(SaveBitmap(MakeKnownColours(), FIF_PNG, png));
    ASSERT_TRUE(SaveBitmap(MakeKnownColours(), FIF_JPEG, jpeg, JPEG_QUALITYSUPERB));
    std::string error;
    ImageBuffer image;
    ASSERT_EQ(image.Load(jpeg.c_str(), error), 1);
    EXPECT_EQ(image.kind, 1);
    ASSERT_EQ(image.Load(tiff.c_str(), error), 1);
    EXPECT_EQ(image.kind, 2);
    // Other formats leave the kind as it was.
    ASSERT_EQ(image.Load(png.c_str(), error), 1);
    EXPECT_EQ(image.kind, 2);
    ImageBuffer fresh;
    ASSERT_EQ(fresh.Load(png.c_str(), error), 1);
    EXPECT_EQ(fresh.kind, 0);
}

// A PNG whose header claims the given size; the chunk checksum is right, so
// only the size can turn it away.
std::string PngClaimingSize(uint32_t w, uint32_t h)
{
    // The PNG chunk checksum: the register starts as all ones and is inverted at the end. It
    // covers the chunk's type and data but not its length field, which is why the caller passes
    // "IHDR" along with the data.
    auto crc32 = [](const std::string& data) {
        uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char byte : data) {
            crc ^= byte;
            // Works bit by bit without a branch: 0u - (crc & 1u) is all ones when the low bit is
            // set and 0 otherwise, so the polynomial is mixed in only for a set bit.
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // PNG numbers are stored with the high byte first: 65535 becomes 00 00 FF FF.
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The count of 5 is needed because the literal contains zero bytes; without it the string
    // would end after two. The data is 4 + 4 + 5 = 13 bytes, the length written in front of the
    // chunk.
    std::string ihdr = "IHDR" + be32(w) + be32(h) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc32(ihdr));
}

// Two messages are told apart: a file whose type is not recognised at all gives "Unknown image
// type", while one that is recognised but cannot be used gives "Unsupported format".
TEST_F(ImageFileTest, RefusedFilesLeaveTheBufferEmpty)
{
    FIBITMAP* grey = FreeImage_Allocate(4, 4, 8);
    RGBQUAD* greyPalette = FreeImage_GetPalette(grey);
    // Equal red, green and blue rising from 0 to 255 make the library treat this 8-bit bitmap as
    // greyscale; the unequal ramps further down make a true colour palette.
    for (int i = 0; i < 256; ++i)
        greyPalette[i].rgbRed = greyPalette[i].rgbGreen = greyPalette[i].rgbBlue = BYTE(i);
    ASSERT_TRUE(SaveBitmap(grey, FIF_PNG, dir.Path("grey.png")));

    FIBITMAP* palette = FreeImage_Allocate(4, 4, 8);
    RGBQUAD* colours = FreeImage_GetPalette(palette);
    for (int i = 0; i < 256; ++i) {
        colours[i].rgbRed = BYTE(i);
        colours[i].rgbGreen = BYTE(255 - i);
        colours[i].rgbBlue = BYTE(i / 2);
    }
    ASSERT_TRUE(SaveBitmap(palette, FIF_PNG, dir.Path("palette.png")));

    FIBITMAP* rgba = FreeImage_Allocate(4, 4, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    ASSERT_TRUE(SaveBitmap(rgba, FIF_PNG, dir.Path("rgba.png")));

    // Three 16-bit channels, so 48 bits per pixel: colour without alpha, refused for its depth
    // alone.
    FIBITMAP* deep = FreeImage_AllocateT(FIT_RGB16, 4, 4);
    ASSERT_TRUE(SaveBitmap(deep, FIF_PNG, dir.Path("rgb48.png")));

    ASSERT_TRUE(SaveBitmap(MakeKnownColours(), FIF_PNG, dir.Path("whole.png")));
    const std::string whole = ReadWholeFile(dir.Path("whole.png"));
    // The first half still holds the signature, so the type is recognised and the refusal has to
    // come from reading the picture.
    WriteWholeFile(dir.Path("truncated.png"), whole.substr(0, whole.size() / 2));
    ImageBuffer photo;
    FillPattern(photo, 64, 64);
    // Save picks the file format from kind, and 1 makes it write a JPEG.
    photo.kind = 1;
    ASSERT_TRUE(photo.Save(dir.Path("whole.jpg").c_str(), 5));
    const std::string jpeg = ReadWholeFile(dir.Path("whole.jpg"));
    WriteWholeFile(dir.Path("truncated.jpg"), jpeg.substr(0, jpeg.size() / 2));
    // Stray markers in the data make the decoder warn about corrupt data
    // first, and it passes on only that first warning: the cut must still
    // be seen.
    ImageBuffer big;
    FillPattern(big, 200, 200);
    big.kind = 1;
    ASSERT_TRUE(big.Save(dir.Path("big.jpg").c_str(), 5));
    std::string corrupt = ReadWholeFile(dir.Path("big.jpg"));
    // Cut before the markers go in, so the loop's size() is the halved size and the markers land a
    // third of the way into what is left, well before the cut.
    corrupt.resize(corrupt.size() / 2);
    // Writes 25 two-byte restart markers over 50 bytes. Replacing two bytes by two keeps the
    // length, so the data after them stays in its place.
    for (size_t k = corrupt.size() / 3; k < corrupt.size() / 3 + 50; k += 2)
        corrupt.replace(k, 2, "\xFF\xD3");
    WriteWholeFile(dir.Path("corrupt-then-cut.jpg"), corrupt);
    WriteWholeFile(dir.Path("text.txt"), "Radius=2.000\nIntensity=2.000\n");
    WriteWholeFile(dir.Path("empty.jpg"), "");
    WriteWholeFile(dir.Path("huge.png"), PngClaimingSize(65535, 65535));

    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"grey.png", "Unsupported format"},     {"palette.png", "Unsupported format"},
        {"rgba.png", "Unsupported format"},     {"rgb48.png", "Unsupported format"},
        {"truncated.png", "Unsupported format"}, {"huge.png", "Unsupported format"},
        {"truncated.jpg", "Unsupported format"},      {"corrupt-then-cut.jpg", "Unsupported format"},
        {"text.txt", "Unknown image type"},     {"empty.jpg", "Unknown image type"},
        {"missing.jpg", "Unknown image type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuffer image;
        FillPattern(image, 5, 5); // whatever it held before is given up
        std::string error;
        EXPECT_EQ(image.Load(dir.Path(c.name).c_str(), error), 0);
        EXPECT_EQ(error, c.error);
        // A refused load must also drop the old pixels: the 5 x 5 picture put in above may not
        // survive behind the error.
        EXPECT_EQ(image.valid, 0);
        EXPECT_EQ(image.red, nullptr);
        EXPECT_EQ(image.dibBits, nullptr);
    }
}

TEST_F(ImageFileTest, EightBitTiffSaveKeepsHighBytesAndReloadsAsKindTwo)
{
    ImageBuffer image;
    // The samples have 0xFF as low byte so that the loss is visible. For x = 1, y = 2, c = 1 the
    // sum is 30 + 14 + 50 = 94, the sample 0x5EFF, and the reloaded one must be 0x5E00.
    FillImage(image, 7, 5, [](int32_t x, int32_t y, int c) -> uint16_t {
        return uint16_t(((x * 30 + y * 7 + c * 50) % 256) << 8 | 0xFF); // low byte dropped on save
    });
    image.kind = 2;
    const std::string path = dir.Path("eight.tif");
    ASSERT_TRUE(image.Save(path.c_str(), 0));
    ImageBuffer back;
    std::string error;
    ASSERT_EQ(back.Load(path.c_str(), error), 1) << error;
    EXPECT_EQ(back.kind, 2);
    ASSERT_EQ(back.width, 7);
    ASSERT_EQ(back.height, 5);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x) {
            ASSERT_EQ(back.RedAt(x, y), image.RedAt(x, y) & 0xFF00);
            ASSERT_EQ(back.GreenAt(x, y), image.GreenAt(x, y) & 0xFF00);
            ASSERT_EQ(back.BlueAt(x, y), image.BlueAt(x, y) & 0xFF00);
        }
}

TEST_F(ImageFileTest, JpegQualityLevelsReachTheEncoder)
{
    ImageBuffer image;
    FillPattern(image, 64, 64);
    image.kind = 1;
    // Filled in the order of the loop, so indexes 0 to 3 stand for quality 1, 3, 5 and 0.
    std::vector<uintmax_t> sizes;
    for (int32_t quality : {1, 3, 5, 0}) {
        const std::string path = dir.Path("q" + std::to_string(quality) + ".jpg");
        ASSERT_TRUE(image.Save(path.c_str(), quality));
        sizes.push_back(std::filesystem::file_size(path));
    }
    EXPECT_LT(sizes[0], sizes[1]);
    EXPECT_LT(sizes[1], sizes[2]);
    EXPECT_EQ(sizes[2], sizes[3]); // quality 0 is the window's: the same as 5
    ImageBuffer back;
    std::string error;
    ASSERT_EQ(back.Load(dir.Path("q5.jpg").c_str(), error), 1);
    EXPECT_EQ(back.kind, 1);
    // JPEG is lossy, so the sample may be off by up to 6 steps of the 8-bit scale, each worth 256
    // here.
    EXPECT_NEAR(back.RedAt(10, 10), image.RedAt(10, 10), 6 * 256);
}

TEST_F(ImageFileTest, SaveWritesNothingForEmptyBufferOrUnknownKind)
{
    ImageBuffer empty;
    // A valid kind, so that only the missing pixels can be the cause of the refusal. In the loop
    // below it is the other way round: real pixels and a kind that has no format.
    empty.kind = 1;
    EXPECT_FALSE(empty.Save(dir.Path("empty.jpg").c_str(), 5));
    for (int32_t kind : {0, 4, -1}) {
        SCOPED_TRACE(kind);
        ImageBuffer image;
        FillPattern(image, 4, 4);
        image.kind = kind;
        EXPECT_FALSE(image.Save(dir.Path("k.jpg").c_str(), 5));
    }
    // Looks at the whole folder and not just the target names, so a temporary file left by a
    // refused save would be found too.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(ImageFileTest, FailedSaveLeavesTheOldFileByteForByte)
{
    ImageBuffer image;
    FillPattern(image, 16, 16);
    image.kind = 1;

    // Folders that cannot hold the file, even for root.
    WriteWholeFile(dir.Path("plain"), "x");
    // The first target lies in a folder that does not exist, the second uses an ordinary file as
    // if it were a folder.
    for (const std::string& target : {dir.Path("no/such/folder/out.jpg"), dir.Path("plain/out.jpg")}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(image.Save(target.c_str(), 5));
    }

    // A folder in the target's place cannot be replaced.
    std::filesystem::create_directory(dir.Path("taken.jpg"));
    EXPECT_FALSE(image.Save(dir.Path("taken.jpg").c_str(), 5));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path("taken.jpg")));

    // An existing photo is replaced whole, and nothing is left beside it.
    const std::string photo = dir.Path("photo.jpg");
    WriteWholeFile(photo, "old bytes");
    ASSERT_TRUE(image.Save(photo.c_str(), 5));
    EXPECT_NE(ReadWholeFile(photo), "old bytes");
    // Counted after all the saves, so a leftover from one of the failed ones into this folder
    // would show as well as one from the successful one.
    size_t entries = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 3u); // plain, taken.jpg, photo.jpg
}

TEST_F(ImageFileTest, TiffGoesToTheOwnReaderFirst)
{
    ImageBuffer image;
    FillPattern(image, 6, 5, 11);
    for (bool little : {true, false}) {
        // The TIFF byte order marks: II for low byte first, MM for high byte first.
        SCOPED_TRACE(little ? "II" : "MM");
        const std::string path = dir.Path("own.tif");
        for (int bits : {8, 16}) {
            SCOPED_TRACE(bits);
            WriteWholeFile(path, RgbTiff(image, bits, little, 2).Bytes());
            ImageBuffer back;
            std::string error = "stale";
            ASSERT_EQ(back.Load(path.c_str(), error), 1);
            EXPECT_EQ(error, "");
            EXPECT_EQ(back.kind, bits == 16 ? 3 : 2);
            // Tells whether the low bytes survived: 0x12AB must come back whole from the 16-bit
            // file and as 0x1200 from the 8-bit one.
            const uint16_t mask = bits == 16 ? 0xFFFF : 0xFF00; // 8-bit samples come back x 256
            for (int32_t y = 0; y < 5; ++y)
                for (int32_t x = 0; x < 6; ++x) {
                    ASSERT_EQ(back.RedAt(x, y), image.RedAt(x, y) & mask);
                    ASSERT_EQ(back.GreenAt(x, y), image.GreenAt(x, y) & mask);
                    ASSERT_EQ(back.BlueAt(x, y), image.BlueAt(x, y) & mask);
                    // The display bitmap shows the loaded samples too.
                    const uint8_t* shown = back.dibBits + (4 - y) * back.stride + 3 * x;
                    // The display takes the high byte of a sample, so the expected value is the
                    // same for both depths.
                    ASSERT_EQ(shown[0], image.BlueAt(x, y) >> 8);
                    ASSERT_EQ(shown[2], image.RedAt(x, y) >> 8);
                }
        }
    }
}

TEST_F(ImageFileTest, TiffThatTheOwnReaderRefusesGoesToTheLibraryWithoutAMessage)
{
    // Separate planes: the library reads them, the own reader does not.
    ImageBuffer image;
    FillPattern(image, 4, 3, 5);
    TiffFile planar = RgbTiff(image, 8, true, 3);
    // Tag 284 is the planar configuration; 2 means that each channel is stored on its own instead
    // of interleaved by pixel.
    planar.Set(284, kTiffShort, {2});
    // The interleaved strips are thrown away and replaced by one per channel, to agree with the
    // tag just set.
    planar.strips.assign(3, std::string());
    // 4 x 3 pixels give 12 samples per plane. Only the high byte is written because the file was
    // declared as 8-bit, hence the 0xFF00 mask in the comparison.
    for (int32_t k = 0; k < 12; ++k) {
        planar.strips[0].push_back(char(image.red[k] >> 8));
        planar.strips[1].push_back(char(image.green[k] >> 8));
        planar.strips[2].push_back(char(image.blue[k] >> 8));
    }
    const std::string path = dir.Path("planar.tif");
    WriteWholeFile(path, planar.Bytes());
    ImageBuffer back;
    std::string error = "stale";
    ASSERT_EQ(back.Load(path.c_str(), error), 1);
    // The own reader's refusal is not an error for the caller as long as the library can load the
    // file, so the old text must be gone as well.
    EXPECT_EQ(error, "");
    EXPECT_EQ(back.kind, 2);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            ASSERT_EQ(back.RedAt(x, y), image.RedAt(x, y) & 0xFF00);
            ASSERT_EQ(back.BlueAt(x, y), image.BlueAt(x, y) & 0xFF00);
        }

    // 12 bits per sample: refused by the own reader, not decoded to 24-bit
    // RGB by the library either.
    TiffFile twelve = RgbTiff(image, 16, true, 3);
    // Tag 258 holds the bits per sample, one value for each channel. Only the declared depth is
    // changed; the strips stay as they were built.
    twelve.Set(258, kTiffShort, {12, 12, 12});
    WriteWholeFile(path, twelve.Bytes());
    EXPECT_EQ(back.Load(path.c_str(), error), 0);
    EXPECT_EQ(error, "Unsupported format");
    // Still the 2 from the planar file loaded before: a failed load leaves kind alone, although it
    // gives up the pixels.
    EXPECT_EQ(back.kind, 2);
}

} // namespace

namespace {

TEST_F(ImageFileTest, FailedSaveSaysWhy)
{
    ImageBuffer image;
    // Large enough for the write limit below to be hit: the 8-bit samples alone come to 600 * 400
    // * 3 = 720000 bytes, against a limit of 4096.
    FillPattern(image, 600, 400);
    std::string reason = "stale";

    image.kind = 1;
    EXPECT_FALSE(image.Save(dir.Path("no/such/folder/out.jpg").c_str(), 5, reason));
    EXPECT_EQ(reason, "No such file or directory");
    std::filesystem::create_directory(dir.Path("taken.jpg"));
    EXPECT_FALSE(image.Save(dir.Path("taken.jpg").c_str(), 5, reason));
    EXPECT_EQ(reason, "Is a directory");
    // A device can be opened and written, so without a check of its own this save would not fail
    // with a system error.
    EXPECT_FALSE(image.Save("/dev/null", 5, reason));
    EXPECT_EQ(reason, "Not a regular file");
    image.kind = 4;
    EXPECT_FALSE(image.Save(dir.Path("k.jpg").c_str(), 5, reason));
    EXPECT_EQ(reason, "This image has no file format to be saved in");

    // A write-size limit makes writes fail as a full disk would (the tests
    // run as root, for whom permissions make nothing fail). In a child, so
    // that the limit does not outlive the case.
    for (int32_t kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        image.kind = kind;
        // The name has no extension, so the format can only come from kind.
        const std::string path = dir.Path("limited" + std::to_string(kind));
        // The child's answer travels in its exit code, since a failed expectation there would not
        // reach this process: 0 is the right reason, 1 another reason, 2 a save that wrongly
        // succeeded.
        const int code = InChildWritingAtMost(4096, [&] {
            std::string why;
            if (image.Save(path.c_str(), 5, why))
                return 2;
            return why == "File too large" ? 0 : 1;
        });
        EXPECT_EQ(code, 0);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    image.kind = 1;
    // Runs in the parent, where the limit was never set. The text still holds the message of the
    // kind 4 save, so the empty string shows that success clears it.
    EXPECT_TRUE(image.Save(dir.Path("fine.jpg").c_str(), 5, reason));
    EXPECT_EQ(reason, "");
}

TEST_F(ImageFileTest, SeveralPagesAreSeenInATiffOnly)
{
    ImageBuffer image;
    FillPattern(image, 8, 6);
    const std::string two = dir.Path("two.tif");
    // The flags are: create a new file, not read-only, keep the page cache in memory.
    FIMULTIBITMAP* pages = FreeImage_OpenMultiBitmap(FIF_TIFF, two.c_str(), TRUE, FALSE, TRUE, 0);
    ASSERT_NE(pages, nullptr);
    for (int page = 0; page < 2; ++page) {
        FIBITMAP* bitmap = MakeKnownColours();
        FreeImage_AppendPage(pages, bitmap);
        // Appending stores the page's data in the library's cache, so the bitmap still belongs to
        // the test and must be unloaded here.
        FreeImage_Unload(bitmap);
    }
    // The pages are written out to the file on closing, so nothing may read it earlier.
    ASSERT_TRUE(FreeImage_CloseMultiBitmap(pages, 0));
    image.kind = 3;
    ASSERT_TRUE(image.Save(dir.Path("one.tif").c_str(), 5));
    image.kind = 1;
    ASSERT_TRUE(image.Save(dir.Path("photo.jpg").c_str(), 5));
    // A directory chain that points back at its first directory.
    std::string looped = ReadWholeFile(dir.Path("one.tif"));
    // Overwrites the link to the next directory with 0x16 = 22, the offset of the first. The
    // position follows from what Save writes: 22 + 2 bytes of entry count + 12 entries of 12 bytes
    // = 168. Another entry or a moved directory would shift it.
    looped.replace(168, 4, std::string("\x16\x00\x00\x00", 4));
    WriteWholeFile(dir.Path("looped.tif"), looped);

    EXPECT_TRUE(ImageFileHasSeveralPages(two.c_str()));
    EXPECT_FALSE(ImageFileHasSeveralPages(dir.Path("one.tif").c_str()));
    // The walk along the directories has to end although the chain does not, and a repeated
    // directory does not count as another page.
    EXPECT_FALSE(ImageFileHasSeveralPages(dir.Path("looped.tif").c_str()));
    EXPECT_FALSE(ImageFileHasSeveralPages(dir.Path("photo.jpg").c_str()));
    EXPECT_FALSE(ImageFileHasSeveralPages(dir.Path("missing.tif").c_str()));
    // The first page is what loads.
    ImageBuffer first;
    std::string error;
    ASSERT_EQ(first.Load(two.c_str(), error), 1);
    ExpectKnownColours(first);
}

// A profile header that says RGB (or grey) data, padded to a plausible size.
std::string ProfileFor(const char* colourSpace)
{
    // An ICC header of 128 bytes and a 4-byte tag count, left at 0.
    std::string profile(132, '\0');
    // The size field is a big-endian number in bytes 0 to 3, so 132 fits into the last of them.
    profile[3] = char(132);
    profile.replace(12, 4, "mntr");
    // The colour space must be exactly four characters, with RGB padded by a space. A different
    // length would resize the string and shift the fields behind it.
    profile.replace(16, 4, colourSpace);
    profile.replace(20, 4, "XYZ ");
    profile.replace(36, 4, "acsp");
    return profile;
}

TEST_F(ImageFileTest, JpegSavedAsJpegKeepsProfileExifAndXmp)
{
    // A source made with the library's own metadata calls: an RGB profile,
    // an EXIF block whose orientation says "turn right", and an XMP packet.
    FIBITMAP* bitmap = MakeKnownColours();
    const std::string profile = ProfileFor("RGB ");
    // The library copies the bytes. The cast is there only because its C interface takes a
    // non-const pointer.
    FreeImage_CreateICCProfile(bitmap, const_cast<char*>(profile.data()), long(profile.size()));
    // "Exif\0\0", a little-endian TIFF header, one entry: Orientation = 6.
    const std::string exif("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 32);
    const std::string xmp = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF/></x:xmpmeta>";
    // Length and count are set before the value, because the library checks them against each
    // other and copies that many bytes. They are equal here since both types used have one-byte
    // elements. The bitmap gets its own copy of the tag, so the tag is deleted at the end.
    auto setTag = [&](FREE_IMAGE_MDMODEL model, const char* key, FREE_IMAGE_MDTYPE type, const std::string& v) {
        FITAG* tag = FreeImage_CreateTag();
        FreeImage_SetTagKey(tag, key);
        FreeImage_SetTagType(tag, type);
        FreeImage_SetTagLength(tag, DWORD(v.size()));
        FreeImage_SetTagCount(tag, DWORD(v.size()));
        FreeImage_SetTagValue(tag, v.data());
        FreeImage_SetMetadata(model, bitmap, key, tag);
        FreeImage_DeleteTag(tag);
    };
    setTag(FIMD_EXIF_RAW, "ExifRaw", FIDT_BYTE, exif);
    setTag(FIMD_XMP, "XMLPacket", FIDT_ASCII, xmp);
    const std::string source = dir.Path("source.jpg");
    ASSERT_TRUE(SaveBitmap(bitmap, FIF_JPEG, source, JPEG_QUALITYSUPERB));

    ImageBuffer image;
    std::string error;
    ASSERT_EQ(image.Load(source.c_str(), error), 1);
    EXPECT_EQ(image.metadata.iccProfile, profile);
    EXPECT_EQ(image.metadata.exif, exif);
    EXPECT_EQ(image.metadata.xmp, xmp);
    EXPECT_EQ(image.width, 4); // not turned by the orientation
    const std::string saved = dir.Path("saved.jpg");
    ASSERT_TRUE(image.Save(saved.c_str(), 5));

    // Read back with the library and not with ImageBuffer::Load, so that a mistake shared by Load
    // and Save cannot hide itself.
    FIBITMAP* back = FreeImage_Load(FIF_JPEG, saved.c_str(), 0);
    ASSERT_NE(back, nullptr);
    const FIICCPROFILE* backProfile = FreeImage_GetICCProfile(back);
    ASSERT_NE(backProfile->data, nullptr);
    // Built with an explicit size because the profile contains zero bytes.
    EXPECT_EQ(std::string(static_cast<const char*>(backProfile->data), size_t(backProfile->size)), profile);
    FITAG* tag = nullptr;
    ASSERT_TRUE(FreeImage_GetMetadata(FIMD_EXIF_RAW, back, "ExifRaw", &tag));
    EXPECT_EQ(std::string(static_cast<const char*>(FreeImage_GetTagValue(tag)), FreeImage_GetTagLength(tag)), exif);
    // The library decodes this tag from the raw block, so the 6 shows that the block is still
    // readable EXIF and not just the same bytes. The tags found here belong to the bitmap, which
    // is why it is unloaded only after the last one is read.
    ASSERT_TRUE(FreeImage_GetMetadata(FIMD_EXIF_MAIN, back, "Orientation", &tag));
    EXPECT_EQ(*static_cast<const uint16_t*>(FreeImage_GetTagValue(tag)), 6);
    ASSERT_TRUE(FreeImage_GetMetadata(FIMD_XMP, back, "XMLPacket", &tag));
    EXPECT_EQ(std::string(static_cast<const char*>(FreeImage_GetTagValue(tag)), FreeImage_GetTagLength(tag)), xmp);
    FreeImage_Unload(back);

    // Saved as TIFF, or from a buffer that did not come from a JPEG, nothing
    // is carried; a grey profile is not kept for RGB pixels.
    ImageBuffer whole;
    // A copy of the whole picture keeps the metadata, while the 2 x 2 cut below loses all of it.
    whole.CopyRegion(image, 0, 0, image.width, image.height);
    EXPECT_EQ(whole.metadata.exif, exif);
    ImageBuffer crop;
    crop.CopyRegion(image, 0, 0, 2, 2);
    EXPECT_TRUE(crop.metadata.Empty());
    // The pixels are the same RGB ones as before; only the profile attached to them claims grey.
    FIBITMAP* grey = MakeKnownColours();
    const std::string greyProfile = ProfileFor("GRAY");
    FreeImage_CreateICCProfile(grey, const_cast<char*>(greyProfile.data()), long(greyProfile.size()));
    ASSERT_TRUE(SaveBitmap(grey, FIF_JPEG, dir.Path("grey-profile.jpg"), JPEG_QUALITYSUPERB));
    ImageBuffer greyed;
    ASSERT_EQ(greyed.Load(dir.Path("grey-profile.jpg").c_str(), error), 1);
    EXPECT_EQ(greyed.metadata.iccProfile, "");
}

TEST_F(ImageFileTest, InterruptedSaveLeavesNoTemporaryAndTheTargetWhole)
{
    ImageBuffer image;
    // Large so that a save lasts long enough to be hit: with 16-bit samples it is 3000 * 2000 * 6
    // = 36 million bytes.
    FillPattern(image, 3000, 2000);
    for (int signalNumber : {SIGINT, SIGTERM}) {
        for (int32_t kind : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "signal " << signalNumber << ", kind " << kind);
            image.kind = kind;
            const std::string target = dir.Path("photo");
            // Written anew in each round, since the child of the round before may have replaced
            // it.
            WriteWholeFile(target, "the old photo");
            const pid_t child = fork();
            if (child == 0) {
                signal(signalNumber, SIG_DFL); // also where the test runner ignores it
                // Ends the child should the signal never come, as its loop has no other way out.
                // It would then die of SIGALRM, which the check of the signal number would report.
                alarm(60);
                for (;;) // saved again and again until the signal comes
                    image.Save(target.c_str(), 5);
            }
            // The signal goes once a temporary is there, in the middle of a save.
            bool seen = false;
            // Waits at most 20000 times half a millisecond, about 10 seconds.
            for (int wait = 0; wait < 20000 && !seen; ++wait) {
                seen = TemporariesIn(dir.path()) > 0;
                if (!seen)
                    usleep(500);
            }
            EXPECT_TRUE(seen);
            // Sent even if no temporary was seen; otherwise waitpid would wait on a child that
            // goes on saving.
            kill(child, signalNumber);
            int status = 0;
            waitpid(child, &status, 0);
            // The child must die of the signal itself. Cleaning up and then leaving with an
            // ordinary exit code would fail here.
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), signalNumber);
            EXPECT_EQ(TemporariesIn(dir.path()), 0u);
            // Whole: the old content, or a complete new file.
            const std::string now = ReadWholeFile(target);
            // The child may have finished some saves before the signal, so a new file is as good
            // as the old one, provided that it loads completely.
            if (now != "the old photo") {
                ImageBuffer back;
                std::string error;
                ASSERT_EQ(back.Load(target.c_str(), error), 1) << error;
                EXPECT_EQ(back.width, 3000);
            }
        }
    }
}

} // namespace
