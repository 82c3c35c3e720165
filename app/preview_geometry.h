#pragma once

#include <cstdint>

#include "platform/geometry.h"

// The preview rectangle without the window: where it stands on the image,
// where the image view draws it, and what of the preview crops the preview
// pane shows.
//
// Image points map to view points as (x * zoom - sx, y * zoom - sy), where
// (sx, sy) is the view's scroll offset in pixels.

// The preview rectangle, in image pixels; w and h are equal.
struct PreviewRect {
    int32_t x = 0, y = 0, w = 150, h = 150;

    bool operator==(const PreviewRect&) const = default;
};

// The two outlines the view draws: the inner one (black) and the one just
// outside it (red). Edges are floored, so that an outline that a scroll has
// moved across the view's left or top edge is exactly where the same
// computation at the new offset puts it; truncation would land one pixel
// off and leave a line behind.
struct PreviewOutline {
    Rect inner;
    Rect outer;
};
PreviewOutline PreviewOutlineInView(const PreviewRect& rect, double zoom, int32_t sx, int32_t sy);

// The image point under the view point (vx, vy): ((vx + sx) / zoom,
// (vy + sy) / zoom), truncated toward zero and held within 32 bits.
Point ImagePointOfView(int32_t vx, int32_t vy, int32_t sx, int32_t sy, double zoom);

// Centres the rectangle on the image point (cx, cy), keeping its size (the
// halves are integer quotients truncated toward zero).
void CentrePreviewRect(PreviewRect& rect, int32_t cx, int32_t cy);

// Keeps the rectangle on a W x H image and square: first pushed back from
// the right and bottom edge, then from the left and top, then shrunk to fit,
// then made square on its shorter side. Afterwards 0 <= x, x + w <= W,
// 0 <= y, y + h <= H: the square can cover the image's last column and row,
// and on an image smaller than the square it becomes min(W, H).
void ClampPreviewRect(PreviewRect& rect, int32_t imageWidth, int32_t imageHeight);

// The part of each preview crop that the pane shows, in pane pixels: only
// pixels that lie inside both the image and the rectangle, the crop at
// (2, 2) and its sharpening at (2, h + 5). The two never overlap; either is
// empty when there is nothing to show.
struct PreviewPaneAreas {
    Rect crop;
    Rect sharpened;
};
PreviewPaneAreas PreviewPaneAreasFor(const PreviewRect& rect, int32_t cropWidth, int32_t cropHeight,
                                     int32_t imageWidth, int32_t imageHeight);

// Where the pane draws its two images.
inline constexpr Point kPreviewCropOrigin{2, 2};
inline Point PreviewSharpenedOrigin(const PreviewRect& rect) { return Point{2, rect.h + 5}; }
