#include "engine/gauss_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/parallel_rows.h"
#include "engine/scratch_buffer.h"

// The blur is exact integer arithmetic, computed without visiting every tap.
// Each kernel row w(dx) is rewritten through the prefix sums F of an image row
// (F(m) = sum of the samples left of column m, 0 outside the image):
//
//   sum over dx of w(dx) * f(x + dx) = sum over t of (w(t - 1) - w(t)) * F(x + t)
//
// so a row costs one term per step of its weights instead of one per tap.
// Kernel rows dy and -dy with equal weights share their terms, applied to the
// sum of the two prefix rows. All sums are kept modulo 2^32: the result of
// every pixel fits a signed 32-bit integer, so the wrap-around of the
// intermediate prefix sums cancels exactly.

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

// One term of a kernel row: coefficient x F(x + offset).
struct PrefixTerm {
    int32_t offset;
    uint32_t coefficient; // modulo 2^32: -1 is 0xFFFFFFFF
};

// A kernel row, or a pair of rows dy and -dy with the same weights.
struct PlanRow {
    int32_t dy;       // the row, or for a pair the positive one
    bool pair;        // also applies to row -dy
    int32_t firstTerm; // its terms are terms[firstTerm .. firstTerm + termCount)
    int32_t termCount;
};

// The kernel taken apart for one image size: the terms of every row and the
// running weight totals that give the weights used near the edges.
class BlurPlan {
public:
    bool Build(const GaussKernel& kernel, int32_t width, int32_t height)
    {
        R = kernel.halfSize;
        side = 2 * R + 1;
        this->width = width;
        this->height = height;
        weightSum = kernel.weightSum;
        const int32_t* w = kernel.weights;
        if (!rows.Reset(size_t(side)) || !terms.Reset(size_t(side) * size_t(side + 1)) ||
            !rowCumulative.Reset(size_t(side) * size_t(side + 1)) || !fullColumnTotals.Reset(size_t(side + 1)))
            return false;

        // Running totals of each kernel row: rowCumulative[(dy + R) * (side + 1) + t + R + 1]
        // is the sum of the row's weights at dx = -R..t.
        for (int32_t dy = -R; dy <= R; ++dy) {
            int32_t* cumulative = rowCumulative.get() + size_t(dy + R) * size_t(side + 1);
            int32_t total = 0;
            cumulative[0] = 0;
            for (int32_t dx = -R; dx <= R; ++dx) {
                total += w[size_t(dy + R) * size_t(side) + size_t(dx + R)];
                cumulative[dx + R + 1] = total;
            }
        }
        SumCumulative(-R, R, fullColumnTotals.get());

        rowCount = 0;
        int32_t termTotal = 0;
        auto addRow = [&](int32_t dy, bool pair) {
            const int32_t* weightsOfRow = w + size_t(dy + R) * size_t(side);
            auto at = [&](int32_t dx) { return dx < -R || dx > R ? 0 : weightsOfRow[dx + R]; };
            PlanRow& row = rows.get()[rowCount];
            row.dy = dy;
            row.pair = pair;
            row.firstTerm = termTotal;
            for (int32_t t = -R; t <= R + 1; ++t) {
                const uint32_t step = uint32_t(at(t - 1)) - uint32_t(at(t));
                if (step != 0)
                    terms.get()[termTotal++] = PrefixTerm{t, step};
            }
            row.termCount = termTotal - row.firstTerm;
            if (row.termCount > 0)
                ++rowCount;
        };
        addRow(0, false);
        for (int32_t dy = 1; dy <= R; ++dy) {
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

    // totals[t + R + 1] = the sum over kernel rows dy0..dy1 of their running totals at t.
    void SumCumulative(int32_t dy0, int32_t dy1, int32_t* totals) const
    {
        std::fill(totals, totals + side + 1, 0);
        for (int32_t dy = dy0; dy <= dy1; ++dy) {
            const int32_t* cumulative = rowCumulative.get() + size_t(dy + R) * size_t(side + 1);
            for (int32_t i = 0; i <= side; ++i)
                totals[i] += cumulative[i];
        }
    }

    // The weights used at column x, given the column totals of the rows in the image.
    int32_t WeightsUsed(const int32_t* totals, int32_t x) const
    {
        const int32_t right = std::min(R, width - 1 - x);
        const int32_t left = std::max(-R, -x) - 1;
        return totals[right + R + 1] - totals[left + R + 1];
    }

    int32_t R = 0;
    int32_t side = 1;
    int32_t width = 0;
    int32_t height = 0;
    int32_t weightSum = 0;
    int32_t rowCount = 0;
    ScratchBuffer<PlanRow> rows;
    ScratchBuffer<PrefixTerm> terms;
    ScratchBuffer<int32_t> rowCumulative;
    ScratchBuffer<int32_t> fullColumnTotals; // all kernel rows in the image
};

// acc[x] += coefficient * q[x] for x in [0, count).
void AddTerm(uint32_t* acc, const uint32_t* q, uint32_t coefficient, int32_t count)
{
    if (coefficient == 1u) {
        for (int32_t x = 0; x < count; ++x)
            acc[x] += q[x];
    } else if (coefficient == 0xFFFFFFFFu) {
        for (int32_t x = 0; x < count; ++x)
            acc[x] -= q[x];
    } else {
        for (int32_t x = 0; x < count; ++x)
            acc[x] += coefficient * q[x];
    }
}

// Blurs rows [first, end) with a ring of prefix rows private to this strip.
bool BlurStrip(const BlurPlan& plan, const uint16_t* source, uint16_t* destination, int32_t first, int32_t end)
{
    const int32_t R = plan.R;
    const int32_t W = plan.width;
    const int32_t H = plan.height;
    const int32_t ringRows = std::min(2 * R + 1, H);
    const size_t rowLength = size_t(W) + size_t(2 * R) + 1;
    ScratchBuffer<uint32_t> ring(size_t(ringRows) * rowLength);
    ScratchBuffer<uint32_t> pairSum(rowLength);
    ScratchBuffer<uint32_t> acc{size_t(W)};
    ScratchBuffer<int32_t> columnTotals(size_t(plan.side + 1));
    if (!ring || !pairSum || !acc || !columnTotals)
        return false;

    // Prefix row of image row s: P[m + R] = F(m) for m = -R..W + R.
    auto prefixRow = [&](int32_t s) { return ring.get() + size_t(s % ringRows) * rowLength; };
    auto buildPrefix = [&](int32_t s) {
        uint32_t* p = prefixRow(s);
        const uint16_t* row = source + size_t(s) * size_t(W);
        std::fill(p, p + R + 1, 0u);
        uint32_t total = 0;
        for (int32_t m = 0; m < W; ++m) {
            total += uint32_t(int32_t(int16_t(row[m])));
            p[m + R + 1] = total;
        }
        std::fill(p + W + R + 1, p + rowLength, total);
    };

    int32_t nextPrefix = std::max(0, first - R);
    for (int32_t y = first; y < end; ++y) {
        for (; nextPrefix <= std::min(H - 1, y + R); ++nextPrefix)
            buildPrefix(nextPrefix);

        uint32_t* a = acc.get();
        std::fill(a, a + W, 0u);
        for (int32_t r = 0; r < plan.rowCount; ++r) {
            const PlanRow& row = plan.rows.get()[r];
            const int32_t below = y + row.dy;
            const int32_t above = y - row.dy;
            const bool belowIn = below >= 0 && below < H;
            const bool aboveIn = row.pair && above >= 0 && above < H;
            const uint32_t* q;
            if (belowIn && aboveIn) {
                const uint32_t* p0 = prefixRow(below);
                const uint32_t* p1 = prefixRow(above);
                uint32_t* sum = pairSum.get();
                for (size_t i = 0; i < rowLength; ++i)
                    sum[i] = p0[i] + p1[i];
                q = sum;
            } else if (belowIn) {
                q = prefixRow(below);
            } else if (aboveIn) {
                q = prefixRow(above);
            } else {
                continue;
            }
            for (int32_t t = 0; t < row.termCount; ++t) {
                const PrefixTerm& term = plan.terms.get()[row.firstTerm + t];
                AddTerm(a, q + term.offset + R, term.coefficient, W);
            }
        }

        // Pixels whose kernel lies wholly inside divide by the weight sum; the
        // others by the weights of the offsets inside the image.
        const uint16_t* in = source + size_t(y) * size_t(W);
        uint16_t* out = destination + size_t(y) * size_t(W);
        const bool interiorRow = y >= R && y < H - R;
        const int32_t* totals = plan.fullColumnTotals.get();
        if (!interiorRow) {
            plan.SumCumulative(std::max(-R, -y), std::min(R, H - 1 - y), columnTotals.get());
            totals = columnTotals.get();
        }
        const int32_t interiorBegin = interiorRow ? std::min(R, W) : W;
        const int32_t interiorEnd = interiorRow ? std::max(interiorBegin, W - R) : W;
        auto borderPixel = [&](int32_t x) {
            const int32_t used = plan.WeightsUsed(totals, x);
            if (used == 0) {
                out[x] = in[x];
                return;
            }
            const int32_t v = int32_t(a[x]) / used;
            out[x] = uint16_t(std::clamp(v, 0, 32767));
        };
        for (int32_t x = 0; x < interiorBegin; ++x)
            borderPixel(x);
        const int32_t weightSum = plan.weightSum;
        for (int32_t x = interiorBegin; x < interiorEnd; ++x)
            out[x] = uint16_t(std::min(int32_t(a[x]) / weightSum, 32767));
        for (int32_t x = interiorEnd; x < W; ++x)
            borderPixel(x);
    }
    return true;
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
    const int32_t scale = R > 0 ? std::min(20000 / (R * R), 5000) : 5000;
    const float radiusSquared = radius * radius;
    const double floorLevel = std::exp(-4.0);
    int64_t sum = 0;
    for (int32_t dy = -R; dy <= R; ++dy)
        for (int32_t dx = -R; dx <= R; ++dx) {
            const int32_t d2 = dx * dx + dy * dy;
            // exp(-0 / r^2) is 1 for every radius, also one whose square is 0.
            const double falloff = d2 == 0 ? 1.0 : std::exp(-double(d2) / double(radiusSquared));
            const double q = falloff - floorLevel;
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
    if (!weights || halfSize < 0 || halfSize > kMaxHalfSize || !source || !destination || width <= 0 ||
        height <= 0)
        return false;
    if (weightSum == 0) {
        std::memcpy(destination, source, size_t(width) * size_t(height) * sizeof(uint16_t));
        return true;
    }
    BlurPlan plan;
    if (!plan.Build(*this, width, height))
        return false;
    return ParallelRows(height, width, [&](int32_t first, int32_t end) {
        return BlurStrip(plan, source, destination, first, end);
    });
}
