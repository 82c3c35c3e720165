#pragma once

#include "platform/geometry.h"

// The size of the primary screen in pixels; 0 x 0 while there is no
// application object or no screen. Tests may pretend another size.
Size ScreenSize();

// For tests: answers `size` from ScreenSize until ResetScreenSize.
void OverrideScreenSize(Size size);
void ResetScreenSize();
