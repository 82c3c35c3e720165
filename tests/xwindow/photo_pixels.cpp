/*
 * Makes photo files for the window tests and works out the pixels and samples to expect from them.
 * The makers write a generated pattern to disk and hand back its 8-bit picture, which a test
 * compares with a screen capture. The other functions load files through the engine's ImageBuffer,
 * either to compute a preview or to check what the program saved. Failures come back as false or
 * 0, without the engine's error text.
 */
#include "tests/xwindow/photo_pixels.h"

#include <FreeImage.h>

#include "engine/filter_params.h"
#include "engine/image_buffer.h"
#include "tests/support/images.h"

namespace photo {

namespace {

// Keeps the high byte of each 16-bit sample, cut off and not rounded: 0x12FF becomes 0x12.
xs::RgbImage Shown(const ImageBuffer& image)
{
    xs::RgbImage p(image.width, image.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.Set(x, y, {uint8_t(image.RedAt(x, y) >> 8), uint8_t(image.GreenAt(x, y) >> 8),
                         uint8_t(image.BlueAt(x, y) >> 8)});
    return p;
}

} // namespace

bool MakeDeepTiff(const std::string& path, int width, int height, xs::RgbImage& shown)
{
    ImageBuffer image;
    FillPattern(image, width, height);
    image.kind = 3;
    if (!image.WriteTiff16(path.c_str()))
        return false;
    shown = Shown(image);
    return true;
}

bool MakeLibraryFile(const std::string& path, int width, int height, LibraryFile type, xs::RgbImage& shown)
{
    ImageBuffer image;
    FillPattern(image, width, height);
    // The display bitmap is the library's own 24-bit layout, bottom-up.
    FIBITMAP* bitmap = FreeImage_ConvertFromRawBits(image.dibBits, width, height, image.stride, 24,
                                                    FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    if (!bitmap)
        return false;
    const bool jpeg = type != LibraryFile::EightBitTiff;
    const int flags = type == LibraryFile::BaselineJpeg      ? JPEG_QUALITYSUPERB
                      : type == LibraryFile::ProgressiveJpeg ? JPEG_QUALITYSUPERB | JPEG_PROGRESSIVE
                                                             : TIFF_NONE;
    const bool saved = FreeImage_Save(jpeg ? FIF_JPEG : FIF_TIFF, bitmap, path.c_str(), flags);
    // Released before the result is looked at, so a failed save does not leak the bitmap.
    FreeImage_Unload(bitmap);
    if (!saved)
        return false;

    // JPEG is lossy, so the expected pixels are decoded from the written file and not taken from
    // the pattern.
    FIBITMAP* loaded = FreeImage_Load(jpeg ? FIF_JPEG : FIF_TIFF, path.c_str(), 0);
    FIBITMAP* decoded = loaded ? FreeImage_ConvertTo24Bits(loaded) : nullptr;
    if (loaded)
        FreeImage_Unload(loaded);
    if (!decoded)
        return false;
    const bool sized = int(FreeImage_GetWidth(decoded)) == width && int(FreeImage_GetHeight(decoded)) == height;
    if (sized) {
        shown = xs::RgbImage(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                RGBQUAD c{};
                // FreeImage counts rows from the bottom: at height 700, y = 0 reads row 699.
                FreeImage_GetPixelColor(decoded, unsigned(x), unsigned(height - 1 - y), &c);
                shown.Set(x, y, xs::Rgb{c.rgbRed, c.rgbGreen, c.rgbBlue});
            }
    }
    FreeImage_Unload(decoded);
    return sized;
}

// The filter gets only the 150 by 150 crop and default parameters, so the result matches the pane
// only while the program uses those same values.
bool PreviewAt(const std::string& path, int x, int y, xs::RgbImage& crop, xs::RgbImage& sharpened)
{
    ImageBuffer original, cropped, result;
    std::string error;
    if (!original.Load(path.c_str(), error))
        return false;
    cropped.CopyRegion(original, x, y, 150, 150);
    result.CopyRegion(cropped, 0, 0, 150, 150);
    if (!result.Sharpen(cropped, FilterParams{}))
        return false;
    crop = Shown(cropped);
    sharpened = Shown(result);
    return true;
}

// Gives 0 when the file cannot be loaded.
int KindOf(const std::string& path)
{
    ImageBuffer image;
    std::string error;
    return image.Load(path.c_str(), error) ? image.kind : 0;
}

bool SameSamples(const std::string& path, const std::string& other)
{
    ImageBuffer a, b;
    std::string error;
    return a.Load(path.c_str(), error) && b.Load(other.c_str(), error) && SamePlanes(a, b);
}

// Only the radius departs from the defaults. The whole photo is sharpened and compared by sample
// planes, which also catches differences that the 8-bit picture would hide.
bool IsSharpenedWithRadius(const std::string& saved, const std::string& path, float radius)
{
    ImageBuffer original, expected, written;
    std::string error;
    if (!original.Load(path.c_str(), error) || !written.Load(saved.c_str(), error))
        return false;
    FilterParams params;
    params.radius = radius;
    expected.CopyRegion(original, 0, 0, original.width, original.height);
    return expected.Sharpen(original, params) && SamePlanes(written, expected);
}

} // namespace photo
