// Damaged and hostile files against ImageBuffer::Load: each kind cut short,
// files that claim huge sizes without the data, things that are not regular
// files, colour spaces the own TIFF reader must not take as RGB. Each load
// runs in a child process under an address-space limit, so that a
// regression fails here instead of swapping, and the child reports how much
// memory the load touched.

#include "engine/image_buffer.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tests/support/images.h"
#include "tests/support/process_status.h"
#include "tests/support/sanitizer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tiff_files.h"

namespace {

constexpr const char* kUnknown = "Unknown image type";
constexpr const char* kUnsupported = "Unsupported format";

struct ChildLoad {
    bool finished = false; // the child ended by itself, within its time
    int32_t loaded = 0;
    std::string error;
    uint64_t touchedMiB = 0; // growth of the child's peak resident memory
};

// Loads the file in a child with 512 MB of address space beyond what it
// starts with and ten seconds of time.
ChildLoad LoadInChild(const std::string& path)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        alarm(10); // a load that waits (a FIFO) ends here
#ifndef TESSVALE_UNDER_ASAN
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = (StatusKiB("VmSize:") << 10) + (uint64_t(512) << 20);
        setrlimit(RLIMIT_AS, &limit);
#endif
        const uint64_t before = StatusKiB("VmHWM:");
        ImageBuffer image;
        std::string error;
        const int32_t loaded = image.Load(path.c_str(), error);
        const uint64_t touched = (StatusKiB("VmHWM:") - before) >> 10;
        const std::string report = std::to_string(loaded) + " " + std::to_string(touched) + " " + error;
        (void)!write(channel[1], report.data(), report.size());
        _exit(0);
    }
    close(channel[1]);
    std::string report;
    char buffer[256];
    ssize_t got;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, size_t(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ChildLoad result;
    result.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !report.empty();
    if (result.finished) {
        const size_t first = report.find(' '), second = report.find(' ', first + 1);
        result.loaded = std::stoi(report.substr(0, first));
        result.touchedMiB = std::stoull(report.substr(first + 1, second - first - 1));
        result.error = report.substr(second + 1);
    }
    return result;
}

// Saves the image's display bitmap through the library in a format of its
// own choice.
std::string SaveWithLibrary(const ImageBuffer& image, FREE_IMAGE_FORMAT format, int flags, const std::string& path)
{
    FIBITMAP* bitmap = FreeImage_ConvertFromRawBitsEx(TRUE, image.dibBits, FIT_BITMAP, image.width, image.height,
                                                      image.stride, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                                      FI_RGBA_BLUE_MASK, FALSE);
    const bool saved = bitmap && FreeImage_Save(format, bitmap, path.c_str(), flags);
    FreeImage_Unload(bitmap);
    return saved ? ReadWholeFile(path) : std::string();
}

std::string Cut(const std::string& bytes, double fraction)
{
    return bytes.substr(0, size_t(double(bytes.size()) * fraction));
}

// A TIFF of the given layout whose one strip is 16 bytes: a huge claim.
TiffFile ClaimingTiff(uint32_t w, uint32_t h, uint32_t samples, uint32_t photometric, uint32_t compression)
{
    TiffFile file;
    std::vector<uint32_t> bits(samples, 8);
    file.fields = {{256, kTiffShort, {w}},           {257, kTiffShort, {h}},
                   {258, kTiffShort, bits},          {259, kTiffShort, {compression}},
                   {262, kTiffShort, {photometric}}, {273, kTiffLong, {}},
                   {277, kTiffShort, {samples}},     {279, kTiffLong, {}}};
    file.strips = {std::string(16, '\0')};
    return file;
}

// A 4 x 2 uncompressed TIFF of 8-bit samples in the given colour space.
std::string ColourTiff(uint32_t photometric, const std::vector<uint8_t>& pixel)
{
    TiffFile file;
    file.fields = {{256, kTiffShort, {4}}, {257, kTiffShort, {2}},  {258, kTiffShort, {8, 8, 8}},
                   {259, kTiffShort, {1}}, {262, kTiffShort, {photometric}}, {273, kTiffLong, {}},
                   {277, kTiffShort, {3}}, {278, kTiffShort, {2}}, {279, kTiffLong, {}}};
    if (photometric == 6)
        file.fields.push_back({530, kTiffShort, {1, 1}}); // no subsampling
    std::string strip;
    for (int k = 0; k < 8; ++k)
        for (uint8_t v : pixel)
            strip.push_back(char(v));
    file.strips = {strip};
    return file.Bytes();
}

class DamagedFilesTest : public testing::Test {
protected:
    TempDir dir;

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir.Path(name);
        WriteWholeFile(path, bytes);
        return path;
    }
};

TEST_F(DamagedFilesTest, EachIsRefusedWithinTheLimitOrLoadsAsItsPicture)
{
    ImageBuffer photo;
    FillPattern(photo, 320, 240, 3);
    const std::string jpeg = SaveWithLibrary(photo, FIF_JPEG, JPEG_QUALITYSUPERB, dir.Path("made.jpg"));
    const std::string progressive =
        SaveWithLibrary(photo, FIF_JPEG, JPEG_QUALITYSUPERB | JPEG_PROGRESSIVE, dir.Path("made.jpg"));
    const std::string bmp = SaveWithLibrary(photo, FIF_BMP, 0, dir.Path("made.bmp"));
    const std::string tga = SaveWithLibrary(photo, FIF_TARGA, 0, dir.Path("made.tga"));
    const std::string tgaRle = SaveWithLibrary(photo, FIF_TARGA, TARGA_SAVE_RLE, dir.Path("made.tga"));
    const std::string ppm = SaveWithLibrary(photo, FIF_PPMRAW, 0, dir.Path("made.ppm"));
    const std::string ppmText = SaveWithLibrary(photo, FIF_PPM, 0, dir.Path("made.ppm"));
    const std::string tiff = SaveWithLibrary(photo, FIF_TIFF, TIFF_LZW, dir.Path("made.tif"));
    const std::string png = SaveWithLibrary(photo, FIF_PNG, 0, dir.Path("made.png"));
    for (const std::string* made : {&jpeg, &progressive, &bmp, &tga, &tgaRle, &ppm, &ppmText, &tiff, &png})
        ASSERT_FALSE(made->empty());

    // A JPEG whose frame header claims 60000 x 60000.
    std::string hugeJpeg = jpeg;
    const size_t frame = hugeJpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    hugeJpeg.replace(frame + 5, 4, "\xEA\x60\xEA\x60");
    std::string zeroWidthJpeg = jpeg;
    zeroWidthJpeg.replace(frame + 7, 2, std::string(2, '\0'));
    // Stray bytes before a marker, as some cameras write them.
    std::string stray = jpeg;
    const size_t tables = stray.find("\xFF\xC4");
    ASSERT_NE(tables, std::string::npos);
    stray.insert(tables, "\x00\x11\x22\x33", 4);

    // BMP claiming no width: the info header's width field.
    std::string zeroWidthBmp = bmp;
    zeroWidthBmp.replace(18, 4, std::string(4, '\0'));

    TiffFile tiled = ClaimingTiff(10000, 10000, 3, 2, 1);
    tiled.Remove(273);
    tiled.Remove(279);
    tiled.Set(322, kTiffShort, {256});
    tiled.Set(323, kTiffShort, {256});
    tiled.Set(324, kTiffLong, {900000});
    TiffFile noCounts = ClaimingTiff(10000, 10000, 3, 2, 5);
    noCounts.Remove(279);
    TiffFile pastTheEnd = ClaimingTiff(10000, 10000, 3, 2, 8);
    pastTheEnd.Set(279, kTiffLong, {1000000});
    TiffFile zeroWidthTiff = ClaimingTiff(0, 10, 3, 2, 1);

    std::filesystem::create_directory(dir.Path("folder.jpg"));
    ASSERT_EQ(mkfifo(dir.Path("fifo.jpg").c_str(), 0600), 0);

    const struct {
        const char* name;
        std::string path;
        const char* error; // nullptr: loads
    } cases[] = {
        {"JPEG cut short", Write("cut.jpg", Cut(jpeg, 0.5)), kUnsupported},
        {"progressive JPEG cut short", Write("cut-p.jpg", Cut(progressive, 0.5)), kUnsupported},
        {"JPEG cut and given an end marker", Write("cut-eoi.jpg", Cut(jpeg, 0.5) + "\xFF\xD9"), kUnsupported},
        {"progressive JPEG cut and given an end marker", Write("cut-eoi-p.jpg", Cut(progressive, 0.6) + "\xFF\xD9"),
         kUnsupported},
        {"JPEG claiming 60000 x 60000", Write("huge.jpg", hugeJpeg), kUnsupported},
        {"JPEG of zero width", Write("zero.jpg", zeroWidthJpeg), kUnsupported},
        {"JPEG with stray bytes before a marker", Write("stray.jpg", stray), nullptr},
        {"BMP cut short", Write("cut.bmp", Cut(bmp, 0.7)), kUnsupported},
        {"BMP of zero width", Write("zero.bmp", zeroWidthBmp), kUnsupported},
        {"TGA cut short", Write("cut.tga", Cut(tga, 0.7)), kUnsupported},
        {"run-length TGA cut short", Write("cut-rle.tga", Cut(tgaRle, 0.7)), kUnsupported},
        {"binary PPM cut short", Write("cut.ppm", Cut(ppm, 0.7)), kUnsupported},
        {"text PPM cut short", Write("cut-text.ppm", Cut(ppmText, 0.7)), kUnsupported},
        {"PNG cut short", Write("cut.png", Cut(png, 0.7)), kUnsupported},
        {"LZW TIFF cut short", Write("cut.tif", Cut(tiff, 0.5)), kUnsupported},
        {"TIFF claiming 10000 x 10000 RGB", Write("claim-rgb.tif", ClaimingTiff(10000, 10000, 3, 2, 1).Bytes()),
         kUnsupported},
        {"TIFF claiming 10000 x 10000 grey", Write("claim-grey.tif", ClaimingTiff(10000, 10000, 1, 1, 1).Bytes()),
         kUnsupported},
        {"LZW TIFF claiming 10000 x 10000", Write("claim-lzw.tif", ClaimingTiff(10000, 10000, 3, 2, 5).Bytes()),
         kUnsupported},
        {"LZW TIFF without byte counts", Write("no-counts.tif", noCounts.Bytes()), kUnsupported},
        {"Deflate TIFF with a strip past the end", Write("past.tif", pastTheEnd.Bytes()), kUnsupported},
        {"tiled TIFF with its tile past the end", Write("tiled.tif", tiled.Bytes()), kUnsupported},
        {"TIFF of zero width", Write("zero.tif", zeroWidthTiff.Bytes()), kUnsupported},
        {"empty file", Write("empty.jpg", ""), kUnknown},
        {"folder", dir.Path("folder.jpg"), kUnknown},
        {"FIFO", dir.Path("fifo.jpg"), kUnknown},
        {"device", "/dev/zero", kUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildLoad load = LoadInChild(c.path);
        ASSERT_TRUE(load.finished) << "the load did not end by itself";
        EXPECT_EQ(load.loaded, c.error ? 0 : 1);
        EXPECT_EQ(load.error, c.error ? c.error : "");
        EXPECT_LT(load.touchedMiB, 40u);
    }

    // The stray bytes change nothing in the picture.
    ImageBuffer intact, strayed;
    std::string error;
    ASSERT_EQ(intact.Load(Write("intact.jpg", jpeg).c_str(), error), 1);
    ASSERT_EQ(strayed.Load(dir.Path("stray.jpg").c_str(), error), 1);
    EXPECT_TRUE(SamePlanes(intact, strayed));
}

TEST_F(DamagedFilesTest, ThreeSamplesInAnotherColourSpaceAreNotReadAsRgb)
{
    // Pure red: RGB 255, 0, 0 is Y 76, Cb 85, Cr 255 (BT.601, full range)
    // and L* 53, a* 80, b* 67 (CIE Lab, 8-bit: L scaled to 0..255, a and b
    // signed).
    const struct {
        const char* name;
        uint32_t photometric;
        std::vector<uint8_t> pixel;
    } cases[] = {
        {"YCbCr", 6, {76, 85, 255}},
        {"CIE Lab", 8, {136, 80, 67}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("colour.tif", ColourTiff(c.photometric, c.pixel));
        ImageBuffer image;
        std::string error;
        const int32_t loaded = image.Load(path.c_str(), error);
        if (!loaded) {
            EXPECT_EQ(error, kUnsupported); // the library did not convert it
            continue;
        }
        // Converted by the library: red, not the stored numbers.
        EXPECT_GT(image.RedAt(1, 1) >> 8, 200);
        EXPECT_LT(image.GreenAt(1, 1) >> 8, 60);
        EXPECT_LT(image.BlueAt(1, 1) >> 8, 60);
    }
}

} // namespace
