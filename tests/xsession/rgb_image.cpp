/*
 * Keeps a picture as one flat run of red, green and blue bytes, and turns it into image files and
 * back. At and Set share one index formula, and Crop and both conversions go through them. Saving
 * and encoding first copy the picture into a FreeImage bitmap, flipping the rows; decoding flips
 * them back. Bitmaps are plain pointers, so whoever receives one must unload it.
 */
#include "tests/xsession/rgb_image.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstring>

#include "tests/support/library_memory.h"

namespace xs {

std::string ToString(Rgb colour)
{
    return "(" + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," + std::to_string(colour.b) + ")";
}

void PrintTo(Rgb colour, std::ostream* out)
{
    *out << ToString(colour);
}

// Negative sizes count as 0. The product is taken in size_t, so a large picture does not overflow
// int, and the length is a multiple of 3, which the loops stepping by 3 rely on.
RgbImage::RgbImage(int w, int h, Rgb fill) : width(std::max(w, 0)), height(std::max(h, 0))
{
    samples.resize(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < samples.size(); i += 3) {
        samples[i] = fill.r;
        samples[i + 1] = fill.g;
        samples[i + 2] = fill.b;
    }
}

Rgb RgbImage::At(int x, int y) const
{
    // There is no bounds check: the caller keeps (x, y) inside the picture. At width 4, pixel (1,
    // 2) starts at sample (2 * 4 + 1) * 3 = 27.
    const uint8_t* p = &samples[(size_t(y) * size_t(width) + size_t(x)) * 3];
    return {p[0], p[1], p[2]};
}

void RgbImage::Set(int x, int y, Rgb colour)
{
    uint8_t* p = &samples[(size_t(y) * size_t(width) + size_t(x)) * 3];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
}

RgbImage RgbImage::Crop(int x, int y, int w, int h) const
{
    // The part starts black and only pixels inside this picture are copied. Crop(-1, 0, 3, 1)
    // leaves column 0 black and fills columns 1 and 2 from x = 0 and 1.
    RgbImage part(w, h);
    for (int row = 0; row < part.height; ++row)
        for (int column = 0; column < part.width; ++column)
            if (Contains(x + column, y + row))
                part.Set(column, row, At(x + column, y + row));
    return part;
}

int64_t RgbImage::Count(Rgb colour) const
{
    int64_t n = 0;
    for (size_t i = 0; i < samples.size(); i += 3)
        n += samples[i] == colour.r && samples[i + 1] == colour.g && samples[i + 2] == colour.b;
    return n;
}

namespace {

// The image library's 24-bit bitmaps are bottom-up with blue first.
FIBITMAP* ToBitmap(const RgbImage& image)
{
    // A picture without pixels gives no bitmap, so SavePng returns false and EncodePng "" for it.
    if (image.Empty())
        return nullptr;
    FIBITMAP* bitmap = FreeImage_Allocate(image.width, image.height, 24);
    if (!bitmap)
        return nullptr;
    for (int y = 0; y < image.height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, image.height - 1 - y);
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = image.At(x, y);
            line[x * 3 + FI_RGBA_RED] = c.r;
            line[x * 3 + FI_RGBA_GREEN] = c.g;
            line[x * 3 + FI_RGBA_BLUE] = c.b;
        }
    }
    return bitmap;
}

} // namespace

bool SavePng(const RgbImage& image, const std::string& path)
{
    FIBITMAP* bitmap = ToBitmap(image);
    if (!bitmap)
        return false;
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), PNG_DEFAULT);
    FreeImage_Unload(bitmap);
    return saved;
}

std::string EncodePng(const RgbImage& image)
{
    FIBITMAP* bitmap = ToBitmap(image);
    if (!bitmap)
        return "";
    const std::string bytes = SaveToMemory(bitmap, FIF_PNG, PNG_DEFAULT);
    FreeImage_Unload(bitmap);
    return bytes;
}

std::optional<RgbImage> DecodeImage(const std::string& bytes)
{
    if (bytes.empty())
        return std::nullopt;
    // The library only reads from the block; the cast drops a const it never uses.
    FIMEMORY* memory = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), DWORD(bytes.size()));
    if (!memory)
        return std::nullopt;
    std::optional<RgbImage> result;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory, 0);
    FIBITMAP* loaded = format == FIF_UNKNOWN ? nullptr : FreeImage_LoadFromMemory(format, memory, 0);
    // The conversion makes a second bitmap, so both it and the loaded one have to be unloaded.
    FIBITMAP* rgb = loaded ? FreeImage_ConvertTo24Bits(loaded) : nullptr;
    if (rgb) {
        RgbImage image(int(FreeImage_GetWidth(rgb)), int(FreeImage_GetHeight(rgb)));
        for (int y = 0; y < image.height; ++y) {
            const BYTE* line = FreeImage_GetScanLine(rgb, image.height - 1 - y);
            for (int x = 0; x < image.width; ++x)
                image.Set(x, y, {line[x * 3 + FI_RGBA_RED], line[x * 3 + FI_RGBA_GREEN], line[x * 3 + FI_RGBA_BLUE]});
        }
        result = std::move(image);
        FreeImage_Unload(rgb);
    }
    if (loaded)
        FreeImage_Unload(loaded);
    FreeImage_CloseMemory(memory);
    return result;
}

} // namespace xs
