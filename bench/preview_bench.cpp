// The live preview in the real main window, headless (offscreen), over a
// photo of camera size:
// - one drag step of the preview square, end to end: the pointer's move
//   through the desktop's event path, the old square erased, the new one
//   clamped and drawn, the crop taken and sharpened, the pane painted, and
//   all of it brought to the screen; at radius 2 (the default), 10 (the
//   largest a step reaches) and 20 (the largest the settings file allows);
// - one parameter step: the panel repainted, the crop sharpened again, the
//   pane painted;
// - a repaint of the whole image view at the window's start size (764 x
//   573) at zoom 1 and at zoom 2/3.
//
//   QT_QPA_PLATFORM=offscreen build/bench/preview_bench [--photo PATH]
//   QT_QPA_PLATFORM=offscreen taskset -c 0-3 build/bench/preview_bench   (as on 4 cores)
//
// The photo is the photograph that Debian's mate-backgrounds package
// installs ("Elephants", 5640 x 3172, taken with a camera), laid out to
// 6000 x 4000 by mirroring at its edges (a sixteenth in debug builds);
// without it, the benches' synthetic photo (synthetic_photo.h).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/command_ids.h"
#include "app/image_view.h"
#include "app/main_frame.h"
#include "app/preview_pane.h"
#include "bench/real_photo.h"
#include "bench/synthetic_photo.h"
#include "engine/image_buffer.h"
#include "platform/test_desktop.h"
#include "platform/test_input.h"
#include "platform/ui.h"
#include "resources/program_resources.h"
#include "toolkit/drawing_resources.h"

namespace {

std::string g_photoPath = kRealPhoto;

void MakePhoto(ImageBuffer& photo)
{
    ImageBuffer source;
    std::string error;
    if (!source.Load(g_photoPath.c_str(), error)) {
        FillPhoto(photo, kPhotoWidth, kPhotoHeight);
        return;
    }
    photo.Create(kPhotoWidth, kPhotoHeight);
    photo.kind = 1;
    for (int32_t y = 0; y < kPhotoHeight; ++y)
        for (int32_t x = 0; x < kPhotoWidth; ++x) {
            const size_t k = size_t(y) * size_t(kPhotoWidth) + size_t(x);
            const size_t s =
                size_t(MirroredIndex(y, source.height)) * size_t(source.width) + size_t(MirroredIndex(x, source.width));
            photo.red[k] = source.red[s];
            photo.green[k] = source.green[s];
            photo.blue[k] = source.blue[s];
        }
    photo.RefreshDib();
}

// The main window with the photo in it, as a load leaves it, in a folder of
// its own (the window reads and writes its settings file there).
struct Scene {
    ConsoleUi ui;
    MainFrame* frame = nullptr;
    std::string folder;

    Scene()
    {
        char pattern[] = "/tmp/tessvale-preview-bench-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        if (chdir(folder.c_str()) != 0)
            std::abort();
        EnsureTestApplication();
        InstallProgramResources();
        const int rgb[3] = {192, 192, 192};
        GuiResourcesInit(rgb, 0, "");
        frame = new MainFrame(ui);
        frame->CreateMainWindow();
        frame->ShowWindow(kSwShowNormal);
        WaitUntilShown(*frame);
        MakePhoto(frame->original);
        frame->OnNewOriginal();
        ProcessEvents();
    }

    ~Scene()
    {
        frame->DestroyWindow();
        ProcessEvents();
        GuiResourcesShutdown();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Scene* g_scene = nullptr;

Scene& TheScene()
{
    if (!g_scene)
        g_scene = new Scene;
    return *g_scene;
}

// One drag step: the pointer moves 4 pixels with the button held, back and
// forth over the middle of the view.
void BM_DragStep(benchmark::State& state)
{
    Scene& s = TheScene();
    ImageView& view = *s.frame->imageView;
    s.frame->params.radius = float(state.range(0));
    Point at{380, 280};
    TestInput::Move(view, at);
    TestInput::Press(view, TestInput::Button::Left, at);
    for (auto _ : state) {
        at.x = at.x == 380 ? 384 : 380;
        TestInput::Move(view, at);
    }
    TestInput::Release(view, TestInput::Button::Left, at);
    ProcessEvents();
    s.frame->params = FilterParams{};
}
BENCHMARK(BM_DragStep)->Arg(2)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// One parameter step (intensity up, then down again), until the pane shows it.
void BM_ParameterStep(benchmark::State& state)
{
    Scene& s = TheScene();
    bool up = true;
    for (auto _ : state) {
        s.frame->OnCommand(up ? command::kIncreaseIntensity : command::kDecreaseIntensity);
        s.frame->previewPane->UpdateWindow();
        up = !up;
    }
    s.frame->params = FilterParams{};
}
BENCHMARK(BM_ParameterStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole view painted again and brought to the screen; argument: zoom
// outs from 1.
void BM_RepaintView(benchmark::State& state)
{
    Scene& s = TheScene();
    ImageView& view = *s.frame->imageView;
    s.frame->zoom = state.range(0) == 0 ? 1.0 : 0.6666666666666666;
    view.UpdateContentSize();
    for (auto _ : state) {
        view.Invalidate(true);
        view.UpdateWindow();
    }
    s.frame->zoom = 1.0;
    view.UpdateContentSize();
}
BENCHMARK(BM_RepaintView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--photo") == 0) {
            g_photoPath = argv[i + 1];
            for (int j = i; j + 2 <= argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_scene; // the window goes while the application object is there
    EndTestApplication();
    return 0;
}
