#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image_buffer.h"

// TIFF files that the tests make themselves, laid out as: the 8-byte header,
// the first directory right after it (at 8), the value tables that do not fit
// into their entries, then the strips.

enum TiffType : uint16_t { kTiffByte = 1, kTiffAscii = 2, kTiffShort = 3, kTiffLong = 4, kTiffRational = 5 };

struct TiffField {
    uint16_t tag;
    uint16_t type;
    // One number per value; a RATIONAL takes two (numerator, denominator).
    std::vector<uint32_t> values;
};

struct TiffFile {
    bool littleEndian = true;
    std::vector<TiffField> fields; // written in this order
    std::vector<std::string> strips;

    // StripOffsets (273) and StripByteCounts (279) entries given without
    // values receive the strips' offsets and sizes.
    std::string Bytes() const;

    // Replaces the field with this tag, or appends it.
    void Set(uint16_t tag, uint16_t type, std::vector<uint32_t> values);
    void Remove(uint16_t tag);

    // Where the entry of a tag begins in Bytes().
    size_t EntryOffset(uint16_t tag) const;
};

// An uncompressed RGB file of the image's samples, 8 or 16 bits each (8-bit
// files keep each sample's high byte), cut into strips of rowsPerStrip rows.
TiffFile RgbTiff(const ImageBuffer& image, int bits, bool littleEndian, uint32_t rowsPerStrip);

// Numbers put into a file's bytes at a position, in the given byte order.
void PutShort(std::string& bytes, size_t at, uint16_t value, bool littleEndian);
void PutLong(std::string& bytes, size_t at, uint32_t value, bool littleEndian);
