// ImageBuffer::Sharpen: the edge-weighted, halo-limited, iterative unsharp
// filter on the intensity of each pixel.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "engine/disk_filter.h"
#include "engine/gauss_kernel.h"
#include "engine/image_buffer.h"
#include "engine/parallel_rows.h"
#include "engine/scratch_buffer.h"
#include "engine/sobel_magnitude.h"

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

    // The new intensity of a pixel after all iterations.
    int32_t Run(int32_t start, int32_t blur, int32_t high, int32_t low, int32_t edge) const
    {
        const double gain = edgeWeights ? intensity * double(edgeWeights[edge]) : intensity;
        int32_t current = start;
        int32_t previous = -1;
        for (int32_t step = 0; step < iterations; ++step) {
            const int32_t next = Step(current, gain, blur, high, low);
            if (next == current)
                break; // every further step keeps it
            if (next == previous) {
                // It alternates between two values from here on.
                const int32_t remaining = iterations - step - 1;
                return remaining % 2 == 0 ? next : current;
            }
            previous = current;
            current = next;
        }
        return current;
    }

private:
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

    double intensity;
    double control;
    double keep;
    const float* edgeWeights; // null: no edge weighting
    int32_t iterations;
};

} // namespace

bool ImageBuffer::Sharpen(const ImageBuffer& source, const FilterParams& params)
{
    if (!valid || !source.valid || width != source.width || height != source.height)
        return false;

    const int32_t w = width;
    const int32_t h = height;
    const size_t count = size_t(w) * size_t(h);
    // The work planes: source intensity, edge magnitude, dilated edges, blur,
    // local maximum and local minimum. The new intensity is not kept: it is
    // worked out and turned into colour pixel by pixel.
    ScratchBuffer<uint16_t> intensity(count), edges(count), dilated(count), blurred(count), high(count),
        low(count);
    if (!intensity || !edges || !dilated || !blurred || !high || !low)
        return false;
    uint16_t* I0 = intensity.get();
    uint16_t* D = dilated.get();
    uint16_t* B = blurred.get();
    uint16_t* H = high.get();
    uint16_t* L = low.get();

    ParallelRows(h, w, [&](int32_t first, int32_t end) {
        for (size_t k = size_t(first) * size_t(w); k < size_t(end) * size_t(w); ++k)
            I0[k] = uint16_t((uint32_t(source.red[k]) + source.green[k] + source.blue[k]) / 6u);
        return true;
    });

    SobelMagnitude(I0, edges.get(), w, h);
    // The dilation reads the magnitudes as signed: 32768 and more never raise it.
    if (!DiskMaxFilter(DiskRadiusFor(double(params.radius))).Apply(edges.get(), D, w, h))
        return false;

    std::atomic<int32_t> largestEdge{1};
    ParallelRows(h, w, [&](int32_t first, int32_t end) {
        uint16_t largest = 0;
        for (size_t k = size_t(first) * size_t(w); k < size_t(end) * size_t(w); ++k)
            largest = std::max(largest, D[k]);
        int32_t known = largestEdge.load();
        while (largest > known && !largestEdge.compare_exchange_weak(known, largest)) {
        }
        return true;
    });
    const int32_t maxE = largestEdge.load();

    const GaussKernel kernel(params.radius);
    if (!kernel.Blur(I0, B, w, h))
        return false;
    const int32_t extremesRadius = DiskRadiusFor(double(params.scale) * double(params.radius) + 0.5);
    if (!DiskMaxFilter(extremesRadius).Apply(I0, H, w, h) || !DiskMinFilter(extremesRadius).Apply(I0, L, w, h))
        return false;

    // Edge weights (i / maxE)^edge, for the values that the dilated plane holds.
    ScratchBuffer<float> edgeWeights;
    if (double(params.edge) > 0.01) {
        if (!edgeWeights.Reset(size_t(maxE) + 1))
            return false;
        for (int32_t i = 0; i <= maxE; ++i)
            edgeWeights.get()[i] = float(std::pow(double(i) / double(maxE), double(params.edge)));
    }
    const IntensityUpdate update(params, edgeWeights.get());

    // From here on nothing can fail: this image is written.
    ParallelRows(h, w, [&](int32_t first, int32_t end) {
        for (size_t k = size_t(first) * size_t(w); k < size_t(end) * size_t(w); ++k) {
            const int32_t before = I0[k];
            const int32_t after = update.Run(before, B[k], H[k], L[k], D[k]);
            const uint32_t r = source.red[k];
            const uint32_t g = source.green[k];
            const uint32_t b = source.blue[k];
            if (before > 0) {
                // Below 2^31: a sample times an intensity of at most 32767.
                auto scaled = [&](uint32_t sample) {
                    return uint16_t(std::min<uint32_t>(65535u, sample * uint32_t(after) / uint32_t(before)));
                };
                red[k] = scaled(r);
                green[k] = scaled(g);
                blue[k] = scaled(b);
            } else {
                // Half the new intensity, as the filter has always done.
                red[k] = green[k] = blue[k] = uint16_t(after / 2);
            }
        }
        RefreshDibRows(first, end);
        return true;
    });
    return true;
}
