#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/geometry.h"

class Window;

// For tests: the application object and the event loop, and what the screen
// shows, without including the desktop library. Tests run on the headless
// platform ("offscreen") unless QT_QPA_PLATFORM names another.

// Makes the application object on first need; the test program's main
// destroys it with EndTestApplication after the last test.
void EnsureTestApplication();
void EndTestApplication();

// Handles everything waiting (input, posted paints and moves, deletions).
void ProcessEvents();
// Runs the event loop for `ms` milliseconds: timers fire.
void RunEventLoopFor(int ms);
// Runs the event loop until `condition` holds or `timeoutMs` has passed;
// answers the condition's last value.
bool RunEventLoopUntil(const std::function<bool()>& condition, int timeoutMs);

// Waits until the window's top-level window is shown on the display.
bool WaitUntilShown(Window& window, int timeoutMs = 5000);

// A popup window (a tooltip) on the screen: where it stands, with the frame
// the desktop draws around it (none: the same rectangle), and its pixels as
// the screen gets them, 0xAARRGGBB row by row (alpha 0 where the screen
// beneath shows through).
struct PopupOnScreen {
    Rect screen;
    Rect withFrame;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> argb;
};
std::vector<PopupOnScreen> PopupsOnScreen();
// The popup windows that exist, shown or hidden: one hidden but never
// destroyed still holds what the desktop gave it.
int PopupWindowsInExistence();

// Identities of the widget with the keyboard focus and of the active
// window, to tell whether something took them; null for none.
const void* FocusedThing();
const void* ActiveThing();
