#include "engine/image_buffer.h"
#include "engine/pixel_rows.h"

#include <cstring>

namespace {

constexpr uint64_t kHeaderBytes = sizeof(BitmapInfoHeader);

} // namespace

int32_t ImageBuffer::FromDib(const BitmapInfoHeader* block, size_t length)
{
    Reset();
    // The block comes from another program: check every size against its
    // length, in 64 bits, before reading anything beyond the header.
    if (!block || length < kHeaderBytes)
        return 0;
    BitmapInfoHeader header;
    std::memcpy(&header, block, sizeof header);
    if (header.biSize < kHeaderBytes || header.biSize > length)
        return 0;
    if (header.biBitCount != 24 || header.biCompression != kBiRgb || header.biWidth <= 0 || header.biHeight <= 0)
        return 0;
    const int64_t w = header.biWidth, h = header.biHeight;
    if (w * h > kMaxPixels)
        return 0;
    const uint64_t rowBytes = uint64_t((3 * w + 3) / 4) * 4;
    const uint64_t pixelsAt = uint64_t(header.biSize) + 4 * uint64_t(header.biClrUsed);
    if (pixelsAt > length || rowBytes * uint64_t(h) > length - pixelsAt)
        return 0;

    if (!Allocate(int32_t(w), int32_t(h), 100000))
        return 0;
    kind = 1;

    const uint8_t* pixels = reinterpret_cast<const uint8_t*>(block) + pixelsAt;
    for (int32_t y = 0; y < height; ++y) {
        // Rows are stored bottom-up: image row y is memory row height - 1 - y.
        const uint8_t* in = pixels + uint64_t(height - 1 - y) * rowBytes;
        const size_t first = size_t(y) * size_t(width);
        PixelRowToPlanes(in, width, red + first, green + first, blue + first);
    }
    RefreshDib();
    return 1;
}
