// Whole and damaged JPEG files, made with the image library by the tests
// and then cut, padded or spliced byte by byte.

#include "engine/jpeg_structure.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

// A w x h noisy picture saved as a JPEG with the library's `flags`; the
// noise makes 0xFF bytes, and so stuffing, frequent in the coded data.
std::string MakeJpeg(const TempDir& dir, int w, int h, int flags)
{
    FIBITMAP* bitmap = FreeImage_Allocate(w, h, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    uint32_t noise = 2463534242u;
    for (int y = 0; y < h; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < 3 * w; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            line[x] = BYTE((x * 7 + y * 3 + int(noise % 64)) & 0xFF);
        }
    }
    const std::string path = dir.Path("made.jpg");
    const bool saved = FreeImage_Save(FIF_JPEG, bitmap, path.c_str(), flags);
    FreeImage_Unload(bitmap);
    return saved ? ReadWholeFile(path) : std::string();
}

std::string Segment(uint8_t marker, const std::string& payload)
{
    const size_t length = payload.size() + 2;
    return std::string{char(0xFF), char(marker), char(length >> 8), char(length & 0xFF)} + payload;
}

// Comment segments of exactly `size` bytes (at least 4) whose content looks
// like end markers: only a walk that steps over segments by their length
// passes them correctly.
std::string CommentPadding(size_t size)
{
    std::string padding;
    while (size > 0) {
        size_t take = size < 65537 ? size : 65537;
        if (size - take > 0 && size - take < 4)
            take -= 4;
        std::string content;
        while (content.size() + 2 <= take - 4)
            content += "\xFF\xD9";
        content.resize(take - 4, 'c');
        padding += Segment(0xFE, content);
        size -= take;
    }
    return padding;
}

// Where the entropy-coded data of the first scan starts.
size_t FirstScanData(const std::string& jpeg)
{
    const size_t scan = jpeg.find("\xFF\xDA");
    if (scan == std::string::npos || scan + 4 > jpeg.size())
        return jpeg.size();
    return scan + 2 + ((size_t(uint8_t(jpeg[scan + 2])) << 8) | uint8_t(jpeg[scan + 3]));
}

// Puts `bytes` into the coded data at `count` places spread over
// [first, last), never between the two bytes of a stuffed 0xFF.
std::string InsertAt(std::string jpeg, size_t first, size_t last, const std::string& bytes, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        size_t at = first + (last - first) * size_t(i + 1) / size_t(count + 1);
        while (at > first && uint8_t(jpeg[at - 1]) == 0xFF)
            --at;
        jpeg.insert(at, bytes);
    }
    return jpeg;
}

class JpegStructureTest : public testing::Test {
protected:
    bool Reaches(const std::string& content)
    {
        const std::string path = dir.Path("probe.jpg");
        WriteWholeFile(path, content);
        return JpegReachesItsEnd(path.c_str());
    }

    TempDir dir;
};

TEST_F(JpegStructureTest, WholeFilesReachTheirEndAndDamagedOnesDoNot)
{
    const std::string baseline = MakeJpeg(dir, 96, 64, JPEG_QUALITYGOOD);
    const std::string progressive = MakeJpeg(dir, 96, 64, JPEG_QUALITYGOOD | JPEG_PROGRESSIVE);
    const std::string large = MakeJpeg(dir, 1200, 900, JPEG_QUALITYSUPERB); // spans many read blocks
    const std::string thumbnail = MakeJpeg(dir, 24, 16, JPEG_QUALITYNORMAL);
    ASSERT_GT(baseline.size(), 1000u);
    ASSERT_GT(large.size(), 1u << 20);
    ASSERT_NE(baseline.find(std::string("\xFF\x00", 2)), std::string::npos) << "no stuffed bytes to pass over";
    ASSERT_LT(thumbnail.size(), 60000u);

    // Camera-style: application data holding a whole small JPEG, its own end
    // marker included, and more data after it, in front of the main picture.
    const std::string withThumbnail = baseline.substr(0, 2) +
                                      Segment(0xE1, std::string("Exif\0\0", 6) + thumbnail + std::string(40, 't')) +
                                      baseline.substr(2);
    const size_t thumbnailEnd = 2 + 4 + 6 + thumbnail.size();
    const size_t data = FirstScanData(baseline);
    const size_t end = baseline.size() - 2;
    ASSERT_LT(data + 100, end);
    const std::string restarts = InsertAt(baseline, data, end, "\xFF\xD3", 8);
    const std::string cutRestarts = InsertAt(baseline.substr(0, data + (end - data) / 2), data, data + (end - data) / 2,
                                             "\xFF\xD3", 8);
    // Stray bytes before a marker make the decoder's one warning about
    // corrupt data, which hides its later warning about the early end.
    const size_t frame = baseline.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    const std::string stray = baseline.substr(0, frame) + "garbage" + baseline.substr(frame);

    const struct {
        const char* what;
        std::string content;
        bool reaches;
    } cases[] = {
        {"baseline", baseline, true},
        {"progressive", progressive, true},
        {"larger than a read block", large, true},
        {"large, cut in the middle", large.substr(0, large.size() / 2), false},
        {"large, without its end marker", large.substr(0, large.size() - 2), false},
        {"thumbnail in front", withThumbnail, true},
        {"thumbnail in front, main picture cut", withThumbnail.substr(0, withThumbnail.size() * 2 / 3), false},
        {"cut right after the thumbnail's end marker", withThumbnail.substr(0, thumbnailEnd), false},
        {"a video after the end marker", baseline + std::string("\0\0\0\x18" "ftypmp42", 12) + baseline + "\xFF",
         true},
        {"restart markers in the data", restarts, true},
        {"restart markers in the data, cut", cutRestarts, false},
        {"fill bytes before the end marker", baseline.substr(0, end) + "\xFF\xFF\xFF\xD9", true},
        {"stray bytes before a marker", stray, true},
        {"stray bytes before a marker, cut", stray.substr(0, stray.size() * 3 / 4), false},
        {"start and end markers only", "\xFF\xD8\xFF\xD9", true},
        {"start marker only", "\xFF\xD8", false},
        {"segment length below its own size", std::string("\xFF\xD8\xFF\xE0\x00\x01\xFF\xD9", 8), false},
        {"segment length past the end", std::string("\xFF\xD8\xFF\xE0\x40\x00\xFF\xD9", 8), false},
        {"no start marker", baseline.substr(2), false},
        {"not a JPEG", "GIF89a, not a JPEG \xFF\xD8\xFF\xD9", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Reaches(c.content), c.reaches);
    }
}

TEST_F(JpegStructureTest, EveryCutShortFileIsRefused)
{
    const struct {
        const char* what;
        int flags;
    } kinds[] = {{"baseline", JPEG_QUALITYNORMAL}, {"progressive", JPEG_QUALITYNORMAL | JPEG_PROGRESSIVE}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const std::string jpeg = MakeJpeg(dir, 24, 16, kind.flags);
        ASSERT_GT(jpeg.size(), 100u);
        for (size_t length = 0; length < jpeg.size(); ++length) {
            SCOPED_TRACE(length);
            ASSERT_FALSE(Reaches(jpeg.substr(0, length)));
        }
        EXPECT_TRUE(Reaches(jpeg));
    }
}

TEST_F(JpegStructureTest, MarkersAcrossReadBlockBoundaries)
{
    // Comment padding puts the end marker, and a segment's last bytes, at
    // every offset around the sizes a read block may have.
    const std::string jpeg = MakeJpeg(dir, 24, 16, JPEG_QUALITYNORMAL);
    for (size_t block = size_t(1) << 12; block <= (size_t(1) << 20); block <<= 1)
        for (size_t size = block - 3; size <= block + 3; ++size) {
            SCOPED_TRACE(testing::Message() << "file of " << size << " bytes");
            const std::string padded = jpeg.substr(0, 2) + CommentPadding(size - jpeg.size()) + jpeg.substr(2);
            ASSERT_EQ(padded.size(), size);
            EXPECT_TRUE(Reaches(padded));
            EXPECT_FALSE(Reaches(padded.substr(0, size - 1)));
        }
}

TEST_F(JpegStructureTest, MissingFileOrFolderIsRefused)
{
    EXPECT_FALSE(JpegReachesItsEnd(dir.Path("nothing-here.jpg").c_str()));
    EXPECT_FALSE(JpegReachesItsEnd(dir.path().c_str()));
}

} // namespace
