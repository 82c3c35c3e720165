/*
 * Finds where the pixel rows start in a packed 24-bit bitmap block, or refuses the block before
 * any offset is used.
 */
#include "platform/bitmap_info.h"

#include <cstring>

std::optional<PackedDibLayout> LayoutOfPackedDib(const uint8_t* block, size_t length)
{
    if (!block || length < sizeof(BitmapInfoHeader))
        return std::nullopt;
    PackedDibLayout layout;
    std::memcpy(&layout.header, block, sizeof layout.header);
    const BitmapInfoHeader& h = layout.header;
    if (h.biBitCount != 24 || h.biCompression != kBiRgb || h.biWidth <= 0 || h.biHeight <= 0 ||
        h.biSize < sizeof(BitmapInfoHeader))
        return std::nullopt;
    layout.rowBytes = DibRowBytes24(uint64_t(h.biWidth));
    layout.pixelsAt = uint64_t(h.biSize) + 4 * uint64_t(h.biClrUsed);
    // The first test must come first: it keeps the subtraction from wrapping when pixelsAt exceeds
    // length.
    if (layout.pixelsAt > length || layout.rowBytes * uint64_t(h.biHeight) > length - layout.pixelsAt)
        return std::nullopt;
    return layout;
}
