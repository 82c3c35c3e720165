#include "engine/disk_filter.h"

#include <algorithm>

#include "engine/parallel_rows.h"
#include "engine/scratch_buffer.h"

// The extreme over a disk is the extreme, over the disk's rows, of a running
// extreme along each image row. For every image row a strip keeps the
// extremes of all windows of 1, 2, 4, ... samples; a window of any length n
// is then the extreme of two overlapping windows of the largest power of two
// not above n. Rows are padded at both ends with the starting value (0 for
// the maximum, 32767 for the minimum), which can never change a result, so
// the pixels near the edges take their extremes over the image pixels alone,
// exactly as a scan of the clipped disk does. Image rows outside the image
// are simply left out.

namespace {

struct PickMax {
    static constexpr int16_t kStart = 0;
    static int16_t Pick(int16_t a, int16_t b) { return a > b ? a : b; }
};

struct PickMin {
    static constexpr int16_t kStart = 32767;
    static int16_t Pick(int16_t a, int16_t b) { return a < b ? a : b; }
};

// The largest k with 2^k <= n, for n >= 1.
int32_t FloorLog2(int32_t n)
{
    int32_t k = 0;
    while ((int64_t(2) << k) <= n)
        ++k;
    return k;
}

// Window tables of the widest row decide how many levels a row needs.
bool TableIsUsable(const DiskShape& disk, int32_t& levels)
{
    const int32_t r = disk.diskRadius;
    if (r < 0 || r > DiskShape::kMaxRadius)
        return false;
    int32_t widest = 0;
    for (int32_t i = 0; i <= r; ++i) {
        if (disk.halfWidth[i] < 0 || disk.halfWidth[i] > r)
            return false;
        widest = std::max(widest, disk.halfWidth[i]);
    }
    levels = FloorLog2(2 * widest + 1) + 1;
    return true;
}

template <typename Extreme>
bool ExtremeStrip(const DiskShape& disk, int32_t levels, const uint16_t* source, uint16_t* destination,
                  int32_t W, int32_t H, int32_t first, int32_t end)
{
    const int32_t r = disk.diskRadius;
    const int32_t ringRows = std::min(2 * r + 1, H);
    const size_t rowLength = size_t(W) + size_t(2 * r);
    const size_t rowStride = size_t(levels) * rowLength;
    ScratchBuffer<int16_t> ring(size_t(ringRows) * rowStride);
    ScratchBuffer<int16_t> acc{size_t(W)};
    if (!ring || !acc)
        return false;

    // Level k of image row s: at index i the extreme of the padded row's
    // samples i .. i + 2^k - 1 (padded index i is column i - r).
    auto level = [&](int32_t s, int32_t k) {
        return ring.get() + size_t(s % ringRows) * rowStride + size_t(k) * rowLength;
    };
    auto buildRow = [&](int32_t s) {
        int16_t* t0 = level(s, 0);
        const uint16_t* row = source + size_t(s) * size_t(W);
        std::fill(t0, t0 + r, Extreme::kStart);
        for (int32_t x = 0; x < W; ++x)
            t0[r + x] = int16_t(row[x]);
        std::fill(t0 + r + W, t0 + rowLength, Extreme::kStart);
        for (int32_t k = 1; k < levels; ++k) {
            const int16_t* previous = level(s, k - 1);
            int16_t* current = level(s, k);
            const size_t half = size_t(1) << (k - 1);
            const size_t count = rowLength - (size_t(1) << k) + 1;
            for (size_t i = 0; i < count; ++i)
                current[i] = Extreme::Pick(previous[i], previous[i + half]);
        }
    };

    int32_t nextRow = std::max(0, first - r);
    for (int32_t y = first; y < end; ++y) {
        for (; nextRow <= std::min(H - 1, y + r); ++nextRow)
            buildRow(nextRow);

        int16_t* a = acc.get();
        std::fill(a, a + W, Extreme::kStart);
        for (int32_t dy = std::max(-r, -y); dy <= std::min(r, H - 1 - y); ++dy) {
            const int32_t h = disk.halfWidth[dy < 0 ? -dy : dy];
            const int32_t k = FloorLog2(2 * h + 1);
            const int16_t* table = level(y + dy, k);
            const int16_t* left = table + (r - h);
            const int16_t* right = table + (r + h - (int32_t(1) << k) + 1);
            for (int32_t x = 0; x < W; ++x)
                a[x] = Extreme::Pick(a[x], Extreme::Pick(left[x], right[x]));
        }
        uint16_t* out = destination + size_t(y) * size_t(W);
        for (int32_t x = 0; x < W; ++x)
            out[x] = uint16_t(a[x]);
    }
    return true;
}

template <typename Extreme>
bool ApplyDisk(const DiskShape& disk, const uint16_t* source, uint16_t* destination, int32_t width,
               int32_t height)
{
    int32_t levels = 0;
    if (!source || !destination || width <= 0 || height <= 0 || !TableIsUsable(disk, levels))
        return false;
    return ParallelRows(height, width, [&](int32_t first, int32_t end) {
        return ExtremeStrip<Extreme>(disk, levels, source, destination, width, height, first, end);
    });
}

} // namespace

DiskShape::DiskShape(int32_t radius)
{
    diskRadius = std::clamp(radius, 0, kMaxRadius);
    const int32_t r = diskRadius;
    for (int32_t i = 0; i <= r; ++i) {
        int32_t widest = 0;
        for (int32_t j = 0; j <= r; ++j)
            if (i * i + j * j <= r * r)
                widest = j;
        halfWidth[i] = widest;
    }
}

bool DiskMaxFilter::Apply(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height) const
{
    return ApplyDisk<PickMax>(*this, source, destination, width, height);
}

bool DiskMinFilter::Apply(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height) const
{
    return ApplyDisk<PickMin>(*this, source, destination, width, height);
}
