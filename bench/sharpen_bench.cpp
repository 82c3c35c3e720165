// Speed of the sharpening on a synthetic photograph, next to the time the
// image library needs to load and save the same picture as a JPEG of quality
// 100 (the work that the command-line mode does around every sharpening).
//
//   build/bench/sharpen_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <FreeImage.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/disk_filter.h"
#include "engine/filter_params.h"
#include "engine/gauss_kernel.h"
#include "engine/image_buffer.h"
#include "engine/parallel_rows.h"
#include "bench/synthetic_photo.h"

namespace {

constexpr int32_t kCropSize = 150; // the preview crop

const ImageBuffer& Crop()
{
    static ImageBuffer crop;
    if (!crop.valid)
        crop.CopyRegion(SyntheticPhoto(), kPhotoWidth / 2 - 400, kPhotoHeight / 2 - 75, kCropSize, kCropSize);
    return crop;
}

FilterParams WithRadius(float radius)
{
    FilterParams params;
    params.radius = radius;
    return params;
}

// Arguments: radius in tenths, worker limit (0: one per hardware thread).
void Sharpen(benchmark::State& state, const ImageBuffer& source)
{
    const FilterParams params = WithRadius(float(state.range(0)) / 10.0f);
    SetWorkerLimit(int32_t(state.range(1)));
    ImageBuffer result;
    result.CopyRegion(source, 0, 0, source.width, source.height);
    for (auto _ : state) {
        const bool done = result.Sharpen(source, params);
        benchmark::DoNotOptimize(done);
    }
    state.counters["workers"] = double(WorkerCount());
    state.counters["megapixels"] = double(source.width) * source.height / 1e6;
    SetWorkerLimit(0);
}

void BM_SharpenPhoto(benchmark::State& state)
{
    Sharpen(state, SyntheticPhoto());
}

void BM_SharpenCrop(benchmark::State& state)
{
    Sharpen(state, Crop());
}

// The parts of the filter on the photo's intensity-sized plane.
void BM_BlurPhoto(benchmark::State& state)
{
    const ImageBuffer& photo = SyntheticPhoto();
    const GaussKernel kernel(float(state.range(0)) / 10.0f);
    ImageBuffer out;
    out.Create(photo.width, photo.height);
    for (auto _ : state)
        benchmark::DoNotOptimize(kernel.Blur(photo.red, out.red, photo.width, photo.height));
}

void BM_DiskMaxPhoto(benchmark::State& state)
{
    const ImageBuffer& photo = SyntheticPhoto();
    const DiskMaxFilter filter(int32_t(state.range(0)));
    ImageBuffer out;
    out.Create(photo.width, photo.height);
    for (auto _ : state)
        benchmark::DoNotOptimize(filter.Apply(photo.red, out.red, photo.width, photo.height));
}

// The image library loading the photo from a JPEG of quality 100 and saving
// it again as one: the floor that the whole-image targets are set against.
void BM_JpegLoadSavePhoto(benchmark::State& state)
{
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("tessvale-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    const std::string input = folder + "/photo.jpg";
    const std::string output = folder + "/again.jpg";
    ImageBuffer photo;
    photo.CopyRegion(SyntheticPhoto(), 0, 0, kPhotoWidth, kPhotoHeight);
    photo.kind = 1;
    if (!photo.Save(input.c_str(), 5)) {
        state.SkipWithError("could not write the JPEG");
        return;
    }
    for (auto _ : state) {
        FIBITMAP* bitmap = FreeImage_Load(FIF_JPEG, input.c_str(), 0);
        if (!bitmap) {
            state.SkipWithError("could not load the JPEG");
            break;
        }
        FreeImage_Save(FIF_JPEG, bitmap, output.c_str(), 0x80);
        FreeImage_Unload(bitmap);
    }
    state.counters["megapixels"] = double(kPhotoWidth) * kPhotoHeight / 1e6;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

// Whole photo: the defaults (radius 2) and the largest radius, with every
// hardware thread and with 8 (a smaller machine).
BENCHMARK(BM_JpegLoadSavePhoto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SharpenPhoto)
    ->ArgNames({"radius10", "workers"})
    ->Args({20, 0})
    ->Args({200, 0})
    ->Args({20, 8})
    ->Args({200, 8})
    ->Args({73, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The preview crop, sharpened on every drag and parameter step.
BENCHMARK(BM_SharpenCrop)
    ->ArgNames({"radius10", "workers"})
    ->Args({20, 0})
    ->Args({200, 0})
    ->Args({73, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BlurPhoto)->ArgName("radius10")->Arg(20)->Arg(73)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DiskMaxPhoto)->ArgName("radius")->Arg(2)->Arg(7)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
