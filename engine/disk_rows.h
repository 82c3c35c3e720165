#pragma once

#include <cstdint>

#include "engine/disk_filter.h"
#include "engine/scratch_buffer.h"

// Where the rows that a disk filter reads come from: a plane, or samples
// worked out on the fly.
class RowSource {
public:
    // out[i] = the sample at column x0 + i of `row`, read as signed 16-bit,
    // for the columns x0 .. x1 - 1, all inside the image.
    virtual void Fill(int32_t row, int32_t x0, int32_t x1, int16_t* out) const = 0;

protected:
    ~RowSource() = default;
};

// The rows of a plane.
class PlaneRows final : public RowSource {
public:
    PlaneRows(const uint16_t* plane, int32_t width) : plane(plane), width(width) {}
    void Fill(int32_t row, int32_t x0, int32_t x1, int16_t* out) const override;

private:
    const uint16_t* plane;
    int32_t width;
};

// One worker's local maximum or minimum over a disk, for a column tile, row
// after row.
//
// The extreme over the disk is the extreme, over the disk's rows, of a
// running extreme along each image row. For every image row in reach the
// worker keeps the extremes of all windows of 1, 2, 4, ... samples; a window
// of any length n is the extreme of two overlapping windows of the largest
// power of two not above n. Rows are padded at both ends with the starting
// value (0 for the maximum, 32767 for the minimum), which can never change a
// result, so pixels near the edges take their extremes over the image pixels
// alone; rows outside the image are left out.
class DiskRows {
public:
    // False when the table is not a disk's (a radius outside 0..99, a half
    // width outside 0..radius) or scratch memory cannot be had.
    bool Prepare(const DiskShape& disk, bool maximum, int32_t width, int32_t height, int32_t maxTileWidth);

    // Starts the tile of columns [x0, x1), whose rows will be asked for from
    // firstRow on, one after the other.
    void BeginTile(const RowSource& source, int32_t x0, int32_t x1, int32_t firstRow);

    // The extremes of row y (the next row) for the tile's columns.
    void Row(int32_t y, uint16_t* out);

private:
    template <typename Extreme>
    void BuildRow(int32_t s);
    template <typename Extreme>
    void ExtremeRow(int32_t y, uint16_t* out);
    int16_t* Level(int32_t slot, int32_t k) const;

    // The two power-of-two windows that make up a disk row's window: their
    // level and where they start in a level's row.
    struct RowWindows {
        int32_t level;
        int32_t left;
        int32_t right;
    };

    const DiskShape* disk = nullptr;
    const RowSource* source = nullptr;
    bool maximum = true;
    int32_t width = 0;
    int32_t height = 0;
    int32_t levels = 1;
    int32_t ringRows = 0;
    size_t levelLength = 0;
    int32_t x0 = 0;
    int32_t x1 = 0;
    int32_t nextRow = 0;
    RowWindows windowsAt[DiskShape::kMaxRadius + 1] = {}; // by |dy|, for dy up to the disk's radius
    ScratchBuffer<int16_t> ring;
};
