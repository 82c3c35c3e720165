#pragma once

#include <cstdint>

// Fixed sizes of the parts of a window that are not its client area. They do
// not follow the desktop's theme, so a window given the same outer rectangle
// always gets the same client size.
constexpr int32_t kSizingBorder = 4;   // each side of a top-level window with a sizing border
constexpr int32_t kThinBorder = 1;     // each side of a window with a plain border
constexpr int32_t kCaptionHeight = 19; // title bar of a top-level window, its lower line included
constexpr int32_t kClientEdge = 2;     // each side, for the sunken client edge
constexpr int32_t kScrollBarWidth = 16;  // a vertical scroll bar
constexpr int32_t kScrollBarHeight = 16; // a horizontal scroll bar
