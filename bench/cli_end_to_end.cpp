// End-to-end cost of the command-line mode on a large JPEG: the real program
// at the defaults and at radius 20, against the floor, a plain load and save
// of the same file at JPEG quality 100 through the image library (the work
// the mode must do anyway). Each run is a separate process, so that its peak
// memory is its own.
//
//   cli_end_to_end [--width W] [--height H] [--runs N]
//   cli_end_to_end --make photo.jpg      (only writes the 6000 x 4000 test photo)

#include <FreeImage.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What a run cost; the exit code is also -1 for a child that a signal ended.
struct Measure {
    double seconds = 0;
    long peakKiB = 0;
    int exitCode = -1;
};

// Runs args[0] in a child and waits for it; execv does not search PATH, so that entry has to be a
// path. wait4 hands back the resource usage of that one child, where getrusage would mix all the
// children waited for.
Measure RunProcess(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv.data());
        // Reached if execv failed. _exit leaves out the exit handlers and the stdio buffers copied
        // from the parent, which could otherwise be written twice.
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    Measure m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Linux gives ru_maxrss in KiB.
    m.peakKiB = usage.ru_maxrss;
    m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

// A photo-like picture: smooth shading, edges, fine texture and noise.
void WritePhoto(const std::string& path, int width, int height)
{
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    // A fixed seed makes the picture the same in each run.
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const double shade = 0.5 + 0.35 * std::sin(x * 0.003) * std::cos(y * 0.004);
            const double texture = 0.08 * std::sin(x * 0.21 + y * 0.13);
            // Integer division cuts the picture into tiles of 311 x 197, and those whose column
            // and row add up to a multiple of 4 are tinted: x 622, y 394 is tile 2, 2 and belongs
            // to them.
            const bool block = ((x / 311) + (y / 197)) % 4 == 0;
            for (int c = 0; c < 3; ++c) {
                double v = shade + texture * (c + 1) / 3.0 + (block ? 0.25 - 0.1 * c : 0.0);
                // A noise byte minus 127.5, over 2550, adds between -0.05 and 0.05, from different
                // bits for each channel.
                v += (double((noise >> (8 * c)) & 0xFF) - 127.5) / 2550.0;
                // The clamp comes first because converting an out-of-range double to a byte is
                // undefined.
                line[3 * x + c] = BYTE(std::clamp(v, 0.0, 1.0) * 255.0);
            }
        }
    }
    FreeImage_Save(FIF_JPEG, bitmap, path.c_str(), JPEG_QUALITYSUPERB);
    FreeImage_Unload(bitmap);
}

int Floor(const char* in, const char* out)
{
    FIBITMAP* bitmap = FreeImage_Load(FIF_JPEG, in, 0);
    if (!bitmap)
        return 1;
    const bool ok = FreeImage_Save(FIF_JPEG, bitmap, out, JPEG_QUALITYSUPERB);
    FreeImage_Unload(bitmap);
    return ok ? 0 : 1;
}

// Takes the shortest time and the largest peak, which may come from different runs.
Measure Best(const std::vector<std::string>& args, int runs)
{
    Measure best;
    best.seconds = 1e30;
    for (int i = 0; i < runs; ++i) {
        Measure m = RunProcess(args);
        if (m.exitCode != 0) {
            std::fprintf(stderr, "run failed (exit %d): %s\n", m.exitCode, args.back().c_str());
            std::exit(1);
        }
        best.seconds = std::min(best.seconds, m.seconds);
        best.peakKiB = std::max(best.peakKiB, m.peakKiB);
        best.exitCode = 0;
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    // The program starts itself this way, so the floor is measured in a process of its own like
    // the others.
    if (argc == 4 && std::strcmp(argv[1], "--floor") == 0)
        return Floor(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--make") == 0) {
        WritePhoto(argv[2], 6000, 4000);
        return 0;
    }

    int width = 6000, height = 4000, runs = 3;
    // Options are read in pairs; an unknown name or a lone last argument is passed over.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--width") == 0)
            width = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--height") == 0)
            height = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::atoi(argv[i + 1]);
    }

    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char folderTemplate[] = "/tmp/tessvale-bench-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    const std::string photo = folder + "/photo.jpg";
    WritePhoto(photo, width, height);
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();

    // Multiplied as double, so large sizes do not overflow int.
    const double pixels = double(width) * height;
    std::printf("%d x %d JPEG (%.1f MP), best of %d runs\n", width, height, pixels / 1e6, runs);
    const Measure floor = Best({self, "--floor", photo, folder + "/floor.jpg"}, runs);
    const Measure defaults = Best({TESSVALE_BINARY, "file=" + photo + ";save=" + folder + "/defaults.jpg"}, runs);
    const Measure radius20 = Best({TESSVALE_BINARY, "file=" + photo + ";radius=20;save=" + folder + "/r20.jpg"}, runs);

    std::printf("%-28s %9s %8s %11s %9s\n", "run", "seconds", "x floor", "peak MiB", "B/pixel");
    auto row = [&](const char* name, const Measure& m) {
        // At 24,000,000 pixels a peak of 234375 KiB is 240,000,000 bytes, or 10 bytes per pixel.
        std::printf("%-28s %9.3f %8.2f %11.1f %9.2f\n", name, m.seconds, m.seconds / floor.seconds,
                    m.peakKiB / 1024.0, m.peakKiB * 1024.0 / pixels);
    };
    row("floor: load + save q100", floor);
    row("tessvale, defaults", defaults);
    row("tessvale, radius 20", radius20);

    std::filesystem::remove_all(folder);
    return 0;
}
