/*
 * Computes a sharpened image with plain loops over whole planes of 16-bit samples, as the
 * yardstick the tests hold the fast filter to. ReferenceSharpen drives the rest: it reduces the
 * colours to an intensity plane, then derives from it a dilated edge plane, a blur and the local
 * maxima and minima. Those planes stay fixed while the iterations update the intensity, and the
 * ratio of new to old intensity finally scales each colour. Samples pass through a signed 16-bit
 * reading in the blur, disk and Sobel steps, so values above 32767 count as negative there.
 */
#include "tests/engine/reference_sharpen.h"

#include <cmath>
#include <cstring>

namespace {

// Reinterprets the upper half of the range as negative: 32767 stays 32767, 32768 becomes -32768
// and 65535 becomes -1.
int32_t Signed(uint16_t sample)
{
    return int32_t(int16_t(sample));
}

// Truncation toward zero; out of range saturates, not-a-number gives 0.
int32_t ToInt(double v)
{
    // A NaN fails both range comparisons below, so without this test it would reach the cast,
    // which is undefined for it.
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return int32_t(v);
}

// Takes the largest or smallest signed sample under a disk centred on each pixel, skipping
// positions outside the plane. Source and destination must be different planes, because later
// pixels still read the original samples.
template <bool kMax>
void DiskExtreme(int32_t radius, const uint16_t* source, uint16_t* destination, int32_t width, int32_t height)
{
    const int32_t r = radius > 99 ? 99 : radius;
    const std::vector<int32_t> half = ReferenceHalfWidths(r);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const bool interior = x >= r && x < width - r && y >= r && y < height - r;
            // The maximum starts at 0, so samples that read as negative never win: a disk holding
            // only 40000 and 65535 gives 0.
            int32_t extreme = kMax ? 0 : 32767;
            for (int32_t dy = -r; dy <= r; ++dy) {
                const int32_t hw = half[size_t(dy < 0 ? -dy : dy)];
                for (int32_t dx = -hw; dx <= hw; ++dx) {
                    const int32_t sx = x + dx;
                    const int32_t sy = y + dy;
                    if (!interior && (sx < 0 || sy < 0 || sx >= width || sy >= height))
                        continue;
                    const int32_t v = Signed(source[size_t(sy) * size_t(width) + size_t(sx)]);
                    if (kMax ? v > extreme : v < extreme)
                        extreme = v;
                }
            }
            destination[size_t(y) * size_t(width) + size_t(x)] = uint16_t(extreme);
        }
}

} // namespace

ReferenceKernel MakeReferenceKernel(float r)
{
    ReferenceKernel kernel;
    // The kernel reaches about twice the radius, where the Gaussian has fallen to exp(-4), the
    // value subtracted below. Radius 1 gives R = 2 and M = 5000. From R = 142 on, 20000 / (R * R)
    // is 0, so every weight is 0 and the blur turns into a copy.
    const int32_t R = int32_t(2 * r + 0.999);
    int32_t M = R > 0 ? 20000 / (R * R) : 5000;
    if (M > 5000)
        M = 5000;
    const float r2 = r * r;
    kernel.halfSize = R;
    kernel.weights.assign(size_t(2 * R + 1) * size_t(2 * R + 1), 0);
    for (int32_t dy = -R; dy <= R; ++dy)
        for (int32_t dx = -R; dx <= R; ++dx) {
            const double q = std::exp(-double(dx * dx + dy * dy) / double(r2)) - std::exp(-4.0);
            // Adding 0.999 before the floor rounds nearly every fraction up. For radius 1 the
            // centre is 0.98168 * 5000 + 0.999 = 4909.4, so 4909; taps farther out than 2 come out
            // negative and are set to 0.
            int32_t weight = int32_t(std::floor(q * M + 0.999));
            if (weight < 0)
                weight = 0;
            kernel.weights[size_t(dy + R) * size_t(2 * R + 1) + size_t(dx + R)] = weight;
            kernel.weightSum += weight;
        }
    return kernel;
}

void ReferenceBlur(const ReferenceKernel& kernel, const uint16_t* source, uint16_t* destination, int32_t width,
                   int32_t height)
{
    const int32_t R = kernel.halfSize;
    if (kernel.weightSum == 0) {
        std::memcpy(destination, source, size_t(width) * size_t(height) * sizeof(uint16_t));
        return;
    }
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const size_t k = size_t(y) * size_t(width) + size_t(x);
            // Here the whole kernel fits, so the full weight sum is the divisor. Nearer the border
            // only the taps inside the plane count, and dividing by their own total keeps a flat
            // area flat right up to the edge.
            if (x >= R && x < width - R && y >= R && y < height - R) {
                int32_t sum = 0;
                for (int32_t dy = -R; dy <= R; ++dy)
                    for (int32_t dx = -R; dx <= R; ++dx)
                        sum += kernel.At(dx, dy) * Signed(source[size_t(y + dy) * size_t(width) + size_t(x + dx)]);
                int32_t v = sum / kernel.weightSum;
                if (v > 32767)
                    v = 32767;
                destination[k] = uint16_t(v);
            } else {
                int32_t sum = 0;
                int32_t total = 0;
                for (int32_t dy = -R; dy <= R; ++dy)
                    for (int32_t dx = -R; dx <= R; ++dx) {
                        const int32_t sx = x + dx;
                        const int32_t sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                            continue;
                        sum += kernel.At(dx, dy) * Signed(source[size_t(sy) * size_t(width) + size_t(sx)]);
                        total += kernel.At(dx, dy);
                    }
                int32_t v = total == 0 ? int32_t(source[k]) : sum / total;
                if (v < 0)
                    v = 0;
                if (v > 32767)
                    v = 32767;
                destination[k] = uint16_t(v);
            }
        }
}

// Entry i is the largest j with i * i + j * j <= r * r, since later hits overwrite earlier ones.
// Radius 2 gives 2, 1, 0.
std::vector<int32_t> ReferenceHalfWidths(int32_t r)
{
    std::vector<int32_t> half(size_t(r) + 1, 0);
    for (int32_t i = 0; i <= r; ++i)
        for (int32_t j = 0; j <= r; ++j)
            if (i * i + j * j <= r * r)
                half[size_t(i)] = j;
    return half;
}

void ReferenceDiskMax(int32_t radius, const uint16_t* source, uint16_t* destination, int32_t width, int32_t height)
{
    DiskExtreme<true>(radius, source, destination, width, height);
}

void ReferenceDiskMin(int32_t radius, const uint16_t* source, uint16_t* destination, int32_t width, int32_t height)
{
    DiskExtreme<false>(radius, source, destination, width, height);
}

void ReferenceSobel(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height)
{
    if (width < 3 || height < 3) {
        std::memset(destination, 0, size_t(width) * size_t(height) * sizeof(uint16_t));
        return;
    }
    auto p = [&](int32_t x, int32_t y) { return Signed(source[size_t(y) * size_t(width) + size_t(x)]); };
    auto out = [&](int32_t x, int32_t y) -> uint16_t& { return destination[size_t(y) * size_t(width) + size_t(x)]; };
    for (int32_t y = 1; y <= height - 2; ++y)
        for (int32_t x = 1; x <= width - 2; ++x) {
            const int64_t gx = p(x - 1, y - 1) + 2 * p(x - 1, y) + p(x - 1, y + 1) - p(x + 1, y - 1) -
                               2 * p(x + 1, y) - p(x + 1, y + 1);
            const int64_t gy = p(x - 1, y + 1) + 2 * p(x, y + 1) + p(x + 1, y + 1) - p(x - 1, y - 1) -
                               2 * p(x, y - 1) - p(x + 1, y - 1);
            const double m = std::sqrt(double(gx * gx + gy * gy));
            // The magnitude is truncated and saturates at 65535. Results above 32767 are stored as
            // they are, but the dilation then reads them as negative.
            out(x, y) = m >= 65535.0 ? 65535 : uint16_t(int32_t(m));
        }
    // The outer ring has no full 3 x 3 neighbourhood, so it copies the nearest inner pixel; this
    // must follow the loop that fills the inner pixels.
    for (int32_t x = 1; x <= width - 2; ++x) {
        out(x, 0) = out(x, 1);
        out(x, height - 1) = out(x, height - 2);
    }
    for (int32_t y = 1; y <= height - 2; ++y) {
        out(0, y) = out(1, y);
        out(width - 1, y) = out(width - 2, y);
    }
    out(0, 0) = out(1, 1);
    out(width - 1, 0) = out(width - 2, 1);
    out(0, height - 1) = out(1, height - 2);
    out(width - 1, height - 1) = out(width - 2, height - 2);
}

std::vector<uint16_t> ReferenceIntensity(const ImageBuffer& image)
{
    const size_t n = size_t(image.width) * size_t(image.height);
    std::vector<uint16_t> intensity(n);
    // The sum is taken in 32 bits, as three samples can reach 196605. The result is at most 32767,
    // so intensities never read as negative.
    for (size_t k = 0; k < n; ++k)
        intensity[k] = uint16_t(((uint32_t(image.red[k]) + image.green[k] + image.blue[k]) / 3) / 2);
    return intensity;
}

void ReferenceSharpen(const ImageBuffer& source, const FilterParams& params, ImageBuffer& destination)
{
    const int32_t w = source.width;
    const int32_t h = source.height;
    const size_t n = size_t(w) * size_t(h);

    const std::vector<uint16_t> I0 = ReferenceIntensity(source);
    std::vector<uint16_t> E(n), D(n), J(n), B(n), H(n), L(n);
    ReferenceSobel(I0.data(), E.data(), w, h);
    // The edge disk uses the radius rounded down, the halo disk the scaled radius rounded to
    // nearest: radius 2.5 at scale 1 gives 2 and 3.
    int32_t rD = int32_t(std::floor(params.radius));
    if (rD < 0)
        rD = 0;
    ReferenceDiskMax(rD, E.data(), D.data(), w, h);
    // Starting at 1 avoids dividing by zero in the weight table when the image has no edges.
    int32_t maxE = 1;
    for (uint16_t d : D)
        if (d > maxE)
            maxE = d;

    const ReferenceKernel kernel = MakeReferenceKernel(params.radius);
    int32_t rL = int32_t(std::floor(double(params.scale) * double(params.radius) + 0.5));
    if (rL < 0)
        rL = 0;
    J = I0;
    ReferenceBlur(kernel, J.data(), B.data(), w, h);
    ReferenceDiskMax(rL, J.data(), H.data(), w, h);
    ReferenceDiskMin(rL, J.data(), L.data(), w, h);

    std::vector<float> W(65536);
    for (int32_t i = 0; i < 65536; ++i)
        W[size_t(i)] = float(std::pow(double(i) / double(maxE), double(params.edge)));

    for (int32_t it = 1; it <= params.iterations; ++it)
        for (size_t k = 0; k < n; ++k) {
            const int32_t F = J[k];
            double g = params.intensity;
            if (params.edge > 0.01)
                g = g * double(W[D[k]]);
            // Only J changes between iterations; B, H and L still describe the first intensity, so
            // each pixel evolves independently of its neighbours.
            int32_t v = ToInt(F + g * (F - B[k]));
            // Overshoot is pulled back towards the local extreme by the control share: v = 5000, H
            // = 4000 and control 0.25 give 4750. The second test sees the adjusted v, which
            // matters when a control above 1 throws it past the other extreme.
            if (v > H[k])
                v = ToInt((1.0 - double(params.control)) * v + double(params.control) * H[k]);
            if (v < L[k])
                v = ToInt((1.0 - double(params.control)) * v + double(params.control) * L[k]);
            J[k] = uint16_t(v < 0 ? 0 : v > 32767 ? 32767 : v);
        }

    for (size_t k = 0; k < n; ++k) {
        const uint32_t r = source.red[k];
        const uint32_t g = source.green[k];
        const uint32_t b = source.blue[k];
        if (I0[k] > 0) {
            auto scale = [&](uint32_t s) {
                // The product fits in 32 bits because J is at most 32767: 65535 * 32767 =
                // 2147385345.
                const uint32_t v = s * J[k] / I0[k];
                return uint16_t(v > 65535 ? 65535 : v);
            };
            destination.red[k] = scale(r);
            destination.green[k] = scale(g);
            destination.blue[k] = scale(b);
        } else {
            // Channel sums below 6 give intensity 0 and so no ratio to scale by; the pixel becomes
            // grey instead.
            destination.red[k] = destination.green[k] = destination.blue[k] = uint16_t(J[k] / 2);
        }
    }
    destination.RefreshDib();
}
