#pragma once

#include <cstdint>

#include "engine/scratch_buffer.h"

class GaussKernel;

// The kernel's convolution, evaluated exactly without visiting every tap.
//
// Each kernel row w(dx) is rewritten through the prefix sums F of an image
// row (F(m) = the sum of the samples left of column m, 0 outside the image):
//
//   sum over dx of w(dx) * f(x + dx) = sum over t of (w(t - 1) - w(t)) * F(x + t)
//
// so a row costs one term per step of its weights instead of one per tap.
// Kernel rows dy and -dy with equal weights share their terms, applied to the
// sum of the two prefix rows. Sums are kept modulo 2^32: every pixel's true
// sum fits a signed 32-bit integer, and since a row's coefficients add up to
// 0, the prefix sums may start anywhere and wrap freely.

// The kernel taken apart for one image size; built once, read by all workers.
class BlurPlan {
public:
    // False when memory cannot be had.
    bool Build(const GaussKernel& kernel, int32_t width, int32_t height);

    struct Term {
        int32_t offset;       // t: the term reads F(x + t)
        uint32_t coefficient; // w(t - 1) - w(t), modulo 2^32
    };
    // A kernel row's terms lie at terms[firstTerm ..]: first those with
    // coefficient 1, then those with -1, then the others.
    struct Row {
        int32_t dy;   // the kernel row, or for a pair the positive one
        bool pair;    // also stands for row -dy
        int32_t firstTerm;
        int32_t plusCount;
        int32_t minusCount;
        int32_t otherCount;
    };

    int32_t R = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t weightSum = 0;
    int32_t rowCount = 0;
    ScratchBuffer<Row> rows;
    ScratchBuffer<Term> terms;
    // Running totals of every kernel row over dx = -R..t, at [(dy + R) * (2R + 2) + t + R + 1].
    ScratchBuffer<int32_t> rowCumulative;
    // The same summed over all kernel rows: the column totals of a row whose
    // whole kernel height lies inside the image.
    ScratchBuffer<int32_t> allRowsCumulative;

    // Column totals of the kernel rows dy0..dy1, into totals[0 .. 2R + 2).
    void SumCumulative(int32_t dy0, int32_t dy1, int32_t* totals) const;
};

// One worker's blur of a column tile, row after row.
class BlurRows {
public:
    // Scratch memory for tiles up to maxTileWidth columns; false when it
    // cannot be had.
    bool Prepare(const BlurPlan& plan, int32_t maxTileWidth);

    // Starts the tile of columns [x0, x1) of the source plane, whose rows
    // will be asked for from firstRow on, one after the other.
    void BeginTile(const uint16_t* source, int32_t x0, int32_t x1, int32_t firstRow);

    // The blurred samples of row y (the next row) for the tile's columns.
    void Row(int32_t y, uint16_t* out);

    struct RowInput {
        const uint32_t* prefix; // the prefix row, or the sum of a pair of them
        int32_t planRow;
    };

private:
    uint32_t* PrefixRow(int32_t s) const;
    void BuildPrefix(int32_t s);

    const BlurPlan* plan = nullptr;
    const uint16_t* source = nullptr;
    int32_t x0 = 0;
    int32_t x1 = 0;
    int32_t nextPrefix = 0;
    int32_t ringRows = 0;
    size_t prefixLength = 0;
    ScratchBuffer<uint32_t> ring;     // prefix rows of the image rows in reach
    ScratchBuffer<uint32_t> pairSum;  // per kernel row, the sum of its two prefix rows
    ScratchBuffer<RowInput> rowInputs;
    ScratchBuffer<uint32_t> sums;
    ScratchBuffer<int32_t> columnTotals;
};
