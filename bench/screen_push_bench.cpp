// What bringing a window's pixels to the screen costs, next to drawing them:
// the image view at the window's start size (764 x 573) drawn from a photo,
// and pushed whole or as one drag step of the preview rectangle (the old and
// the new outline, a few pixels apart). Headless (offscreen), where the
// screen is Qt's own picture of each window.
//
//   QT_QPA_PLATFORM=offscreen build/bench/screen_push_bench

#include <benchmark/benchmark.h>

#include "engine/image_buffer.h"
#include "platform/device_context.h"
#include "platform/surface.h"
#include "platform/test_desktop.h"
#include "platform/window.h"
#include "platform/window_device_contexts.h"

namespace {

constexpr int32_t kViewWidth = 764;
constexpr int32_t kViewHeight = 573;

struct Scene {
    Window top;
    Window view;
    ImageBuffer photo;

    Scene()
    {
        EnsureTestApplication();
        WindowClass c;
        c.background = Rgb(192, 192, 192);
        top.Create(c, "bench", kWsOverlappedWindow | kWsVisible, Rect{0, 0, 930, 650}, nullptr, 0);
        view.Create(c, "", kWsChild | kWsVisible, Rect{1, 30, 1 + kViewWidth, 30 + kViewHeight}, &top, 1);
        WaitUntilShown(top);
        photo.Create(2000, 1500);
        for (int32_t i = 0; i < 2000 * 1500; ++i) {
            photo.red[i] = uint16_t((i * 37) << 4);
            photo.green[i] = uint16_t((i * 11) << 5);
            photo.blue[i] = uint16_t((i / 2000) << 8);
        }
        photo.RefreshDib();
        ProcessEvents();
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void BM_DrawView(benchmark::State& state)
{
    Scene& s = TheScene();
    const Rect all{0, 0, kViewWidth, kViewHeight};
    const float zoom = state.range(0) == 1 ? 1.0f : float(0.6666666666666666);
    for (auto _ : state) {
        DeviceContext dc(&s.view.ClientSurface());
        s.photo.DrawScaled(&dc, 0, 0, zoom, &all);
        s.view.ClientSurface().TakeChanged(); // drawing only, nothing pushed
    }
}
BENCHMARK(BM_DrawView)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PushWholeView(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
        s.view.ShowOnScreen(Rect{0, 0, kViewWidth, kViewHeight});
}
BENCHMARK(BM_PushWholeView)->Unit(benchmark::kMillisecond);

// One drag step: the 150-pixel rectangle moved by 4 pixels, the old outline
// erased and the new one drawn in the inverting mode, then pushed.
void BM_PushDragStep(benchmark::State& state)
{
    Scene& s = TheScene();
    int32_t x = 100;
    for (auto _ : state) {
        ClientDC dc(s.view);
        dc.SetROP2(RasterOp::NotXorPen);
        dc.SelectBrush(kNullBrush);
        dc.Rectangle(x, 100, x + 150, 250);
        x = x == 100 ? 104 : 100;
        dc.Rectangle(x, 100, x + 150, 250);
    } // the context brings what it drew to the screen as it goes
}
BENCHMARK(BM_PushDragStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
