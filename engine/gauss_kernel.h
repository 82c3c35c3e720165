#pragma once

#include <cstdint>

// The integer blur kernel of the sharpening: weights proportional to
// exp(-d^2 / radius^2) - exp(-4) over offsets -halfSize..halfSize in both
// directions, reaching zero at about twice the radius, and their convolution
// with a plane.
//
// Planes are row-major arrays of width x height 16-bit samples, read as
// signed 16-bit values. Source and destination are distinct arrays.
class GaussKernel {
public:
    explicit GaussKernel(float radius);
    virtual ~GaussKernel();

    GaussKernel(const GaussKernel&) = delete;
    GaussKernel& operator=(const GaussKernel&) = delete;

    // The destination receives the blurred source. A pixel whose whole kernel
    // lies inside the image is sum / weightSum (at most 32767); one nearer the
    // edge is the sum over the offsets inside the image divided by the
    // weights used, clamped to 0..32767. A kernel whose weights sum to 0
    // (radii far above any the program passes) copies the source. False, with
    // the destination undefined, when the kernel or scratch memory is missing.
    bool Blur(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height) const;

    // --- fields ---
    int32_t halfSize = 0;       // R: the kernel covers offsets -R..R
    int32_t* weights = nullptr; // (2R + 1)^2 weights, row by row; offset (dx, dy) at [(dy + R) * (2R + 1) + dx + R]
    int32_t weightSum = 0;      // the sum of all weights

    // From this half size on the weight scale 20000 / R^2 is 0, so every
    // weight is 0; larger radii are built with this half size.
    static constexpr int32_t kMaxHalfSize = 142;
};
