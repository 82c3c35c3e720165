#include "engine/image_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/device_context.h"

namespace {

// A floored or ceiled value kept inside [low, high] before it becomes an
// integer, so that no zoom or origin makes the conversion overflow.
int64_t Bounded(double value, int64_t low, int64_t high)
{
    return int64_t(std::clamp(value, double(low), double(high)));
}

constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

} // namespace

int32_t ImageBuffer::DrawScaled(DeviceContext* dc, int32_t originX, int32_t originY, float zoom,
                                const Rect* clip) const
{
    if (!valid || !dibBits || !dc || !clip || !(zoom > 0.0f) || !std::isfinite(zoom))
        return 0;

    // The image pixels that the clip, widened by 4 device pixels, touches.
    // Differences in integers, divisions in the zoom's single precision.
    // A first column beyond the image (or an end column before it) draws
    // nothing, so bounding both to the image changes no outcome.
    const auto across = [zoom](int64_t difference) { return float(difference) / zoom; };
    const int64_t x0 = Bounded(std::floor(across(int64_t(clip->left) - originX - 4)), 0, width);
    const int64_t x1 = Bounded(std::ceil(across(int64_t(clip->right) - originX + 4)), 0, width);
    const int64_t y0 = Bounded(std::floor(across(int64_t(clip->top) - originY - 4)), 0, height);
    const int64_t y1 = Bounded(std::ceil(across(int64_t(clip->bottom) - originY + 4)), 0, height);
    if (x1 <= x0 || y1 <= y0)
        return 0;

    // Their device rectangle. originX + x * zoom is a single-precision sum;
    // the bias, added in double, keeps a bound that lands a rounding error
    // short of a whole pixel on that pixel.
    const auto place = [zoom](int32_t originAt, int64_t index) {
        return Bounded(std::floor(double(float(originAt) + float(index) * zoom) + 0.1), kIntMin, kIntMax);
    };
    const int64_t left = place(originX, x0), right = place(originX, x1);
    const int64_t top = place(originY, y0), bottom = place(originY, y1);
    if (right - left > kIntMax || bottom - top > kIntMax)
        return 0;

    dc->SetMapMode(MapMode::Text);
    dc->SetStretchBltMode(StretchMode::ColorOnColor);
    // The source row is counted from the bitmap's bottom row (image row height - 1).
    return dc->StretchDIBits(int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top),
                             int32_t(x0), int32_t(height - y1), int32_t(x1 - x0), int32_t(y1 - y0), dibBits,
                             &dibHeader);
}
