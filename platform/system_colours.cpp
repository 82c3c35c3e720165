/*
 * Answers system colours from a changeable table that starts as a copy of a constant one, so that
 * a reset is a plain copy back.
 */
#include "platform/system_colours.h"

#include <array>
#include <cstddef>

namespace {

// The enumeration's value is the index here, so the rows must keep its order.
constexpr std::array<ColorRef, kSystemColourCount> kClassic = {
    Rgb(192, 192, 192), // ButtonFace
    Rgb(255, 255, 255), // ButtonHighlight
    Rgb(128, 128, 128), // ButtonShadow
    Rgb(64, 64, 64),    // DarkShadow3D
    Rgb(223, 223, 223), // Light3D
    Rgb(0, 0, 0),       // ButtonText
    Rgb(0, 0, 0),       // WindowText
    Rgb(255, 255, 255), // Window
    Rgb(128, 128, 128), // GrayText
    Rgb(0, 0, 0),       // InfoText
    Rgb(255, 255, 225), // InfoBackground
};

std::array<ColorRef, kSystemColourCount> current = kClassic;

bool InTable(SystemColour which)
{
    return int32_t(which) >= 0 && int32_t(which) < kSystemColourCount;
}

} // namespace

ColorRef GetSystemColour(SystemColour which)
{
    return InTable(which) ? current[size_t(which)] : Rgb(0, 0, 0);
}

void SetSystemColour(SystemColour which, ColorRef colour)
{
    // Only the low 24 bits, the three colour components, are stored.
    if (InTable(which))
        current[size_t(which)] = colour & 0x00FFFFFFu;
}

void ResetSystemColours()
{
    current = kClassic;
}
