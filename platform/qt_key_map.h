#pragma once

// Platform-internal: between Qt's key events and virtual-key codes.

#include <cstdint>

class QKeyEvent;

// The virtual-key code of a key event; 0 when the key has none.
uint32_t VirtualKeyOf(const QKeyEvent& event);

// The Qt key (a Qt::Key value) that a key with the code `vk` sends, as the
// keyboard's own key rather than the keypad's; Qt::Key_unknown when the code
// has none. For tests that press keys through Qt's event path.
int QtKeyOf(uint32_t vk);
