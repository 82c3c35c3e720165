#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whether a display server is there to talk to, found by connecting to its
// socket and closing the connection again at once: no display library is
// loaded and the server is sent nothing. Qt ends the whole program when it
// cannot reach the display it picks, so the command-line mode asks first.

// A DISPLAY value taken apart: "[host]:N[.S]".
struct XDisplayName {
    std::string host; // empty for this machine's local socket (also for "unix")
    int number = 0;   // N; the screen S plays no part in reaching the server
};

// The parts of a DISPLAY value, or nothing when it is not of the form
// "[host]:N[.S]" (N and S decimal; a host in brackets is an IPv6 address).
std::optional<XDisplayName> ParseXDisplay(std::string_view display);

// The X server named by a DISPLAY value accepts a connection: on this
// machine through /tmp/.X11-unix/XN or its abstract twin, elsewhere by TCP
// on port 6000 + N, waiting at most about a second. A malformed value is
// never reachable.
bool XServerReachable(std::string_view display);

// The Wayland compositor named by a WAYLAND_DISPLAY value accepts a
// connection: an absolute path is the socket itself, any other name is a
// socket in the runtime folder (XDG_RUNTIME_DIR).
bool WaylandReachable(std::string_view waylandDisplay, std::string_view runtimeDir);

// What decides whether Qt can show a window, as read from the environment.
struct DisplaySettings {
    std::string display;        // DISPLAY
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string runtimeDir;     // XDG_RUNTIME_DIR
    std::string qtPlatform;     // QT_QPA_PLATFORM
};

DisplaySettings DisplaySettingsFromEnvironment();

// True when Qt would find a display that answers. Without DISPLAY and
// WAYLAND_DISPLAY, or with the Qt platform "offscreen" or "minimal" (they
// draw nowhere), there is none. A Qt platform list names what Qt tries, in
// order: "xcb" needs the X server, "wayland…" the compositor, and any other
// platform is the user's own choice and is taken as it is. Without a list,
// either server will do.
bool DisplayReachable(const DisplaySettings& settings);

// True when a window can be shown: DISPLAY or WAYLAND_DISPLAY names a server
// that answers and the Qt platform is not one that draws nowhere
// ("offscreen", "minimal").
bool HasDisplay();

// Whether a Qt platform, named without its options, draws nowhere
// ("offscreen", "minimal").
bool DrawsNowhere(std::string_view platformName);

// True when QT_QPA_PLATFORM begins with "offscreen" or "minimal": the window
// then runs without any display (the tests run it so).
bool HeadlessPlatformChosen();
