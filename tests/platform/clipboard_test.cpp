// The clipboard's Qt side on the headless platform: what a copy offers under
// each type, and what a paste makes of pictures in formats, sizes and
// conditions that the window's tests do not reach.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <cstring>

#include "platform/bitmap_info.h"
#include "platform/qt_services.h"
#include "platform/test_clipboard.h"
#include "platform/test_desktop.h"
#include "tests/support/clipboard_pictures.h"

namespace {

// The limit counts pixels, not bytes: 268435456 of them, or a square of 16384 x 16384.
constexpr int64_t kProgramLimit = int64_t(1) << 28; // the image buffer's own

// The test's blocks are made as strings, while the clipboard services take and give vectors; this
// bridges the two.
std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Each char goes through uint8_t first: a plain char above 127 may be negative, and widening it
// would set the higher bits of the sum. The bytes 36 00 00 00 give 54. The caller makes sure that
// four bytes exist from at on.
uint32_t LittleEndian32(const std::string& s, size_t at)
{
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}

// No format is named, so Qt tells it from the bytes. A failure leaves a null image, which
// ShowsPicture reports before it looks at a pixel.
QImage Decode(const std::string& bytes)
{
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()));
    return image;
}

// An empty string stands for a failed write, so callers assert that the result is not empty. PNG
// is lossless: the compression setting changes the time and the size, not the pixels.
std::string Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setCompression(1);
    if (!writer.write(image))
        return "";
    return std::string(bytes.constData(), size_t(bytes.size()));
}

::testing::AssertionResult ShowsPicture(const QImage& image, const Picture& picture)
{
    if (image.isNull())
        return ::testing::AssertionFailure() << "does not decode";
    if (image.width() != picture.width || image.height() != picture.height)
        return ::testing::AssertionFailure() << "size " << image.width() << "x" << image.height();
    // The copied picture is opaque, so an alpha channel would mean that the copy had added
    // something, even if the colours agreed.
    if (image.hasAlphaChannel())
        return ::testing::AssertionFailure() << "has an alpha channel";
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x) {
            const QRgb got = image.pixel(x, y);
            const Rgba want = picture.At(x, y);
            if (qRed(got) != want.r || qGreen(got) != want.g || qBlue(got) != want.b)
                return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ")";
        }
    return ::testing::AssertionSuccess();
}

// The colour of pixel (x, y) (y from the top) of a 24-bit bottom-up block.
Rgba BlockPixel(const std::vector<uint8_t>& block, int32_t x, int32_t y)
{
    // The header is copied out because a byte vector promises no alignment for a struct. Nothing
    // here checks the length, so callers first make sure that the block holds its header and all
    // its rows.
    BitmapInfoHeader h;
    std::memcpy(&h, block.data(), sizeof h);
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and a stride of 16. The top
    // row is stored last, so in a 2 x 3 block pixel (1, 2) lies in the first stored row, at 40 + 0
    // + 3 = 43, as blue, green, red.
    const size_t stride = size_t((3 * int64_t(h.biWidth) + 3) / 4 * 4);
    const uint8_t* p = block.data() + h.biSize + size_t(h.biHeight - 1 - y) * stride + 3 * size_t(x);
    return Rgba{p[2], p[1], p[0], 255};
}

class ClipboardTest : public testing::Test {
protected:
    // The clipboard belongs to the Qt application object, which therefore has to exist before a
    // test body touches it. The layout test below works on plain bytes and does without the
    // fixture.
    void SetUp() override { EnsureTestApplication(); }
};

// The layout check every block goes through before its rows are read: a
// 2 x 2 block (rows of 8 bytes) with one header field changed at a time.
TEST(PackedBlockLayoutTest, OnlyWholeUncompressedBottomUp24BitBlocksHaveALayout)
{
    // The unchanged block needs 40 + 2 x 8 = 56 bytes. One colour table entry adds 4, so the rows
    // begin at 44 and 60 bytes are needed. The huge values probe the arithmetic: in 32 bits, 40 +
    // 4 x 0xFFFFFFFF would wrap to 36 and seem to fit.
    struct Case {
        const char* what;
        void (*change)(BitmapInfoHeader&);
        size_t length;
        bool valid;
        uint64_t pixelsAt;
    } cases[] = {
        {"as made", [](BitmapInfoHeader&) {}, 56, true, 40},
        {"one byte short", [](BitmapInfoHeader&) {}, 55, false, 0},
        {"bytes beyond the rows", [](BitmapInfoHeader&) {}, 64, true, 40},
        {"a colour table", [](BitmapInfoHeader& h) { h.biClrUsed = 1; }, 60, true, 44},
        {"a colour table without room", [](BitmapInfoHeader& h) { h.biClrUsed = 1; }, 56, false, 0},
        {"a huge colour table", [](BitmapInfoHeader& h) { h.biClrUsed = 0xFFFFFFFFu; }, 56, false, 0},
        {"a longer header", [](BitmapInfoHeader& h) { h.biSize = 44; }, 60, true, 44},
        {"a short header", [](BitmapInfoHeader& h) { h.biSize = 39; }, 56, false, 0},
        {"a huge header", [](BitmapInfoHeader& h) { h.biSize = 0xFFFFFFFFu; }, 56, false, 0},
        {"32 bits", [](BitmapInfoHeader& h) { h.biBitCount = 32; }, 56, false, 0},
        {"bit fields", [](BitmapInfoHeader& h) { h.biCompression = kBiBitfields; }, 56, false, 0},
        {"no width", [](BitmapInfoHeader& h) { h.biWidth = 0; }, 56, false, 0},
        {"top-down", [](BitmapInfoHeader& h) { h.biHeight = -2; }, 56, false, 0},
        {"huge", [](BitmapInfoHeader& h) { h.biWidth = h.biHeight = 0x7FFFFFFF; }, 56, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BitmapInfoHeader h{};
        h.biSize = 40;
        h.biWidth = 2;
        h.biHeight = 2;
        h.biPlanes = 1;
        h.biBitCount = 24;
        h.biCompression = kBiRgb;
        // The change comes after all the defaults, so it has the last word on its field. The copy
        // below always fits, as the shortest case has 55 bytes and the header 40.
        c.change(h);
        std::vector<uint8_t> block(c.length, 0);
        std::memcpy(block.data(), &h, sizeof h);
        const std::optional<PackedDibLayout> layout = LayoutOfPackedDib(block.data(), block.size());
        ASSERT_EQ(layout.has_value(), c.valid);
        if (layout) {
            EXPECT_EQ(layout->rowBytes, 8u);
            EXPECT_EQ(layout->pixelsAt, c.pixelsAt);
            EXPECT_EQ(layout->header.biWidth, 2);
        }
    }
    // One pixel takes 3 bytes and is padded to 4, three take 9 and are padded to 12, and four fill
    // 12 exactly with no filler.
    for (const auto& [width, bytes] : {std::pair<uint64_t, uint64_t>{1, 4}, {3, 12}, {4, 12}, {5, 16}})
        EXPECT_EQ(DibRowBytes24(width), bytes) << "rows of " << width << " pixels";
    EXPECT_FALSE(LayoutOfPackedDib(nullptr, 56));
    const std::vector<uint8_t> headerOnly(39, 0);
    EXPECT_FALSE(LayoutOfPackedDib(headerOnly.data(), headerOnly.size())) << "shorter than a header";
}

TEST_F(ClipboardTest, ACopyOffersTheBlockItselfABmpFileAndAPngOfOnePicture)
{
    // A width of 101 gives rows of 303 bytes and so one filler byte each, which a width divisible
    // by 4 would not exercise.
    const Picture picture = Gradient(101, 3);
    const std::string block = DibBlock(picture);
    ASSERT_TRUE(QtServices::PutImageOnClipboard(nullptr, Bytes(block)));

    EXPECT_EQ(ClipboardTypes(), (std::vector<std::string>{"application/x-tessvale-dib", "image/bmp", "image/png"}));
    EXPECT_EQ(ClipboardBytes("application/x-tessvale-dib"), block) << "byte for byte";

    const std::optional<std::string> bmp = ClipboardBytes("image/bmp");
    ASSERT_TRUE(bmp);
    // A BMP file is a 14-byte file header followed by the block. With no colour table the rows
    // begin at 14 + 40 = 54.
    ASSERT_EQ(bmp->size(), 14 + block.size());
    EXPECT_EQ(bmp->substr(0, 2), "BM");
    EXPECT_EQ(LittleEndian32(*bmp, 2), 14 + block.size()) << "the file's size";
    EXPECT_EQ(LittleEndian32(*bmp, 6), 0u) << "reserved";
    EXPECT_EQ(LittleEndian32(*bmp, 10), 54u) << "where the rows begin";
    EXPECT_EQ(bmp->substr(14), block);
    EXPECT_TRUE(ShowsPicture(Decode(*bmp), picture));

    const std::optional<std::string> png = ClipboardBytes("image/png");
    ASSERT_TRUE(png);
    // The PNG signature opens with a byte that is not a letter, so the name starts at index 1.
    EXPECT_EQ(png->substr(1, 3), "PNG");
    EXPECT_TRUE(ShowsPicture(Decode(*png), picture));
    EXPECT_EQ(ClipboardBytes("image/png"), png) << "asked again, the same file";
    EXPECT_FALSE(ClipboardBytes("image/jpeg")) << "no other type is offered";
}

TEST_F(ClipboardTest, APasteOfThisProcesssCopyGivesItsBlockBack)
{
    const std::string block = DibBlock(Gradient(7, 5));
    ASSERT_TRUE(QtServices::PutImageOnClipboard(nullptr, Bytes(block)));
    const ClipboardImage taken = QtServices::GetImageFromClipboard(nullptr, kProgramLimit);
    EXPECT_EQ(taken.source, ClipboardImage::Source::OwnBitmap);
    EXPECT_EQ(taken.dib, Bytes(block));
}

// Formats the window's table does not use, each decoded to a bottom-up
// 24-bit block over white.
TEST_F(ClipboardTest, OtherProgramsPicturesBecomeBottomUpBlocksOverWhite)
{
    QImage grey(3, 2, QImage::Format_Grayscale8);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            grey.scanLine(y)[x] = uchar(40 * x + 100 * y);
    // In an indexed image setPixel takes a table index, not a colour, and refuses one beyond the
    // table; the colour table therefore has to be set first.
    QImage indexed(2, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgba(200, 10, 20, 255), qRgba(0, 0, 0, 0), qRgba(100, 50, 250, 128)});
    indexed.setPixel(0, 0, 0);
    indexed.setPixel(1, 0, 1);
    indexed.setPixel(0, 1, 2);
    indexed.setPixel(1, 1, 0);
    QImage deep(2, 1, QImage::Format_RGBA64);
    // Multiplying by 257 repeats the byte in both halves of the 16-bit sample: 10 becomes 0x0A0A.
    // Reducing it to 8 bits gives exactly 10, whether by rounding or by dropping the low byte.
    deep.setPixelColor(0, 0, QColor::fromRgba64(257 * 10, 257 * 20, 257 * 30, 65535));
    deep.setPixelColor(1, 0, QColor::fromRgba64(0, 0, 0, 0));

    const auto rgb = [](uint8_t r, uint8_t g, uint8_t b) { return Rgba{r, g, b, 255}; };
    // Alpha 128 over white: the colour weighs 128, white 127, and adding 127 before the division
    // rounds to the nearest. For 100 this is 45312 / 255 = 177, for 50 it is 152 and for 250 it is
    // 252.
    const uint8_t halfOf100 = uint8_t((100 * 128 + 255 * 127 + 127) / 255);
    const uint8_t halfOf50 = uint8_t((50 * 128 + 255 * 127 + 127) / 255);
    const uint8_t halfOf250 = uint8_t((250 * 128 + 255 * 127 + 127) / 255);
    const struct {
        const char* what;
        std::string type, bytes;
        int32_t width, height;
        std::vector<Rgba> pixels; // top-down
    } cases[] = {
        {"a grey PNG", "image/png", Encode(grey, "png"), 3, 2,
         {rgb(0, 0, 0), rgb(40, 40, 40), rgb(80, 80, 80), rgb(100, 100, 100), rgb(140, 140, 140), rgb(180, 180, 180)}},
        {"a PNG with a palette and transparent entries", "image/png", Encode(indexed, "png"), 2, 2,
         {rgb(200, 10, 20), rgb(255, 255, 255), rgb(halfOf100, halfOf50, halfOf250), rgb(200, 10, 20)}},
        {"a PNG of 16 bits a sample", "image/png", Encode(deep, "png"), 2, 1, {rgb(10, 20, 30), rgb(255, 255, 255)}},
        {"a grey PPM under another type", "image/x-portable-graymap", Encode(grey, "pgm"), 3, 2,
         {rgb(0, 0, 0), rgb(40, 40, 40), rgb(80, 80, 80), rgb(100, 100, 100), rgb(140, 140, 140), rgb(180, 180, 180)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        OfferOnClipboard({{c.type, c.bytes}});
        const ClipboardImage taken = QtServices::GetImageFromClipboard(nullptr, kProgramLimit);
        ASSERT_EQ(taken.source, ClipboardImage::Source::OtherImage);
        BitmapInfoHeader h;
        // The size is asserted before the header is copied, and the full length before BlockPixel
        // reads, since neither step checks bounds itself.
        ASSERT_GE(taken.dib.size(), sizeof h);
        std::memcpy(&h, taken.dib.data(), sizeof h);
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, c.width);
        EXPECT_EQ(h.biHeight, c.height);
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, 24);
        EXPECT_EQ(h.biCompression, kBiRgb);
        EXPECT_EQ(h.biClrUsed, 0u);
        const size_t stride = size_t((3 * c.width + 3) / 4 * 4);
        ASSERT_EQ(taken.dib.size(), 40 + stride * size_t(c.height));
        for (int32_t y = 0; y < c.height; ++y) {
            for (int32_t x = 0; x < c.width; ++x)
                EXPECT_EQ(BlockPixel(taken.dib, x, y), c.pixels[size_t(y * c.width + x)]) << x << "," << y;
            // Three pixels fill 9 of 12 bytes, so bytes 9 to 11 of the row must be 0. Here y
            // counts stored rows from the bottom, which makes no difference as each row is
            // checked.
            for (size_t filler = 3 * size_t(c.width); filler < stride; ++filler)
                EXPECT_EQ(taken.dib[40 + size_t(y) * stride + filler], 0) << "filler of row " << y;
        }
    }
}

// Pictures above the limit the caller gives are passed over like undecodable
// ones, so a smaller picture of another type still gets its turn.
TEST_F(ClipboardTest, PicturesAboveTheLimitArePassedOver)
{
    // 16 pixels exceed the limit of 15 and 6 do not, so the BMP is taken. With a limit of 5
    // neither fits, and the answer is Undecodable rather than None because pictures were offered.
    const Picture big = Gradient(4, 4), small = Gradient(2, 3, 50);
    OfferOnClipboard({{"image/png", PngFile(big)}, {"image/bmp", BmpFile(small)}});
    ClipboardImage taken = QtServices::GetImageFromClipboard(nullptr, 15);
    ASSERT_EQ(taken.source, ClipboardImage::Source::OtherImage);
    EXPECT_EQ(BlockPixel(taken.dib, 1, 2), small.At(1, 2));

    taken = QtServices::GetImageFromClipboard(nullptr, 5);
    EXPECT_EQ(taken.source, ClipboardImage::Source::Undecodable);
    EXPECT_TRUE(taken.dib.empty());
}

// Types a program offers and then gives no bytes for count as not offered:
// a paste then finds nothing, rather than something broken.
TEST_F(ClipboardTest, TypesWithoutBytesAreNotPictures)
{
    const Picture picture = Gradient(3, 3);
    // An empty block under the program's own type must not end the search either: the BMP, the one
    // type with bytes, is taken.
    OfferOnClipboard({{"application/x-tessvale-dib", ""}, {"image/png", ""}, {"image/bmp", BmpFile(picture)}});
    ClipboardImage taken = QtServices::GetImageFromClipboard(nullptr, kProgramLimit);
    ASSERT_EQ(taken.source, ClipboardImage::Source::OtherImage);
    EXPECT_EQ(BlockPixel(taken.dib, 2, 0), picture.At(2, 0));

    OfferOnClipboard({{"image/png", ""}, {"text/plain", "x"}});
    EXPECT_EQ(QtServices::GetImageFromClipboard(nullptr, kProgramLimit).source, ClipboardImage::Source::None);
}

// A PNG whose header announces 100000 x 100000 pixels (and that holds four)
// is refused like any picture that does not decode.
TEST_F(ClipboardTest, APngAnnouncingAHugePictureIsRefused)
{
    std::string png = PngFile(Gradient(2, 2));
    // IHDR's width and height follow the signature, the chunk's length and its name.
    ASSERT_EQ(png.substr(12, 4), "IHDR");
    for (size_t at : {16u, 20u}) {
        // PNG stores its numbers with the high byte first: 00 01 86 A0 is 100000.
        png[at] = 0;
        png[at + 1] = char(0x01);
        png[at + 2] = char(0x86);
        png[at + 3] = char(0xA0);
    }
    // The chunk's CRC-32 over its name and data.
    uint32_t crc = 0xFFFFFFFFu;
    // The checksum covers the 4 bytes of the name and the 13 of data, indices 12 to 28, and is
    // stored from 29 on. It has to match the new sizes, or the picture could be refused as damaged
    // instead of for its size.
    for (size_t i = 12; i < 12 + 4 + 13; ++i) {
        crc ^= uint8_t(png[i]);
        // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial
        // is applied just for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i)
        png[29 + size_t(i)] = char(crc >> (24 - 8 * i));
    {
        QByteArray bytes(png.data(), qsizetype(png.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // Asking for the size reads the header without decoding pixels, so this allocates nothing
        // for the 10000000000 pixels announced.
        ASSERT_EQ(QImageReader(&buffer).size(), QSize(100000, 100000)) << "the header is well-formed";
    }
    OfferOnClipboard({{"image/png", png}});
    const ClipboardImage taken = QtServices::GetImageFromClipboard(nullptr, kProgramLimit);
    EXPECT_EQ(taken.source, ClipboardImage::Source::Undecodable);
}

// Qt's readers refuse pictures above their own allocation limit (128 MB by
// default); one of 16 bits a sample and 17.6 megapixels, which needs more,
// is within the program's limit and must paste.
TEST_F(ClipboardTest, PicturesUpToTheProgramsLimitDecodeBeyondQtsDefault)
{
    std::string png;
    {
        // 4300 x 4100 pixels of 8 bytes are 141040000 bytes, above the 134217728 of 128 MB. The
        // inner scope frees this image before the paste decodes another of the same size.
        QImage deep(4300, 4100, QImage::Format_RGBA64);
        ASSERT_FALSE(deep.isNull());
        deep.fill(QColor::fromRgba64(257 * 200, 257 * 100, 257 * 50, 65535));
        // One odd pixel at the end of the top row shows whether rows are flipped and whether the
        // last column survives.
        deep.setPixelColor(4299, 0, QColor::fromRgba64(257 * 1, 257 * 2, 257 * 3, 65535));
        png = Encode(deep, "png");
    }
    ASSERT_FALSE(png.empty());
    OfferOnClipboard({{"image/png", png}});
    const ClipboardImage taken = QtServices::GetImageFromClipboard(nullptr, kProgramLimit);
    ASSERT_EQ(taken.source, ClipboardImage::Source::OtherImage);
    // 4300 pixels take 12900 bytes, already a multiple of 4, so the rows have no filler.
    EXPECT_EQ(taken.dib.size(), 40u + 12900u * 4100u);
    EXPECT_EQ(BlockPixel(taken.dib, 0, 4099), (Rgba{200, 100, 50, 255}));
    EXPECT_EQ(BlockPixel(taken.dib, 4299, 0), (Rgba{1, 2, 3, 255}));
}

} // namespace
