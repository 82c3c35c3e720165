/*
 * Finds the maximum or minimum over a disk for one column tile, one output row at a time. Prepare
 * turns the half widths into window positions and reserves the ring; BeginTile then sets the
 * columns and the first row to build. Row builds the tables of image rows that have newly come
 * into reach, then merges two table entries per disk row into the output. Newer rows overwrite
 * older ones in the ring, so a tile's rows must be asked for in ascending order.
 */
#include "engine/disk_rows.h"

#include <algorithm>

#include "engine/disk_filter.h"
#include "engine/vector_clones.h"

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

// A disk row's window extremes: two overlapping power-of-two windows.
struct DiskRowWindow {
    const int16_t* left;
    const int16_t* right;
};

// One window row on the running extremes. A separate function with
// unaliased arguments lets the compiler vectorise it.
template <typename Extreme>
inline void PickWindow(const int16_t* __restrict left, const int16_t* __restrict right, int32_t count,
                       int16_t* __restrict out)
{
    for (int32_t x = 0; x < count; ++x)
        out[x] = Extreme::Pick(out[x], Extreme::Pick(left[x], right[x]));
}

// out[x] = the extreme of the starting value and every window's two halves.
template <typename Extreme>
inline void ExtremeOfWindows(const DiskRowWindow* windows, int32_t windowCount, int32_t count, int16_t* out)
{
    for (int32_t x = 0; x < count; ++x)
        out[x] = Extreme::kStart;
    for (int32_t w = 0; w < windowCount; ++w)
        PickWindow<Extreme>(windows[w].left, windows[w].right, count, out);
}

TESSVALE_VECTOR_CLONES
void MaxOfWindows(const DiskRowWindow* windows, int32_t windowCount, int32_t count, int16_t* out)
{
    ExtremeOfWindows<PickMax>(windows, windowCount, count, out);
}

TESSVALE_VECTOR_CLONES
void MinOfWindows(const DiskRowWindow* windows, int32_t windowCount, int32_t count, int16_t* out)
{
    ExtremeOfWindows<PickMin>(windows, windowCount, count, out);
}

template <typename Extreme>
inline void PickPairs(const int16_t* __restrict a, const int16_t* __restrict b, size_t count,
                      int16_t* __restrict out)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = Extreme::Pick(a[i], b[i]);
}

// current[i] = the extreme of previous[i] and previous[i + half].
TESSVALE_VECTOR_CLONES
void MaxOfPairs(const int16_t* previous, size_t half, size_t count, int16_t* current)
{
    PickPairs<PickMax>(previous, previous + half, count, current);
}

TESSVALE_VECTOR_CLONES
void MinOfPairs(const int16_t* previous, size_t half, size_t count, int16_t* current)
{
    PickPairs<PickMin>(previous, previous + half, count, current);
}

void PickOfPairs(PickMax, const int16_t* previous, size_t half, size_t count, int16_t* current)
{
    MaxOfPairs(previous, half, count, current);
}

void PickOfPairs(PickMin, const int16_t* previous, size_t half, size_t count, int16_t* current)
{
    MinOfPairs(previous, half, count, current);
}

void PickOfWindows(PickMax, const DiskRowWindow* windows, int32_t windowCount, int32_t count, int16_t* out)
{
    MaxOfWindows(windows, windowCount, count, out);
}

void PickOfWindows(PickMin, const DiskRowWindow* windows, int32_t windowCount, int32_t count, int16_t* out)
{
    MinOfWindows(windows, windowCount, count, out);
}

} // namespace

void PlaneRows::Fill(int32_t row, int32_t x0, int32_t x1, int16_t* out) const
{
    const uint16_t* in = plane + size_t(row) * size_t(width);
    // Samples above 32767 turn negative here, so they lose to the maximum's start of 0 but win in
    // the minimum: 65535 becomes -1.
    for (int32_t x = x0; x < x1; ++x)
        out[x - x0] = int16_t(in[x]);
}

bool DiskRows::Prepare(const DiskShape& shape, bool wantMaximum, int32_t imageWidth, int32_t imageHeight,
                       int32_t maxTileWidth)
{
    const int32_t r = shape.diskRadius;
    if (r < 0 || r > DiskShape::kMaxRadius)
        return false;
    int32_t widest = 0;
    for (int32_t i = 0; i <= r; ++i) {
        if (shape.halfWidth[i] < 0 || shape.halfWidth[i] > r)
            return false;
        widest = std::max(widest, shape.halfWidth[i]);
    }
    // Only the pointer is kept, and later calls read diskRadius through it, so the shape must stay
    // alive and unchanged while tiles are worked.
    disk = &shape;
    maximum = wantMaximum;
    width = imageWidth;
    height = imageHeight;
    // A half width of 2 makes a window of 5 samples, so the levels for 1, 2 and 4 samples are
    // enough: FloorLog2(5) + 1 = 3.
    levels = FloorLog2(2 * widest + 1) + 1;
    for (int32_t i = 0; i <= r; ++i) {
        const int32_t h = shape.halfWidth[i];
        const int32_t k = FloorLog2(2 * h + 1);
        // Offsets count from the padded sample r columns left of the output pixel. With r = 2 and
        // h = 2, k is 2, left is 0 and right is 1: samples 0..3 and 1..4 together cover 0..4. A
        // sample counted twice leaves an extreme as it is.
        windowsAt[i] = RowWindows{k, r - h, r + h - (int32_t(1) << k) + 1};
    }
    // A disk reaches at most 2r + 1 rows, so with that many slots no row still in reach is
    // overwritten.
    ringRows = std::min(2 * r + 1, height);
    levelLength = size_t(maxTileWidth) + size_t(2 * r);
    return ring.Reset(size_t(ringRows) * size_t(levels) * levelLength);
}

void DiskRows::BeginTile(const RowSource& rows, int32_t tileX0, int32_t tileX1, int32_t firstRow)
{
    source = &rows;
    x0 = tileX0;
    x1 = tileX1;
    // Going back to r rows above firstRow makes the new tile rebuild its rows; the ring still
    // holds the former tile's columns.
    nextRow = std::max(0, firstRow - disk->diskRadius);
}

// Level k of the image row in ring slot `slot` (row s is in slot s % ringRows):
// at index i the extreme of the padded samples i .. i + 2^k - 1, where padded
// index i is column x0 - r + i.
int16_t* DiskRows::Level(int32_t slot, int32_t k) const
{
    return ring.get() + (size_t(slot) * size_t(levels) + size_t(k)) * levelLength;
}

template <typename Extreme>
void DiskRows::BuildRow(int32_t s)
{
    const int32_t r = disk->diskRadius;
    const int32_t slot = s % ringRows;
    int16_t* t0 = Level(slot, 0);
    const int64_t first = int64_t(x0) - r;
    const int64_t length = int64_t(levelLength);
    // Indices inBegin to inEnd - 1 fall on image columns. With x0 = 0 and r = 2, first is -2 and
    // inBegin is 2, so two padding samples stand before column 0.
    const int64_t inBegin = std::clamp<int64_t>(-first, 0, length);
    const int64_t inEnd = std::clamp<int64_t>(width - first, inBegin, length);
    std::fill(t0, t0 + inBegin, Extreme::kStart);
    if (inEnd > inBegin)
        source->Fill(s, int32_t(first + inBegin), int32_t(first + inEnd), t0 + inBegin);
    std::fill(t0 + inEnd, t0 + length, Extreme::kStart);
    for (int32_t k = 1; k < levels; ++k) {
        const int16_t* previous = Level(slot, k - 1);
        int16_t* current = Level(slot, k);
        const size_t half = size_t(1) << (k - 1);
        // A window of 2^k samples must end inside the row, so the level's last 2^k - 1 entries
        // stay unwritten. Prepare's offsets do not reach them while the tile is no wider than
        // maxTileWidth.
        const size_t count = levelLength - (size_t(1) << k) + 1;
        PickOfPairs(Extreme{}, previous, half, count, current);
    }
}

template <typename Extreme>
void DiskRows::ExtremeRow(int32_t y, uint16_t* out)
{
    const int32_t r = disk->diskRadius;
    // The first row of a tile builds up to 2r + 1 rows, each later one at most one more.
    for (; nextRow <= std::min(height - 1, y + r); ++nextRow)
        BuildRow<Extreme>(nextRow);

    // For y = 0 and r = 2 in a tall image, dy runs from 0 to 2. This keeps y + dy0 from going
    // negative, which the slot's remainder relies on.
    const int32_t dy0 = std::max(-r, -y);
    const int32_t dy1 = std::min(r, height - 1 - y);
    DiskRowWindow windows[2 * DiskShape::kMaxRadius + 1];
    int32_t windowCount = 0;
    // The rows in reach lie in consecutive ring slots, wrapping once at most.
    int32_t slot = (y + dy0) % ringRows;
    for (int32_t dy = dy0; dy <= dy1; ++dy) {
        const RowWindows& at = windowsAt[dy < 0 ? -dy : dy];
        const int16_t* table = Level(slot, at.level);
        windows[windowCount++] = DiskRowWindow{table + at.left, table + at.right};
        if (++slot == ringRows)
            slot = 0;
    }
    // The output row holds the running extremes; the signed and unsigned
    // 16-bit types may share storage.
    PickOfWindows(Extreme{}, windows, windowCount, x1 - x0, reinterpret_cast<int16_t*>(out));
}

void DiskRows::Row(int32_t y, uint16_t* out)
{
    if (maximum)
        ExtremeRow<PickMax>(y, out);
    else
        ExtremeRow<PickMin>(y, out);
}
