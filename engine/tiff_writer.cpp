// The program's own 16-bit TIFF writer.
//
// Layout, all numbers little-endian: the header "II", 42 and the directory's
// offset 22; the BitsPerSample values 16, 16, 16 at 8; the RATIONAL 300/1
// that both resolutions share at 14; the directory at 22 with twelve entries
// in ascending tag order and a zero next-directory offset; the pixels from
// 172, row by row, top row first, each pixel the SHORTs red, green, blue.

#include <cstdlib>
#include <cstring>

#include <cerrno>

#include "engine/image_buffer.h"
#include "foundation/replace_file.h"
#include "foundation/system_error.h"

namespace {

constexpr uint32_t kPixelOffset = 172;
constexpr int kEntries = 12;
constexpr uint16_t kShort = 3, kLong = 4, kRational = 5;

// Pixels go to the file in blocks of this many.
constexpr size_t kBlockPixels = size_t(1) << 16;

// Puts little-endian numbers into a byte block.
class LittleEndianBlock {
public:
    explicit LittleEndianBlock(uint8_t* bytes) : bytes(bytes) {}
    void Short(uint16_t v)
    {
        *bytes++ = uint8_t(v);
        *bytes++ = uint8_t(v >> 8);
    }
    void Long(uint32_t v)
    {
        Short(uint16_t(v));
        Short(uint16_t(v >> 16));
    }
    void Entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
    {
        Short(tag);
        Short(type);
        Long(count);
        if (type == kShort) {
            Short(uint16_t(value));
            Short(0);
        } else {
            Long(value);
        }
    }
    // An entry for one number, as a SHORT when it fits and as a LONG otherwise.
    void SizeEntry(uint16_t tag, uint32_t value) { Entry(tag, value > 0xFFFF ? kLong : kShort, 1, value); }

private:
    uint8_t* bytes;
};

bool WriteHeader(ReplaceFile& file, uint32_t w, uint32_t h)
{
    uint8_t header[kPixelOffset];
    LittleEndianBlock out(header);
    out.Short(0x4949); // "II"
    out.Short(42);
    out.Long(22);
    out.Short(16);
    out.Short(16);
    out.Short(16);
    out.Long(300);
    out.Long(1);
    out.Short(kEntries);
    out.SizeEntry(256, w);                        // ImageWidth
    out.SizeEntry(257, h);                        // ImageLength
    out.Entry(258, kShort, 3, 8);                 // BitsPerSample, at 8
    out.Entry(259, kShort, 1, 1);                 // Compression: none
    out.Entry(262, kShort, 1, 2);                 // PhotometricInterpretation: RGB
    out.Entry(273, kLong, 1, kPixelOffset);       // StripOffsets
    out.Entry(277, kShort, 1, 3);                 // SamplesPerPixel
    out.Entry(278, kLong, 1, h);                  // RowsPerStrip: one strip
    out.Entry(279, kLong, 1, w * h * 6);          // StripByteCounts
    out.Entry(282, kRational, 1, 14);             // XResolution, at 14
    out.Entry(283, kRational, 1, 14);             // YResolution, at 14
    out.Entry(296, kShort, 1, 2);                 // ResolutionUnit: inch
    out.Long(0);                                  // no further directory
    return file.Write(header, sizeof header);
}

} // namespace

bool ImageBuffer::WriteTiff16(const char* path) const
{
    std::string reason;
    return WriteTiff16(path, reason);
}

bool ImageBuffer::WriteTiff16(const char* path, std::string& reason) const
{
    reason.clear();
    if (!valid || width <= 0 || height <= 0) {
        reason = "There is no image to save";
        return false;
    }
    // Every offset of a TIFF is 32-bit: the whole file must stay below 4 GiB.
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    if (kPixelOffset + 6 * pixels > 0xFFFFFFFFu) {
        reason = SystemErrorText(EFBIG);
        return false;
    }

    // Written through the temporary's own descriptor, in blocks.
    ReplaceFile file(path ? path : "");
    bool ok = file.Ok() && WriteHeader(file, uint32_t(width), uint32_t(height));
    const size_t blockPixels = pixels < kBlockPixels ? size_t(pixels) : kBlockPixels;
    uint8_t* block = ok ? static_cast<uint8_t*>(std::malloc(blockPixels * 6)) : nullptr;
    if (ok && !block) {
        reason = SystemErrorText(ENOMEM);
        return false;
    }
    for (size_t first = 0; ok && first < pixels; first += blockPixels) {
        const size_t n = pixels - first < blockPixels ? size_t(pixels - first) : blockPixels;
        LittleEndianBlock out(block);
        for (size_t i = first; i < first + n; ++i) {
            out.Short(red[i]);
            out.Short(green[i]);
            out.Short(blue[i]);
        }
        ok = file.Write(block, n * 6);
    }
    std::free(block);
    ok = ok && file.Commit();
    if (!ok)
        reason = file.Reason();
    return ok;
}
