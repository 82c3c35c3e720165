#include "engine/sobel_magnitude.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/parallel_rows.h"
#include "engine/vector_clones.h"

namespace {

inline int32_t At(const uint16_t* row, int32_t x)
{
    return int32_t(int16_t(row[x]));
}

struct Gradient {
    int32_t x;
    int32_t y;
};

// The horizontal and vertical gradients at inner column x of the row `here`,
// between the rows above and below it.
inline Gradient GradientAt(const uint16_t* above, const uint16_t* here, const uint16_t* below, int32_t x)
{
    return Gradient{At(above, x - 1) + 2 * At(here, x - 1) + At(below, x - 1) - At(above, x + 1) -
                        2 * At(here, x + 1) - At(below, x + 1),
                    At(below, x - 1) + 2 * At(below, x) + At(below, x + 1) - At(above, x - 1) - 2 * At(above, x) -
                        At(above, x + 1)};
}

// Magnitudes at the inner columns [xa, xb) of inner row y, into out[0 .. xb - xa).
TESSVALE_VECTOR_CLONES
void InnerMagnitudes(const uint16_t* source, int32_t width, int32_t y, int32_t xa, int32_t xb, uint16_t* out)
{
    const uint16_t* above = source + size_t(y - 1) * size_t(width);
    const uint16_t* here = above + width;
    const uint16_t* below = here + width;
    for (int32_t x = xa; x < xb; ++x) {
        const Gradient g = GradientAt(above, here, below, x);
        // The squares and their sum are exact in double.
        const double magnitude = std::sqrt(double(g.x) * double(g.x) + double(g.y) * double(g.y));
        out[x - xa] = uint16_t(magnitude < 65535.0 ? magnitude : 65535.0);
    }
}

// The largest squared magnitude below 2^30 (that of a magnitude below
// 32768) among the inner columns of inner row y, or 0. The squares are taken
// in 32 bits: where a gradient reaches 2^15 they may wrap, but such a pixel's
// square is 2^30 or more and is passed over anyway.
TESSVALE_VECTOR_CLONES
uint32_t LargestSquareInRow(const uint16_t* source, int32_t width, int32_t y)
{
    const uint16_t* above = source + size_t(y - 1) * size_t(width);
    const uint16_t* here = above + width;
    const uint16_t* below = here + width;
    uint32_t largest = 0;
    for (int32_t x = 1; x < width - 1; ++x) {
        const Gradient g = GradientAt(above, here, below, x);
        const uint32_t ax = uint32_t(g.x < 0 ? -g.x : g.x);
        const uint32_t ay = uint32_t(g.y < 0 ? -g.y : g.y);
        const uint32_t square = ax * ax + ay * ay;
        // A mask, not a branch, so that the loop is vectorised.
        const uint32_t counts = uint32_t((ax | ay) < 32768u) & uint32_t(square < (1u << 30));
        largest = std::max(largest, square & (0u - counts));
    }
    return largest;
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

int32_t LargestSignedSobelMagnitude(const uint16_t* source, int32_t width, int32_t height)
{
    // The outer rows and columns repeat inner magnitudes: the inner ones hold them all.
    if (!source || width < 3 || height < 3)
        return 0;
    std::atomic<uint32_t> largest{0};
    ParallelRows(height - 2, width, [&](int32_t first, int32_t end) {
        uint32_t mine = 0;
        for (int32_t y = first + 1; y < end + 1; ++y)
            mine = std::max(mine, LargestSquareInRow(source, width, y));
        uint32_t known = largest.load();
        while (mine > known && !largest.compare_exchange_weak(known, mine)) {
        }
        return true;
    });
    // The magnitude as InnerMagnitudes works it out: the truncated square root.
    return int32_t(std::sqrt(double(largest.load())));
}
