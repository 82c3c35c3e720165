#include "engine/sobel_magnitude.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/parallel_rows.h"
#include "engine/vector_clones.h"

namespace {

inline int32_t At(const uint16_t* row, int32_t x)
{
    return int32_t(int16_t(row[x]));
}

// Magnitudes at the inner columns [xa, xb) of inner row y, into out[0 .. xb - xa).
TESSVALE_VECTOR_CLONES
void InnerMagnitudes(const uint16_t* source, int32_t width, int32_t y, int32_t xa, int32_t xb, uint16_t* out)
{
    const uint16_t* above = source + size_t(y - 1) * size_t(width);
    const uint16_t* here = above + width;
    const uint16_t* below = here + width;
    for (int32_t x = xa; x < xb; ++x) {
        const int32_t gx = At(above, x - 1) + 2 * At(here, x - 1) + At(below, x - 1) - At(above, x + 1) -
                           2 * At(here, x + 1) - At(below, x + 1);
        const int32_t gy = At(below, x - 1) + 2 * At(below, x) + At(below, x + 1) - At(above, x - 1) -
                           2 * At(above, x) - At(above, x + 1);
        // The squares and their sum are exact in double.
        const double magnitude = std::sqrt(double(gx) * double(gx) + double(gy) * double(gy));
        out[x - xa] = uint16_t(magnitude < 65535.0 ? magnitude : 65535.0);
    }
}

} // namespace

void SobelMagnitudeRow(const uint16_t* source, int32_t width, int32_t height, int32_t row, int32_t x0, int32_t x1,
                       uint16_t* out)
{
    if (width < 3 || height < 3) {
        std::fill(out, out + (x1 - x0), uint16_t(0));
        return;
    }
    // The outer rows repeat the inner row next to them and the outer columns
    // the inner column next to them, which makes every corner its diagonal
    // inner neighbour.
    const int32_t y = std::clamp(row, 1, height - 2);
    const int32_t xa = std::max(x0, 1);
    const int32_t xb = std::min(x1, width - 1);
    if (xb > xa)
        InnerMagnitudes(source, width, y, xa, xb, out + (xa - x0));
    if (x0 == 0)
        InnerMagnitudes(source, width, y, 1, 2, out);
    if (x1 == width)
        InnerMagnitudes(source, width, y, width - 2, width - 1, out + (width - 1 - x0));
}

void SobelMagnitude(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height)
{
    if (!source || !destination || width <= 0 || height <= 0)
        return;
    ParallelRows(height, width, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y)
            SobelMagnitudeRow(source, width, height, y, 0, width, destination + size_t(y) * size_t(width));
        return true;
    });
}
