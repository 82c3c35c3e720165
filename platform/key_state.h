#pragma once

#include <cstdint>

// Whether a modifier key is held at this moment, as the desktop answers it:
// negative while kVkShift, kVkControl or kVkMenu (virtual_keys.h) is down,
// else 0. Any other key, and any key without an application object, answers 0.
int16_t GetKeyState(uint32_t virtualKey);
