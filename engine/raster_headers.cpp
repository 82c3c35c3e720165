/*
 * Works out the announced size of a BMP, PNM or TGA image and whether its pixel data fits in the
 * file, without decoding a pixel. ReadRasterHeader picks one reader by format, and each reader
 * takes the size from the header, derives where the pixels start and how many bytes they need, and
 * asks the file whether that range lies inside it. Run-length TGA data has no length known
 * beforehand, so its packets are walked instead. A reader that gives up early returns what it has
 * so far, with dataInFile still false.
 */
#include "engine/raster_headers.h"

#include "engine/block_reader.h"
#include "engine/regular_file.h"

namespace {

// Builds the value from single bytes, so neither alignment nor the machine's byte order matters:
// 0x34, 0x12 gives 0x1234.
uint32_t Little16(const uint8_t* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8;
}

uint32_t Little32(const uint8_t* b)
{
    return Little16(b) | Little16(b + 2) << 16;
}

RasterHeader ReadBmp(const RegularFile& file)
{
    RasterHeader result;
    uint8_t h[54] = {};
    // These 18 bytes end with the header size field, which decides how much more must be read.
    if (!file.ReadAt(0, h, 18) || h[0] != 'B' || h[1] != 'M')
        return result;
    const uint32_t pixelOffset = Little32(h + 10);
    const uint32_t headerSize = Little32(h + 14);
    uint64_t w, bits, compression = 0;
    int64_t height;
    if (headerSize == 12) { // the OS/2 core header: 16-bit sizes
        if (!file.ReadAt(18, h + 18, 8))
            return result;
        w = Little16(h + 18);
        height = Little16(h + 20);
        bits = Little16(h + 24);
    } else if (headerSize >= 40) {
        if (!file.ReadAt(18, h + 18, 36))
            return result;
        w = Little32(h + 18);
        height = int32_t(Little32(h + 22)); // negative: rows top-down
        bits = Little16(h + 28);
        compression = Little32(h + 30);
    } else {
        return result;
    }
    // The height was widened to 64 bits first, so even -2147483648 can be negated.
    const uint64_t rows = height < 0 ? uint64_t(-height) : uint64_t(height);
    // A width with its top bit set counts as 0 and is turned down below.
    result.width = int64_t(int32_t(w)) < 0 ? 0 : int64_t(w);
    result.height = int64_t(rows);
    if (result.width == 0 || rows == 0 || bits == 0 || bits > 64)
        return result;
    // Only plain rows (BI_RGB, BI_BITFIELDS, BI_ALPHABITFIELDS) are checked.
    if (compression != 0 && compression != 3 && compression != 6) {
        result.dataInFile = true;
        return result;
    }
    // Bits are rounded up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so 3 words or 12
    // bytes.
    const uint64_t rowBytes = (uint64_t(w) * bits + 31) / 32 * 4;
    const uint64_t start = pixelOffset > 14 + headerSize ? pixelOffset : 14 + headerSize;
    // The division, safe because rows is not 0 here, rules out a product that would wrap round and
    // look small enough to fit.
    result.dataInFile = rowBytes <= UINT64_MAX / rows && file.Holds(start, rowBytes * rows);
    return result;
}

// A header number of a PNM file: white space and comments first, then digits.
bool PnmNumber(BlockReader& reader, int& c, uint64_t& value)
{
    for (;;) {
        if (c == '#') {
            while (c >= 0 && c != '\n' && c != '\r')
                c = reader.Next();
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            c = reader.Next();
        } else {
            break;
        }
    }
    if (c < '0' || c > '9')
        return false;
    value = 0;
    while (c >= '0' && c <= '9') {
        value = value * 10 + uint64_t(c - '0');
        // Checked after each digit, so a long run of digits cannot overflow the 64-bit value.
        if (value > 0xFFFFFFFFu)
            return false;
        c = reader.Next();
    }
    return true;
}

RasterHeader ReadPnm(const RegularFile& file)
{
    RasterHeader result;
    BlockReader reader(file);
    if (!reader.Usable() || reader.Next() != 'P')
        return result;
    const int type = reader.Next() - '0';
    if (type < 1 || type > 6)
        return result;
    int c = reader.Next();
    uint64_t w = 0, h = 0, maxValue = 1;
    if (!PnmNumber(reader, c, w) || !PnmNumber(reader, c, h))
        return result;
    // Types 1 and 4 are bitmaps whose header has no maximum value; for them it stays 1.
    if (type != 1 && type != 4 && !PnmNumber(reader, c, maxValue))
        return result;
    result.width = int64_t(w);
    result.height = int64_t(h);
    // Both factors fit in 32 bits, so w * h cannot wrap, and the cap leaves room for the
    // multiplications below.
    if (w == 0 || h == 0 || maxValue == 0 || maxValue > 65535 || w * h > (uint64_t(1) << 56))
        return result;
    // One white-space byte, already read into c, ends the header; the
    // raster follows it.
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f')
        return result;
    const uint64_t headerEnd = reader.Position();
    const uint64_t samples = type == 3 || type == 6 ? 3 : 1;
    const uint64_t pixels = w * h;
    uint64_t need;
    switch (type) {
    // Each row starts on a new byte: 10 pixels take 2 bytes.
    case 4: need = (w + 7) / 8 * h; break;
    case 5:
    case 6: need = pixels * samples * (maxValue > 255 ? 2 : 1); break;
    case 1: need = pixels; break; // bits may stand without separators
    // Two text pixels of type 3 have 6 samples: 6 digits and 5 separators, 11 bytes at least.
    default: need = 2 * pixels * samples - 1; break;
    }
    result.dataInFile = file.Holds(headerEnd, need);
    return result;
}

RasterHeader ReadTarga(const RegularFile& file)
{
    RasterHeader result;
    uint8_t h[18];
    if (!file.ReadAt(0, h, 18))
        return result;
    const uint32_t idLength = h[0], mapType = h[1], imageType = h[2];
    const uint32_t mapLength = Little16(h + 5), mapEntryBits = h[7];
    const uint32_t w = Little16(h + 12), rows = Little16(h + 14), bits = h[16];
    result.width = w;
    result.height = rows;
    if (w == 0 || rows == 0 || bits == 0)
        return result;
    // Rounded up to whole bytes: 15 bits take 2.
    const uint64_t pixelBytes = (bits + 7) / 8;
    const uint64_t start = 18 + idLength + (mapType == 1 ? uint64_t(mapLength) * ((mapEntryBits + 7) / 8) : 0);
    const uint64_t pixels = uint64_t(w) * rows;
    if (imageType == 1 || imageType == 2 || imageType == 3) {
        result.dataInFile = file.Holds(start, pixels * pixelBytes);
        return result;
    }
    if (imageType != 9 && imageType != 10 && imageType != 11)
        return result;
    // Run-length packets: a count byte, then one pixel (a run) or count
    // pixels (raw).
    BlockReader reader(file, start);
    if (!reader.Usable())
        return result;
    for (uint64_t covered = 0; covered < pixels;) {
        const int packet = reader.Next();
        if (packet < 0)
            return result;
        // The low seven bits hold the count less one: 0x82 is a run of 3 pixels with one stored,
        // 0x02 is 3 stored pixels.
        const uint64_t count = uint64_t(packet & 0x7F) + 1;
        if (!reader.Skip(packet & 0x80 ? pixelBytes : count * pixelBytes))
            return result;
        covered += count;
    }
    result.dataInFile = true;
    return result;
}

} // namespace

RasterHeader ReadRasterHeader(RasterFormat format, const RegularFile& file)
{
    switch (format) {
    case RasterFormat::Bmp: return ReadBmp(file);
    case RasterFormat::Pnm: return ReadPnm(file);
    case RasterFormat::Targa: return ReadTarga(file);
    }
    return {};
}
