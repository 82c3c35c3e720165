/*
 * Decodes an uncompressed RGB TIFF into three separate 16-bit planes while the object is being
 * constructed. ReadImage drives the work: it settles the byte order first, because every later
 * number is decoded with it, then has ReadDirectory collect the raw entries, turns them into
 * numbers through Values, checks them, and lets ReadStrips fill the planes. Reads at an offset go
 * through ReadAt, which holds them to the file length measured at the start. A failure travels up
 * as a message text, and the constructor alone closes the file and releases partly built planes.
 */
#include "engine/tiff_reader.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/tiff_byte_order.h"

namespace {

constexpr const char* kUnableToOpen = "Unable to open the TIFF file";
constexpr const char* kNotTiff = "This file is not a valid TIFF file";
constexpr const char* kCompressed = "Compressed TIFF files are not supported";
constexpr const char* kInvalid = "Invalid TIFF file";
constexpr const char* kTooLarge = "TIFF image resolution is too large";
constexpr const char* kUnsupported = "Unsupported TIFF file format";
constexpr const char* kNoMemory = "Not enough memory to read the TIFF file";

constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;
// Tag (2 bytes), type (2), count (4) and value or offset (4).
constexpr uint64_t kEntryBytes = 12;
constexpr uint32_t kRgb = 2; // PhotometricInterpretation

// Strips are read in pieces of whole rows of about this size, so a large
// single-strip file needs no second copy of its pixels in memory.
constexpr uint64_t kPieceBytes = uint64_t(4) << 20;

// Bytes of one value of a numeric type this reader takes; 0 for any other.
uint64_t ValueBytes(uint16_t type)
{
    // A type with size 0 makes Values fail, so a tag that is needed but stored as, say, a RATIONAL
    // refuses the file.
    return type == kTypeShort ? 2 : type == kTypeLong ? 4 : 0;
}

} // namespace

// One directory entry with its value bytes still in file order: whether they are values or an
// offset depends on type and count, which Values works out.
struct QRMtiffreader::Entry {
    uint16_t type = 0;
    uint32_t count = 0;
    uint8_t value[4] = {}; // the values themselves when they fit, else their offset
};

// The entries this reader looks at; a tag that occurs twice keeps the later.
struct QRMtiffreader::Directory {
    // An empty optional means the tag is absent, which ReadImage treats differently from a tag
    // that is present with the value 0.
    std::optional<Entry> width, length, bits, compression, photometric, stripOffsets, samples, rowsPerStrip, planar;
};

QRMtiffreader::QRMtiffreader(const char* path) : QRMtiffreader(path, -1) {}

// A negative descriptor makes ReadImage open by path instead. A null path becomes an empty string.
QRMtiffreader::QRMtiffreader(const char* path, int descriptor) : path(path ? path : ""), descriptor(descriptor)
{
    const char* refusal = ReadImage();
    // ReadImage returns from many places without closing the file, so it is closed here for
    // success and refusal alike.
    if (file.isOpen)
        file.Close();
    if (refusal) {
        errorText = refusal;
        FreePlanes();
        width = height = bitsPerSample = 0;
        return;
    }
    loaded = 1;
}

QRMtiffreader::~QRMtiffreader()
{
    FreePlanes();
}

void QRMtiffreader::FreePlanes()
{
    std::free(red);
    std::free(green);
    std::free(blue);
    // Cleared because the destructor calls this again after a refused file; freeing null does
    // nothing.
    red = green = blue = nullptr;
}

bool QRMtiffreader::ReadShort(uint16_t& value)
{
    uint8_t bytes[2];
    value = 0;
    if (!file.BlockRead(bytes, 2))
        return false;
    value = TiffShort(bytes, littleEndian);
    return true;
}

// Reads wherever the file stands, so the caller must seek first and littleEndian must already be
// set.
bool QRMtiffreader::ReadLong(uint32_t& value)
{
    uint8_t bytes[4];
    value = 0;
    if (!file.BlockRead(bytes, 4))
        return false;
    value = TiffLong(bytes, littleEndian);
    return true;
}

bool QRMtiffreader::ReadAt(uint64_t offset, void* buffer, uint64_t n)
{
    // The offset is tested first so that the subtraction cannot wrap below zero. The INT32_MAX
    // limit is there because the length is narrowed to int for BlockRead.
    if (offset > uint64_t(fileLength) || n > uint64_t(fileLength) - offset || n > uint64_t(INT32_MAX))
        return false;
    if (n == 0)
        return true;
    return file.Seek(int64_t(offset)) == int64_t(offset) && file.BlockRead(buffer, int(n));
}

// The first n values of an entry, read by its declared type from its value
// bytes or from the table they point to.
bool QRMtiffreader::Values(const Entry& entry, uint32_t n, uint32_t* out)
{
    const uint64_t size = ValueBytes(entry.type);
    if (size == 0 || n == 0 || n > entry.count)
        return false;
    const uint8_t* bytes = entry.value;
    uint8_t* table = nullptr;
    // The whole count decides where the values are, not the n asked for. Three SHORTs take 6
    // bytes, so the entry holds an offset even when only the first is wanted; two SHORTs take 4
    // and sit in the entry itself.
    if (size * entry.count > 4) {
        table = static_cast<uint8_t*>(std::malloc(size * n));
        if (!table || !ReadAt(TiffLong(entry.value, littleEndian), table, size * n)) {
            std::free(table);
            return false;
        }
        bytes = table;
    }
    for (uint32_t i = 0; i < n; ++i)
        out[i] = size == 2 ? TiffShort(bytes + 2 * i, littleEndian) : TiffLong(bytes + 4 * i, littleEndian);
    std::free(table);
    return true;
}

bool QRMtiffreader::FirstValue(const Entry& entry, uint32_t& value)
{
    return Values(entry, 1, &value);
}

bool QRMtiffreader::ReadDirectory(Directory& directory)
{
    uint32_t directoryOffset = 0;
    if (file.Seek(4) != 4 || !ReadLong(directoryOffset))
        return false;
    // This succeeds with an empty directory; ReadImage then refuses the file for its missing
    // width.
    if (directoryOffset == 0)
        return true; // no entries at all

    uint8_t countBytes[2];
    if (!ReadAt(directoryOffset, countBytes, 2))
        return false;
    // A 16-bit count bounds the table at 65535 x 12 = 786420 bytes.
    const uint64_t count = TiffShort(countBytes, littleEndian);
    if (count == 0)
        return true;
    uint8_t* entries = static_cast<uint8_t*>(std::malloc(count * kEntryBytes));
    if (!entries || !ReadAt(uint64_t(directoryOffset) + 2, entries, count * kEntryBytes)) {
        std::free(entries);
        return false;
    }
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* raw = entries + i * kEntryBytes;
        Entry entry;
        entry.type = TiffShort(raw + 2, littleEndian);
        entry.count = TiffLong(raw + 4, littleEndian);
        std::memcpy(entry.value, raw + 8, 4);
        // Entries are matched by tag number, so their order in the file does not matter.
        switch (TiffShort(raw, littleEndian)) {
        case 256: directory.width = entry; break;
        case 257: directory.length = entry; break;
        case 258: directory.bits = entry; break;
        case 259: directory.compression = entry; break;
        case 262: directory.photometric = entry; break;
        case 273: directory.stripOffsets = entry; break;
        case 277: directory.samples = entry; break;
        case 278: directory.rowsPerStrip = entry; break;
        case 284: directory.planar = entry; break;
        default: break; // not needed here
        }
    }
    // The offset of a next directory follows; only the first image is read.
    std::free(entries);
    return true;
}

const char* QRMtiffreader::ReadImage()
{
    if ((descriptor >= 0 ? file.OpenDescriptor(descriptor, path.c_str()) : file.OpenRead(path.c_str())) != 1)
        return kUnableToOpen;
    fileLength = file.Seek(-1);
    if (fileLength < 0 || file.Seek(0) != 0)
        return kUnableToOpen;

    uint8_t order[2];
    if (!file.BlockRead(order, 2))
        return kNotTiff;
    if (order[0] == 'I' && order[1] == 'I')
        littleEndian = 1;
    else if (order[0] == 'M' && order[1] == 'M')
        littleEndian = 0;
    else
        return kNotTiff;
    // The offset occupies bytes 4 to 7.
    if (fileLength < 8)
        return kNotTiff; // no room for the first directory's offset

    Directory dir;
    if (!ReadDirectory(dir))
        return kInvalid;

    // Values that stand when a tag is absent. 999999 rows per strip exceeds kMaxSide, so such an
    // image is a single strip.
    uint32_t w = 0, h = 0, compression = 1, samples = 1, rowsPerStrip = 999999, planar = 1, photometric = 0;
    uint32_t bits[3] = {1, 1, 1};
    uint32_t bitCount = 1;
    // An absent tag keeps its default, but one that is present and unreadable refuses the file.
    if ((dir.width && !FirstValue(*dir.width, w)) || (dir.length && !FirstValue(*dir.length, h)) ||
        (dir.compression && !FirstValue(*dir.compression, compression)) ||
        (dir.samples && !FirstValue(*dir.samples, samples)) ||
        (dir.rowsPerStrip && !FirstValue(*dir.rowsPerStrip, rowsPerStrip)) ||
        (dir.planar && !FirstValue(*dir.planar, planar)) ||
        (dir.photometric && !FirstValue(*dir.photometric, photometric)))
        return kInvalid;
    if (dir.bits) {
        // The array has room for three values. A count of 0 makes Values fail.
        bitCount = dir.bits->count < 3 ? dir.bits->count : 3;
        if (!Values(*dir.bits, bitCount, bits))
            return kInvalid;
    }

    if (compression > 1)
        return kCompressed;
    if (!dir.width || !dir.length || !dir.stripOffsets || w == 0 || h == 0 || rowsPerStrip == 0)
        return kInvalid;
    // A stored depth of 0 is taken as 8 bits.
    for (uint32_t& b : bits)
        if (b == 0)
            b = 8;
    // This also bounds what follows: at most 10000 strips, and 10000 x 10000 x 2 = 200000000 bytes
    // per plane.
    if (w > kMaxSide || h > kMaxSide)
        return kTooLarge;
    // Only 8 and 16 bits, the same for every sample: anything else read as
    // bytes would be a wrong picture, so it is left to the image library.
    bool bitsAgree = true;
    // Only values the file supplied are compared, so a single depth stands for all three samples.
    for (uint32_t i = 1; i < bitCount; ++i)
        bitsAgree = bitsAgree && bits[i] == bits[0];
    // Three samples are red, green and blue only when the file says so.
    if (samples != 3 || planar >= 2 || photometric != kRgb || !bitsAgree || (bits[0] != 8 && bits[0] != 16))
        return kUnsupported;
    const int bytesPerSample = bits[0] == 16 ? 2 : 1;

    // Rounded up: 10 rows at 4 per strip give (10 + 3) / 4 = 3 strips, the last with 10 - 2 x 4 =
    // 2 rows. The sum is 64-bit because rowsPerStrip may be close to 2^32.
    const uint64_t strips = (uint64_t(h) + rowsPerStrip - 1) / rowsPerStrip;
    // Surplus offsets are accepted and ignored.
    if (dir.stripOffsets->count < strips)
        return kInvalid;
    uint32_t* offsets = static_cast<uint32_t*>(std::malloc(strips * sizeof(uint32_t)));
    if (!offsets)
        return kNoMemory;
    if (!Values(*dir.stripOffsets, uint32_t(strips), offsets)) {
        std::free(offsets);
        return kInvalid;
    }

    // Every strip must lie inside the file, and all of them together must
    // fit in it, before the planes are allocated.
    const uint64_t rowBytes = uint64_t(w) * 3 * bytesPerSample;
    // The running total catches strips that share bytes: three 400-byte strips at one offset of a
    // 1000-byte file each fit, but together reach 1200.
    uint64_t total = 0;
    bool inside = true;
    for (uint64_t i = 0; i < strips && inside; ++i) {
        const uint64_t rows = i + 1 < strips ? rowsPerStrip : h - (strips - 1) * rowsPerStrip;
        const uint64_t bytes = rows * rowBytes;
        total += bytes;
        inside = offsets[i] <= uint64_t(fileLength) && bytes <= uint64_t(fileLength) - offsets[i] &&
                 total <= uint64_t(fileLength);
    }
    if (!inside) {
        std::free(offsets);
        return kInvalid;
    }

    // Set before ReadStrips, which takes the image size from these members.
    width = int32_t(w);
    height = int32_t(h);
    bitsPerSample = int32_t(bits[0]);
    const size_t planeBytes = size_t(w) * size_t(h) * sizeof(uint16_t);
    red = static_cast<uint16_t*>(std::malloc(planeBytes));
    green = static_cast<uint16_t*>(std::malloc(planeBytes));
    blue = static_cast<uint16_t*>(std::malloc(planeBytes));
    // Planes that were obtained are left for the constructor to free.
    if (!red || !green || !blue) {
        std::free(offsets);
        return kNoMemory;
    }
    const bool read = ReadStrips(offsets, uint32_t(strips), rowsPerStrip, bytesPerSample);
    std::free(offsets);
    return read ? nullptr : kInvalid;
}

bool QRMtiffreader::ReadStrips(const uint32_t* offsets, uint32_t strips, uint32_t rowsPerStrip, int bytesPerSample)
{
    const uint64_t rowBytes = uint64_t(width) * 3 * bytesPerSample;
    // The widest accepted row is 10000 x 3 x 2 = 60000 bytes, which gives 69 rows to a piece.
    uint64_t pieceRows = kPieceBytes / rowBytes;
    if (pieceRows == 0)
        pieceRows = 1;
    if (pieceRows > uint64_t(height))
        pieceRows = uint64_t(height);
    uint8_t* buffer = static_cast<uint8_t*>(std::malloc(pieceRows * rowBytes));
    if (!buffer)
        return false;

    const bool little = littleEndian;
    size_t next = 0; // the plane index that the next pixel fills
    bool ok = true;
    for (uint32_t s = 0; s < strips && ok; ++s) {
        const uint64_t stripRows = s + 1 < strips ? rowsPerStrip : uint64_t(height) - uint64_t(s) * rowsPerStrip;
        for (uint64_t done = 0; done < stripRows && ok; done += pieceRows) {
            // A strip of 100 rows with 69-row pieces is read as 69 and then 31, so a piece never
            // runs into the next strip.
            const uint64_t rows = stripRows - done < pieceRows ? stripRows - done : pieceRows;
            ok = ReadAt(uint64_t(offsets[s]) + done * rowBytes, buffer, rows * rowBytes);
            const size_t pixels = size_t(rows) * size_t(width);
            if (!ok)
                break;
            if (bytesPerSample == 1) {
                for (size_t p = 0; p < pixels; ++p) {
                    const uint8_t* px = buffer + 3 * p;
                    // The sample becomes the high byte, so full intensity 255 is stored as 65280,
                    // not 65535.
                    red[next + p] = uint16_t(px[0] << 8);
                    green[next + p] = uint16_t(px[1] << 8);
                    blue[next + p] = uint16_t(px[2] << 8);
                }
            } else {
                for (size_t p = 0; p < pixels; ++p) {
                    const uint8_t* px = buffer + 6 * p;
                    red[next + p] = TiffShort(px, little);
                    green[next + p] = TiffShort(px + 2, little);
                    blue[next + p] = TiffShort(px + 4, little);
                }
            }
            // Runs on across pieces and strips, so rows land in image order wherever the strips
            // lie in the file.
            next += pixels;
        }
    }
    std::free(buffer);
    return ok;
}
