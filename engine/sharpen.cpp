// ImageBuffer::Sharpen: the edge-weighted, halo-limited, iterative unsharp
// filter on the intensity of each pixel.
//
// One whole work plane is kept: the source intensity I0. The largest edge
// strength, which the edge weights need before any pixel is updated, comes
// from a pass of its own. The Sobel magnitudes and the dilated edge strength
// D, the blur B, the local extremes H and L and the new intensity J are
// worked out tile row by tile row, right where they are used, and a piece of
// a row gets its colour and display-bitmap pixels as soon as its new
// intensity is known; every step is the same integer arithmetic as a
// whole-plane pass, so the result is the same sample for sample.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "engine/blur_rows.h"
#include "engine/column_tiles.h"
#include "engine/disk_filter.h"
#include "engine/disk_rows.h"
#include "engine/gauss_kernel.h"
#include "engine/image_buffer.h"
#include "engine/parallel_rows.h"
#include "engine/scratch_buffer.h"
#include "engine/sobel_magnitude.h"
#include "engine/vector_clones.h"

namespace {

// Truncation toward zero into a 32-bit integer. Values beyond the range (a
// huge intensity or control from the command line) saturate, and a value
// that is not a number gives 0, where a plain conversion would be undefined.
int32_t TruncateSaturated(double v)
{
    if (v != v)
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return int32_t(v);
}

// A disk radius from a product of parameters: rounded down, 0 when negative
// or not a number; the disk filters cap it at their largest radius.
int32_t DiskRadiusFor(double v)
{
    if (!(v >= 0.0))
        return 0;
    if (v >= double(DiskShape::kMaxRadius))
        return DiskShape::kMaxRadius;
    return int32_t(v);
}

// The per-pixel update of the intensity. It reads nothing but the planes at
// the pixel, so all iterations of a pixel run at once.
class IntensityUpdate {
public:
    IntensityUpdate(const FilterParams& params, const float* edgeWeights)
        : intensity(double(params.intensity)),
          control(double(params.control)),
          keep(1.0 - double(params.control)),
          edgeWeights(edgeWeights),
          iterations(params.iterations)
    {
    }

    int32_t Iterations() const { return iterations; }

    double Intensity() const { return intensity; }
    const float* EdgeWeights() const { return edgeWeights; }

    // A pixel's intensity after `steps` more iterations from `start`.
    int32_t Run(int32_t start, int32_t steps, double gain, int32_t blur, int32_t high, int32_t low) const
    {
        int32_t current = start;
        int32_t previous = -1;
        for (int32_t step = 0; step < steps; ++step) {
            const int32_t next = Step(current, gain, blur, high, low);
            if (next == current)
                break; // every further step keeps it
            if (next == previous) {
                // It alternates between two values from here on.
                const int32_t remaining = steps - step - 1;
                return remaining % 2 == 0 ? next : current;
            }
            previous = current;
            current = next;
        }
        return current;
    }

    // One iteration of a pixel.
    int32_t Step(int32_t value, double gain, int32_t blur, int32_t high, int32_t low) const
    {
        int32_t v = TruncateSaturated(value + gain * (value - blur));
        // The upper test comes first: with a control above 1 a value pulled
        // below the minimum is then blended toward the minimum as well.
        if (v > high)
            v = TruncateSaturated(keep * v + control * high);
        if (v < low)
            v = TruncateSaturated(keep * v + control * low);
        return std::clamp(v, 0, 32767);
    }

    double Keep() const { return keep; }
    double Control() const { return control; }

private:

    double intensity;
    double control;
    double keep;
    const float* edgeWeights; // null: no edge weighting
    int32_t iterations;
};

// The Sobel magnitudes of the intensity, worked out as the dilation reads them.
class EdgeRows final : public RowSource {
public:
    EdgeRows(const uint16_t* intensity, int32_t width, int32_t height)
        : intensity(intensity), width(width), height(height)
    {
    }
    void Fill(int32_t row, int32_t x0, int32_t x1, int16_t* out) const override
    {
        // The dilation reads the magnitudes as signed: 32768 and more never raise it.
        SobelMagnitudeRow(intensity, width, height, row, x0, x1, reinterpret_cast<uint16_t*>(out));
    }

private:
    const uint16_t* intensity;
    int32_t width;
    int32_t height;
};

// One worker's scratch for the update: the edge strength, the blur and the
// extremes of one tile row and the rows that the update and the colour work
// in. Without edge weighting the edge strength is not needed.
struct FinalPassScratch {
    bool Prepare(const BlurPlan& plan, const DiskShape* dilation, const DiskShape& high, const DiskShape& low,
                 int32_t width, int32_t height)
    {
        const int32_t tile = std::min(width, kTileColumns);
        return (!dilation || (edges.Prepare(*dilation, true, width, height, tile) && edgeRow.Reset(size_t(tile)))) &&
               blur.Prepare(plan, tile) && highs.Prepare(high, true, width, height, tile) &&
               lows.Prepare(low, false, width, height, tile) && blurRow.Reset(size_t(tile)) &&
               highRow.Reset(size_t(tile)) && lowRow.Reset(size_t(tile)) && newRow.Reset(size_t(tile)) &&
               gainRow.Reset(size_t(tile)) && firstRow.Reset(size_t(tile)) && secondRow.Reset(size_t(tile)) &&
               inverseRow.Reset(size_t(tile));
    }

    DiskRows edges;
    BlurRows blur;
    DiskRows highs;
    DiskRows lows;
    ScratchBuffer<uint16_t> edgeRow, blurRow, highRow, lowRow, newRow;
    ScratchBuffer<double> gainRow;
    ScratchBuffer<int32_t> firstRow, secondRow;
    ScratchBuffer<float> inverseRow;
};

// TruncateSaturated without branches, for whole rows at a time.
inline int32_t TruncateSaturatedLane(double v)
{
    v = v == v ? v : 0.0;
    v = v < 2147483647.0 ? v : 2147483647.0;
    v = v > -2147483648.0 ? v : -2147483648.0;
    return int32_t(v);
}

// The row loops below are kept apart, each computing every value of its row
// unconditionally, so that the compiler can vectorise them: a blend computed
// only where it is used would be a branch.

// out[i] = value[i] + gain[i] * (value[i] - blur[i]), truncated.
inline void SharpenedRow(const uint16_t* __restrict value, const double* __restrict gain,
                         const uint16_t* __restrict blur, int32_t count, int32_t* __restrict out)
{
    for (int32_t i = 0; i < count; ++i) {
        const int32_t f = value[i];
        out[i] = TruncateSaturatedLane(f + gain[i] * (f - int32_t(blur[i])));
    }
}

// out[i] = keep * v[i] + control * target[i], truncated.
inline void BlendedRow(const int32_t* __restrict v, const uint16_t* __restrict target, double keep, double control,
                       int32_t count, int32_t* __restrict out)
{
    for (int32_t i = 0; i < count; ++i)
        out[i] = TruncateSaturatedLane(keep * v[i] + control * int32_t(target[i]));
}

// v[i] = blended[i] where v[i] lies above high[i].
inline void PullDownRow(const int32_t* __restrict blended, const uint16_t* __restrict high, int32_t count,
                        int32_t* __restrict v)
{
    for (int32_t i = 0; i < count; ++i)
        v[i] = v[i] > int32_t(high[i]) ? blended[i] : v[i];
}

// The final value: blended[i] where v[i] lies below low[i], clamped to
// 0..32767, into value[]; the answer says whether any value changed.
inline bool PullUpRow(const int32_t* __restrict v, const int32_t* __restrict blended, const uint16_t* __restrict low,
                      int32_t count, uint16_t* __restrict value)
{
    int32_t changed = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t x = v[i] < int32_t(low[i]) ? blended[i] : v[i];
        x = x < 0 ? 0 : x > 32767 ? 32767 : x;
        changed |= x != int32_t(value[i]);
        value[i] = uint16_t(x);
    }
    return changed != 0;
}

// One iteration of every pixel of a tile row, as IntensityUpdate::Step does
// it, on the row's values; the answer says whether any pixel changed.
// `first` and `second` are scratch rows of `count` values.
TESSVALE_VECTOR_CLONES
bool StepRow(const double* gain, const uint16_t* blur, const uint16_t* high, const uint16_t* low, double keep,
             double control, int32_t count, uint16_t* value, int32_t* first, int32_t* second)
{
    SharpenedRow(value, gain, blur, count, first);
    BlendedRow(first, high, keep, control, count, second);
    PullDownRow(second, high, count, first);
    // The upper test comes first: with a control above 1 a value pulled
    // below the minimum is then blended toward the minimum as well.
    BlendedRow(first, low, keep, control, count, second);
    return PullUpRow(first, second, low, count, value);
}

// inverse[i] = 1 / before[i] (1 where it is 0), rounded to single precision.
// The divisor is picked without a comparison: the compiler would move a
// division whose divisor it compares into a branch of its own.
inline void InverseRow(const uint16_t* __restrict before, int32_t count, float* __restrict inverse)
{
    for (int32_t i = 0; i < count; ++i)
        inverse[i] = 1.0f / float(int32_t(before[i]) | int32_t(before[i] == 0));
}

// scaled[i] = min(65535, sample[i] * after[i] / before[i]), the integer
// quotient (any value where the old intensity is 0).
//
// The numerator n is below 2^31 and the divisor d below 2^15. The single
// precision estimate n * (1 / d) lies within 3 * 2^-24 of n / d relatively,
// less than 0.02 for every quotient below 65537, so its integer part is the
// quotient or one off it, and the remainder n - q * d (below 2^31) tells which.
// A larger estimate means a quotient of at least 65535. The answer is the
// exact quotient however the estimate was rounded.
inline void ScaledRow(const uint16_t* __restrict sample, const uint16_t* __restrict before,
                      const uint16_t* __restrict after, const float* __restrict inverse, int32_t count,
                      int32_t* __restrict scaled)
{
    for (int32_t i = 0; i < count; ++i) {
        const int32_t d = std::max(int32_t(before[i]), 1);
        const int32_t n = int32_t(uint32_t(sample[i]) * uint32_t(after[i]));
        const float estimate = float(n) * inverse[i];
        int32_t q = int32_t(estimate < 65536.0f ? estimate : 65536.0f);
        const int32_t rest = n - q * d;
        q = rest < 0 ? q - 1 : rest >= d ? q + 1 : q;
        scaled[i] = q < 65535 ? q : 65535;
    }
}

// out[i] = scaled[i] where the old intensity is above 0, else half the new one.
inline void ChannelRow(const int32_t* __restrict scaled, const uint16_t* __restrict before,
                       const uint16_t* __restrict after, int32_t count, uint16_t* __restrict out)
{
    for (int32_t i = 0; i < count; ++i) {
        // Both values are read for every pixel, so that the choice is a blend.
        const int32_t quotient = scaled[i];
        const int32_t half = after[i] / 2;
        out[i] = uint16_t(before[i] > 0 ? quotient : half);
    }
}

// The colour of a piece of a row: each channel scaled by new over old intensity; a
// pixel of intensity 0 becomes half its new intensity in every channel, as
// the filter has always done. `inverse` and `scaled` are scratch rows.
TESSVALE_VECTOR_CLONES
void ColourRow(const uint16_t* before, const uint16_t* after, const uint16_t* r, const uint16_t* g,
               const uint16_t* b, int32_t count, uint16_t* outR, uint16_t* outG, uint16_t* outB, float* inverse,
               int32_t* scaled)
{
    InverseRow(before, count, inverse);
    // Each channel is read whole before it is written, so this works also
    // when the destination is the source itself.
    ScaledRow(r, before, after, inverse, count, scaled);
    ChannelRow(scaled, before, after, count, outR);
    ScaledRow(g, before, after, inverse, count, scaled);
    ChannelRow(scaled, before, after, count, outG);
    ScaledRow(b, before, after, inverse, count, scaled);
    ChannelRow(scaled, before, after, count, outB);
}

// gain[i] = intensity * weight[edge[i]], or the intensity alone without weights.
TESSVALE_VECTOR_CLONES
void GainRow(const uint16_t* __restrict edge, const float* __restrict weights, double intensity, int32_t count,
             double* __restrict gain)
{
    if (!weights) {
        for (int32_t i = 0; i < count; ++i)
            gain[i] = intensity;
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        gain[i] = intensity * double(weights[edge[i]]);
}

// Asks for a piece of a plane row to be brought into the cache. The update
// reads the planes in pieces one tile wide, each too short for the processor
// to see a stream in it; asking one row ahead hides the wait.
inline void PrefetchPiece(const uint16_t* piece, int32_t count)
{
    constexpr int32_t kSamplesPerLine = 32; // 64-byte cache lines
    for (int32_t i = 0; i < count; i += kSamplesPerLine)
        __builtin_prefetch(piece + i);
}

// Blur terms of a pixel that cost about as much as one plain pass over it.
constexpr int64_t kTermsPerPlainPass = 8;

// Iterations run over whole tile rows at first; a pixel still changing after
// these goes on alone, where fixed points and alternations end it early.
constexpr int32_t kRowIterations = 4;

// Step 1: I0 = (red + green + blue) / 6, which equals ((red + green + blue) / 3) / 2.
void ComputeIntensity(const ImageBuffer& source, uint16_t* I0)
{
    const int32_t w = source.width;
    ParallelRows(source.height, w, [&](int32_t first, int32_t end) {
        for (size_t k = size_t(first) * size_t(w); k < size_t(end) * size_t(w); ++k)
            I0[k] = uint16_t((uint32_t(source.red[k]) + source.green[k] + source.blue[k]) / 6u);
        return true;
    });
}

// Step 2: the largest value of the edge strength D, the Sobel magnitude of
// the intensity dilated by a disk, at least 1. Every magnitude lies in its own
// pixel's disk and D is the largest one over the disk (read as signed, from
// 0), so the largest D is the largest magnitude below 32768: no dilation is
// needed for it.
int32_t LargestEdge(const uint16_t* I0, int32_t width, int32_t height)
{
    return std::max(1, LargestSignedSobelMagnitude(I0, width, height));
}

// The edge strength D of every pixel, into a plane; false when scratch
// memory cannot be had.
bool DilateEdges(const uint16_t* I0, const TileGrid& grid, const DiskShape& disk, uint16_t* D)
{
    const int32_t w = grid.columns;
    const int32_t h = grid.rows;
    const EdgeRows edges(I0, w, h);
    std::unique_ptr<DiskRows[]> workers(new (std::nothrow) DiskRows[size_t(grid.workers)]);
    if (!workers)
        return false;
    for (int32_t i = 0; i < grid.workers; ++i)
        if (!workers[size_t(i)].Prepare(disk, true, w, h, std::min(w, kTileColumns)))
            return false;
    grid.Run([&](int32_t worker, int32_t first, int32_t end, int32_t x0, int32_t x1) {
        DiskRows& rows = workers[size_t(worker)];
        rows.BeginTile(edges, x0, x1, first);
        for (int32_t y = first; y < end; ++y)
            rows.Row(y, D + size_t(y) * size_t(w) + size_t(x0));
        return true;
    });
    return true;
}

// Step 3: the edge weights (i / maxE)^edge for the values that D holds; the
// table stays empty when edge weighting is off. False when memory cannot be
// had.
//
// A small image (the preview crop) holds far fewer distinct values than the
// table has entries, and pow would dominate its whole sharpening: then D is
// worked out here, into a plane as small as the image, and only the entries
// for values present in it are worked out; the others are never read. Each
// entry is the same expression either way.
bool BuildEdgeWeights(float edge, int32_t maxE, const uint16_t* I0, const TileGrid& grid, const DiskShape& dilation,
                      ScratchBuffer<float>& table)
{
    if (!(double(edge) > 0.01))
        return true;
    const size_t entries = size_t(maxE) + 1;
    if (!table.Reset(entries))
        return false;
    float* weights = table.get();
    const auto weight = [&](int32_t i) { return float(std::pow(double(i) / double(maxE), double(edge))); };
    // Working out D (a Sobel magnitude and a dilation) and marking its values
    // costs about a quarter of a pow a pixel.
    constexpr size_t kPixelsPerPow = 4;
    const size_t count = size_t(grid.rows) * size_t(grid.columns);
    if (count / kPixelsPerPow >= entries) {
        for (int32_t i = 0; i <= maxE; ++i)
            weights[i] = weight(i);
        return true;
    }
    ScratchBuffer<uint16_t> dilated(count);
    ScratchBuffer<uint8_t> present(entries);
    if (!dilated || !present || !DilateEdges(I0, grid, dilation, dilated.get()))
        return false;
    const uint16_t* D = dilated.get();
    uint8_t* seen = present.get();
    std::fill(seen, seen + entries, uint8_t(0));
    for (size_t k = 0; k < count; ++k)
        seen[D[k]] = 1;
    for (int32_t i = 0; i <= maxE; ++i)
        if (seen[i])
            weights[i] = weight(i);
    return true;
}

// Step 4: the new intensity J of every pixel, with the blur B and the local
// extremes H and L of the source intensity worked out tile row by tile row,
// and step 5 at once on each piece of a row: the colour, each channel scaled
// by J / I0, and the display-bitmap pixels. The update reads nothing but I0
// (and D, worked out from I0 as it goes), so the target may be the source
// itself. Every piece of scratch is had before the first pixel is written: a
// failure leaves the target as it was.
bool UpdatePixels(const ImageBuffer& source, const uint16_t* I0, const TileGrid& grid, const DiskShape& dilation,
                  const BlurPlan& plan, const DiskShape& highShape, const DiskShape& lowShape,
                  const IntensityUpdate& update, ImageBuffer& target)
{
    const int32_t w = grid.columns;
    const bool weighted = update.EdgeWeights() != nullptr;
    std::unique_ptr<FinalPassScratch[]> scratch(new (std::nothrow) FinalPassScratch[size_t(grid.workers)]);
    if (!scratch)
        return false;
    for (int32_t i = 0; i < grid.workers; ++i)
        if (!scratch[size_t(i)].Prepare(plan, weighted ? &dilation : nullptr, highShape, lowShape, w, grid.rows))
            return false;
    const EdgeRows edgeRows(I0, w, grid.rows);
    const PlaneRows intensityRows(I0, w);
    grid.Run([&](int32_t worker, int32_t first, int32_t end, int32_t x0, int32_t x1) {
        FinalPassScratch& s = scratch[size_t(worker)];
        uint16_t* edgeRow = s.edgeRow.get();
        uint16_t* blurRow = s.blurRow.get();
        uint16_t* highRow = s.highRow.get();
        uint16_t* lowRow = s.lowRow.get();
        uint16_t* newRow = s.newRow.get();
        double* gainRow = s.gainRow.get();
        if (weighted)
            s.edges.BeginTile(edgeRows, x0, x1, first);
        s.blur.BeginTile(I0, x0, x1, first);
        s.highs.BeginTile(intensityRows, x0, x1, first);
        s.lows.BeginTile(intensityRows, x0, x1, first);
        const int32_t iterations = update.Iterations();
        const int32_t n = x1 - x0;
        for (int32_t y = first; y < end; ++y) {
            if (y + 1 < end) {
                const size_t next = size_t(y + 1) * size_t(w) + size_t(x0);
                const uint16_t* planes[] = {source.red, source.green, source.blue};
                for (const uint16_t* plane : planes)
                    PrefetchPiece(plane + next, n);
            }
            if (weighted)
                s.edges.Row(y, edgeRow);
            s.blur.Row(y, blurRow);
            s.highs.Row(y, highRow);
            s.lows.Row(y, lowRow);
            const size_t k0 = size_t(y) * size_t(w) + size_t(x0);
            std::copy(I0 + k0, I0 + k0 + n, newRow);
            GainRow(edgeRow, update.EdgeWeights(), update.Intensity(), n, gainRow);
            bool moving = true;
            int32_t done = 0;
            for (; done < std::min(iterations, kRowIterations) && moving; ++done)
                moving = StepRow(gainRow, blurRow, highRow, lowRow, update.Keep(), update.Control(), n, newRow,
                                 s.firstRow.get(), s.secondRow.get());
            if (moving && done < iterations) {
                for (int32_t i = 0; i < n; ++i)
                    newRow[i] = uint16_t(update.Run(newRow[i], iterations - done, gainRow[i], blurRow[i],
                                                    highRow[i], lowRow[i]));
            }
            ColourRow(I0 + k0, newRow, source.red + k0, source.green + k0, source.blue + k0, n, target.red + k0,
                      target.green + k0, target.blue + k0, s.inverseRow.get(), s.firstRow.get());
            target.RefreshDibPixels(y, x0, x1);
        }
        return true;
    });
    return true;
}

// The work of the update pass on a pixel, in plain passes' worth: it is
// dominated by the blur's terms, each a few vector operations a block. A
// wide blur makes even the preview crop worth several workers.
int64_t UpdateCost(const BlurPlan& plan)
{
    int64_t terms = 0;
    for (int32_t i = 0; i < plan.rowCount; ++i) {
        const BlurPlan::Row& row = plan.rows.get()[i];
        terms += int64_t(row.plusCount) + row.minusCount + row.otherCount;
    }
    return 1 + terms / kTermsPerPlainPass;
}

} // namespace

bool ImageBuffer::Sharpen(const ImageBuffer& source, const FilterParams& params)
{
    if (!valid || !source.valid || width != source.width || height != source.height)
        return false;

    const int32_t w = width;
    const int32_t h = height;
    const size_t count = size_t(w) * size_t(h);
    ScratchBuffer<uint16_t> intensity(count);
    if (!intensity)
        return false;
    const TileGrid grid(h, w);

    ComputeIntensity(source, intensity.get());
    const int32_t maxE = LargestEdge(intensity.get(), w, h);
    const DiskMaxFilter dilation(DiskRadiusFor(double(params.radius)));
    ScratchBuffer<float> edgeWeights;
    if (!BuildEdgeWeights(params.edge, maxE, intensity.get(), grid, dilation, edgeWeights))
        return false;
    const GaussKernel kernel(params.radius);
    BlurPlan plan;
    if (!plan.Build(kernel, w, h))
        return false;
    const int32_t extremesRadius = DiskRadiusFor(double(params.scale) * double(params.radius) + 0.5);
    const DiskMaxFilter highShape(extremesRadius);
    const DiskMinFilter lowShape(extremesRadius);
    const IntensityUpdate update(params, edgeWeights.get());
    const TileGrid updateGrid(h, w, UpdateCost(plan));
    return UpdatePixels(source, intensity.get(), updateGrid, dilation, plan, highShape, lowShape, update, *this);
}
