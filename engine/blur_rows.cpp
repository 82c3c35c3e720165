#include "engine/blur_rows.h"

#include <algorithm>
#include <cstring>

#include "engine/gauss_kernel.h"
#include "engine/vector_clones.h"

namespace {

// Pixels whose sums are gathered together, in registers.
constexpr int32_t kBlock = 64;

int32_t RoundUp(int32_t n, int32_t multiple)
{
    return (n + multiple - 1) / multiple * multiple;
}


// A block of sums as eight vectors of eight, which the compiler keeps in
// vector registers while the terms are added (eight AVX2 registers). Wider
// generic vectors are split into pieces that pass through memory on every
// term where the processor lacks them, which costs several times the adds.
typedef uint32_t Lanes __attribute__((vector_size(32)));
constexpr int32_t kLanes = 8;
constexpr int32_t kVectors = kBlock / kLanes;
static_assert(kBlock % kLanes == 0);

// The sums of whole blocks of pixels [0, tileWidth), rounded up to blocks:
// for every kernel row its terms applied to its prefix row.
TESSVALE_VECTOR_CLONES
void SumBlocks(const BlurPlan& k, const BlurRows::RowInput* inputs, int32_t inputCount, int32_t tileWidth,
               uint32_t* sums)
{
    const BlurPlan::Row* rows = k.rows.get();
    const BlurPlan::Term* terms = k.terms.get();
    for (int32_t bx = 0; bx < tileWidth; bx += kBlock) {
        Lanes block[kVectors] = {};
        Lanes lanes;
        for (int32_t i = 0; i < inputCount; ++i) {
            const BlurPlan::Row& row = rows[inputs[i].planRow];
            const uint32_t* q = inputs[i].prefix + bx + k.R;
            const BlurPlan::Term* term = terms + row.firstTerm;
            for (const BlurPlan::Term* end = term + row.plusCount; term < end; ++term)
                for (int32_t j = 0; j < kVectors; ++j) {
                    std::memcpy(&lanes, q + term->offset + kLanes * j, sizeof(lanes));
                    block[j] += lanes;
                }
            for (const BlurPlan::Term* end = term + row.minusCount; term < end; ++term)
                for (int32_t j = 0; j < kVectors; ++j) {
                    std::memcpy(&lanes, q + term->offset + kLanes * j, sizeof(lanes));
                    block[j] -= lanes;
                }
            for (const BlurPlan::Term* end = term + row.otherCount; term < end; ++term)
                for (int32_t j = 0; j < kVectors; ++j) {
                    std::memcpy(&lanes, q + term->offset + kLanes * j, sizeof(lanes));
                    block[j] += term->coefficient * lanes;
                }
        }
        for (int32_t j = 0; j < kVectors; ++j)
            std::memcpy(sums + bx + kLanes * j, &block[j], sizeof(Lanes));
    }
}

// sum[i] = a[i] + b[i], modulo 2^32.
TESSVALE_VECTOR_CLONES
void AddRows(const uint32_t* __restrict a, const uint32_t* __restrict b, size_t count, uint32_t* __restrict sum)
{
    for (size_t i = 0; i < count; ++i)
        sum[i] = a[i] + b[i];
}

// out[i] = min(sums[i] / weightSum, 32767) for i in [begin, end). The
// quotient of two integers below 2^31, rounded to double and truncated, is
// exactly the integer quotient.
TESSVALE_VECTOR_CLONES
void DivideInterior(const uint32_t* sums, int32_t weightSum, int32_t begin, int32_t end, uint16_t* out)
{
    const double divisor = double(weightSum);
    for (int32_t i = begin; i < end; ++i) {
        const int32_t v = int32_t(double(int32_t(sums[i])) / divisor);
        out[i] = uint16_t(std::min(v, 32767));
    }
}

} // namespace

bool BlurPlan::Build(const GaussKernel& kernel, int32_t imageWidth, int32_t imageHeight)
{
    const int32_t* w = kernel.weights;
    if (!w || kernel.halfSize < 0 || kernel.halfSize > GaussKernel::kMaxHalfSize)
        return false;
    R = kernel.halfSize;
    width = imageWidth;
    height = imageHeight;
    weightSum = kernel.weightSum;
    const int32_t side = 2 * R + 1;
    if (!rows.Reset(size_t(side)) || !terms.Reset(size_t(side) * size_t(side + 1)) ||
        !rowCumulative.Reset(size_t(side) * size_t(side + 1)) || !allRowsCumulative.Reset(size_t(side + 1)))
        return false;

    for (int32_t dy = -R; dy <= R; ++dy) {
        int32_t* cumulative = rowCumulative.get() + size_t(dy + R) * size_t(side + 1);
        int32_t total = 0;
        cumulative[0] = 0;
        for (int32_t dx = -R; dx <= R; ++dx) {
            // cumulative[i] is the sum of the first i weights of the row: 1 2 1 gives 0 1 3 4.
            // Border pixels take the difference of two entries as the weight they used.
            total += w[size_t(dy + R) * size_t(side) + size_t(dx + R)];
            cumulative[dx + R + 1] = total;
        }
    }
    SumCumulative(-R, R, allRowsCumulative.get());

    rowCount = 0;
    int32_t termTotal = 0;
    auto addRow = [&](int32_t dy, bool pair) {
        const int32_t* weightsOfRow = w + size_t(dy + R) * size_t(side);
        auto at = [&](int32_t dx) { return dx < -R || dx > R ? 0 : weightsOfRow[dx + R]; };
        Row& row = rows.get()[rowCount];
        row.dy = dy;
        row.pair = pair;
        row.firstTerm = termTotal;
        int32_t* counts[3] = {&row.plusCount, &row.minusCount, &row.otherCount};
        for (int32_t kind = 0; kind < 3; ++kind) {
            const int32_t before = termTotal;
            for (int32_t t = -R; t <= R + 1; ++t) {
                // Offset t reads S(x+t-1), the running sum through that column, and the weights
                // outside the kernel are 0. Weights 1 2 1 give steps -1, -1, 1, 1 at offsets -1 to
                // 2: S(x+1) + S(x) - S(x-1) - S(x-2) is a + 2b + c, with no multiplication.
                const uint32_t step = uint32_t(at(t - 1)) - uint32_t(at(t));
                const int32_t stepKind = step == 1u ? 0 : step == 0xFFFFFFFFu ? 1 : 2;
                if (step != 0 && stepKind == kind)
                    terms.get()[termTotal++] = Term{t, step};
            }
            *counts[kind] = termTotal - before;
        }
        // A row of zero weights has no steps; its slot is used again for the next row.
        if (termTotal > row.firstTerm)
            ++rowCount;
    };
    addRow(0, false);
    for (int32_t dy = 1; dy <= R; ++dy) {
        // Rows at dy and -dy with equal weights share one entry, so BlurRows::Row can add up their
        // prefix rows and apply the terms once.
        const bool same = std::memcmp(w + size_t(R + dy) * size_t(side), w + size_t(R - dy) * size_t(side),
                                      size_t(side) * sizeof(int32_t)) == 0;
        if (same) {
            addRow(dy, true);
        } else {
            addRow(dy, false);
            addRow(-dy, false);
        }
    }
    return true;
}

void BlurPlan::SumCumulative(int32_t dy0, int32_t dy1, int32_t* totals) const
{
    const int32_t length = 2 * R + 2;
    std::fill(totals, totals + length, 0);
    for (int32_t dy = dy0; dy <= dy1; ++dy) {
        const int32_t* cumulative = rowCumulative.get() + size_t(dy + R) * size_t(length);
        for (int32_t i = 0; i < length; ++i)
            totals[i] += cumulative[i];
    }
}

bool BlurRows::Prepare(const BlurPlan& blurPlan, int32_t maxTileWidth)
{
    // Keeps a pointer, so the plan has to outlive the use of this object and stay unchanged.
    plan = &blurPlan;
    const int32_t R = plan->R;
    // A kernel touches at most 2R + 1 image rows, and that many consecutive rows fall on different
    // slots of s % ringRows.
    ringRows = std::min(2 * R + 1, plan->height);
    // Whole blocks past the tile's end are summed too (and dropped), so the
    // prefix rows reach that far.
    const int32_t blocked = RoundUp(maxTileWidth, kBlock);
    // The last block reads up to index blocked + 2R. With R 2 and a tile of 100, blocked is 128
    // and a row has 133 entries.
    prefixLength = size_t(blocked) + size_t(2 * R) + 1;
    return ring.Reset(size_t(ringRows) * prefixLength) && pairSum.Reset(size_t(std::max(plan->rowCount, 1)) * prefixLength) &&
           rowInputs.Reset(size_t(plan->rowCount) + 1) && sums.Reset(size_t(blocked)) &&
           columnTotals.Reset(size_t(2 * R + 2));
}

void BlurRows::BeginTile(const uint16_t* plane, int32_t tileX0, int32_t tileX1, int32_t firstRow)
{
    source = plane;
    x0 = tileX0;
    x1 = tileX1;
    // The first row that the kernel reaches from firstRow; Row builds on from here and does not go
    // back.
    nextPrefix = std::max(0, firstRow - plan->R);
}

uint32_t* BlurRows::PrefixRow(int32_t s) const
{
    return ring.get() + size_t(s % ringRows) * prefixLength;
}

// p[i] = the sum of the samples of row s in columns x0 - R .. x0 - R + i - 1
// (0 outside the image), modulo 2^32.
void BlurRows::BuildPrefix(int32_t s)
{
    uint32_t* p = PrefixRow(s);
    const int32_t W = plan->width;
    const uint16_t* row = source + size_t(s) * size_t(W);
    const int64_t first = int64_t(x0) - plan->R; // the column of the first sample
    const int64_t count = int64_t(prefixLength) - 1;
    // With x0 0 and R 2 the first sample column is -2, so two samples lie left of the image and
    // p[0] to p[2] are 0.
    const int64_t inBegin = std::clamp<int64_t>(-first, 0, count);
    const int64_t inEnd = std::clamp<int64_t>(W - first, inBegin, count);
    std::fill(p, p + inBegin + 1, 0u);
    uint32_t total = 0;
    for (int64_t i = inBegin; i < inEnd; ++i) {
        // Read as signed 16-bit, so a sample of 0x8000 or more counts as negative.
        total += uint32_t(int32_t(int16_t(row[first + i])));
        p[i + 1] = total;
    }
    std::fill(p + inEnd + 1, p + prefixLength, total);
}

void BlurRows::Row(int32_t y, uint16_t* out)
{
    const BlurPlan& k = *plan;
    const int32_t R = k.R;
    const int32_t W = k.width;
    const int32_t H = k.height;
    const int32_t tileWidth = x1 - x0;
    const uint16_t* in = source + size_t(y) * size_t(W) + size_t(x0);
    if (k.weightSum == 0) {
        // Every weight is 0 (a radius far above any the program passes).
        std::memcpy(out, in, size_t(tileWidth) * sizeof(uint16_t));
        return;
    }
    for (; nextPrefix <= std::min(H - 1, y + R); ++nextPrefix)
        BuildPrefix(nextPrefix);

    // The prefix row (or pair of rows, added up) that each kernel row reads.
    // Row s lies in ring slot s % ringRows; the rows in reach of row y lie
    // within ringRows slots of y's, so one step back or on finds theirs.
    const int32_t slotOfY = y % ringRows;
    const auto prefixOf = [&](int32_t s) {
        int32_t slot = slotOfY + (s - y);
        slot = slot < 0 ? slot + ringRows : slot >= ringRows ? slot - ringRows : slot;
        return ring.get() + size_t(slot) * prefixLength;
    };
    int32_t inputCount = 0;
    for (int32_t r = 0; r < k.rowCount; ++r) {
        const BlurPlan::Row& row = k.rows.get()[r];
        const int32_t below = y + row.dy;
        const int32_t above = y - row.dy;
        const bool belowIn = below >= 0 && below < H;
        const bool aboveIn = row.pair && above >= 0 && above < H;
        const uint32_t* q = nullptr;
        if (belowIn && aboveIn) {
            const uint32_t* p0 = prefixOf(below);
            const uint32_t* p1 = prefixOf(above);
            uint32_t* sum = pairSum.get() + size_t(r) * prefixLength;
            AddRows(p0, p1, prefixLength, sum);
            q = sum;
        } else if (belowIn) {
            q = prefixOf(below);
        } else if (aboveIn) {
            q = prefixOf(above);
        }
        if (q) {
            rowInputs.get()[inputCount++] = RowInput{q, r};
        }
    }

    SumBlocks(k, rowInputs.get(), inputCount, tileWidth, sums.get());

    // Pixels whose kernel lies wholly inside divide by the weight sum; the
    // others by the weights of the offsets inside the image.
    const uint32_t* s = sums.get();
    const bool interiorRow = y >= R && y < H - R;
    const int32_t interiorBegin = interiorRow ? std::clamp(R - x0, 0, tileWidth) : tileWidth;
    const int32_t interiorEnd = interiorRow ? std::clamp(W - R - x0, interiorBegin, tileWidth) : tileWidth;
    DivideInterior(s, k.weightSum, interiorBegin, interiorEnd, out);
    if (interiorBegin == 0 && interiorEnd == tileWidth)
        return;
    const int32_t* totals = k.allRowsCumulative.get();
    if (!interiorRow) {
        k.SumCumulative(std::max(-R, -y), std::min(R, H - 1 - y), columnTotals.get());
        totals = columnTotals.get();
    }
    auto border = [&](int32_t i) {
        const int32_t x = x0 + i;
        const int32_t right = std::min(R, W - 1 - x);
        const int32_t left = std::max(-R, -x) - 1;
        const int32_t used = totals[right + R + 1] - totals[left + R + 1];
        if (used == 0) {
            out[i] = in[i];
            return;
        }
        out[i] = uint16_t(std::clamp(int32_t(s[i]) / used, 0, 32767));
    };
    for (int32_t i = 0; i < interiorBegin; ++i)
        border(i);
    for (int32_t i = interiorEnd; i < tileWidth; ++i)
        border(i);
}
