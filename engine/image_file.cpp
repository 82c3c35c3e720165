// Loading and saving an ImageBuffer: the image library, and the program's own
// TIFF reader first for a TIFF; saving kind 3 goes to WriteTiff16.
//
// A load opens the file once (a regular file only) and everything reads that
// one descriptor: the type detection, the header readers that decide whether
// the library may decode, the own TIFF reader and the library's one decode.

#include <FreeImage.h>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

#include "engine/image_buffer.h"
#include "engine/jpeg_structure.h"
#include "engine/library_stream.h"
#include "engine/parallel_rows.h"
#include "engine/pixel_rows.h"
#include "engine/raster_headers.h"
#include "engine/regular_file.h"
#include "engine/tiff_reader.h"
#include "engine/tiff_structure.h"
#include "foundation/replace_file.h"
#include "foundation/system_error.h"

namespace {

constexpr const char* kUnknownType = "Unknown image type";
constexpr const char* kUnsupported = "Unsupported format";
constexpr const char* kNoImage = "There is no image to save";
constexpr const char* kNoFormat = "This image has no file format to be saved in";
constexpr const char* kLibraryFailed = "The image library could not write the file";

// The library's names of the metadata it keeps as the file stored it.
constexpr const char* kExifRawKey = "ExifRaw";
constexpr const char* kXmpKey = "XMLPacket";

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
    // Someone else frees it from now on.
    void Release() { bitmap = nullptr; }

private:
    FIBITMAP* bitmap;
};

// The JPEG decoder fills a picture whose data ends early with grey and says
// so only in a warning. The library's message hook is process-wide, so each
// decode watches the messages of its own thread.
thread_local bool* endedEarly = nullptr;

void WatchLibraryMessage(FREE_IMAGE_FORMAT, const char* message)
{
    if (endedEarly && message &&
        (std::strstr(message, "premature end of data segment") || std::strstr(message, "Premature end of JPEG file")))
        *endedEarly = true;
}

class EarlyEndWatch {
public:
    EarlyEndWatch()
    {
        static std::once_flag installed;
        std::call_once(installed, [] { FreeImage_SetOutputMessage(WatchLibraryMessage); });
        endedEarly = &seen;
    }
    ~EarlyEndWatch() { endedEarly = nullptr; }
    EarlyEndWatch(const EarlyEndWatch&) = delete;
    EarlyEndWatch& operator=(const EarlyEndWatch&) = delete;
    bool Seen() const { return seen; }

private:
    bool seen = false;
};

// Whether the library may decode the file: the size that its own header
// announces is acceptable, and the data that the header promises is there.
bool HeaderAllowsDecode(FREE_IMAGE_FORMAT format, const RegularFile& file, LibraryStream& stream)
{
    int64_t w = 0, h = 0;
    bool intact = false;
    switch (format) {
    case FIF_JPEG: {
        const JpegStructure jpeg = ReadJpegStructure(file);
        intact = jpeg.reachesItsEnd && jpeg.hasFrame;
        w = jpeg.width;
        h = jpeg.height;
        break;
    }
    case FIF_TIFF: {
        const TiffStructure tiff = ReadTiffStructure(file);
        intact = tiff.dataInFile;
        w = tiff.width;
        h = tiff.height;
        break;
    }
    case FIF_BMP:
    case FIF_TARGA:
    case FIF_PBM:
    case FIF_PBMRAW:
    case FIF_PGM:
    case FIF_PGMRAW:
    case FIF_PPM:
    case FIF_PPMRAW: {
        const RasterFormat raster =
            format == FIF_BMP ? RasterFormat::Bmp : format == FIF_TARGA ? RasterFormat::Targa : RasterFormat::Pnm;
        const RasterHeader header = ReadRasterHeader(raster, file);
        intact = header.dataInFile;
        w = header.width;
        h = header.height;
        break;
    }
    default: {
        // The library's header-only load, where it has one (cheap for the
        // remaining formats); else only the decode itself can tell.
        if (!FreeImage_FIFSupportsNoPixels(format))
            return true;
        stream.Rewind();
        LibraryBitmap header(FreeImage_LoadFromHandle(format, stream.Io(), stream.Handle(), FIF_LOAD_NOPIXELS));
        if (!header.get())
            return false;
        intact = true;
        w = FreeImage_GetWidth(header.get());
        h = FreeImage_GetHeight(header.get());
        break;
    }
    }
    return intact && w > 0 && h > 0 && w * h <= ImageBuffer::kMaxPixels;
}

// The profile's colour space is at bytes 16 to 19 of its header.
bool DescribesRgb(const FIICCPROFILE* profile)
{
    return profile && profile->data && profile->size >= 20 &&
           std::memcmp(static_cast<const char*>(profile->data) + 16, "RGB ", 4) == 0;
}

std::string TagBytes(FIBITMAP* bitmap, FREE_IMAGE_MDMODEL model, const char* key)
{
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(model, bitmap, key, &tag) || !tag || !FreeImage_GetTagValue(tag))
        return std::string();
    return std::string(static_cast<const char*>(FreeImage_GetTagValue(tag)), FreeImage_GetTagLength(tag));
}

void KeepJpegMetadata(FIBITMAP* bitmap, ImageMetadata& metadata)
{
    const FIICCPROFILE* profile = FreeImage_GetICCProfile(bitmap);
    if (DescribesRgb(profile))
        metadata.iccProfile.assign(static_cast<const char*>(profile->data), size_t(profile->size));
    metadata.exif = TagBytes(bitmap, FIMD_EXIF_RAW, kExifRawKey);
    metadata.xmp = TagBytes(bitmap, FIMD_XMP, kXmpKey);
}

void SetTagBytes(FIBITMAP* bitmap, FREE_IMAGE_MDMODEL model, const char* key, FREE_IMAGE_MDTYPE type,
                 const std::string& bytes)
{
    if (bytes.empty())
        return;
    FITAG* tag = FreeImage_CreateTag();
    if (!tag)
        return;
    FreeImage_SetTagKey(tag, key);
    FreeImage_SetTagType(tag, type);
    FreeImage_SetTagLength(tag, DWORD(bytes.size()));
    FreeImage_SetTagCount(tag, DWORD(bytes.size()));
    FreeImage_SetTagValue(tag, bytes.data());
    FreeImage_SetMetadata(model, bitmap, key, tag);
    FreeImage_DeleteTag(tag);
}

// The library's JPEG writer puts these into the file as its own segments.
void GiveJpegMetadata(FIBITMAP* bitmap, const ImageMetadata& metadata)
{
    if (!metadata.iccProfile.empty())
        FreeImage_CreateICCProfile(bitmap, const_cast<char*>(metadata.iccProfile.data()),
                                   long(metadata.iccProfile.size()));
    SetTagBytes(bitmap, FIMD_EXIF_RAW, kExifRawKey, FIDT_BYTE, metadata.exif);
    SetTagBytes(bitmap, FIMD_XMP, kXmpKey, FIDT_ASCII, metadata.xmp);
}

} // namespace

int32_t ImageBuffer::Load(const char* path, std::string& errorText)
{
    Reset();
    errorText.clear();

    RegularFile file(path);
    LibraryStream stream(file.Descriptor());
    const FREE_IMAGE_FORMAT format =
        file.IsOpen() ? FreeImage_GetFileTypeFromHandle(stream.Io(), stream.Handle(), 16) : FIF_UNKNOWN;
    if (format == FIF_UNKNOWN) {
        errorText = kUnknownType;
        return 0;
    }

    // A TIFF goes to the program's own reader first; one that it refuses
    // goes on to the library without a message.
    if (format == FIF_TIFF)
        LoadOwnTiff(path, file);

    if (!valid && format == FIF_JPEG)
        kind = 1;
    else if (!valid && format == FIF_TIFF)
        kind = 2;

    if (!valid && HeaderAllowsDecode(format, file, stream))
        LoadThroughLibrary(format, stream);

    if (!valid) {
        errorText = kUnsupported;
        return 0;
    }
    return 1;
}

void ImageBuffer::LoadThroughLibrary(int32_t format, LibraryStream& stream)
{
    stream.Rewind();
    EarlyEndWatch watch;
    LibraryBitmap bitmap(FreeImage_LoadFromHandle(FREE_IMAGE_FORMAT(format), stream.Io(), stream.Handle(), 0));
    FIBITMAP* bmp = watch.Seen() ? nullptr : bitmap.get();
    if (!bmp || !FreeImage_HasPixels(bmp) || FreeImage_GetImageType(bmp) != FIT_BITMAP)
        return;
    const FREE_IMAGE_COLOR_TYPE colourType = FreeImage_GetColorType(bmp);
    if ((colourType != FIC_RGB && colourType != FIC_RGBALPHA) || FreeImage_GetBPP(bmp) != 24)
        return;
    const int64_t w = FreeImage_GetWidth(bmp);
    const int64_t h = FreeImage_GetHeight(bmp);
    const int32_t redByte = MaskToByteOffset(FreeImage_GetRedMask(bmp), 24);
    const int32_t greenByte = MaskToByteOffset(FreeImage_GetGreenMask(bmp), 24);
    const int32_t blueByte = MaskToByteOffset(FreeImage_GetBlueMask(bmp), 24);
    if (redByte < 0 || greenByte < 0 || blueByte < 0 || w * h > kMaxPixels)
        return;
    // In the library's usual layout its pixel rows are the display bitmap,
    // row for row: the buffer keeps them instead of a copy.
    HandedOver handedOver;
    if (redByte == 2 && greenByte == 1 && blueByte == 0 && FreeImage_GetPitch(bmp) == unsigned(StrideFor(int32_t(w))))
        handedOver.display = bmp;
    if (!Allocate(int32_t(w), int32_t(h), 100000, handedOver))
        return;
    if (handedOver.display)
        bitmap.Release();
    CopyFromBitmap(bmp, redByte, greenByte, blueByte);
    if (format == FIF_JPEG)
        KeepJpegMetadata(bmp, metadata);
}

void ImageBuffer::CopyFromBitmap(FIBITMAP* bitmap, int32_t redByte, int32_t greenByte, int32_t blueByte)
{
    const bool usualLayout = redByte == 2 && greenByte == 1 && blueByte == 0;
    const bool ownPixels = displayOwner == bitmap;
    ParallelRows(height, width, [&](int32_t firstRow, int32_t endRow) -> bool {
        for (int32_t i = firstRow; i < endRow; ++i) {
            BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - i);
            const size_t row = size_t(i) * size_t(width);
            uint16_t* r = red + row;
            uint16_t* g = green + row;
            uint16_t* b = blue + row;
            if (ownPixels) {
                PixelRowToPlanes(line, width, r, g, b);
                // The display bitmap's filler bytes are zero, whatever the library left there.
                std::memset(line + 3 * size_t(width), 0, size_t(stride) - 3 * size_t(width));
            } else if (usualLayout) {
                PixelRowToPlanes(line, width, r, g, b);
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

bool ImageBuffer::LoadOwnTiff(const char* path, const RegularFile& file)
{
    QRMtiffreader reader(path, file.Descriptor());
    // The reader's planes become the buffer's, without a copy.
    HandedOver planes;
    planes.red = reader.red;
    planes.green = reader.green;
    planes.blue = reader.blue;
    if (!reader.loaded || !Allocate(reader.width, reader.height, 100000, planes))
        return false;
    reader.red = reader.green = reader.blue = nullptr;
    kind = reader.bitsPerSample == 16 ? 3 : 2;
    RefreshDib();
    return true;
}

bool ImageBuffer::SaveThroughLibrary(int descriptor, int32_t quality, std::string& reason) const
{
    // The display bitmap already holds what the library writes: bottom-up
    // rows of blue, green, red, each the high byte of its sample (the low
    // byte is dropped, with no rounding). The library takes it as it stands,
    // without a copy.
    LibraryBitmap bitmap(FreeImage_ConvertFromRawBitsEx(FALSE, dibBits, FIT_BITMAP, width, height, stride, 24,
                                                        FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK,
                                                        FALSE));
    if (!bitmap.get()) {
        reason = SystemErrorText(ENOMEM);
        return false;
    }
    if (kind == 1)
        GiveJpegMetadata(bitmap.get(), metadata);
    // Every failed write is seen here: the library itself does not look at
    // what closing its file answers, and a disk that fills up at the last
    // block would pass for a complete file.
    LibraryStream stream(descriptor);
    const BOOL written =
        kind == 1 ? FreeImage_SaveToHandle(FIF_JPEG, bitmap.get(), stream.Io(), stream.Handle(),
                                           JpegFlagForQuality(quality))
                  : FreeImage_SaveToHandle(FIF_TIFF, bitmap.get(), stream.Io(), stream.Handle(), 0);
    struct stat info {};
    if (!stream.Flush()) {
        reason = SystemErrorText(stream.Error());
        return false;
    }
    if (!written || fstat(descriptor, &info) != 0 || info.st_size == 0) {
        reason = kLibraryFailed;
        return false;
    }
    return true;
}

bool ImageBuffer::Save(const char* path, int32_t quality)
{
    std::string reason;
    return Save(path, quality, reason);
}

bool ImageBuffer::Save(const char* path, int32_t quality, std::string& reason)
{
    reason.clear();
    if (!valid) {
        reason = kNoImage;
        return false;
    }
    switch (kind) {
    case 1:
    case 2: {
        ReplaceFile replacement(path ? path : "");
        if (!replacement.Ok()) {
            reason = replacement.Reason();
            return false;
        }
        if (!SaveThroughLibrary(replacement.Descriptor(), quality, reason))
            return false;
        if (!replacement.Commit()) {
            reason = replacement.Reason();
            return false;
        }
        return true;
    }
    case 3:
        return WriteTiff16(path, reason);
    default:
        reason = kNoFormat;
        return false;
    }
}
