#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The published layout of a device-independent bitmap header: 40 bytes,
// little-endian, as it stands at the start of a packed clipboard bitmap.
#pragma pack(push, 1)
struct BitmapInfoHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight; // positive: rows stored bottom-up
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression; // 0: uncompressed RGB
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};

struct RgbQuad {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};

// Header plus one colour-table entry, as a display bitmap carries it.
struct BitmapInfo {
    BitmapInfoHeader bmiHeader;
    RgbQuad bmiColors[1];
};
#pragma pack(pop)

static_assert(sizeof(BitmapInfoHeader) == 40, "bitmap header must be 40 bytes");

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

// The bytes of one row of a 24-bit bitmap: three a pixel, padded to whole
// 32-bit words.
constexpr uint64_t DibRowBytes24(uint64_t width)
{
    return (3 * width + 3) / 4 * 4;
}

// Where the rows of a packed 24-bit bottom-up bitmap block lie: the header,
// any colour table, then the rows.
struct PackedDibLayout {
    BitmapInfoHeader header;
    uint64_t rowBytes = 0;
    uint64_t pixelsAt = 0; // from the start of the block
};

// Nothing when the header is not that of an uncompressed 24-bit bottom-up
// bitmap or the block is too short for its rows; every size is checked in
// 64 bits, so any bytes may come here.
std::optional<PackedDibLayout> LayoutOfPackedDib(const uint8_t* block, size_t length);
