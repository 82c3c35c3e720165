/*
 * Builds TIFF files in memory from a list of directory fields and a list of strips. RgbTiff fills
 * a TiffFile from an image, a test may then alter it through Set and Remove, and Bytes lays it out
 * in two passes: one to work out where tables and strips will stand, one to write them. The
 * position that EntryOffset gives can be passed on to PutShort or PutLong to change single entries
 * of the finished bytes.
 */
#include "tests/support/tiff_files.h"

#include <algorithm>

namespace {

size_t ValueSize(uint16_t type)
{
    switch (type) {
    case kTiffShort: return 2;
    case kTiffLong: return 4;
    case kTiffRational: return 8;
    default: return 1;
    }
}

uint32_t CountOf(const TiffField& field)
{
    return field.type == kTiffRational ? uint32_t(field.values.size() / 2) : uint32_t(field.values.size());
}

// Shifts pick the bytes, so the result does not depend on the host's own order: 0x1234 in two
// bytes becomes 34 12 when little, 12 34 otherwise.
void AppendNumber(std::string& out, uint32_t value, size_t bytes, bool little)
{
    for (size_t i = 0; i < bytes; ++i) {
        const size_t shift = little ? i : bytes - 1 - i;
        out.push_back(char(value >> (8 * shift)));
    }
}

// The values of a field as they stand in the file.
std::string Encode(const TiffField& field, bool little)
{
    std::string out;
    // A RATIONAL is stored as two numbers of 4 bytes, not one of 8.
    const size_t each = field.type == kTiffRational ? 4 : ValueSize(field.type);
    for (uint32_t v : field.values)
        AppendNumber(out, v, each, little);
    return out;
}

} // namespace

void PutShort(std::string& bytes, size_t at, uint16_t value, bool littleEndian)
{
    std::string encoded;
    AppendNumber(encoded, value, 2, littleEndian);
    bytes.replace(at, 2, encoded);
}

void PutLong(std::string& bytes, size_t at, uint32_t value, bool littleEndian)
{
    std::string encoded;
    AppendNumber(encoded, value, 4, littleEndian);
    bytes.replace(at, 4, encoded);
}

void TiffFile::Set(uint16_t tag, uint16_t type, std::vector<uint32_t> values)
{
    for (TiffField& field : fields)
        if (field.tag == tag) {
            // Replacing in place keeps the entry's position, and with it the EntryOffset of every
            // tag.
            field = {tag, type, std::move(values)};
            return;
        }
    fields.push_back({tag, type, std::move(values)});
}

void TiffFile::Remove(uint16_t tag)
{
    fields.erase(std::remove_if(fields.begin(), fields.end(), [&](const TiffField& f) { return f.tag == tag; }),
                 fields.end());
}

size_t TiffFile::EntryOffset(uint16_t tag) const
{
    // Entries start after the 8-byte header and the 2-byte count, 12 bytes each: the third one
    // begins at 10 + 24 = 34.
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].tag == tag)
            return 10 + 12 * i;
    return std::string::npos;
}

std::string TiffFile::Bytes() const
{
    // The strip table entries given without values are filled in below.
    std::vector<TiffField> all = fields;
    std::vector<bool> automatic(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        // These entries first get one zero per strip, since the number of values decides the table
        // sizes, and those decide the offsets.
        automatic[i] = (all[i].tag == 273 || all[i].tag == 279) && all[i].values.empty();
        if (automatic[i])
            all[i].values.assign(strips.size(), 0);
    }

    const size_t directoryEnd = 8 + 2 + 12 * all.size() + 4;
    size_t tablesEnd = directoryEnd;
    for (const TiffField& field : all) {
        const size_t size = ValueSize(field.type) * CountOf(field);
        // Values of up to 4 bytes live in the entry. Larger tables are padded to an even size, 5
        // bytes taking 6, just as the writing loop below pads them, or the strip offsets would be
        // off.
        if (size > 4)
            tablesEnd += (size + 1) & ~size_t(1);
    }
    std::vector<uint32_t> offsets, sizes;
    size_t at = tablesEnd;
    for (const std::string& strip : strips) {
        offsets.push_back(uint32_t(at));
        sizes.push_back(uint32_t(strip.size()));
        at += strip.size();
    }
    for (size_t i = 0; i < all.size(); ++i)
        if (automatic[i])
            all[i].values = all[i].tag == 273 ? offsets : sizes;

    const bool le = littleEndian;
    std::string out = le ? "II" : "MM";
    AppendNumber(out, 42, 2, le);
    AppendNumber(out, 8, 4, le);
    AppendNumber(out, uint32_t(all.size()), 2, le);
    std::string tables;
    for (const TiffField& field : all) {
        AppendNumber(out, field.tag, 2, le);
        AppendNumber(out, field.type, 2, le);
        AppendNumber(out, CountOf(field), 4, le);
        std::string encoded = Encode(field, le);
        if (encoded.size() > 4) {
            AppendNumber(out, uint32_t(directoryEnd + tables.size()), 4, le);
            tables += encoded;
            if (tables.size() % 2)
                tables.push_back('\0');
        } else {
            // Short values stand at the start of the four bytes in either byte order: a big-endian
            // SHORT 3 is 00 03 00 00.
            encoded.resize(4, '\0');
            out += encoded;
        }
    }
    AppendNumber(out, 0, 4, le);
    out += tables;
    for (const std::string& strip : strips)
        out += strip;
    return out;
}

TiffFile RgbTiff(const ImageBuffer& image, int bits, bool littleEndian, uint32_t rowsPerStrip)
{
    TiffFile file;
    file.littleEndian = littleEndian;
    const uint32_t w = uint32_t(image.width), h = uint32_t(image.height);
    const uint16_t sizeType = w > 0xFFFF || h > 0xFFFF ? kTiffLong : kTiffShort;
    file.fields = {
        {256, sizeType, {w}},
        {257, sizeType, {h}},
        {258, kTiffShort, {uint32_t(bits), uint32_t(bits), uint32_t(bits)}},
        {259, kTiffShort, {1}},
        {262, kTiffShort, {2}},
        {273, kTiffLong, {}},
        {277, kTiffShort, {3}},
        {278, kTiffLong, {rowsPerStrip}},
        {279, kTiffLong, {}},
    };
    // Five rows with rowsPerStrip 2 give strips of 2, 2 and 1 rows.
    for (uint32_t first = 0; first < h; first += rowsPerStrip) {
        std::string strip;
        for (uint32_t y = first; y < h && y - first < rowsPerStrip; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const size_t k = size_t(y) * w + x;
                for (uint16_t sample : {image.red[k], image.green[k], image.blue[k]}) {
                    if (bits == 8)
                        strip.push_back(char(sample >> 8));
                    else
                        AppendNumber(strip, sample, 2, littleEndian);
                }
            }
        file.strips.push_back(strip);
        // Stops before first wraps around when rowsPerStrip is near the 32-bit limit.
        if (uint64_t(first) + rowsPerStrip > h)
            break;
    }
    return file;
}
