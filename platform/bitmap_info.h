#pragma once

#include <cstdint>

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
