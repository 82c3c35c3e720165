// End-to-end cost of the command-line mode on photos of camera size: the
// real program at the defaults and at radius 20, each as a ratio to its
// floor, the work the mode must do anyway, measured in the same run:
// - JPEG (progressive and baseline, quality 100): the image library alone
//   loading the file and saving it at quality 100, flushed to disk (fsync)
//   as the program's own save is;
// - 16-bit TIFF: the program's own reader and writer loading and saving it
//   (the writer flushes to disk).
// Each run is a separate process, so that its peak memory is its own; the
// peak is printed per pixel beside the time. The floor and the program's
// runs take turns, round after round, and each figure is the best of its
// rounds.
//
// The photos are made from a real photograph, not from noise: by default
// "Elephants" by Wyng Stancikaite (GPL-2+, 5640 x 3172, taken with a camera),
// which Debian's mate-backgrounds package installs:
//
//   apt-get install mate-backgrounds
//   cli_end_to_end [--photo PATH] [--width W] [--height H] [--runs N]
//   taskset -c 0-3 cli_end_to_end ...        (as on a 4-core machine)
//   cli_end_to_end --make FOLDER [--photo PATH]   (only writes the photos:
//                  progressive.jpg, baseline.jpg, deep.tif)
//
// The photograph is laid out to W x H (default 6000 x 4000, 24 MP) by
// mirroring it at its edges, pixel for pixel, so that its fine detail stays
// as the camera took it (no scaling, no smoothing).

#include <FreeImage.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/child_process.h"
#include "bench/real_photo.h"
#include "engine/image_buffer.h"
#include "engine/parallel_rows.h"

namespace {

// The photograph laid out to w x h, mirrored at its edges; nullptr when it
// cannot be read as 24-bit RGB.
FIBITMAP* CameraSizedPhoto(const char* source, int w, int h)
{
    FIBITMAP* photo = FreeImage_Load(FreeImage_GetFileType(source, 0), source, 0);
    if (!photo || FreeImage_GetBPP(photo) != 24) {
        if (photo)
            FreeImage_Unload(photo);
        return nullptr;
    }
    const int pw = int(FreeImage_GetWidth(photo)), ph = int(FreeImage_GetHeight(photo));
    FIBITMAP* out = FreeImage_Allocate(w, h, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    for (int y = 0; y < h; ++y) {
        const BYTE* in = FreeImage_GetScanLine(photo, MirroredIndex(y, ph));
        BYTE* line = FreeImage_GetScanLine(out, y);
        for (int x = 0; x < w; ++x)
            std::memcpy(line + 3 * x, in + 3 * MirroredIndex(x, pw), 3);
    }
    FreeImage_Unload(photo);
    return out;
}

bool MakePhotos(const char* source, int w, int h, const std::string& folder)
{
    FIBITMAP* bitmap = CameraSizedPhoto(source, w, h);
    if (!bitmap)
        return false;
    bool ok = FreeImage_Save(FIF_JPEG, bitmap, (folder + "/progressive.jpg").c_str(),
                             JPEG_QUALITYSUPERB | JPEG_PROGRESSIVE) &&
              FreeImage_Save(FIF_JPEG, bitmap, (folder + "/baseline.jpg").c_str(), JPEG_QUALITYSUPERB);
    // 16 bits: each byte widened to the full range (v x 257).
    ImageBuffer deep;
    ok = ok && deep.Create(w, h);
    for (int y = 0; ok && y < h; ++y) {
        const BYTE* line = FreeImage_GetScanLine(bitmap, h - 1 - y);
        const size_t row = size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            deep.red[row + x] = uint16_t(line[3 * x + FI_RGBA_RED] * 257);
            deep.green[row + x] = uint16_t(line[3 * x + FI_RGBA_GREEN] * 257);
            deep.blue[row + x] = uint16_t(line[3 * x + FI_RGBA_BLUE] * 257);
        }
    }
    FreeImage_Unload(bitmap);
    return ok && deep.WriteTiff16((folder + "/deep.tif").c_str());
}

bool FlushToDisk(const char* path)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    const bool flushed = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0)
        close(fd);
    return flushed;
}

// The floors, each run as a process of its own.
int JpegFloor(const char* in, const char* out)
{
    FIBITMAP* bitmap = FreeImage_Load(FIF_JPEG, in, 0);
    if (!bitmap)
        return 1;
    const bool ok = FreeImage_Save(FIF_JPEG, bitmap, out, JPEG_QUALITYSUPERB) && FlushToDisk(out);
    FreeImage_Unload(bitmap);
    return ok ? 0 : 1;
}

int TiffFloor(const char* in, const char* out)
{
    ImageBuffer image;
    std::string error;
    return image.Load(in, error) == 1 && image.kind == 3 && image.WriteTiff16(out) ? 0 : 1;
}

// The best time and the largest peak of each command over `runs` rounds.
// Each round runs every command once, in turn, so that a stretch of a slower
// machine (other programs, a busy host) falls on all of them alike instead
// of on whichever ran then.
std::vector<ChildRun> BestInRounds(const std::vector<std::vector<std::string>>& commands, int runs)
{
    std::vector<ChildRun> best(commands.size());
    for (ChildRun& m : best)
        m.seconds = 1e30;
    for (int i = 0; i < runs; ++i)
        for (size_t c = 0; c < commands.size(); ++c) {
            const ChildRun m = RunChild(commands[c], ChildOutput::Shown);
            if (m.exitCode != 0) {
                std::fprintf(stderr, "run failed (exit %d): %s\n", m.exitCode, commands[c].back().c_str());
                std::exit(1);
            }
            best[c].seconds = std::min(best[c].seconds, m.seconds);
            best[c].peakKiB = std::max(best[c].peakKiB, m.peakKiB);
            best[c].exitCode = 0;
        }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--jpeg-floor") == 0)
        return JpegFloor(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "--tiff-floor") == 0)
        return TiffFloor(argv[2], argv[3]);

    std::string photo = kRealPhoto, makeOnly;
    int width = 6000, height = 4000, runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--make") == 0)
            makeOnly = argv[i + 1];
        else if (std::strcmp(argv[i], "--photo") == 0)
            photo = argv[i + 1];
        else if (std::strcmp(argv[i], "--width") == 0)
            width = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--height") == 0)
            height = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::atoi(argv[i + 1]);
    }

    if (!makeOnly.empty())
        return MakePhotos(photo.c_str(), width, height, makeOnly) ? 0 : 1;

    char folderTemplate[] = "/tmp/tessvale-bench-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    if (!MakePhotos(photo.c_str(), width, height, folder)) {
        std::fprintf(stderr, "cannot read %s as a 24-bit photo (apt-get install mate-backgrounds, or --photo)\n",
                     photo.c_str());
        std::filesystem::remove_all(folder);
        return 1;
    }
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const double pixels = double(width) * height;
    std::printf("%d x %d (%.1f MP) from %s, best of %d rounds, %d processors usable\n", width, height, pixels / 1e6,
                photo.c_str(), runs, UsableProcessors());
    std::printf("%-34s %9s %8s %11s %9s\n", "run", "seconds", "x floor", "peak MiB", "B/pixel");

    const struct {
        const char* name;
        const char* file;
        const char* floorMode;
    } inputs[] = {
        {"progressive JPEG q100", "progressive.jpg", "--jpeg-floor"},
        {"baseline JPEG q100", "baseline.jpg", "--jpeg-floor"},
        {"16-bit TIFF", "deep.tif", "--tiff-floor"},
    };
    for (const auto& input : inputs) {
        const std::string in = folder + "/" + input.file;
        const std::string out = folder + "/out-" + input.file;
        const std::vector<ChildRun> best = BestInRounds({{self, input.floorMode, in, out},
                                                         {TESSVALE_BINARY, "file=" + in + ";save=" + out},
                                                         {TESSVALE_BINARY, "file=" + in + ";radius=20;save=" + out}},
                                                        runs);
        const ChildRun& floor = best[0];
        const ChildRun& defaults = best[1];
        const ChildRun& radius20 = best[2];
        auto row = [&](const char* what, const ChildRun& m) {
            const std::string name = std::string(input.name) + ", " + what;
            std::printf("%-34s %9.3f %8.2f %11.1f %9.2f\n", name.c_str(), m.seconds, m.seconds / floor.seconds,
                        m.peakKiB / 1024.0, m.peakKiB * 1024.0 / pixels);
        };
        row("floor", floor);
        row("defaults", defaults);
        row("radius 20", radius20);
    }

    std::filesystem::remove_all(folder);
    return 0;
}
