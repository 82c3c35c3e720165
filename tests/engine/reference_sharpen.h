#pragma once

#include <cstdint>
#include <vector>

#include "engine/filter_params.h"
#include "engine/image_buffer.h"

// The sharpening written out the plain, slow way, step by step and tap by
// tap, with nothing shared with the engine's code. The engine's fast filter
// must give exactly the same samples. It includes the program's decided
// behaviour at the edges of the parameter range: saturating conversions in the
// update, a zero edge plane for images under 3 pixels, and a blur that copies
// its source when the kernel's weights sum to 0.

struct ReferenceKernel {
    int32_t halfSize = 0;
    std::vector<int32_t> weights; // (2R + 1)^2, row by row
    int32_t weightSum = 0;

    int32_t At(int32_t dx, int32_t dy) const
    {
        return weights[size_t(dy + halfSize) * size_t(2 * halfSize + 1) + size_t(dx + halfSize)];
    }
};

ReferenceKernel MakeReferenceKernel(float radius);

// Planes are row-major width x height arrays of 16-bit samples.
void ReferenceBlur(const ReferenceKernel& kernel, const uint16_t* source, uint16_t* destination, int32_t width,
                   int32_t height);

// Half widths 0..radius of the disk's rows.
std::vector<int32_t> ReferenceHalfWidths(int32_t radius);

void ReferenceDiskMax(int32_t radius, const uint16_t* source, uint16_t* destination, int32_t width,
                      int32_t height);
void ReferenceDiskMin(int32_t radius, const uint16_t* source, uint16_t* destination, int32_t width,
                      int32_t height);

void ReferenceSobel(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height);

// (red + green + blue) / 6 for every pixel.
std::vector<uint16_t> ReferenceIntensity(const ImageBuffer& image);

// The destination (valid, of the source's size) receives the sharpened source.
void ReferenceSharpen(const ImageBuffer& source, const FilterParams& params, ImageBuffer& destination);
