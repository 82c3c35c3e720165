/*
 * Turns a disk radius into a table of half widths and runs a local maximum or minimum over a plane
 * with it. Both filters go through one function, which gives each worker index its own scratch
 * object and then walks a tile from its first row down. Results are written straight into the
 * destination at the tile's columns.
 */
#include "engine/disk_filter.h"

#include <algorithm>
#include <memory>
#include <new>

#include "engine/column_tiles.h"
#include "engine/disk_rows.h"
#include "engine/parallel_rows.h"

namespace {

bool ApplyDisk(const DiskShape& disk, bool maximum, const uint16_t* source, uint16_t* destination, int32_t width,
               int32_t height)
{
    if (!source || !destination || width <= 0 || height <= 0)
        return false;
    const PlaneRows rows(source, width);
    const TileGrid grid(height, width);
    std::unique_ptr<DiskRows[]> workers(new (std::nothrow) DiskRows[size_t(grid.workers)]);
    if (!workers)
        return false;
    // All scratch memory is obtained before the first tile runs, so a failure here returns with
    // the destination untouched.
    for (int32_t i = 0; i < grid.workers; ++i)
        if (!workers[size_t(i)].Prepare(disk, maximum, width, height, std::min(width, kTileColumns)))
            return false;
    return grid.Run([&](int32_t worker, int32_t first, int32_t end, int32_t x0, int32_t x1) {
        DiskRows& extremes = workers[size_t(worker)];
        extremes.BeginTile(rows, x0, x1, first);
        for (int32_t y = first; y < end; ++y)
            extremes.Row(y, destination + size_t(y) * size_t(width) + size_t(x0));
        return true;
    });
}

} // namespace

DiskShape::DiskShape(int32_t radius)
{
    diskRadius = std::clamp(radius, 0, kMaxRadius);
    const int32_t r = diskRadius;
    for (int32_t i = 0; i <= r; ++i) {
        int32_t widest = 0;
        // The last j that passes is the largest, since the squares only grow. Radius 2 gives half
        // widths 2, 1, 0.
        for (int32_t j = 0; j <= r; ++j)
            if (i * i + j * j <= r * r)
                widest = j;
        halfWidth[i] = widest;
    }
}

bool DiskMaxFilter::Apply(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height) const
{
    return ApplyDisk(*this, true, source, destination, width, height);
}

bool DiskMinFilter::Apply(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height) const
{
    return ApplyDisk(*this, false, source, destination, width, height);
}
