// Loading and saving an ImageBuffer: the image library, and the program's own
// TIFF reader first for a TIFF; saving kind 3 goes to WriteTiff16.

#include <FreeImage.h>
#include <sys/stat.h>

#include <cstring>

#include "engine/image_buffer.h"
#include "engine/tiff_reader.h"
#include "foundation/replace_file.h"

namespace {

constexpr const char* kUnknownType = "Unknown image type";
constexpr const char* kUnsupported = "Unsupported format";

// Owns one library bitmap for the length of a scope.
class LibraryBitmap {
public:
    explicit LibraryBitmap(FIBITMAP* bitmap) : bitmap(bitmap) {}
    ~LibraryBitmap()
    {
        if (bitmap)
            FreeImage_Unload(bitmap);
    }
    LibraryBitmap(const LibraryBitmap&) = delete;
    LibraryBitmap& operator=(const LibraryBitmap&) = delete;
    FIBITMAP* get() const { return bitmap; }

private:
    FIBITMAP* bitmap;
};

// Reads only the header where the library can, so that a file claiming an
// enormous size is turned away before any pixel memory is taken.
bool SizeIsAcceptable(FREE_IMAGE_FORMAT format, const char* path)
{
    if (!FreeImage_FIFSupportsNoPixels(format))
        return true;
    LibraryBitmap header(FreeImage_Load(format, path, FIF_LOAD_NOPIXELS));
    if (!header.get())
        return false;
    const int64_t w = FreeImage_GetWidth(header.get());
    const int64_t h = FreeImage_GetHeight(header.get());
    return w > 0 && h > 0 && w * h <= ImageBuffer::kMaxPixels;
}

bool FileHasContent(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

} // namespace

int32_t ImageBuffer::Load(const char* path, std::string& errorText)
{
    Reset();
    errorText.clear();

    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path, 16);
    if (format == FIF_UNKNOWN) {
        errorText = kUnknownType;
        return 0;
    }

    // A TIFF goes to the program's own reader first; one that it refuses
    // goes on to the library without a message.
    if (format == FIF_TIFF)
        LoadOwnTiff(path);

    if (!valid && format == FIF_JPEG)
        kind = 1;
    else if (!valid && format == FIF_TIFF)
        kind = 2;

    if (!valid && SizeIsAcceptable(format, path)) {
        LibraryBitmap bitmap(FreeImage_Load(format, path, 0));
        FIBITMAP* bmp = bitmap.get();
        const FREE_IMAGE_COLOR_TYPE colourType = bmp ? FreeImage_GetColorType(bmp) : FIC_MINISBLACK;
        if (bmp && FreeImage_HasPixels(bmp) && FreeImage_GetImageType(bmp) == FIT_BITMAP &&
            (colourType == FIC_RGB || colourType == FIC_RGBALPHA) && FreeImage_GetBPP(bmp) == 24) {
            const int64_t w = FreeImage_GetWidth(bmp);
            const int64_t h = FreeImage_GetHeight(bmp);
            const int32_t redByte = MaskToByteOffset(FreeImage_GetRedMask(bmp), 24);
            const int32_t greenByte = MaskToByteOffset(FreeImage_GetGreenMask(bmp), 24);
            const int32_t blueByte = MaskToByteOffset(FreeImage_GetBlueMask(bmp), 24);
            if (redByte >= 0 && greenByte >= 0 && blueByte >= 0 && w * h <= kMaxPixels &&
                Allocate(int32_t(w), int32_t(h), 100000)) {
                for (int32_t i = 0; i < height; ++i) {
                    const BYTE* line = FreeImage_GetScanLine(bmp, height - 1 - i);
                    const size_t row = size_t(i) * size_t(width);
                    for (int32_t j = 0; j < width; ++j) {
                        const BYTE* pixel = line + 3 * j;
                        red[row + j] = uint16_t(pixel[redByte] << 8);
                        green[row + j] = uint16_t(pixel[greenByte] << 8);
                        blue[row + j] = uint16_t(pixel[blueByte] << 8);
                    }
                }
            }
        }
    }

    if (!valid) {
        errorText = kUnsupported;
        return 0;
    }
    RefreshDib();
    return 1;
}

bool ImageBuffer::LoadOwnTiff(const char* path)
{
    QRMtiffreader reader(path);
    if (!reader.loaded || !Allocate(reader.width, reader.height, 100000))
        return false;
    const size_t bytes = size_t(width) * size_t(height) * sizeof(uint16_t);
    std::memcpy(red, reader.red, bytes);
    std::memcpy(green, reader.green, bytes);
    std::memcpy(blue, reader.blue, bytes);
    kind = reader.bitsPerSample == 16 ? 3 : 2;
    return true;
}

bool ImageBuffer::SaveThroughLibrary(const std::string& tempPath, int32_t quality) const
{
    LibraryBitmap bitmap(FreeImage_Allocate(width, height, 24, 0xFF0000, 0x00FF00, 0x0000FF));
    if (!bitmap.get())
        return false;
    for (int32_t i = 0; i < height; ++i) {
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), height - 1 - i);
        const size_t row = size_t(i) * size_t(width);
        for (int32_t j = 0; j < width; ++j) {
            // Blue, green, red; the low byte of each sample is dropped.
            line[3 * j + 0] = BYTE(blue[row + j] >> 8);
            line[3 * j + 1] = BYTE(green[row + j] >> 8);
            line[3 * j + 2] = BYTE(red[row + j] >> 8);
        }
    }
    const BOOL written = kind == 1
                             ? FreeImage_Save(FIF_JPEG, bitmap.get(), tempPath.c_str(), JpegFlagForQuality(quality))
                             : FreeImage_Save(FIF_TIFF, bitmap.get(), tempPath.c_str(), 0);
    return written && FileHasContent(tempPath);
}

bool ImageBuffer::Save(const char* path, int32_t quality)
{
    if (!valid)
        return false;
    switch (kind) {
    case 1:
    case 2: {
        ReplaceFile replacement(path);
        if (!replacement.Ok())
            return false;
        if (!SaveThroughLibrary(replacement.TempPath(), quality))
            return false;
        return replacement.Commit();
    }
    case 3:
        return WriteTiff16(path);
    default:
        return false;
    }
}
