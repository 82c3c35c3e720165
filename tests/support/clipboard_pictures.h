#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small pictures as other programs put them on the clipboard, made by the
// tests themselves: packed bitmap blocks (well-formed or not), and PNG, BMP
// and PPM files written by the image library rather than by the platform
// that reads them.

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// Rows top-down, no padding.
struct Picture {
    int32_t width = 0, height = 0;
    std::vector<Rgba> pixels;

    Rgba At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Every pixel different, all opaque (at most 200 x 200).
Picture Gradient(int32_t width, int32_t height, uint8_t seed = 0);

// The picture with its alpha replaced by `alphaAt(x, y)`.
Picture WithAlpha(Picture picture, uint8_t (*alphaAt)(int32_t x, int32_t y));

// The picture as it shows over white: each sample mixed with 255 by its
// alpha, rounded to the nearest; alpha 255 afterwards.
Picture OverWhite(const Picture& picture);

// A packed bitmap block: 40-byte header, rows of ((bits / 8) * width + 3) / 4 * 4
// bytes, bottom-up unless `topDown` (a negative height), filler 0xEE.
struct BlockOptions {
    uint16_t bitCount = 24;
    bool topDown = false;
};
std::string DibBlock(const Picture& picture, BlockOptions options = {});

// Picture files as the image library writes them: a PNG keeps the alpha
// (32 bits a pixel) when `withAlpha`, a BMP has 24 bits a pixel.
std::string PngFile(const Picture& picture, bool withAlpha = false);
std::string BmpFile(const Picture& picture);
// A binary PPM ("P6"), written here.
std::string PpmFile(const Picture& picture);
