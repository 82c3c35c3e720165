/*
 * Makes test images by asking a callback for each sample, with FillPattern handing a seeded
 * formula to FillImage, and compares two buffers plane by plane as raw memory.
 */
#include "tests/support/images.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

void FillImage(ImageBuffer& image, int32_t w, int32_t h,
               const std::function<uint16_t(int32_t x, int32_t y, int channel)>& sample)
{
    image.Create(w, h);
    image.kind = 1;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Rows follow each other without padding; widening before the product keeps large
            // sizes from overflowing 32 bits.
            const size_t k = size_t(y) * size_t(w) + size_t(x);
            image.red[k] = sample(x, y, 0);
            image.green[k] = sample(x, y, 1);
            image.blue[k] = sample(x, y, 2);
        }
    image.RefreshDib();
}

void FillPattern(ImageBuffer& image, int32_t w, int32_t h, uint32_t seed)
{
    FillImage(image, w, h, [&](int32_t x, int32_t y, int c) -> uint16_t {
        uint32_t s = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u) ^ (seed * 83492791u) ^ uint32_t(c * 2654435761u);
        s ^= s >> 13;
        s *= 0x5bd1e995u;
        s ^= s >> 15;
        double v = 0.5 + 0.3 * std::sin(x * 0.05 + c) * std::cos(y * 0.04 - c);
        if (((x / 37) + (y / 23)) % 5 == 0)
            v = 0.9 - 0.2 * c; // hard-edged blocks
        // Noise of at most 0.025 either way: s % 2001 is 0 to 2000, so the quotient runs from
        // -1000/40000 to 1000/40000.
        v += (double(s % 2001) - 1000.0) / 40000.0;
        v = std::fmin(1.0, std::fmax(0.0, v));
        return uint16_t(v * 65535.0);
    });
}

bool SamePlanes(const ImageBuffer& a, const ImageBuffer& b)
{
    // Checked first, so that the planes are read only for valid buffers of equal size.
    if (!a.valid || !b.valid || a.width != b.width || a.height != b.height)
        return false;
    const size_t n = size_t(a.width) * size_t(a.height) * sizeof(uint16_t);
    return std::memcmp(a.red, b.red, n) == 0 && std::memcmp(a.green, b.green, n) == 0 &&
           std::memcmp(a.blue, b.blue, n) == 0;
}
