#include "engine/image_buffer.h"
#include "engine/pixel_rows.h"

#include <optional>

#include "platform/bitmap_info.h"

int32_t ImageBuffer::FromDib(const BitmapInfoHeader* block, size_t length)
{
    Reset();
    // The block comes from another program: every size is checked against
    // its length, in 64 bits, before anything beyond the header is read.
    const std::optional<PackedDibLayout> layout =
        LayoutOfPackedDib(reinterpret_cast<const uint8_t*>(block), length);
    if (!layout)
        return 0;
    const int64_t w = layout->header.biWidth, h = layout->header.biHeight;
    if (w * h > kMaxPixels)
        return 0;
    const uint64_t rowBytes = layout->rowBytes;

    if (!Allocate(int32_t(w), int32_t(h), 100000))
        return 0;
    kind = 1;

    const uint8_t* pixels = reinterpret_cast<const uint8_t*>(block) + layout->pixelsAt;
    for (int32_t y = 0; y < height; ++y) {
        // Rows are stored bottom-up: image row y is memory row height - 1 - y.
        const uint8_t* in = pixels + uint64_t(height - 1 - y) * rowBytes;
        const size_t first = size_t(y) * size_t(width);
        PixelRowToPlanes(in, width, red + first, green + first, blue + first);
    }
    RefreshDib();
    return 1;
}
