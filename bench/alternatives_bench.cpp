// Adding an alternative on a camera-sized photograph, next to the engine's
// sharpening of the same photograph alone, and the memory each alternative
// keeps.
//
//   build/bench/alternatives_bench --benchmark_counters_tabular=true
//
// Add makes a fresh full-size image and sharpens the original into it;
// CopyThenSharpen is the same work with a full copy of the original first,
// for comparison. The memory benchmark reports the resident bytes per pixel
// that one kept alternative adds, and the peak above that while it is made.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/filtered_image.h"
#include "bench/synthetic_photo.h"
#include "engine/filter_params.h"
#include "engine/image_buffer.h"

namespace {

FilterParams WithRadius(int64_t tenths)
{
    FilterParams params;
    params.radius = float(tenths) / 10.0f;
    return params;
}

// The engine alone: the photograph sharpened into an image that exists.
void BM_SharpenAlone(benchmark::State& state)
{
    const ImageBuffer& photo = SyntheticPhoto();
    const FilterParams params = WithRadius(state.range(0));
    ImageBuffer result;
    result.CopyRegion(photo, 0, 0, photo.width, photo.height);
    for (auto _ : state)
        benchmark::DoNotOptimize(result.Sharpen(photo, params));
}

// One Add's work. The alternative made in one round is dropped at the start
// of the next, outside the timing, as the list keeps it in the program.
template <bool copyFirst>
void AddAlternative(benchmark::State& state)
{
    const ImageBuffer& photo = SyntheticPhoto();
    const FilterParams params = WithRadius(state.range(0));
    std::unique_ptr<FilteredImage> kept;
    for (auto _ : state) {
        state.PauseTiming();
        kept.reset();
        state.ResumeTiming();
        auto entry = std::make_unique<FilteredImage>();
        if constexpr (copyFirst) {
            entry->image.CopyRegion(photo, 0, 0, photo.width, photo.height);
            benchmark::DoNotOptimize(entry->image.Sharpen(photo, params));
            entry->params = params;
        } else {
            benchmark::DoNotOptimize(entry->SharpenFrom(photo, params));
        }
        kept = std::move(entry);
    }
}

void BM_Add(benchmark::State& state)
{
    AddAlternative<false>(state);
}

void BM_CopyThenSharpen(benchmark::State& state)
{
    AddAlternative<true>(state);
}

// A value in kB from /proc/self/status ("VmRSS", "VmHWM").
int64_t StatusKilobytes(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, name.size() + 1, name + ":") == 0)
            return std::stoll(line.substr(name.size() + 1));
    return -1;
}

// Lets the peak resident size start again from the present one.
bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return bool(clear);
}

void BM_MemoryPerAlternative(benchmark::State& state)
{
    const ImageBuffer& photo = SyntheticPhoto();
    const FilterParams params = WithRadius(state.range(0));
    const double pixels = double(photo.width) * photo.height;
    double keptBytes = 0, peakBytes = 0;
    for (auto _ : state) {
        const int64_t before = StatusKilobytes("VmRSS");
        const bool peakReset = ResetPeak();
        auto entry = std::make_unique<FilteredImage>();
        benchmark::DoNotOptimize(entry->SharpenFrom(photo, params));
        const int64_t peak = StatusKilobytes("VmHWM");
        const int64_t after = StatusKilobytes("VmRSS");
        keptBytes = double(after - before) * 1024.0;
        peakBytes = peakReset ? double(peak - after) * 1024.0 : -1.0;
    }
    state.counters["kept_bytes_per_pixel"] = keptBytes / pixels;
    state.counters["peak_above_kept_bytes_per_pixel"] = peakBytes / pixels;
}

} // namespace

BENCHMARK(BM_SharpenAlone)->ArgName("radius10")->Arg(20)->Arg(73)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Add)->ArgName("radius10")->Arg(20)->Arg(73)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyThenSharpen)->ArgName("radius10")->Arg(20)->Arg(73)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemoryPerAlternative)->ArgName("radius10")->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
