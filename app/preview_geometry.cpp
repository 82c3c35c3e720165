/*
 * Places the preview square on the image, in the view and in the pane by arithmetic alone, with no
 * state kept. Sums are taken in 64 bits or in double and narrowed through Held or HeldFromDouble,
 * so extreme coordinates stop at the 32-bit limits instead of wrapping. Centring ignores the
 * image's size; ClampPreviewRect is what brings the square back onto it.
 */
#include "app/preview_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();

int32_t Held(int64_t v)
{
    return int32_t(std::clamp(v, kMin32, kMax32));
}

// A double held within 32 bits before it becomes an integer (NaN gives 0).
int32_t HeldFromDouble(double v)
{
    // Only NaN differs from itself. It has to leave here, because clamp would not catch it and its
    // conversion to an integer is undefined.
    if (!(v == v))
        return 0;
    return int32_t(std::clamp(v, double(kMin32), double(kMax32)));
}

} // namespace

PreviewOutline PreviewOutlineInView(const PreviewRect& rect, double zoom, int32_t sx, int32_t sy)
{
    const auto edge = [zoom](int64_t imageAt, int32_t offset) {
        return HeldFromDouble(std::floor(double(imageAt) * zoom - double(offset)));
    };
    PreviewOutline o;
    o.inner.left = edge(rect.x, sx);
    o.inner.top = edge(rect.y, sy);
    // The far edge is floored on its own, not as left plus a scaled width: x 5, w 150, zoom 0.5
    // and scroll 10 give -8 and 67.
    o.inner.right = edge(int64_t(rect.x) + rect.w, sx);
    o.inner.bottom = edge(int64_t(rect.y) + rect.h, sy);
    o.outer.left = Held(int64_t(o.inner.left) - 1);
    o.outer.top = Held(int64_t(o.inner.top) - 1);
    o.outer.right = Held(int64_t(o.inner.right) + 1);
    o.outer.bottom = Held(int64_t(o.inner.bottom) + 1);
    return o;
}

Point ImagePointOfView(int32_t vx, int32_t vy, int32_t sx, int32_t sy, double zoom)
{
    return Point{HeldFromDouble(std::trunc(double(int64_t(vx) + sx) / zoom)),
                 HeldFromDouble(std::trunc(double(int64_t(vy) + sy) / zoom))};
}

void CentrePreviewRect(PreviewRect& rect, int32_t cx, int32_t cy)
{
    rect.x = Held(int64_t(cx) - rect.w / 2);
    rect.y = Held(int64_t(cy) - rect.h / 2);
}

void ClampPreviewRect(PreviewRect& rect, int32_t imageWidth, int32_t imageHeight)
{
    int64_t x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    const int64_t W = imageWidth, H = imageHeight;
    if (x + w > W)
        x = W - w;
    if (y + h > H)
        y = H - h;
    // Must follow the push from the right: a square of 150 on a width of 100 stands at -50 by now
    // and returns to 0.
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    if (x + w > W)
        w = W - x;
    if (y + h > H)
        h = H - y;
    if (w < h)
        h = w;
    else
        w = h;
    rect = PreviewRect{Held(x), Held(y), Held(w), Held(h)};
}

PreviewPaneAreas PreviewPaneAreasFor(const PreviewRect& rect, int32_t cropWidth, int32_t cropHeight,
                                     int32_t imageWidth, int32_t imageHeight)
{
    // The tightest bound wins: 150 columns from x 900 on an image 1000 wide show 100.
    const int64_t shownWidth = std::min<int64_t>({rect.w, cropWidth, int64_t(imageWidth) - rect.x});
    const int64_t shownHeight = std::min<int64_t>({rect.h, cropHeight, int64_t(imageHeight) - rect.y});
    if (shownWidth <= 0 || shownHeight <= 0)
        return PreviewPaneAreas{};
    const Point at = kPreviewCropOrigin;
    const Point below = PreviewSharpenedOrigin(rect);
    PreviewPaneAreas areas;
    areas.crop = Rect{at.x, at.y, Held(at.x + shownWidth), Held(at.y + shownHeight)};
    // With h 150 the crop ends by row 152 and this area starts at 155.
    areas.sharpened = Rect{below.x, below.y, Held(below.x + shownWidth), Held(below.y + shownHeight)};
    return areas;
}
