// Cost of the whole-file check that runs before every JPEG load, next to the
// image library's decoding of the same file. The file is read from the page
// cache after the first run.
//
//   build/bench/cli_end_to_end --make /tmp   (writes /tmp/progressive.jpg and /tmp/baseline.jpg)
//   build/bench/jpeg_structure_bench /tmp/progressive.jpg

#include <benchmark/benchmark.h>

#include <FreeImage.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "engine/jpeg_structure.h"

namespace {

std::string photo;

void SetFileCounters(benchmark::State& state)
{
    struct stat info {};
    if (stat(photo.c_str(), &info) == 0)
        state.counters["MB"] = double(info.st_size) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(info.st_size));
}

void BM_JpegReachesItsEnd(benchmark::State& state)
{
    for (auto _ : state) {
        const bool whole = JpegReachesItsEnd(photo.c_str());
        if (!whole) {
            state.SkipWithError("the photo does not reach its end");
            break;
        }
    }
    SetFileCounters(state);
}

void BM_LibraryDecode(benchmark::State& state)
{
    for (auto _ : state) {
        FIBITMAP* bitmap = FreeImage_Load(FIF_JPEG, photo.c_str(), 0);
        if (!bitmap) {
            state.SkipWithError("the library could not load the photo");
            break;
        }
        FreeImage_Unload(bitmap);
    }
    SetFileCounters(state);
}

} // namespace

BENCHMARK(BM_JpegReachesItsEnd)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibraryDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: jpeg_structure_bench [benchmark options] photo.jpg\n"
                             "(cli_end_to_end --make FOLDER writes 24-megapixel ones)\n");
        return 2;
    }
    photo = argv[1];
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
