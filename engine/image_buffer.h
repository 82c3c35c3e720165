#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/filter_params.h"
#include "engine/image_metadata.h"
#include "platform/bitmap_info.h"

class DeviceContext;
class LibraryStream;
class RegularFile;
struct FIBITMAP;
struct Rect;

// The program's one image type: an RGB image as three planes of unsigned
// 16-bit samples, a 24-bit display bitmap mirroring the high byte of every
// sample, and a kind that picks the writer on save.
//
// Planes are row-major, top row first (index y * width + x). Samples from
// 8-bit sources hold the byte in the high half. The display bitmap has
// bottom-up rows of `stride` bytes, each pixel the bytes blue, green, red; the
// filler bytes at the end of a row are zero.
//
// The display bitmap always mirrors the planes: every operation that changes
// samples rebuilds it, and code that writes samples directly calls
// RefreshDib before anything reads or saves the image.
//
// Engine code reports failures through its results and never throws; memory
// that cannot be had leaves the buffer empty.
class ImageBuffer {
public:
    ImageBuffer() = default;
    virtual ~ImageBuffer();

    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;

    // A sample, or 0 when the buffer is empty or the point lies outside.
    uint16_t RedAt(int32_t column, int32_t row) const;
    uint16_t GreenAt(int32_t column, int32_t row) const;
    uint16_t BlueAt(int32_t column, int32_t row) const;

    // Rewrites every display-bitmap pixel from the planes.
    void RefreshDib();

    // Rewrites the display-bitmap pixels of image rows [firstRow, endRow).
    void RefreshDibRows(int32_t firstRow, int32_t endRow);

    // Rewrites the display-bitmap pixels of columns [x0, x1) of one image row.
    void RefreshDibPixels(int32_t row, int32_t x0, int32_t x1);

    // Becomes a w x h image holding the source's region at (x, y); pixels
    // outside the source are black. An empty source, or w or h below 1,
    // leaves this buffer empty. A copy of the whole source keeps its
    // metadata too; a smaller or larger region has none.
    void CopyRegion(const ImageBuffer& source, int32_t x, int32_t y, int32_t w, int32_t h);

    // Refills this buffer's present size from the source's region at (x, y).
    void CopyFrom(const ImageBuffer& source, int32_t x, int32_t y);

    // Replaces the content with the file's image, decoded once. On failure
    // returns 0, leaves the buffer empty and puts "Unknown image type" (not
    // a regular file, or not an image the library knows) or "Unsupported
    // format" into errorText.
    //
    // Before the library decodes anything, the size is read from the file's
    // own header (JPEG frame header, TIFF directory, BMP/PNM/TGA fixed
    // headers, else the library's header-only load) and must be within
    // kMaxPixels; a JPEG must reach its end marker; a TIFF's strips or
    // tiles, and the pixel data of an uncompressed BMP, PNM or TGA, must be
    // in the file. A JPEG whose decoder reports that its data ended early
    // ("premature end of data segment", "Premature end of JPEG file") is
    // refused; other decoder warnings are not. A JPEG's colour profile, EXIF
    // and XMP go into `metadata`.
    int32_t Load(const char* path, std::string& errorText);

    // Writes the image with the writer that `kind` selects, replacing an
    // existing file only whole. True when the file was completely written.
    // A JPEG (kind 1) carries `metadata` into the file.
    bool Save(const char* path, int32_t quality);

    // The same; on failure `reason` says why in a short plain text: the
    // system's text for the call that failed ("No space left on device",
    // "Permission denied", "File too large"), the refusal of the target
    // ("Is a directory", "Not a regular file"), or "This image has no file
    // format to be saved in" for a kind outside 1 to 3.
    bool Save(const char* path, int32_t quality, std::string& reason);

    // This image (valid, of the source's size) receives the sharpened source.
    // False, with this image unchanged, when the sizes differ, either image
    // is empty, or the work planes cannot be had.
    bool Sharpen(const ImageBuffer& source, const FilterParams& params);

    // Becomes a black w x h image (10000 pixels per metre, as for a crop). False, with the buffer empty, for a size of 0 or less,
    // above kMaxPixels, or when memory cannot be had.
    bool Create(int32_t w, int32_t h) { return Allocate(w, h, 10000); }

    // Writes the image as an uncompressed 16-bit little-endian TIFF of one
    // strip, replacing an existing file only whole. True only when the whole
    // file was written; an image whose file would pass 4 GiB is refused.
    bool WriteTiff16(const char* path) const;
    bool WriteTiff16(const char* path, std::string& reason) const;

    // Replaces the content with a packed 24-bit bottom-up device-independent
    // bitmap of `length` bytes (header, colour table, pixel rows), as the
    // clipboard holds it; kind becomes 1. Answers 0, with the buffer empty,
    // for any other bitmap, a block too short for what its header announces,
    // or an image above kMaxPixels.
    int32_t FromDib(const BitmapInfoHeader* header, size_t length);

    // Draws, in one stretch, the part of the display bitmap that the clip
    // rectangle (device pixels, widened by 4 on every side) touches, with
    // image pixel (x, y) covering the device area from (originX + x * zoom,
    // originY + y * zoom), nearest pixel, no blending. Leaves the context in
    // MapMode::Text and StretchMode::ColorOnColor. Answers the stretch's
    // result, or 0 when nothing is drawn.
    int32_t DrawScaled(DeviceContext* dc, int32_t originX, int32_t originY, float zoom, const Rect* clip) const;

    // --- fields ---
    int32_t valid = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t* red = nullptr;
    uint16_t* green = nullptr;
    uint16_t* blue = nullptr;
    int32_t stride = 0;
    BitmapInfo dibHeader{};
    uint8_t* dibBits = nullptr;
    int32_t kind = 0; // 1 JPEG, 2 8-bit TIFF, 3 16-bit TIFF; 0 for a new buffer
    ImageMetadata metadata; // from a loaded JPEG, else empty

    // Bytes in one display-bitmap row: three per pixel, rounded up to four.
    static int32_t StrideFor(int32_t width) { return int32_t(DibRowBytes24(uint64_t(width))); }

    // The largest image the buffer takes, in pixels.
    static constexpr int64_t kMaxPixels = int64_t(1) << 28;

private:
    // Frees planes and display bitmap; valid becomes 0.
    void Reset();

    // Blocks that a load made elsewhere and hands over instead of copying
    // them: planes of w x h samples from the C allocator (the program's own
    // TIFF reader's), and a library bitmap whose pixel rows are laid out as
    // the display bitmap's.
    struct HandedOver {
        uint16_t* red = nullptr;
        uint16_t* green = nullptr;
        uint16_t* blue = nullptr;
        FIBITMAP* display = nullptr;
    };

    // Allocates the planes and the display bitmap for w x h that were not
    // handed over, and fills the header. On success the buffer owns what was
    // handed over; on failure the buffer stays empty, the caller keeps it and
    // the answer is false.
    bool Allocate(int32_t w, int32_t h, int32_t pelsPerMeter, const HandedOver& handedOver);
    bool Allocate(int32_t w, int32_t h, int32_t pelsPerMeter) { return Allocate(w, h, pelsPerMeter, HandedOver{}); }

    // Fills the planes, and the display bitmap unless it is the library
    // bitmap's own pixels, from a 24-bit library bitmap of this size whose
    // channels lie at the given byte indices.
    void CopyFromBitmap(FIBITMAP* bitmap, int32_t redByte, int32_t greenByte, int32_t blueByte);

    // Fills the buffer from the program's own TIFF reader; false, with the
    // buffer empty, when the reader refuses the file.
    bool LoadOwnTiff(const char* path, const RegularFile& file);

    // Decodes the file through the library once its header has passed.
    void LoadThroughLibrary(int32_t format, LibraryStream& stream);

    bool SaveThroughLibrary(int descriptor, int32_t quality, std::string& reason) const;

    // The library bitmap whose pixels are the display bitmap (after a load
    // through the library), freed with it; null when dibBits is a block of
    // its own.
    FIBITMAP* displayOwner = nullptr;
};

// Byte index of a channel inside a pixel, from its mask; -1 for a mask that
// names no single byte.
int32_t MaskToByteOffset(uint32_t mask, int32_t bitsPerPixel);

// The image library's JPEG flag for a quality level 1..5 (anything else: 100).
int32_t JpegFlagForQuality(int32_t quality);
