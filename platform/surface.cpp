/*
 * Stores a window's or drawing's pixels in a QImage that exists only once a size is set. Pixel
 * access works directly on the scan lines, with coordinates clipped or checked first, because scan
 * lines have no bounds checks of their own. Each operation that writes pixels also widens one
 * changed rectangle, which TakeChanged hands over and empties.
 */
#include "platform/surface.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

QRgb ToQRgb(ColorRef c)
{
    // Converts channel by channel, so the two colour types may order their bytes differently.
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

} // namespace

Surface::Surface() = default;

Surface::Surface(int32_t width, int32_t height, ColorRef fill)
{
    Resize(width, height, fill);
}

Surface::~Surface() = default;

void Surface::Resize(int32_t width, int32_t height, ColorRef fill)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An unchanged size keeps the pixels and the changed area as they are; `fill` is then unused.
    if (image && image->width() == width && image->height() == height)
        return;
    auto next = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
    next->fill(ToQRgb(fill));
    if (image && !image->isNull()) {
        const int w = std::min(width, image->width());
        const int h = std::min(height, image->height());
        for (int y = 0; y < h; ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(image->constScanLine(y)), w,
                        reinterpret_cast<QRgb*>(next->scanLine(y)));
    }
    image = std::move(next);
    // The old area may reach past the new bounds, so it is dropped and the whole new surface is
    // marked.
    changed = Rect{};
    MarkChanged(Bounds());
}

void Surface::MarkChanged(const Rect& area)
{
    changed = BoundingUnion(changed, Intersection(area, Bounds()));
}

Rect Surface::TakeChanged()
{
    const Rect taken = changed;
    changed = Rect{};
    return taken;
}

int32_t Surface::Width() const
{
    return image ? image->width() : 0;
}

int32_t Surface::Height() const
{
    return image ? image->height() : 0;
}

ColorRef Surface::Pixel(int32_t x, int32_t y) const
{
    if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height())
        return 0;
    const QRgb p = reinterpret_cast<const QRgb*>(image->constScanLine(y))[x];
    return Rgb(qRed(p), qGreen(p), qBlue(p));
}

void Surface::SetPixel(int32_t x, int32_t y, ColorRef colour)
{
    if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height())
        return;
    reinterpret_cast<QRgb*>(image->scanLine(y))[x] = ToQRgb(colour);
    MarkChanged(Rect{x, y, x + 1, y + 1});
}

void Surface::Fill(const Rect& rect, ColorRef colour)
{
    if (!image)
        return;
    const int x0 = std::max(rect.left, 0), x1 = std::min(rect.right, Width());
    const int y0 = std::max(rect.top, 0), y1 = std::min(rect.bottom, Height());
    const QRgb value = ToQRgb(colour);
    for (int y = y0; y < y1; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image->scanLine(y));
        // A rectangle left of the surface, say from -20 to -5, gives x0 = 0 and x1 = -5; the max
        // turns that into an empty range.
        std::fill(row + x0, row + std::max(x0, x1), value);
    }
    MarkChanged(Rect{x0, y0, x1, y1});
}

void Surface::Scroll(int32_t dx, int32_t dy, const Rect& area)
{
    if (!image)
        return;
    const Rect clip{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, Width()),
                    std::min(area.bottom, Height())};
    if (clip.IsEmpty() || (dx == 0 && dy == 0))
        return;
    // Source and target rows can overlap, so reading from a copy keeps pixels from being
    // overwritten before they are moved.
    const QImage before = image->copy();
    for (int y = clip.top; y < clip.bottom; ++y) {
        // Each target row looks back to its source: with dy = 3 and a clip top of 0, row 3 takes
        // row 0, and rows 0 to 2 have no source and are skipped.
        const int sy = y - dy;
        if (sy < clip.top || sy >= clip.bottom)
            continue;
        const QRgb* in = reinterpret_cast<const QRgb*>(before.constScanLine(sy));
        QRgb* out = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = clip.left; x < clip.right; ++x) {
            const int sx = x - dx;
            if (sx >= clip.left && sx < clip.right)
                out[x] = in[sx];
        }
    }
    MarkChanged(clip);
}
