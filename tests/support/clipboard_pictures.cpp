/*
 * Makes small test pictures and turns them into packed bitmap blocks and PNG, BMP and PPM files. A
 * picture holds its rows top-down in red, green, blue, alpha order, and each writer reorders rows
 * and samples as its format needs. DibBlock and PpmFile lay out the bytes themselves, while PNG
 * and BMP share Encode, which goes through FreeImage.
 */
#include "tests/support/clipboard_pictures.h"

#include <FreeImage.h>

#include <cmath>
#include <cstring>

#include "platform/bitmap_info.h"
#include "tests/support/library_memory.h"

Picture Gradient(int32_t width, int32_t height, uint8_t seed)
{
    Picture p{width, height, {}};
    // Red follows x and green follows y, which keeps the pixels different even when a sum wraps at
    // 256. With seed 0 the pixel at 2,1 is 22, 33, 25.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            p.pixels.push_back(Rgba{uint8_t(seed + 20 + x), uint8_t(seed + 30 + 3 * y), uint8_t(seed + 7 * x + 11 * y), 255});
    return p;
}

// Works on its own copy, so the caller's picture keeps its alpha.
Picture WithAlpha(Picture picture, uint8_t (*alphaAt)(int32_t x, int32_t y))
{
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)].a = alphaAt(x, y);
    return picture;
}

Picture OverWhite(const Picture& picture)
{
    Picture out = picture;
    for (Rgba& p : out.pixels) {
        const double a = p.a / 255.0;
        // A sample of 100 with alpha 51 (a fifth) gives 20 + 204 = 224. The alpha is replaced only
        // after all three samples are mixed.
        for (uint8_t* c : {&p.r, &p.g, &p.b})
            *c = uint8_t(std::lround(*c * a + 255.0 * (1.0 - a)));
        p.a = 255;
    }
    return out;
}

std::string DibBlock(const Picture& picture, BlockOptions options)
{
    const int32_t bytesPerPixel = options.bitCount / 8;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and get 16.
    const size_t stride = size_t((int64_t(bytesPerPixel) * picture.width + 3) / 4 * 4);
    // Header and pixels overwrite the filler, so it remains only in the row padding, where a
    // reader that mistakes padding for pixels would show it.
    std::string block(sizeof(BitmapInfoHeader) + stride * size_t(picture.height), char(0xEE));
    BitmapInfoHeader header{};
    header.biSize = sizeof header;
    header.biWidth = picture.width;
    header.biHeight = options.topDown ? -picture.height : picture.height;
    header.biPlanes = 1;
    header.biBitCount = options.bitCount;
    header.biCompression = kBiRgb;
    std::memcpy(block.data(), &header, sizeof header);
    for (int32_t y = 0; y < picture.height; ++y) {
        // Bottom-up, the top row goes last: with a height of 3, y = 0 is stored as row 2.
        const int32_t row = options.topDown ? y : picture.height - 1 - y;
        char* out = block.data() + sizeof header + size_t(row) * stride;
        for (int32_t x = 0; x < picture.width; ++x) {
            const Rgba p = picture.At(x, y);
            char* px = out + size_t(x) * size_t(bytesPerPixel);
            px[0] = char(p.b);
            px[1] = char(p.g);
            px[2] = char(p.r);
            if (bytesPerPixel == 4)
                px[3] = char(p.a);
        }
    }
    return block;
}

namespace {

std::string Encode(const Picture& picture, FREE_IMAGE_FORMAT format, bool withAlpha)
{
    const int bpp = withAlpha ? 32 : 24;
    FIBITMAP* bitmap = FreeImage_Allocate(picture.width, picture.height, bpp);
    // Failure is reported as an empty string.
    if (!bitmap)
        return "";
    for (int32_t y = 0; y < picture.height; ++y) {
        // The library's first scan line is the bottom row.
        BYTE* row = FreeImage_GetScanLine(bitmap, picture.height - 1 - y);
        for (int32_t x = 0; x < picture.width; ++x) {
            const Rgba p = picture.At(x, y);
            BYTE* px = row + x * (bpp / 8);
            // The library's byte order depends on the platform, so its index constants are used
            // rather than fixed offsets.
            px[FI_RGBA_RED] = p.r;
            px[FI_RGBA_GREEN] = p.g;
            px[FI_RGBA_BLUE] = p.b;
            if (withAlpha)
                px[FI_RGBA_ALPHA] = p.a;
        }
    }
    std::string bytes = SaveToMemory(bitmap, format);
    // The bitmap belongs to this function and can go once its bytes have been copied into the
    // string.
    FreeImage_Unload(bitmap);
    return bytes;
}

} // namespace

std::string PngFile(const Picture& picture, bool withAlpha)
{
    return Encode(picture, FIF_PNG, withAlpha);
}

std::string BmpFile(const Picture& picture)
{
    return Encode(picture, FIF_BMP, false);
}

std::string PpmFile(const Picture& picture)
{
    // Exactly one newline may follow the 255, as the samples start right after it. The alpha is
    // dropped, since the format has no place for it.
    std::string file = "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    for (const Rgba& p : picture.pixels) {
        file += char(p.r);
        file += char(p.g);
        file += char(p.b);
    }
    return file;
}
