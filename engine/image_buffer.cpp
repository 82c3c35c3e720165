/*
 * Owns the memory of an image and brings its display bitmap into step with the three planes.
 * Allocate empties the buffer, takes over or allocates the four blocks and sets valid last; Reset
 * releases them. CopyRegion builds a new image through Allocate and fills it through CopyFrom,
 * which ends in RefreshDib. From there the work passes through RefreshDibRows to RefreshDibPixels,
 * where samples become bytes. The sizes mean something only while valid is set.
 */
#include "engine/image_buffer.h"

#include <FreeImage.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include "engine/parallel_rows.h"
#include "engine/pixel_rows.h"
#include "engine/scratch_buffer.h"

ImageBuffer::~ImageBuffer()
{
    Reset();
}

void ImageBuffer::Reset()
{
    // The fields width, height, stride and kind keep their old values, so valid is what tells an
    // empty buffer.
    valid = 0;
    metadata.Clear();
    std::free(red);
    std::free(green);
    std::free(blue);
    // With an owner, dibBits points into the library's bitmap and goes with it; passing it to free
    // would corrupt the heap.
    if (displayOwner)
        FreeImage_Unload(displayOwner);
    else
        std::free(dibBits);
    red = green = blue = nullptr;
    dibBits = nullptr;
    displayOwner = nullptr;
}

namespace {

// Zeroed memory for a plane or the display bitmap. A block this large comes
// straight from the system, untouched, so advice given now still counts:
// huge pages where the system has them, since touching a fresh plane in
// 4 KiB pages costs more than the pass that fills it.
void* ZeroedBlock(size_t count, size_t size)
{
    if (RefusedByCountdown(imageFailureCountdown))
        return nullptr;
    void* block = std::calloc(count, size);
    const size_t bytes = count * size;
    constexpr size_t kHugePage = size_t(2) << 20;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (block && bytes >= 2 * kHugePage) {
        const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        // madvise wants a page-aligned start, and rounding inward keeps the advice to pages wholly
        // inside the block: with 4096-byte pages, a block at 5000 gives 8192.
        const uintptr_t first = (uintptr_t(block) + page - 1) / page * page;
        const uintptr_t end = (uintptr_t(block) + bytes) / page * page;
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE); // advice only
    }
#endif
    return block;
}

} // namespace

bool ImageBuffer::Allocate(int32_t w, int32_t h, int32_t pelsPerMeter, const HandedOver& handedOver)
{
    Reset();
    if (w <= 0 || h <= 0 || int64_t(w) * h > kMaxPixels)
        return false;

    const size_t samples = size_t(w) * size_t(h);
    const int32_t rowBytes = StrideFor(w);
    const auto plane = [&](uint16_t* given) {
        return given ? given : static_cast<uint16_t*>(ZeroedBlock(samples, sizeof(uint16_t)));
    };
    red = plane(handedOver.red);
    green = plane(handedOver.green);
    blue = plane(handedOver.blue);
    // Zeroed so that the filler bytes at the end of each row are defined.
    dibBits = handedOver.display ? FreeImage_GetBits(handedOver.display)
                                 : static_cast<uint8_t*>(ZeroedBlock(size_t(rowBytes) * size_t(h), 1));
    // Reset would free whatever the fields hold, so the caller's blocks are taken out first and
    // only those allocated here are freed.
    if (!red || !green || !blue || !dibBits) {
        // What was handed over stays the caller's.
        if (red == handedOver.red)
            red = nullptr;
        if (green == handedOver.green)
            green = nullptr;
        if (blue == handedOver.blue)
            blue = nullptr;
        if (handedOver.display)
            dibBits = nullptr;
        Reset();
        return false;
    }
    // Set only now that nothing can fail: set earlier, it would make the Reset above unload the
    // caller's bitmap.
    displayOwner = handedOver.display;

    width = w;
    height = h;
    stride = rowBytes;
    dibHeader = BitmapInfo{};
    BitmapInfoHeader& header = dibHeader.bmiHeader;
    header.biSize = sizeof(BitmapInfoHeader);
    header.biWidth = w;
    header.biHeight = h;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = kBiRgb;
    header.biSizeImage = 0;
    header.biXPelsPerMeter = pelsPerMeter;
    header.biYPelsPerMeter = pelsPerMeter;
    header.biClrUsed = 0;
    header.biClrImportant = 0;
    valid = 1;
    return true;
}

namespace {

uint16_t SampleAt(const ImageBuffer& image, const uint16_t* plane, int32_t column, int32_t row)
{
    if (!image.valid || column < 0 || row < 0 || column >= image.width || row >= image.height)
        return 0;
    return plane[size_t(row) * size_t(image.width) + size_t(column)];
}

} // namespace

uint16_t ImageBuffer::RedAt(int32_t column, int32_t row) const
{
    return SampleAt(*this, red, column, row);
}

uint16_t ImageBuffer::GreenAt(int32_t column, int32_t row) const
{
    return SampleAt(*this, green, column, row);
}

uint16_t ImageBuffer::BlueAt(int32_t column, int32_t row) const
{
    return SampleAt(*this, blue, column, row);
}

void ImageBuffer::RefreshDib()
{
    if (!valid)
        return;
    // Each band writes only the bitmap rows of its own image rows, so separate bands share no
    // output. The conversion reports no failure, hence the constant true.
    ParallelRows(height, width, [this](int32_t firstRow, int32_t endRow) {
        RefreshDibRows(firstRow, endRow);
        return true;
    });
}

void ImageBuffer::RefreshDibRows(int32_t firstRow, int32_t endRow)
{
    if (!valid)
        return;
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, height);
    for (int32_t y = firstRow; y < endRow; ++y)
        RefreshDibPixels(y, 0, width);
}

void ImageBuffer::RefreshDibPixels(int32_t row, int32_t x0, int32_t x1)
{
    if (!valid || row < 0 || row >= height)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width);
    if (x1 <= x0)
        return;
    // Planes run top row first and the bitmap bottom row first: with height 10, image row 0 is
    // written to memory row 9, starting 3 * x0 bytes in.
    const size_t first = size_t(row) * size_t(width) + size_t(x0);
    PlanesToPixelRow(red + first, green + first, blue + first, x1 - x0,
                     dibBits + size_t(height - 1 - row) * size_t(stride) + 3 * size_t(x0));
}

void ImageBuffer::CopyRegion(const ImageBuffer& source, int32_t x, int32_t y, int32_t w, int32_t h)
{
    // The source must be another buffer: this call would empty it, and the test below would then
    // return with nothing copied.
    Reset();
    if (!source.valid)
        return;
    if (!Allocate(w, h, 10000))
        return;
    kind = source.kind;
    // Allocate has cleared the metadata through Reset, so it must be copied after that call.
    if (x == 0 && y == 0 && w == source.width && h == source.height)
        metadata = source.metadata;
    CopyFrom(source, x, y);
}

void ImageBuffer::CopyFrom(const ImageBuffer& source, int32_t x, int32_t y)
{
    if (!valid || !source.valid)
        return;
    for (int32_t j = 0; j < height; ++j) {
        const size_t outRow = size_t(j) * size_t(width);
        // Held in 64 bits so that y + j cannot overflow. A row above or below the source leaves i0
        // and i1 at 0, and the second memset clears it whole.
        const int64_t sy = int64_t(y) + j;
        // The part of this row that lies over the source: columns [i0, i1).
        int64_t i0 = 0, i1 = 0;
        if (sy >= 0 && sy < source.height) {
            i0 = std::max<int64_t>(0, -int64_t(x));
            i1 = std::min<int64_t>(width, int64_t(source.width) - x);
            if (i1 < i0)
                i1 = i0;
        }
        uint16_t* planes[3] = {red, green, blue};
        const uint16_t* sourcePlanes[3] = {source.red, source.green, source.blue};
        for (int c = 0; c < 3; ++c) {
            uint16_t* out = planes[c] + outRow;
            std::memset(out, 0, size_t(i0) * sizeof(uint16_t));
            if (i1 > i0) {
                const uint16_t* in = sourcePlanes[c] + size_t(sy) * size_t(source.width) + size_t(x + i0);
                std::memcpy(out + i0, in, size_t(i1 - i0) * sizeof(uint16_t));
            }
            std::memset(out + i1, 0, size_t(width - i1) * sizeof(uint16_t));
        }
    }
    RefreshDib();
}

int32_t MaskToByteOffset(uint32_t mask, int32_t bitsPerPixel)
{
    // The image library stores pixels little-endian: the channel whose mask
    // is 0xFF lies in the first byte, 0xFF00 in the second, 0xFF0000 in the
    // third (blue, green, red for its 24-bit bitmaps).
    const int32_t bytes = bitsPerPixel / 8;
    int32_t index;
    switch (mask) {
    case 0xFFu: index = 0; break;
    case 0xFF00u: index = 1; break;
    case 0xFF0000u: index = 2; break;
    default: return -1;
    }
    // The byte must exist in the pixel: at 16 bits there are two bytes, so mask 0xFF0000 with
    // index 2 gives -1.
    return index < bytes ? index : -1;
}

int32_t JpegFlagForQuality(int32_t quality)
{
    // Level 5 has no case of its own: it takes the default, as do 0 and other values out of range.
    switch (quality) {
    case 1: return 0x800;
    case 2: return 0x400;
    case 3: return 0x200;
    case 4: return 0x100;
    default: return 0x80;
    }
}
