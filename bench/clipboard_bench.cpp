// What the clipboard costs for a 24-megapixel photo (a sixteenth in debug
// builds): a copy, which only hands over the block; each type another
// program may then ask for (the PNG is encoded at its first request); and a
// paste of this program's block and of another program's PNG and BMP, which
// are decoded and turned into a block. Headless (offscreen), in one process,
// so the transfer between programs is not in the figures.
//
//   QT_QPA_PLATFORM=offscreen build/bench/clipboard_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bench/synthetic_photo.h"
#include "engine/image_buffer.h"
#include "platform/qt_services.h"
#include "platform/test_clipboard.h"
#include "platform/test_desktop.h"

namespace {


// The display block of the benches' photograph.
std::vector<uint8_t> PhotoBlock()
{
    ImageBuffer photo;
    FillPhoto(photo, kPhotoWidth, kPhotoHeight);
    std::vector<uint8_t> block(sizeof(BitmapInfoHeader) + size_t(photo.stride) * size_t(photo.height));
    std::memcpy(block.data(), &photo.dibHeader.bmiHeader, sizeof(BitmapInfoHeader));
    std::memcpy(block.data() + sizeof(BitmapInfoHeader), photo.dibBits, block.size() - sizeof(BitmapInfoHeader));
    return block;
}

struct Scene {
    std::vector<uint8_t> block;
    std::string png, bmp;

    Scene()
    {
        EnsureTestApplication();
        block = PhotoBlock();
        QtServices::PutImageOnClipboard(nullptr, block);
        png = ClipboardBytes("image/png").value_or("");
        bmp = ClipboardBytes("image/bmp").value_or("");
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void SetCounters(benchmark::State& state, size_t bytes)
{
    state.counters["MP"] = double(kPhotoWidth) * kPhotoHeight / 1e6;
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_Copy(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<uint8_t> block = s.block; // the command's own block, made before
        state.ResumeTiming();
        QtServices::PutImageOnClipboard(nullptr, std::move(block));
    }
    SetCounters(state, s.block.size());
}

// The first request for a type after a copy.
void AskedFor(benchmark::State& state, const char* type)
{
    Scene& s = TheScene();
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QtServices::PutImageOnClipboard(nullptr, s.block);
        state.ResumeTiming();
        bytes = ClipboardBytes(type).value_or("").size();
    }
    SetCounters(state, bytes);
}

void BM_OwnBlockAskedFor(benchmark::State& state) { AskedFor(state, "application/x-tessvale-dib"); }
void BM_BmpAskedFor(benchmark::State& state) { AskedFor(state, "image/bmp"); }
void BM_PngAskedFor(benchmark::State& state) { AskedFor(state, "image/png"); }

void BM_PasteOwnCopy(benchmark::State& state)
{
    Scene& s = TheScene();
    QtServices::PutImageOnClipboard(nullptr, s.block);
    for (auto _ : state)
        benchmark::DoNotOptimize(QtServices::GetImageFromClipboard(nullptr, ImageBuffer::kMaxPixels));
    SetCounters(state, s.block.size());
}

void Paste(benchmark::State& state, const char* type, const std::string& bytes)
{
    OfferOnClipboard({{type, bytes}});
    for (auto _ : state) {
        const ClipboardImage taken = QtServices::GetImageFromClipboard(nullptr, ImageBuffer::kMaxPixels);
        if (taken.source != ClipboardImage::Source::OtherImage)
            state.SkipWithError("the picture did not decode");
    }
    SetCounters(state, bytes.size());
}

void BM_PasteOtherProgramsPng(benchmark::State& state) { Paste(state, "image/png", TheScene().png); }
void BM_PasteOtherProgramsBmp(benchmark::State& state) { Paste(state, "image/bmp", TheScene().bmp); }

BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnBlockAskedFor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpAskedFor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngAskedFor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PasteOwnCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteOtherProgramsPng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PasteOtherProgramsBmp)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
