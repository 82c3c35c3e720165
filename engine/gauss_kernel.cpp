/*
 * Builds a square table of integer weights that fall off with distance, and blurs a plane with it.
 * The constructor fixes size and scale from the radius. Blur then breaks the table into a plan
 * shared by all workers and has each worker run its tiles row by row.
 */
#include "engine/gauss_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "engine/blur_rows.h"
#include "engine/column_tiles.h"
#include "engine/parallel_rows.h"

namespace {

int32_t HalfSizeFor(float radius)
{
    const double reach = 2.0 * double(radius) + 0.999;
    if (!(reach >= 1.0)) // also a radius that is not a number
        return 0;
    if (reach >= double(GaussKernel::kMaxHalfSize))
        return GaussKernel::kMaxHalfSize;
    return int32_t(reach);
}

} // namespace

GaussKernel::GaussKernel(float radius)
{
    const int32_t R = HalfSizeFor(radius);
    const int32_t side = 2 * R + 1;
    weights = static_cast<int32_t*>(std::malloc(size_t(side) * size_t(side) * sizeof(int32_t)));
    if (!weights)
        return;
    halfSize = R;
    // The scale shrinks as the number of taps grows, which holds the weight total down: R = 4
    // gives 1250, while R = 1 is capped at 5000. R = 0 is split off because it would divide by
    // zero.
    const int32_t scale = R > 0 ? std::min(20000 / (R * R), 5000) : 5000;
    const float radiusSquared = radius * radius;
    // This is the falloff at distance 2 * radius; subtracting it lets the weights fade to 0 there
    // instead of ending in a step.
    const double floorLevel = std::exp(-4.0);
    int64_t sum = 0;
    for (int32_t dy = -R; dy <= R; ++dy)
        for (int32_t dx = -R; dx <= R; ++dx) {
            const int32_t d2 = dx * dx + dy * dy;
            // exp(-0 / r^2) is 1 for every radius, also one whose square is 0.
            const double falloff = d2 == 0 ? 1.0 : std::exp(-double(d2) / double(radiusSquared));
            const double q = falloff - floorLevel;
            // Adding 0.999 rounds nearly any fraction up. For radius 2 the centre gives 1227.1 and
            // becomes 1228, while d2 = 16 gives q = 0 and weight 0.
            const double units = std::floor(q * scale + 0.999);
            const int32_t weight = units > 0.0 ? int32_t(units) : 0;
            weights[(dy + R) * side + dx + R] = weight;
            sum += weight;
        }
    weightSum = int32_t(sum);
}

GaussKernel::~GaussKernel()
{
    std::free(weights);
}

bool GaussKernel::Blur(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height) const
{
    if (!source || !destination || width <= 0 || height <= 0)
        return false;
    BlurPlan plan;
    if (!plan.Build(*this, width, height))
        return false;
    const TileGrid grid(height, width);
    std::unique_ptr<BlurRows[]> workers(new (std::nothrow) BlurRows[size_t(grid.workers)]);
    if (!workers)
        return false;
    // Each worker is prepared before any tile starts, so a failure returns with the destination
    // unwritten.
    for (int32_t i = 0; i < grid.workers; ++i)
        if (!workers[size_t(i)].Prepare(plan, std::min(width, kTileColumns)))
            return false;
    return grid.Run([&](int32_t worker, int32_t first, int32_t end, int32_t x0, int32_t x1) {
        BlurRows& rows = workers[size_t(worker)];
        rows.BeginTile(source, x0, x1, first);
        for (int32_t y = first; y < end; ++y)
            rows.Row(y, destination + size_t(y) * size_t(width) + size_t(x0));
        return true;
    });
}
