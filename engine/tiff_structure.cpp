/*
 * Parses the first directory of a classic TIFF, works out whether the bytes of its strips or tiles
 * lie inside the file, and counts the directories in the chain. TiffBytes::Start has to run first,
 * because it sets the byte order that later numbers are read in. ReadDirectory then keeps the raw
 * entries of the tags used here, and EntryValues decodes them on demand. ReadTiffStructure derives
 * the layout from those values and checks chunk after chunk, returning at the first failed check
 * with dataInFile still false.
 */
#include "engine/tiff_structure.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/regular_file.h"
#include "engine/tiff_byte_order.h"

namespace {

constexpr uint16_t kByte = 1, kShort = 3, kLong = 4;
constexpr uint64_t kEntryBytes = 12;
constexpr uint32_t kUncompressed = 1;
constexpr uint32_t kYCbCr = 6;

// Answers 0 for a type that is not read here. A size of 0 makes inEntry true in EntryValues, so
// Readable has to refuse it before it looks at inEntry.
uint64_t TypeBytes(uint16_t type)
{
    return type == kByte ? 1 : type == kShort ? 2 : type == kLong ? 4 : 0;
}

class TiffBytes {
public:
    explicit TiffBytes(const RegularFile& file) : file(file) {}

    // Reads the header; false for anything but a classic TIFF.
    bool Start(uint32_t& firstDirectory)
    {
        uint8_t header[8];
        if (!file.ReadAt(0, header, 8))
            return false;
        if (header[0] == 'I' && header[1] == 'I')
            little = true;
        else if (header[0] == 'M' && header[1] == 'M')
            little = false;
        else
            return false;
        // Read in the order just set: the bytes 2A 00 give 42 after "II" but 10752 after "MM", so
        // a mark that disagrees with the number is refused.
        if (Short(header + 2) != 42)
            return false;
        firstDirectory = Long(header + 4);
        return true;
    }

    uint16_t Short(const uint8_t* b) const { return TiffShort(b, little); }
    uint32_t Long(const uint8_t* b) const { return TiffLong(b, little); }

    const RegularFile& file;
    bool little = true;
};

struct Entry {
    uint16_t type = 0;
    uint32_t count = 0;
    uint8_t value[4] = {};
    bool present = false;
};

// The values of one entry, read by index in pieces from the entry itself or
// from its table in the file.
class EntryValues {
public:
    EntryValues(const TiffBytes& tiff, const Entry& entry) : tiff(tiff), entry(entry), size(TypeBytes(entry.type))
    {
        // Two SHORTs take 4 bytes and sit in the entry, three take 6 and lie in a table. The
        // product is 64-bit, so a count near 2^32 cannot wrap to a small size.
        inEntry = size * entry.count <= 4;
        tableOffset = tiff.Long(entry.value);
    }

    // Whether all `count` values can be read at all: a known type, and a
    // table that lies inside the file.
    bool Readable() const
    {
        if (!entry.present || size == 0 || entry.count == 0)
            return false;
        return inEntry || tiff.file.Holds(tableOffset, size * entry.count);
    }

    bool At(uint64_t index, uint32_t& value)
    {
        if (index >= entry.count)
            return false;
        const uint8_t* bytes;
        if (inEntry) {
            bytes = entry.value + index * size;
        } else {
            const uint64_t offset = tableOffset + index * size;
            // The piece is reloaded from the wanted value onwards, so a value that straddles the
            // old end is read whole. Ascending LONG indexes need one read per 1024 values.
            // pieceLength starts at 0, which forces the first read.
            if (offset < pieceStart || offset + size > pieceStart + pieceLength) {
                pieceStart = offset;
                pieceLength = tiff.file.ReadUpTo(offset, piece, sizeof piece);
                if (pieceLength < size)
                    return false;
            }
            bytes = piece + (offset - pieceStart);
        }
        value = size == 1 ? bytes[0] : size == 2 ? tiff.Short(bytes) : tiff.Long(bytes);
        return true;
    }

    uint32_t First(uint32_t otherwise)
    {
        uint32_t value;
        return Readable() && At(0, value) ? value : otherwise;
    }

private:
    const TiffBytes& tiff;
    const Entry& entry;
    uint64_t size;
    bool inEntry = false;
    uint64_t tableOffset = 0;
    uint8_t piece[4096];
    uint64_t pieceStart = 0, pieceLength = 0;
};

struct Directory {
    Entry width, length, bits, compression, photometric, stripOffsets, samples, rowsPerStrip, stripByteCounts,
        planar, tileWidth, tileLength, tileOffsets, tileByteCounts, subsampling;
};

bool ReadDirectory(const TiffBytes& tiff, uint32_t offset, Directory& dir)
{
    uint8_t countBytes[2];
    if (offset == 0 || !tiff.file.ReadAt(offset, countBytes, 2))
        return false;
    const uint16_t count = tiff.Short(countBytes);
    const size_t bytes = size_t(count) * kEntryBytes;
    std::unique_ptr<uint8_t[]> entries(new (std::nothrow) uint8_t[bytes]);
    if (!entries || !tiff.file.ReadAt(uint64_t(offset) + 2, entries.get(), bytes))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* raw = entries.get() + i * kEntryBytes;
        Entry entry;
        entry.type = tiff.Short(raw + 2);
        entry.count = tiff.Long(raw + 4);
        std::memcpy(entry.value, raw + 8, 4);
        entry.present = true;
        Entry* slot = nullptr;
        switch (tiff.Short(raw)) {
        case 256: slot = &dir.width; break;
        case 257: slot = &dir.length; break;
        case 258: slot = &dir.bits; break;
        case 259: slot = &dir.compression; break;
        case 262: slot = &dir.photometric; break;
        case 273: slot = &dir.stripOffsets; break;
        case 277: slot = &dir.samples; break;
        case 278: slot = &dir.rowsPerStrip; break;
        case 279: slot = &dir.stripByteCounts; break;
        case 284: slot = &dir.planar; break;
        case 322: slot = &dir.tileWidth; break;
        case 323: slot = &dir.tileLength; break;
        case 324: slot = &dir.tileOffsets; break;
        case 325: slot = &dir.tileByteCounts; break;
        case 530: slot = &dir.subsampling; break;
        default: break;
        }
        // When a tag occurs twice, the later entry replaces the earlier one; tags outside the
        // switch leave slot null and are dropped.
        if (slot)
            *slot = entry;
    }
    return true;
}

// How many times its size a compressed chunk can at most grow when decoded:
// PackBits turns 2 bytes into 128, LZW 9 bits into at most 4096 bytes,
// Deflate a 258-byte match costs at least 2 bits. 0: no bound known.
uint64_t MaxExpansion(uint32_t compression)
{
    switch (compression) {
    case 32773: return 64;
    // 4096 bytes from 9 bits make about 3641 per byte, and for Deflate 258 bytes from 2 bits make
    // 1032, so both limits lie a little above the real bound.
    case 5: return 3700;
    case 8:
    case 32946: return 1100;
    default: return 0;
    }
}

// Rounds up, so 100 rows in strips of 30 give 4 strips. b must not be 0: callers pass constants or
// values already checked against 0.
uint64_t CeilDiv(uint64_t a, uint64_t b)
{
    return (a + b - 1) / b;
}

} // namespace

TiffStructure ReadTiffStructure(const RegularFile& file)
{
    TiffStructure result;
    TiffBytes tiff(file);
    uint32_t first = 0;
    Directory dir;
    if (!tiff.Start(first) || !ReadDirectory(tiff, first, dir))
        return result;

    const uint64_t w = EntryValues(tiff, dir.width).First(0);
    const uint64_t h = EntryValues(tiff, dir.length).First(0);
    const uint64_t samples = EntryValues(tiff, dir.samples).First(1);
    const uint64_t bits = EntryValues(tiff, dir.bits).First(1);
    const uint32_t compression = EntryValues(tiff, dir.compression).First(kUncompressed);
    const uint32_t photometric = EntryValues(tiff, dir.photometric).First(0);
    const bool separate = EntryValues(tiff, dir.planar).First(1) == 2;
    // Stored before the layout checks, so a caller gets the stated size even when dataInFile stays
    // false.
    result.width = int64_t(w);
    result.height = int64_t(h);
    if (w == 0 || h == 0 || samples == 0 || bits == 0 || bits > 64)
        return result;

    // The layout: strips of whole rows, or tiles.
    const bool tiled = dir.tileOffsets.present || dir.tileWidth.present;
    uint64_t chunkWidth = w, chunkRows, across = 1, down;
    if (tiled) {
        chunkWidth = EntryValues(tiff, dir.tileWidth).First(0);
        chunkRows = EntryValues(tiff, dir.tileLength).First(0);
        if (chunkWidth == 0 || chunkRows == 0)
            return result;
        across = CeilDiv(w, chunkWidth);
    } else {
        // Without a usable RowsPerStrip the whole image is one strip: the huge default is cut down
        // to h below, which makes down 1.
        chunkRows = EntryValues(tiff, dir.rowsPerStrip).First(0xFFFFFFFFu);
        if (chunkRows == 0)
            return result;
        if (chunkRows > h)
            chunkRows = h;
    }
    down = CeilDiv(h, chunkRows);
    const uint64_t planes = separate ? samples : 1;
    const uint64_t chunks = across * down * planes;

    // Bytes one full chunk of uncompressed data needs; YCbCr samples come in
    // blocks of subsampled rows.
    const uint64_t samplesPerPixel = separate ? 1 : samples;
    uint32_t subH = 1, subV = 1;
    if (photometric == kYCbCr && !separate && compression == kUncompressed) {
        EntryValues sub(tiff, dir.subsampling);
        // Applies when the tag is missing, unreadable or has fewer than two values. The check
        // below also keeps 0 out of the divisions by subH and subV.
        subH = subV = 2;
        if (sub.Readable() && dir.subsampling.count >= 2) {
            sub.At(0, subH);
            sub.At(1, subV);
        }
        if ((subH != 1 && subH != 2 && subH != 4) || (subV != 1 && subV != 2 && subV != 4))
            return result;
    }
    // With 2 by 2 subsampling, 8 bits and a width of 100, a block has 4 + 2 samples, 50 blocks
    // make 300 bytes, and 5 rows count as 3 block rows, 900 bytes. Without subsampling a row is
    // padded to whole bytes, so 10 one-bit samples take 2.
    auto uncompressedBytes = [&](uint64_t rows) -> uint64_t {
        if (subH * subV > 1) {
            const uint64_t blockSamples = uint64_t(subH) * subV + 2;
            const uint64_t rowBytes = CeilDiv(CeilDiv(chunkWidth, subH) * blockSamples * bits, 8);
            return CeilDiv(rows, subV) * rowBytes;
        }
        return rows * CeilDiv(chunkWidth * samplesPerPixel * bits, 8);
    };

    EntryValues offsets(tiff, tiled ? dir.tileOffsets : dir.stripOffsets);
    const Entry& countEntry = tiled ? dir.tileByteCounts : dir.stripByteCounts;
    EntryValues byteCounts(tiff, countEntry);
    if (!offsets.Readable() || (tiled ? dir.tileOffsets : dir.stripOffsets).count < chunks)
        return result;
    const bool haveCounts = byteCounts.Readable() && countEntry.count >= chunks;
    if (compression != kUncompressed && !haveCounts)
        return result;

    for (uint64_t i = 0; i < chunks; ++i) {
        uint32_t offset = 0, count = 0;
        if (!offsets.At(i, offset) || (haveCounts && !byteCounts.At(i, count)))
            return result;
        // The last strip of each plane holds only the rows that are left.
        const uint64_t row = tiled ? 0 : (i % down) * chunkRows;
        // With 100 rows in strips of 30, strip 3 starts at row 90 and holds 10 rows; the modulo
        // gives strip 7, the last of a second plane, the same result. A tile counts in full, even
        // at the image's edge.
        const uint64_t rows = tiled ? chunkRows : (h - row < chunkRows ? h - row : chunkRows);
        const uint64_t decoded = uncompressedBytes(rows);
        uint64_t need;
        if (compression == kUncompressed) {
            need = decoded;
            if (haveCounts && count < need)
                return result;
        } else {
            // Present, and not so small that it could not hold its rows.
            const uint64_t expansion = MaxExpansion(compression);
            // For PackBits 100 bytes can give at most 6400, so a strip that decodes to 7000 is
            // refused. An expansion of 0 skips this test and leaves a count above 0 as the sole
            // demand here.
            if (count == 0 || (expansion && uint64_t(count) * expansion < decoded))
                return result;
            need = count;
        }
        if (!file.Holds(offset, need))
            return result;
    }
    result.dataInFile = true;
    return result;
}

int32_t CountTiffDirectories(const RegularFile& file, int32_t limit)
{
    TiffBytes tiff(file);
    uint32_t offset = 0;
    if (!tiff.Start(offset))
        return 0;
    // A chain can loop back on itself: a directory met again ends the walk.
    std::vector<uint32_t> seen;
    while (offset != 0 && int32_t(seen.size()) < limit &&
           std::find(seen.begin(), seen.end(), offset) == seen.end()) {
        uint8_t countBytes[2], next[4];
        if (!file.ReadAt(offset, countBytes, 2))
            break;
        // The link to the next directory follows the entries: a directory at 8 with 14 entries has
        // it at 8 + 2 + 168 = 178.
        const uint64_t nextAt = uint64_t(offset) + 2 + kEntryBytes * tiff.Short(countBytes);
        // Counted before its link is read, so a directory whose link is cut off still counts, and
        // the walk ends there.
        seen.push_back(offset);
        if (!file.ReadAt(nextAt, next, 4))
            break;
        offset = tiff.Long(next);
    }
    return int32_t(seen.size());
}

bool ImageFileHasSeveralPages(const char* path)
{
    RegularFile file(path);
    // The limit of 2 ends the walk at the second directory, so a long chain costs no more than a
    // short one.
    return CountTiffDirectories(file, 2) >= 2;
}
