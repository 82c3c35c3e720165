#pragma once

#include "platform/geometry.h"

// The desktop's system colours, from a fixed classic table so that every
// machine paints the same pixels. Tests may override an entry.
enum class SystemColour : int32_t {
    ButtonFace,      // 192, 192, 192
    ButtonHighlight, // 255, 255, 255
    ButtonShadow,    // 128, 128, 128
    DarkShadow3D,    // 64, 64, 64
    Light3D,         // 223, 223, 223
    ButtonText,      // black
    WindowText,      // black
    Window,          // white
    GrayText,        // 128, 128, 128
    InfoText,        // black
    InfoBackground,  // 255, 255, 225
};

inline constexpr int32_t kSystemColourCount = 11;

// The colour of an entry; black for a value outside the enumeration.
ColorRef GetSystemColour(SystemColour which);

// For tests: replaces one entry until ResetSystemColours.
void SetSystemColour(SystemColour which, ColorRef colour);
void ResetSystemColours();
