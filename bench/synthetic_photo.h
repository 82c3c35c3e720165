#pragma once

// The benches' synthetic photograph, made in memory: smooth colour fields,
// hard-edged shapes, fine texture and sensor-like noise, different in every
// channel, as 8-bit samples (the byte in the high half). The size is a
// camera's, 24 megapixels; debug builds measure a sixteenth of it.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/image_buffer.h"

#ifdef NDEBUG
inline constexpr int32_t kPhotoWidth = 6000;
inline constexpr int32_t kPhotoHeight = 4000;
#else
inline constexpr int32_t kPhotoWidth = 1500;
inline constexpr int32_t kPhotoHeight = 1000;
#endif

inline void FillPhoto(ImageBuffer& image, int32_t w, int32_t h)
{
    image.Create(w, h);
    image.kind = 1;
    uint32_t noise = 0x9E3779B9u;
    for (int32_t y = 0; y < h; ++y) {
        const double fy = double(y) / h;
        for (int32_t x = 0; x < w; ++x) {
            const double fx = double(x) / w;
            const bool inShape =
                std::hypot(fx - 0.35, fy - 0.45) < 0.18 || (fx > 0.6 && fx < 0.8 && fy > 0.2 && fy < 0.7);
            uint16_t* planes[3] = {image.red, image.green, image.blue};
            for (int c = 0; c < 3; ++c) {
                double v = 0.45 + 0.25 * std::sin(6.0 * fx + 2.0 * c) * std::cos(4.0 * fy - c) +
                           0.05 * std::sin(0.9 * x + 0.7 * y + c);
                if (inShape)
                    v = 0.85 - 0.25 * c + 0.08 * std::sin(0.2 * x);
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                v += (double(noise % 1001) - 500.0) / 25000.0;
                v = std::fmin(1.0, std::fmax(0.0, v));
                planes[c][size_t(y) * size_t(w) + size_t(x)] = uint16_t(int32_t(v * 255.0) << 8);
            }
        }
    }
    image.RefreshDib();
}

// The photograph at the size above, made at the first call and kept.
inline const ImageBuffer& SyntheticPhoto()
{
    static ImageBuffer photo;
    if (!photo.valid)
        FillPhoto(photo, kPhotoWidth, kPhotoHeight);
    return photo;
}
