#pragma once

#include <cstdint>
#include <string_view>

#include "platform/geometry.h"

class Window;

// For tests: the desktop's input, delivered to a window along the path real
// events take (through the desktop library's event queue to the window that
// the point or the focus names, then to the window's handlers), so that
// tests drive windows without including the desktop library.
//
// Points are in the client coordinates of the window given; the event goes
// to whatever the desktop would give it to at that place (a child window,
// the window holding the capture). Each call returns once the event has been
// handled, and runs nothing else: posted work (paints, the move a released
// capture owes) waits for ProcessEvents or the event loop, as it does when
// the user's input comes faster than the program. Buttons held by earlier
// presses stay held in later events until their release.
//
// The desktop knows where the pointer is: a move to where it already is is
// no move and reaches no one, and a press or release somewhere else comes
// after a move there.
namespace TestInput {

enum class Button { Left, Right, Middle };

// Modifier keys held during an event.
constexpr uint32_t kNoKeys = 0;
constexpr uint32_t kShift = 0x1;
constexpr uint32_t kControl = 0x2;
constexpr uint32_t kAlt = 0x4;

void Move(Window& window, Point client, uint32_t keys = kNoKeys);
void Press(Window& window, Button button, Point client, uint32_t keys = kNoKeys);
void Release(Window& window, Button button, Point client, uint32_t keys = kNoKeys);
// Press and release in place.
void Click(Window& window, Button button, Point client, uint32_t keys = kNoKeys);
// Press, release, press, release in place, quickly enough for a double-click.
void DoubleClick(Window& window, Button button, Point client, uint32_t keys = kNoKeys);

// The pointer away from every window, no button and no modifier key held:
// for the start of a test, so that where an earlier one left the pointer
// (where this test's first move may go) or a button it left held does not
// carry over.
void ParkPointer();

// A key going down (and, with KeyUp, up again) in the window, which takes the
// keyboard focus first. `virtualKey` is a code of virtual_keys.h; letters,
// digits and the space carry their character as well.
void KeyDown(Window& window, uint32_t virtualKey, uint32_t keys = kNoKeys, bool autoRepeat = false);
void KeyUp(Window& window, uint32_t virtualKey, uint32_t keys = kNoKeys);
// Characters typed into the window.
void Type(Window& window, std::string_view text);

// The window manager's close request (the title bar's close button) for a
// top-level window.
void RequestClose(Window& window);

} // namespace TestInput
