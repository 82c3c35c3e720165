#pragma once

// Platform-internal: from Qt's key events to virtual-key codes.

#include <cstdint>

class QKeyEvent;

// The virtual-key code of a key event; 0 when the key has none.
uint32_t VirtualKeyOf(const QKeyEvent& event);
