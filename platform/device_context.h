#pragma once

#include <cstdint>
#include <string_view>

#include "platform/bitmap_info.h"
#include "platform/drawing_objects.h"
#include "platform/geometry.h"

class Surface;

// How a device context draws, shared by every operation below:
// - Coordinates are logical pixels; device pixel = logical + viewport origin.
//   One logical unit is one pixel (the only mapping mode is MapMode::Text).
// - Everything is clipped to the clip rectangle and the surface; nothing
//   outside them changes.
// - Rectangles are left/top inclusive and right/bottom exclusive.
// - Nothing is antialiased: every pixel takes exactly one colour.
// - Pens, brushes and fonts are copied in on selection; selecting returns the
//   object that was selected before, so callers can put it back.
// - Text is UTF-8 and needs the application object (QGuiApplication); without
//   one, text draws nothing and measures 0 x 0. No Qt object is kept between
//   calls.

enum class BackgroundMode : int32_t {
    Transparent = 1, // text draws only its glyphs
    Opaque = 2,      // text first fills its character cells with the background colour
};

// Text alignment: one horizontal flag combined with one vertical flag. The
// reference point of TextOut is the left, centre or right of the text, at its
// top, baseline or bottom.
enum TextAlignFlags : uint32_t {
    kAlignLeft = 0x0,
    kAlignCenter = 0x1,
    kAlignRight = 0x2,
    kAlignHorizontalMask = 0x3,
    kAlignTop = 0x0,
    kAlignBaseline = 0x4,
    kAlignBottom = 0x8,
    kAlignVerticalMask = 0xC,
};

// Binary raster operations of pens and rectangles: how the pen or brush
// colour P combines with the pixel D already there, bit by bit. The value
// minus one is the truth table: bit 3 for P=1,D=1, bit 2 for P=1,D=0, bit 1
// for P=0,D=1, bit 0 for P=0,D=0.
enum class RasterOp : int32_t {
    Black = 1,
    NotMergePen = 2,  // ~(P | D)
    MaskNotPen = 3,   // ~P & D
    NotCopyPen = 4,   // ~P
    MaskPenNot = 5,   // P & ~D
    Not = 6,          // ~D
    XorPen = 7,       // P ^ D
    NotMaskPen = 8,   // ~(P & D)
    MaskPen = 9,      // P & D
    NotXorPen = 10,   // ~(P ^ D): drawing the same figure twice restores every pixel
    Nop = 11,         // D
    MergeNotPen = 12, // ~P | D
    CopyPen = 13,     // P (the default)
    MergePenNot = 14, // P | ~D
    MergePen = 15,    // P | D
    White = 16,
};

// Every stretch mode samples the nearest source pixel: shrinking drops rows
// and columns, enlarging repeats them, no colour is ever blended.
enum class StretchMode : int32_t {
    BlackOnWhite = 1,
    WhiteOnBlack = 2,
    ColorOnColor = 3,
    Halftone = 4,
};

enum class MapMode : int32_t {
    Text = 1, // one logical unit per device pixel, y downwards
};

// Options of ExtTextOut.
enum ExtTextOptions : uint32_t {
    kTextOpaque = 0x2,  // fill the given rectangle with the background colour first
    kTextClipped = 0x4, // clip the text to the given rectangle
};

// What GetPixel and SetPixel answer for a pixel outside the clip or surface.
inline constexpr ColorRef kInvalidColour = 0xFFFFFFFFu;

class DeviceContext {
public:
    // Draws on the whole surface, origin (0, 0).
    explicit DeviceContext(Surface* surface);
    // Draws inside `deviceClip` (surface pixels), with logical (0, 0) at `origin`.
    DeviceContext(Surface* surface, const Rect& deviceClip, Point origin = {});
    virtual ~DeviceContext();

    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    Surface* GetSurface() const { return surface; }

    // --- coordinates and clipping ---
    // Device position of logical (0, 0); returns the previous one. The clip
    // stays where it is on the surface.
    Point SetViewportOrigin(Point origin);
    Point GetViewportOrigin() const { return origin; }
    // The clip rectangle in logical coordinates (a paint's update rectangle).
    Rect GetClipBox() const;
    // Replaces the clip with a logical rectangle (within the surface); null
    // clips to the whole surface.
    void SetClipRect(const Rect* logical);
    // Narrows the clip to its intersection with a logical rectangle.
    void IntersectClipRect(const Rect& logical);
    // Bounding rectangle, in surface pixels, of every pixel this context has
    // drawn since construction or the last reset (empty when none). A window
    // uses it to bring drawing outside a paint to the screen.
    Rect DrawnBounds() const { return drawn; }
    void ResetDrawnBounds() { drawn = Rect{}; }

    // --- drawing objects and modes; each setter returns the previous value ---
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    const Pen& GetPen() const { return pen; }
    const Brush& GetBrush() const { return brush; }
    const Font& GetFont() const { return font; }

    ColorRef SetTextColor(ColorRef colour);
    ColorRef GetTextColor() const { return textColour; }
    ColorRef SetBkColor(ColorRef colour);
    ColorRef GetBkColor() const { return bkColour; }
    BackgroundMode SetBkMode(BackgroundMode mode);
    BackgroundMode GetBkMode() const { return bkMode; }
    uint32_t SetTextAlign(uint32_t flags);
    uint32_t GetTextAlign() const { return textAlign; }
    RasterOp SetROP2(RasterOp op);
    RasterOp GetROP2() const { return rop; }
    StretchMode SetStretchBltMode(StretchMode mode);
    StretchMode GetStretchBltMode() const { return stretchMode; }
    MapMode SetMapMode(MapMode mode);
    MapMode GetMapMode() const { return mapMode; }

    // The surface shows every RGB colour, so this is the colour itself.
    ColorRef GetNearestColor(ColorRef colour) const { return colour & 0x00FFFFFFu; }

    // --- lines, with the pen and the raster operation ---
    // Moves the current position; returns the previous one.
    Point MoveTo(int32_t x, int32_t y);
    Point GetCurrentPosition() const { return position; }
    // Draws from the current position towards (x, y), leaving (x, y) itself
    // unpainted, and makes (x, y) the current position.
    void LineTo(int32_t x, int32_t y);

    // --- areas ---
    // Covers left..right-1 x top..bottom-1, each pixel once: the outline
    // (pen width thick, inside the rectangle) with the pen, the rest with the
    // brush, both through the raster operation. A null pen leaves the whole
    // area to the brush; a null brush leaves the inside untouched.
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void Rectangle(const Rect& rect) { Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
    // Fills with a brush; no raster operation. A null brush fills nothing.
    void FillRect(const Rect& rect, const Brush& brush);
    // Fills with a colour, and leaves the background colour at that colour.
    void FillSolidRect(const Rect& rect, ColorRef colour);
    void FillSolidRect(int32_t x, int32_t y, int32_t width, int32_t height, ColorRef colour);
    // A one-pixel border inside the rectangle, with a brush.
    void FrameRect(const Rect& rect, const Brush& brush);

    // --- pixels ---
    // Both answer kInvalidColour outside the clip or the surface.
    ColorRef SetPixel(int32_t x, int32_t y, ColorRef colour);
    ColorRef GetPixel(int32_t x, int32_t y) const;

    // --- text, with the font, text colour, background and alignment ---
    // The reference point (x, y) is placed as the alignment says; the text
    // runs from there in the direction of the font's escapement.
    void TextOut(int32_t x, int32_t y, std::string_view text);
    // As TextOut; `rect` (may be null) is filled with the background colour
    // under kTextOpaque and clips the text under kTextClipped.
    void ExtTextOut(int32_t x, int32_t y, uint32_t options, const Rect* rect, std::string_view text);
    // Advance width and cell height of the text in the selected font.
    Size GetTextExtent(std::string_view text) const;
    // As GetTextExtent for the whole text; `*fit` (when not null) receives the
    // number of bytes of the longest leading run of whole characters whose
    // width is at most maxExtent.
    Size GetTextExtentEx(std::string_view text, int32_t maxExtent, int32_t* fit) const;

    // --- bitmaps ---
    // Copies the w x h pixels at (sx, sy) of the source surface (surface
    // pixels) to (x, y); the parts outside the source are not drawn. The
    // source may be this context's own surface.
    void BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const Surface& source, int32_t sx, int32_t sy);
    // As above, with (sx, sy) in the source context's logical coordinates.
    void BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const DeviceContext& source, int32_t sx, int32_t sy);
    // Stretches the source rectangle of a 24-bit uncompressed device-
    // independent bitmap onto the destination rectangle, nearest source pixel
    // for each destination pixel, copying colours unchanged. (xSrc, ySrc) is
    // counted from the bitmap's bottom-left corner, as the bitmap stores its
    // rows bottom-up (a negative biHeight marks top-down rows). Answers the
    // number of source rows, or 0 (drawing nothing) for another bitmap format,
    // a width or height below 1, or null arguments.
    int32_t StretchDIBits(int32_t xDest, int32_t yDest, int32_t destWidth, int32_t destHeight, int32_t xSrc,
                          int32_t ySrc, int32_t srcWidth, int32_t srcHeight, const void* bits,
                          const BitmapInfo* info);

private:
    Surface* surface;
    Rect clip;   // surface pixels, within the surface
    Point origin; // surface position of logical (0, 0)
    Rect drawn;

    Pen pen = kBlackPen;
    Brush brush = kWhiteBrush;
    Font font;
    ColorRef textColour = Rgb(0, 0, 0);
    ColorRef bkColour = Rgb(255, 255, 255);
    BackgroundMode bkMode = BackgroundMode::Opaque;
    uint32_t textAlign = kAlignLeft | kAlignTop;
    RasterOp rop = RasterOp::CopyPen;
    StretchMode stretchMode = StretchMode::BlackOnWhite;
    MapMode mapMode = MapMode::Text;
    Point position;

    void NoteDrawn(const Rect& deviceArea);
    // Applies the raster operation with `colour` to one device pixel inside the clip.
    void Combine(int32_t dx, int32_t dy, ColorRef colour);
    void FillDevice(const Rect& deviceArea, ColorRef colour);
    void DrawText(int32_t x, int32_t y, uint32_t options, const Rect* rect, std::string_view text);
};
