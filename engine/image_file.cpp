// Loading and saving an ImageBuffer: the image library, and the program's own
// TIFF reader first for a TIFF; saving kind 3 goes to WriteTiff16.

#include <FreeImage.h>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "engine/image_buffer.h"
#include "engine/jpeg_structure.h"
#include "engine/parallel_rows.h"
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

    // A JPEG cut short would decode to a grey-filled picture: it is refused.
    const bool whole = format != FIF_JPEG || JpegReachesItsEnd(path);
    if (!valid && whole && SizeIsAcceptable(format, path)) {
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
                CopyFromBitmap(bmp, redByte, greenByte, blueByte);
            }
        }
    }

    if (!valid) {
        errorText = kUnsupported;
        return 0;
    }
    return 1;
}

void ImageBuffer::CopyFromBitmap(FIBITMAP* bitmap, int32_t redByte, int32_t greenByte, int32_t blueByte)
{
    // In the library's usual layout the display bitmap is the library's own
    // pixel bytes, row for row; only the planes need a pass per sample.
    const bool usualLayout = redByte == 2 && greenByte == 1 && blueByte == 0;
    ParallelRows(height, width, [&](int32_t firstRow, int32_t endRow) -> bool {
        for (int32_t i = firstRow; i < endRow; ++i) {
            const BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - i);
            const size_t row = size_t(i) * size_t(width);
            uint16_t* r = red + row;
            uint16_t* g = green + row;
            uint16_t* b = blue + row;
            if (usualLayout) {
                for (int32_t j = 0; j < width; ++j) {
                    b[j] = uint16_t(line[3 * j + 0] << 8);
                    g[j] = uint16_t(line[3 * j + 1] << 8);
                    r[j] = uint16_t(line[3 * j + 2] << 8);
                }
                std::memcpy(dibBits + size_t(height - 1 - i) * size_t(stride), line, size_t(width) * 3);
            } else {
                for (int32_t j = 0; j < width; ++j) {
                    r[j] = uint16_t(line[3 * j + redByte] << 8);
                    g[j] = uint16_t(line[3 * j + greenByte] << 8);
                    b[j] = uint16_t(line[3 * j + blueByte] << 8);
                }
            }
        }
        return true;
    });
    if (!usualLayout)
        RefreshDib();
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
    RefreshDib();
    return true;
}

namespace {

// The library writes through these into a stream of our own, so that every
// failed write is seen: left to itself it does not look at what closing its
// file answers, and a disk that fills up at the last block would pass for a
// complete file.
unsigned DLL_CALLCONV StreamRead(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    return unsigned(std::fread(buffer, size, count, static_cast<FILE*>(handle)));
}

unsigned DLL_CALLCONV StreamWrite(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    return unsigned(std::fwrite(buffer, size, count, static_cast<FILE*>(handle)));
}

int DLL_CALLCONV StreamSeek(fi_handle handle, long offset, int origin)
{
    return std::fseek(static_cast<FILE*>(handle), offset, origin);
}

long DLL_CALLCONV StreamTell(fi_handle handle)
{
    return std::ftell(static_cast<FILE*>(handle));
}

} // namespace

bool ImageBuffer::SaveThroughLibrary(const std::string& tempPath, int32_t quality) const
{
    // The display bitmap already holds what the library writes: bottom-up
    // rows of blue, green, red, each the high byte of its sample (the low
    // byte is dropped, with no rounding). The library takes it as it stands,
    // without a copy.
    LibraryBitmap bitmap(FreeImage_ConvertFromRawBitsEx(FALSE, dibBits, FIT_BITMAP, width, height, stride, 24,
                                                        FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK,
                                                        FALSE));
    if (!bitmap.get())
        return false;
    FILE* stream = std::fopen(tempPath.c_str(), "w+b");
    if (!stream)
        return false;
    FreeImageIO io{StreamRead, StreamWrite, StreamSeek, StreamTell};
    const BOOL written =
        kind == 1 ? FreeImage_SaveToHandle(FIF_JPEG, bitmap.get(), &io, stream, JpegFlagForQuality(quality))
                  : FreeImage_SaveToHandle(FIF_TIFF, bitmap.get(), &io, stream, 0);
    const bool streamOk = std::fflush(stream) == 0 && !std::ferror(stream);
    const bool closed = std::fclose(stream) == 0;
    return written && streamOk && closed && FileHasContent(tempPath);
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
