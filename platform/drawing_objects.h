#pragma once

#include <cstdint>
#include <string>

#include "platform/geometry.h"

// Pens, brushes and fonts are plain descriptors: a device context copies the
// one selected into it, so the caller may let its own object go at any time.
// Nothing here is a Qt object; fonts are resolved when text is drawn.

enum class PenStyle : int32_t {
    Solid,
    Null, // draws nothing
};

struct Pen {
    PenStyle style = PenStyle::Solid;
    int32_t width = 1; // pixels; 0 counts as 1
    ColorRef colour = Rgb(0, 0, 0);

    bool operator==(const Pen&) const = default;
};

enum class BrushStyle : int32_t {
    Solid,
    Null, // hollow: fills nothing
};

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    ColorRef colour = Rgb(255, 255, 255);

    bool operator==(const Brush&) const = default;
};

// A font request. Face names of the classic desktop fonts resolve to the
// metric-compatible Liberation families ("Arial" is Liberation Sans).
struct Font {
    std::string face;       // "" asks for the default sans face
    int32_t height = 0;     // < 0: character height in pixels (cell less internal
                            // leading); > 0: cell height; 0: the default, 12 pixels
    int32_t width = 0;      // average character width in pixels; 0: the face's own
    int32_t escapement = 0; // direction of the text, tenths of a degree anticlockwise
    int32_t orientation = 0; // kept for completeness; text follows escapement
    int32_t weight = 0;     // 100..900, 400 normal, 700 bold; 0: normal
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const Font&) const = default;
};

constexpr Pen SolidPen(ColorRef colour, int32_t width = 1)
{
    return Pen{PenStyle::Solid, width, colour};
}

constexpr Brush SolidBrush(ColorRef colour)
{
    return Brush{BrushStyle::Solid, colour};
}

// Stock objects.
inline constexpr Pen kBlackPen{PenStyle::Solid, 1, Rgb(0, 0, 0)};
inline constexpr Pen kWhitePen{PenStyle::Solid, 1, Rgb(255, 255, 255)};
inline constexpr Pen kNullPen{PenStyle::Null, 1, Rgb(0, 0, 0)};
inline constexpr Brush kWhiteBrush{BrushStyle::Solid, Rgb(255, 255, 255)};
inline constexpr Brush kLightGrayBrush{BrushStyle::Solid, Rgb(192, 192, 192)};
inline constexpr Brush kGrayBrush{BrushStyle::Solid, Rgb(128, 128, 128)};
inline constexpr Brush kDarkGrayBrush{BrushStyle::Solid, Rgb(64, 64, 64)};
inline constexpr Brush kBlackBrush{BrushStyle::Solid, Rgb(0, 0, 0)};
inline constexpr Brush kNullBrush{BrushStyle::Null, Rgb(0, 0, 0)};

// The font a new device context holds: the default sans face, 12 pixels, bold.
Font SystemFont();
