// Writing and reading the program's own 16-bit TIFF files at photo size
// (6000 x 4000, 24 MP; 600 x 400 in debug builds).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/image_buffer.h"
#include "engine/tiff_reader.h"

namespace {

#ifdef NDEBUG
constexpr int32_t kWidth = 6000, kHeight = 4000;
#else
constexpr int32_t kWidth = 600, kHeight = 400;
#endif

// The process id keeps two runs at the same time apart; the benchmarks share this one path and
// each removes the file when done.
std::string BenchPath()
{
    return (std::filesystem::temp_directory_path() / ("tessvale-bench-" + std::to_string(getpid()) + ".tif")).string();
}

void FillPhotoSize(ImageBuffer& image)
{
    image.Create(kWidth, kHeight);
    image.kind = 3;
    const size_t n = size_t(kWidth) * size_t(kHeight);
    uint32_t s = 12345;
    for (size_t k = 0; k < n; ++k) {
        s = s * 1664525u + 1013904223u;
        // The three planes take overlapping 16-bit windows of the same state: bits 16 to 31, 8 to
        // 23 and 0 to 15.
        image.red[k] = uint16_t(s >> 16);
        image.green[k] = uint16_t(s >> 8);
        image.blue[k] = uint16_t(s);
    }
}

void BM_WriteTiff16(benchmark::State& state)
{
    ImageBuffer image;
    FillPhotoSize(image);
    const std::string path = BenchPath();
    for (auto _ : state)
        if (!image.WriteTiff16(path.c_str()))
            state.SkipWithError("write failed");
    // Counts 6 bytes a pixel (three 16-bit samples) on top of a fixed 172: 144,000,172 bytes a
    // pass at 6000 x 4000.
    state.SetBytesProcessed(int64_t(state.iterations()) * (172 + 6 * int64_t(kWidth) * kHeight));
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteTiff16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadTiff16(benchmark::State& state)
{
    ImageBuffer image;
    FillPhotoSize(image);
    const std::string path = BenchPath();
    // Written before the timed loop, so the passes measure reading alone.
    image.WriteTiff16(path.c_str());
    for (auto _ : state) {
        QRMtiffreader reader(path.c_str());
        if (!reader.loaded)
            state.SkipWithError("read failed");
        // Keeps the compiler from treating the plane as unused and dropping work.
        benchmark::DoNotOptimize(reader.red);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * (172 + 6 * int64_t(kWidth) * kHeight));
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadTiff16)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole load of a 16-bit TIFF: the library's file-type check, the own
// reader, the copy into the image's planes and the display bitmap.
void BM_LoadTiff16(benchmark::State& state)
{
    ImageBuffer image;
    FillPhotoSize(image);
    const std::string path = BenchPath();
    image.WriteTiff16(path.c_str());
    for (auto _ : state) {
        // A fresh buffer in each pass, so its setup and release are in the time too.
        ImageBuffer loaded;
        std::string error;
        // The kind must come back as 3; another value would mean that the load did not keep the
        // 16-bit kind.
        if (loaded.Load(path.c_str(), error) != 1 || loaded.kind != 3)
            state.SkipWithError("load failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadTiff16)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
