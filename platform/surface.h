#pragma once

#include <memory>

#include "platform/geometry.h"

class QImage;

// The retained pixels of one window, or of an off-screen drawing: every
// device context draws into a surface, inside a paint or not, and a window's
// paint only copies the surface to the screen. Tests read pixels back
// without any display.
//
// A surface holds 32-bit RGB pixels and no Qt object until it is first given
// a size (QImage needs no application object, but nothing here assumes one).
class Surface {
public:
    Surface();
    Surface(int32_t width, int32_t height, ColorRef fill = Rgb(255, 255, 255));
    ~Surface();

    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Changes the size; the overlapping part keeps its pixels, new area gets fill.
    void Resize(int32_t width, int32_t height, ColorRef fill = Rgb(255, 255, 255));

    int32_t Width() const;
    int32_t Height() const;

    // Reading or writing outside the surface answers black and does nothing.
    ColorRef Pixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, ColorRef colour);

    // Fills the part of the rectangle that lies on the surface.
    void Fill(const Rect& rect, ColorRef colour);

    // Moves the pixels of `area` by (dx, dy), clipped to `area`; uncovered
    // pixels keep what they held.
    void Scroll(int32_t dx, int32_t dy, const Rect& area);

    Rect Bounds() const { return Rect{0, 0, Width(), Height()}; }

    // The part changed since the screen last took it, as one bounding
    // rectangle: every change through this class or a device context marks
    // it, and a window's screen copy takes it.
    void MarkChanged(const Rect& area);
    Rect Changed() const { return changed; }
    Rect TakeChanged();

    // For the platform layer's own use (device context, window painting).
    QImage* Image() { return image.get(); }
    const QImage* Image() const { return image.get(); }

private:
    std::unique_ptr<QImage> image;
    Rect changed;
};
