#pragma once

#include <cstdint>
#include <string>

#include "foundation/binfile.h"

// Reads the program's own TIFF subset: uncompressed RGB (photometric
// interpretation 2), three samples per pixel stored chunky, 8 or 16 bits per
// sample, either byte order ("II" or "MM"), at most kMaxSide pixels on each
// side, first image only. Three samples in another colour space (YCbCr, CIE
// Lab) are refused, so that the image library converts them. The
// constructor does all the work and closes the file again.
//
// Nothing in the file is trusted: every read is checked and a short one
// refuses the file; values are read by their declared type and count; every
// offset, table and strip is checked against the file's length (in 64-bit
// arithmetic) before anything is allocated, and the strips together must fit
// in the file, so the memory taken stays within a small multiple of the
// file's size. Strip sizes are computed from RowsPerStrip; StripByteCounts is
// not used.
class QRMtiffreader {
public:
    explicit QRMtiffreader(const char* path);
    // Reads the file open at `descriptor` (read by position elsewhere too;
    // the reader seeks before every read); `path` only names it.
    QRMtiffreader(const char* path, int descriptor);
    virtual ~QRMtiffreader();

    QRMtiffreader(const QRMtiffreader&) = delete;
    QRMtiffreader& operator=(const QRMtiffreader&) = delete;

    // The next two or four bytes at the file's position, in its byte order.
    // False (value 0) when the file ends first.
    bool ReadShort(uint16_t& value);
    bool ReadLong(uint32_t& value);

    static constexpr uint32_t kMaxSide = 10000;

    // --- fields ---
    QRMbinfile file;
    int32_t littleEndian = 0; // 1 for "II", 0 for "MM"
    std::string path;
    int32_t loaded = 0;       // 1 when the planes hold the image
    std::string errorText;    // why the file was refused, else empty
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerSample = 0; // 8 or 16 once loaded
    // width x height samples each, row-major, top row first; owned by the
    // reader while loaded is 1. 8-bit samples are stored as value x 256.
    uint16_t* red = nullptr;
    uint16_t* green = nullptr;
    uint16_t* blue = nullptr;

private:
    struct Entry;
    struct Directory;

    // nullptr when the image was read, else the text that refuses the file.
    const char* ReadImage();
    bool ReadDirectory(Directory& directory);
    bool ReadAt(uint64_t offset, void* buffer, uint64_t n);
    bool Values(const Entry& entry, uint32_t n, uint32_t* out);
    bool FirstValue(const Entry& entry, uint32_t& value);
    bool ReadStrips(const uint32_t* offsets, uint32_t strips, uint32_t rowsPerStrip, int bytesPerSample);
    void FreePlanes();

    int64_t fileLength = 0;
    int descriptor = -1;
};
