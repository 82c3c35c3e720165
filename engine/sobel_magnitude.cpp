#include "engine/sobel_magnitude.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/parallel_rows.h"

namespace {

// Magnitudes of the inner columns 1..width-2 of inner row y, into out[1 .. width-2].
void InnerRow(const uint16_t* source, uint16_t* out, int32_t width, int32_t y)
{
    const uint16_t* above = source + size_t(y - 1) * size_t(width);
    const uint16_t* here = above + width;
    const uint16_t* below = here + width;
    auto p = [](const uint16_t* row, int32_t x) { return int32_t(int16_t(row[x])); };
    for (int32_t x = 1; x < width - 1; ++x) {
        const int32_t gx = p(above, x - 1) + 2 * p(here, x - 1) + p(below, x - 1) - p(above, x + 1) -
                           2 * p(here, x + 1) - p(below, x + 1);
        const int32_t gy = p(below, x - 1) + 2 * p(below, x) + p(below, x + 1) - p(above, x - 1) -
                           2 * p(above, x) - p(above, x + 1);
        // Both squares and their sum are exact in double.
        const double magnitude = std::sqrt(double(gx) * double(gx) + double(gy) * double(gy));
        out[x] = magnitude >= 65535.0 ? uint16_t(65535) : uint16_t(magnitude);
    }
}

} // namespace

void SobelMagnitude(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height)
{
    if (!source || !destination || width <= 0 || height <= 0)
        return;
    if (width < 3 || height < 3) {
        std::memset(destination, 0, size_t(width) * size_t(height) * sizeof(uint16_t));
        return;
    }
    ParallelRows(height, width, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            // The outer rows repeat the inner row next to them, and the outer
            // columns the inner column next to them, which makes every corner
            // its diagonal inner neighbour.
            uint16_t* out = destination + size_t(y) * size_t(width);
            InnerRow(source, out, width, std::clamp(y, 1, height - 2));
            out[0] = out[1];
            out[width - 1] = out[width - 2];
        }
        return true;
    });
}
