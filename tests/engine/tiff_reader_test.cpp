/*
 * Builds TIFF files in memory, writes them to a temporary folder and checks what QRMtiffreader
 * makes of them as it is constructed. TiffFile and RgbTiff describe a valid file; a test either
 * edits the fields before Bytes() lays the file out or patches the finished bytes, which can also
 * break the header and the directory. ExpectImage then holds the reader to the source image, and
 * ExpectRefused to an error text with no planes left and the file closed. Together the cases fix
 * which variants are read, which are refused with which text, and that refusal comes before large
 * allocations.
 */
#include "engine/tiff_reader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "tests/support/images.h"
#include "tests/support/process_status.h"
#include "tests/support/sanitizer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tiff_files.h"

namespace {

// The samples a file of the given bits per sample gives back for an image.
uint16_t Expected(uint16_t sample, int bits)
{
    // An 8-bit file keeps just the high byte, which the reader puts back in the high byte: 0x1234
    // returns as 0x1200. A 16-bit file returns the sample unchanged.
    return bits == 8 ? uint16_t(sample & 0xFF00) : sample;
}

// The ASSERT lines leave this helper at the first mismatch of state or size, before the loop
// indexes the reader's planes by the image's dimensions; the calling test goes on. Wrong pixels
// are counted, so a bad image gives one failure and not one per pixel.
void ExpectImage(const QRMtiffreader& reader, const ImageBuffer& image, int bits)
{
    ASSERT_EQ(reader.loaded, 1) << reader.errorText;
    EXPECT_EQ(reader.errorText, "");
    ASSERT_EQ(reader.width, image.width);
    ASSERT_EQ(reader.height, image.height);
    EXPECT_EQ(reader.bitsPerSample, bits);
    const size_t n = size_t(image.width) * size_t(image.height);
    size_t wrong = 0;
    for (size_t k = 0; k < n; ++k)
        wrong += reader.red[k] != Expected(image.red[k], bits) || reader.green[k] != Expected(image.green[k], bits) ||
                 reader.blue[k] != Expected(image.blue[k], bits);
    EXPECT_EQ(wrong, 0u);
}

// A null `error` accepts any refusal as long as it has a text. The null planes and the closed file
// are part of the contract: a reader that gives up halfway must not leave partial results or an
// open file behind.
void ExpectRefused(const QRMtiffreader& reader, const char* error)
{
    EXPECT_EQ(reader.loaded, 0);
    if (error)
        EXPECT_EQ(reader.errorText, error);
    else
        EXPECT_NE(reader.errorText, "");
    EXPECT_EQ(reader.red, nullptr);
    EXPECT_EQ(reader.green, nullptr);
    EXPECT_EQ(reader.blue, nullptr);
    EXPECT_EQ(reader.file.isOpen, 0);
}

// Each test gets a fresh fixture, so `image`, the folder and the file counter start anew; tests
// may refill `image` without affecting one another.
class TiffReaderTest : public testing::Test {
protected:
    void SetUp() override { FillPattern(image, 4, 5, 7); }

    std::string Write(const std::string& bytes)
    {
        // The counter gives each file its own name, so several files written by one test do not
        // overwrite each other.
        const std::string path = dir.Path("file" + std::to_string(files++) + ".tif");
        WriteWholeFile(path, bytes);
        return path;
    }
    std::unique_ptr<QRMtiffreader> Read(const std::string& bytes)
    {
        // The path string is a temporary that ends with this statement, so its characters are
        // valid only while the reader is being constructed.
        return std::make_unique<QRMtiffreader>(Write(bytes).c_str());
    }

    ImageBuffer image; // 4 x 5
    TempDir dir;
    int files = 0;
};

TEST_F(TiffReaderTest, BothByteOrdersAndBitDepthsGiveTheSamples)
{
    // With 5 rows in the image, 5 rows per strip make one strip, 2 make three strips of 2, 2 and 1
    // rows, and 1 makes five. The short last strip checks that its size comes from the rows that
    // are left.
    for (int bits : {8, 16})
        for (bool little : {true, false})
            for (uint32_t rowsPerStrip : {5u, 2u, 1u}) {
                SCOPED_TRACE(testing::Message() << bits << " bits, " << (little ? "II" : "MM") << ", "
                                                << rowsPerStrip << " rows per strip");
                auto reader = Read(RgbTiff(image, bits, little, rowsPerStrip).Bytes());
                ExpectImage(*reader, image, bits);
                EXPECT_EQ(reader->littleEndian, little ? 1 : 0);
            }
}

TEST_F(TiffReaderTest, EightBitSamplesAreStoredTimes256)
{
    // Pixel 0 holds 0, 0x4000 and 0x8000 in red, green and blue, and pixel 1 holds 0xFFFF in all
    // three. The high byte of 0x8000 is 0x80, hence the 0x80 * 256 expected for blue below.
    FillImage(image, 2, 1, [](int32_t x, int32_t, int c) -> uint16_t { return x ? 0xFFFF : uint16_t(c * 0x4000); });
    auto eight = Read(RgbTiff(image, 8, true, 1).Bytes());
    ASSERT_EQ(eight->loaded, 1);
    EXPECT_EQ(eight->red[1], 65280); // 255, not 65535
    EXPECT_EQ(eight->blue[0], 0x80 * 256);
    auto sixteen = Read(RgbTiff(image, 16, false, 1).Bytes());
    ASSERT_EQ(sixteen->loaded, 1);
    EXPECT_EQ(sixteen->red[1], 65535);
}

TEST_F(TiffReaderTest, RefusalsCarryTheirTexts)
{
    const char* kNotTiff = "This file is not a valid TIFF file";
    const char* kCompressed = "Compressed TIFF files are not supported";
    const char* kInvalid = "Invalid TIFF file";
    const char* kTooLarge = "TIFF image resolution is too large";
    const char* kUnsupported = "Unsupported TIFF file format";

    // Changes the fields before the file is laid out, so the result is a well-formed file with
    // unusual contents.
    auto edited = [&](std::function<void(TiffFile&)> edit) {
        TiffFile file = RgbTiff(image, 16, true, 5);
        edit(file);
        return file.Bytes();
    };
    // Changes the finished bytes, for damage that the field list cannot express, such as a wrong
    // byte order mark or a directory offset of 0.
    auto patched = [&](std::function<void(std::string&)> patch) {
        std::string bytes = RgbTiff(image, 16, true, 5).Bytes();
        patch(bytes);
        return bytes;
    };
    // One pixel over the largest side the reader takes, and otherwise a complete and valid file.
    ImageBuffer wide;
    FillPattern(wide, 10001, 1);

    // The texts also fix the order of the checks. The file that claims 10001 rows holds data for 5
    // and would fail on its strips as well, yet it must be refused for its size. Removing
    // BitsPerSample or SamplesPerPixel leaves the TIFF default of 1, which is why those two cases
    // are unsupported and not invalid.
    const struct {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"IM", patched([](std::string& b) { b[1] = 'M'; }), kNotTiff},
        {"MI", patched([](std::string& b) { b[0] = 'M'; }), kNotTiff},
        {"not a TIFF at all", "GIF89a and more bytes", kNotTiff},
        {"empty", "", kNotTiff},
        {"one byte", "I", kNotTiff},
        {"header cut short", "II*\0", kNotTiff},
        {"PackBits", edited([](TiffFile& f) { f.Set(259, kTiffShort, {32773}); }), kCompressed},
        {"LZW as a LONG", edited([](TiffFile& f) { f.Set(259, kTiffLong, {5}); }), kCompressed},
        {"no width", edited([](TiffFile& f) { f.Remove(256); }), kInvalid},
        {"no length", edited([](TiffFile& f) { f.Remove(257); }), kInvalid},
        {"no strip offsets", edited([](TiffFile& f) { f.Remove(273); }), kInvalid},
        {"width 0", edited([](TiffFile& f) { f.Set(256, kTiffShort, {0}); }), kInvalid},
        {"length 0", edited([](TiffFile& f) { f.Set(257, kTiffLong, {0}); }), kInvalid},
        {"zero rows per strip", edited([](TiffFile& f) { f.Set(278, kTiffShort, {0}); }), kInvalid},
        {"no directory", patched([](std::string& b) { PutLong(b, 4, 0, true); }), kInvalid},
        {"10001 wide", RgbTiff(wide, 16, true, 1).Bytes(), kTooLarge},
        {"10001 tall", edited([](TiffFile& f) { f.Set(257, kTiffShort, {10001}); }), kTooLarge},
        // A LONG width is taken whole, never as its low SHORT (1).
        {"width 65537 as a LONG", edited([](TiffFile& f) { f.Set(256, kTiffLong, {65537}); }), kTooLarge},
        {"four samples", edited([](TiffFile& f) { f.Set(277, kTiffShort, {4}); }), kUnsupported},
        {"one sample", edited([](TiffFile& f) { f.Set(277, kTiffShort, {1}); }), kUnsupported},
        {"no samples per pixel", edited([](TiffFile& f) { f.Remove(277); }), kUnsupported},
        {"planar 2", edited([](TiffFile& f) { f.Set(284, kTiffShort, {2}); }), kUnsupported},
        {"12 bits", edited([](TiffFile& f) { f.Set(258, kTiffShort, {12, 12, 12}); }), kUnsupported},
        {"32 bits", edited([](TiffFile& f) { f.Set(258, kTiffShort, {32, 32, 32}); }), kUnsupported},
        {"1 bit by default", edited([](TiffFile& f) { f.Remove(258); }), kUnsupported},
        {"16, 8, 8 bits", edited([](TiffFile& f) { f.Set(258, kTiffShort, {16, 8, 8}); }), kUnsupported},
        // Three samples are red, green and blue only in an RGB file; the
        // image library converts the other colour spaces.
        {"YCbCr", edited([](TiffFile& f) { f.Set(262, kTiffShort, {6}); }), kUnsupported},
        {"CIE Lab", edited([](TiffFile& f) { f.Set(262, kTiffShort, {8}); }), kUnsupported},
        {"grey with three samples", edited([](TiffFile& f) { f.Set(262, kTiffShort, {1}); }), kUnsupported},
        {"no PhotometricInterpretation", edited([](TiffFile& f) { f.Remove(262); }), kUnsupported},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused(*Read(c.bytes), c.error);
    }
    // A file that cannot be opened has its own text, distinct from those for bad contents.
    ExpectRefused(QRMtiffreader(dir.Path("missing.tif").c_str()), "Unable to open the TIFF file");
}

TEST_F(TiffReaderTest, AcceptedVariants)
{
    const struct {
        const char* name;
        int bits; // of the samples in the file
        // The value 4294967295 stands for a single strip. Rounding up in 32 bits would go wrong
        // there: 5 + 4294967295 - 1 wraps to 3, and 3 / 4294967295 gives 0 strips.
        uint32_t rowsPerStrip;
        // Runs before the file is laid out. Two SHORT offsets take 4 bytes and so stand in the
        // entry itself, while two LONG offsets need a table elsewhere in the file.
        std::function<void(TiffFile&)> edit;
        // Runs on the finished bytes and gets the TiffFile to find positions. An entry has 12
        // bytes: the tag at 0, the type at 2, the count at 4 and the value at 8, so + 10 lies
        // behind a SHORT value. The next-directory offset follows the 8-byte header, the 2-byte
        // entry count and the entries, at 10 + 12 * n.
        std::function<void(std::string&, const TiffFile&)> patch;
    } cases[] = {
        {"BitsPerSample 0 counts as 8", 8, 5, [](TiffFile& f) { f.Set(258, kTiffShort, {0, 0, 0}); }, nullptr},
        {"one BitsPerSample value", 16, 5, [](TiffFile& f) { f.Set(258, kTiffShort, {16}); }, nullptr},
        {"BitsPerSample as LONGs", 16, 5, [](TiffFile& f) { f.Set(258, kTiffLong, {16, 16, 16}); }, nullptr},
        {"rows per strip 4294967295", 16, 5, [](TiffFile& f) { f.Set(278, kTiffLong, {4294967295u}); }, nullptr},
        {"rows per strip absent", 16, 5, [](TiffFile& f) { f.Remove(278); }, nullptr},
        {"strip sizes are computed, not read", 16, 2, [](TiffFile& f) { f.Set(279, kTiffLong, {1, 0, 99999}); },
         nullptr},
        {"no StripByteCounts", 8, 2, [](TiffFile& f) { f.Remove(279); }, nullptr},
        {"two strips with SHORT offsets", 16, 3, [](TiffFile& f) { f.Set(273, kTiffShort, {}); }, nullptr},
        {"Compression 0", 8, 5, [](TiffFile& f) { f.Set(259, kTiffShort, {0}); }, nullptr},
        {"PhotometricInterpretation as a LONG", 16, 5, [](TiffFile& f) { f.Set(262, kTiffLong, {2}); }, nullptr},
        {"planar 1", 16, 2, [](TiffFile& f) { f.Set(284, kTiffShort, {1}); }, nullptr},
        {"planar 0", 16, 2, [](TiffFile& f) { f.Set(284, kTiffLong, {0}); }, nullptr},
        {"sizes as LONGs", 8, 2,
         [](TiffFile& f) {
             f.Set(256, kTiffLong, {4});
             f.Set(257, kTiffLong, {5});
             f.Set(278, kTiffShort, {2});
         },
         nullptr},
        {"the later of two width entries counts", 16, 5,
         [](TiffFile& f) {
             // The existing entry gets the wrong width and the appended one the right width, so a
             // reader that kept the first would report 99.
             f.Set(256, kTiffShort, {99});
             f.fields.push_back({256, kTiffShort, {4}});
         },
         nullptr},
        {"other tags passed over", 16, 2,
         [](TiffFile& f) {
             // Tag 270 goes ahead of 256, out of the ascending order that TIFF asks for, so the
             // reader must not depend on sorted entries. All three added values are longer than 4
             // bytes and stand outside their entries.
             f.fields.insert(f.fields.begin(), {270, kTiffAscii, {'h', 'e', 'l', 'l', 'o', 0}});
             f.fields.push_back({282, kTiffRational, {300, 1}});
             f.fields.push_back({33432, kTiffByte, {1, 2, 3, 4, 5, 6, 7}});
         },
         nullptr},
        {"43 at offset 2", 16, 5, nullptr, [](std::string& b, const TiffFile& f) { PutShort(b, 2, 43, f.littleEndian); }},
        {"a next directory is not read", 16, 5, nullptr,
         [](std::string& b, const TiffFile& f) { PutLong(b, 10 + 12 * f.fields.size(), 0xFFFFFFF0u, f.littleEndian); }},
        {"more strip offsets than strips", 16, 2, nullptr,
         [](std::string& b, const TiffFile& f) { PutLong(b, f.EntryOffset(273) + 4, 1000, f.littleEndian); }},
        // A SHORT width stands in the first two value bytes; the other two
        // are not part of it.
        {"filler behind a SHORT width", 16, 5, nullptr,
         [](std::string& b, const TiffFile& f) { PutShort(b, f.EntryOffset(256) + 10, 0xFFFF, f.littleEndian); }},
    };
    for (const auto& c : cases)
        for (bool little : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (little ? ", II" : ", MM"));
            TiffFile file = RgbTiff(image, c.bits, little, c.rowsPerStrip);
            // Calling an empty std::function throws, so a case with nullptr for either step has to
            // skip it.
            if (c.edit)
                c.edit(file);
            std::string bytes = file.Bytes();
            if (c.patch)
                c.patch(bytes, file);
            // ExpectImage also compares bitsPerSample, so the file that states 0 bits must be
            // reported as 8.
            ExpectImage(*Read(bytes), image, c.bits);
        }
}

TEST_F(TiffReaderTest, SideLimitIsTenThousand)
{
    // Both sides are tried at exactly 10000, each with the other side at 1, which keeps the files
    // small.
    ImageBuffer line;
    FillPattern(line, 10000, 1);
    ExpectImage(*Read(RgbTiff(line, 16, false, 1).Bytes()), line, 16);
    ImageBuffer column;
    FillPattern(column, 1, 10000);
    ExpectImage(*Read(RgbTiff(column, 8, true, 64).Bytes()), column, 8);

    // ImageBuffer can write a width that the reader refuses: the limit belongs to reading alone.
    ImageBuffer wider;
    FillPattern(wider, 10001, 1);
    wider.kind = 3;
    const std::string path = dir.Path("written.tif");
    ASSERT_TRUE(wider.WriteTiff16(path.c_str()));
    ExpectRefused(QRMtiffreader(path.c_str()), "TIFF image resolution is too large");
}

// Files that lie about their content. Each is refused before anything large
// is allocated; where the process's address space can be limited, the
// reader runs again in a child process that could not have the memory.
TEST_F(TiffReaderTest, HostileFilesAreRefusedWithoutLargeAllocations)
{
    const char* kInvalid = "Invalid TIFF file";

    // Big-endian, so the patches below pass `false` for the byte order. Three LONG offsets take 12
    // bytes and three SHORT bit depths take 6; neither fits the 4 value bytes of an entry, so the
    // value field at + 8 holds a file offset that a patch can point elsewhere.
    TiffFile base = RgbTiff(image, 16, false, 2); // three strips, tables at offsets
    auto patched = [&](std::function<void(std::string&)> patch) {
        std::string bytes = base.Bytes();
        patch(bytes);
        return bytes;
    };
    auto edited = [&](std::function<void(TiffFile&)> edit) {
        TiffFile file = base;
        edit(file);
        return file.Bytes();
    };

    // 10000 x 10000 claimed, with a strip of 100 bytes: about 200 bytes.
    TiffFile claim;
    // Without RowsPerStrip the whole image is one strip, which would need 10000 * 10000 * 3 * 2 =
    // 600,000,000 bytes.
    claim.fields = {{256, kTiffShort, {10000}}, {257, kTiffShort, {10000}}, {258, kTiffShort, {16}},
                    {262, kTiffShort, {2}},     {273, kTiffLong, {}},       {277, kTiffShort, {3}}};
    claim.strips = {std::string(100, 'x')};
    const std::string claimBytes = claim.Bytes();
    EXPECT_LE(claimBytes.size(), 200u);

    // 10000 strips of one 10000-pixel row each, all pointing at the one row
    // the file holds: each strip fits, together they claim 300 MB.
    TiffFile overlapping;
    // A check of each strip against the file size passes here, since 8 + 30000 lies inside the
    // file. Only the total shows the lie: 10000 strips of 30000 bytes each.
    overlapping.fields = {{256, kTiffShort, {10000}}, {257, kTiffShort, {10000}}, {258, kTiffShort, {8, 8, 8}},
                          {262, kTiffShort, {2}}, {273, kTiffLong, std::vector<uint32_t>(10000, 8)},
                          {277, kTiffShort, {3}}, {278, kTiffShort, {1}}};
    overlapping.strips = {std::string(30000, 'r')};

    // Taken from `base`, and valid in each patched copy because `patched` lays out the same
    // unedited fields again.
    const size_t stripTable = base.EntryOffset(273);
    const size_t bitsEntry = base.EntryOffset(258);
    // The offset 0xFFFFFFFF tests the bounds arithmetic: the last strip has one row of 4 * 3 * 2 =
    // 24 bytes, and 0xFFFFFFFF + 24 in 32 bits is 23, which would seem to lie inside the file.
    // Sums of an offset and a size therefore need a wider type.
    const struct {
        const char* name;
        std::string bytes;
        const char* error; // nullptr: any refusal
    } cases[] = {
        {"200 bytes claiming 10000 x 10000", claimBytes, kInvalid},
        {"strips overlapping to claim 300 MB", overlapping.Bytes(), kInvalid},
        {"directory past the end", patched([](std::string& b) { PutLong(b, 4, 0x7FFFFFF0u, false); }), kInvalid},
        {"directory at 4 GiB - 1", patched([](std::string& b) { PutLong(b, 4, 0xFFFFFFFFu, false); }), kInvalid},
        {"directory at the header", patched([](std::string& b) { PutLong(b, 4, 1, false); }), nullptr},
        {"65535 entries in a small file", patched([](std::string& b) { PutShort(b, 8, 65535, false); }), kInvalid},
        {"strip offset table past the end",
         patched([&](std::string& b) { PutLong(b, stripTable + 8, 0xFFFFFFF0u, false); }), kInvalid},
        {"fewer strip offsets than strips", patched([&](std::string& b) { PutLong(b, stripTable + 4, 2, false); }),
         kInvalid},
        {"no strip offset at all", patched([&](std::string& b) { PutLong(b, stripTable + 4, 0, false); }), kInvalid},
        {"strip offset past the end", edited([](TiffFile& f) { f.Set(273, kTiffLong, {8, 8, 100000}); }), kInvalid},
        {"strip offset wrapping 32 bits",
         edited([](TiffFile& f) { f.Set(273, kTiffLong, {8, 8, 0xFFFFFFFFu}); }), kInvalid},
        {"last strip one byte short", patched([](std::string& b) { b.pop_back(); }), kInvalid},
        {"strip offsets as ASCII", edited([](TiffFile& f) { f.Set(273, kTiffAscii, {8, 8, 8}); }), kInvalid},
        {"width as a RATIONAL", edited([](TiffFile& f) { f.Set(256, kTiffRational, {4, 1}); }), kInvalid},
        {"width as a BYTE", edited([](TiffFile& f) { f.Set(256, kTiffByte, {4}); }), kInvalid},
        {"width without values", edited([](TiffFile& f) { f.Set(256, kTiffShort, {}); }), kInvalid},
        {"BitsPerSample table past the end",
         patched([&](std::string& b) { PutLong(b, bitsEntry + 8, 0xFFFFFFF0u, false); }), kInvalid},
        {"rows per strip 1 with one strip offset",
         edited([](TiffFile& f) {
             // One row per strip makes five strips for the 5 rows, but a single offset is given.
             f.Set(278, kTiffLong, {1});
             f.Set(273, kTiffLong, {8});
         }),
         kInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.bytes);
        // The first run, without a limit, reports which expectation failed; the child can only
        // pass or fail. The child's limit counts the whole address space, so the current VmSize,
        // turned from KiB into bytes by << 10, is added to the 64 MB. The limit ends with the
        // child, and _exit leaves without running the exit handlers copied from the parent.
        ExpectRefused(QRMtiffreader(path.c_str()), c.error);
#ifndef TESSVALE_UNDER_ASAN
        // A child with 64 MB of address space to spare: an allocation of the
        // claimed planes would fail there and give a different refusal.
        EXPECT_EXIT(
            {
                rlimit limit{};
                limit.rlim_cur = limit.rlim_max = (StatusKiB("VmSize:") << 10) + (uint64_t(64) << 20);
                setrlimit(RLIMIT_AS, &limit);
                QRMtiffreader reader(path.c_str());
                _exit(!reader.loaded && (c.error == nullptr || reader.errorText == c.error) ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
#endif
    }
}

TEST_F(TiffReaderTest, EveryTruncationOfAThreeStripFileIsRefused)
{
    for (int bits : {8, 16})
        for (bool little : {true, false}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, " << (little ? "II" : "MM"));
            const std::string whole = RgbTiff(image, bits, little, 2).Bytes();
            const std::string path = dir.Path("cut.tif");
            // Stops one byte short of the whole file. The last byte must therefore belong to
            // something the reader needs; padding at the end of the file would make the longest
            // cut readable.
            for (size_t length = 0; length < whole.size(); ++length) {
                SCOPED_TRACE(length);
                WriteWholeFile(path, whole.substr(0, length));
                // No text is given because it depends on where the cut falls: a file cut inside
                // the header is not a TIFF file, one cut later is an invalid one.
                ExpectRefused(QRMtiffreader(path.c_str()), nullptr);
            }
            // The uncut file must load, which shows that the refusals above came from the cuts and
            // not from the file itself.
            WriteWholeFile(path, whole);
            ExpectImage(QRMtiffreader(path.c_str()), image, bits);
        }
}

} // namespace
