#pragma once

// GoogleTest first: Xlib's macros (None, Bool, Status) would break its headers.
#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/xsession/rgb_image.h"
#include "tests/xsession/wait.h"

namespace xs {

// One Xlib connection to a display, acting as the user and as the window
// manager that a bare server lacks. Coordinates are the root window's
// (the screen's) pixels. Every request that sends input or changes a
// window waits until the server has carried it out (XSync): when the call
// returns, the events it made are queued for the program under test, which
// may not have handled them yet, so tests then wait for what they expect to
// see (the Wait… calls) and never sleep for it.

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    Point Centre() const { return {x + width / 2, y + height / 2}; }
    // The point (dx, dy) from the top-left corner.
    Point At(int dx, int dy) const { return {x + dx, y + dy}; }
    bool Contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

std::string ToString(Rect r); // "640x480+10+20"

// A window that is a child of the root: without a window manager, every
// top-level window of every program, and the popups they put up (override
// redirect: menus, tips, a caption-less box).
struct TopWindow {
    Window id = None;
    std::string title; // _NET_WM_NAME, else WM_NAME, as UTF-8
    Rect geometry;     // the inside of the window on the screen; with no
                       // manager, the client area its program asked for
    bool overrideRedirect = false;
};

// Modifier keys held down around a click or a key.
enum Modifiers : unsigned { kNoModifiers = 0, kShift = 1, kControl = 2, kAlt = 4 };

class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // False when the display could not be opened or lacks the XTest
    // extension; Problem() says which.
    bool Connected() const { return display != nullptr && problem.empty(); }
    const std::string& Problem() const { return problem; }
    // The raw connection, for what this class does not cover.
    ::Display* Connection() const { return display; }

    // ---- Windows ----

    // The viewable top-level windows, bottom of the stack first.
    std::vector<TopWindow> TopLevelWindows();
    // The viewable top-level window with exactly this title, now.
    std::optional<TopWindow> FindWindow(std::string_view title);
    // The same, waiting until it is there.
    std::optional<TopWindow> WaitForWindow(std::string_view title, std::chrono::milliseconds timeout = kPatience);
    // The topmost viewable top-level window that is not in `known` (a list
    // taken before the action that opens a dialog or message box).
    std::optional<TopWindow> WaitForNewWindow(const std::vector<TopWindow>& known,
                                              std::chrono::milliseconds timeout = kPatience);
    // The topmost viewable top-level window other than `window`, now.
    std::optional<TopWindow> TopmostWindowOtherThan(Window window);
    // Waits until the window is destroyed or no longer viewable.
    bool WaitForWindowGone(Window window, std::chrono::milliseconds timeout = kPatience);
    // The inside of a window on the screen; nothing when it is gone.
    std::optional<Rect> Geometry(Window window);
    std::string Title(Window window);

    // ---- The screen, as the server holds it ----

    // The pixels of a rectangle of the screen (XGetImage on the root:
    // whatever window is on top is what comes back). Parts off the screen
    // are black.
    RgbImage Capture(Rect area);
    RgbImage CaptureScreen();
    RgbImage CaptureWindow(Window window); // its inside, as shown now
    Rgb PixelAt(Point p);
    // Waits until the screen shows `colour` at `p`; the failure names the
    // colour seen last.
    testing::AssertionResult WaitForPixel(Point p, Rgb colour, std::chrono::milliseconds timeout = kPatience);
    // Waits until a capture of `area` passes `test`; the last capture is
    // left in `last` when given.
    testing::AssertionResult WaitForCapture(Rect area, const std::function<bool(const RgbImage&)>& test,
                                            std::chrono::milliseconds timeout = kPatience, RgbImage* last = nullptr);

    // ---- Pointer (buttons 1 left, 2 middle, 3 right, 4/5 wheel) ----

    void MoveTo(Point p);
    void ButtonDown(Point p, int button = 1);
    void ButtonUp(Point p, int button = 1);
    // Press and release at `p`. A click never pairs with the press before
    // it into a double-click (Qt's interval is 400 ms): a click that comes
    // sooner waits out the rest of that time first.
    void Click(Point p, int button = 1, unsigned modifiers = kNoModifiers);
    void DoubleClick(Point p, int button = 1);
    // Press at the path's first point, one motion event per further point,
    // release at the last.
    void Drag(const std::vector<Point>& path, int button = 1, unsigned modifiers = kNoModifiers);
    // `steps` evenly spaced points from `from` to `to`, both included.
    static std::vector<Point> Line(Point from, Point to, int steps);
    // Turns the wheel over `p`: positive notches scroll down, negative up.
    void Wheel(Point p, int notches);

    // ---- Keyboard ----

    // The key that gives `keysym`, pressed or released on its own (no Shift
    // added): for holding a key down, modifiers included.
    bool KeyDown(KeySym keysym);
    bool KeyUp(KeySym keysym);
    // Press and release the key for `keysym` with `modifiers` held, adding
    // Shift where the keysym sits on the shifted level (XK_A, XK_question).
    // False when no key gives it.
    bool PressKey(KeySym keysym, unsigned modifiers = kNoModifiers);
    // Types UTF-8 text a key at a time ('\n' is Return, '\t' Tab). A
    // character that no key of the keymap gives is put on a spare keycode of
    // its own, which keeps it (Xvfb's keymap leaves 19 free). False (after
    // typing what came before) at a control character or bad UTF-8.
    bool Type(std::string_view text);

    // ---- What a window manager would do ----

    // Sends the close request (WM_PROTOCOLS / WM_DELETE_WINDOW) as a window
    // manager's close button does. False when the window does not take that
    // protocol (a manager would kill its client) or is gone.
    bool Close(Window window);
    // Raises the window and gives it the keyboard focus (XSetInputFocus), as
    // a manager does on a click. A Qt window takes keys once it has had the
    // FocusIn that this makes; without it Qt drops them (see the notes of
    // xsession.h). False when the window is gone or not viewable.
    bool Focus(Window window);
    void Raise(Window window);
    // Moves or resizes a top-level window as a user dragging its frame would.
    void Move(Window window, Point topLeft);
    void Resize(Window window, int width, int height);

    // ---- The CLIPBOARD selection, read as another program would ----

    Window ClipboardOwner();
    // The targets the owner offers (its TARGETS), nothing when there is no
    // owner or it does not answer.
    std::optional<std::vector<std::string>> ClipboardTargets(std::chrono::milliseconds timeout = kPatience);
    // The bytes under one target, incremental (INCR) transfers included;
    // nothing when the owner refuses or does not answer in time.
    std::optional<std::string> ReadClipboard(std::string_view target, std::chrono::milliseconds timeout = kPatience);

    Atom Intern(std::string_view name);
    std::string AtomName(Atom atom);

private:
    ::Display* display = nullptr;
    Window root = None;
    Window helper = None; // receives selections
    std::string problem;
    std::vector<KeyCode> spareKeys;         // keycodes the keymap leaves empty
    std::map<KeySym, KeyCode> borrowed;      // characters put on them
    size_t nextSpare = 0;
    std::chrono::steady_clock::time_point lastPress {};

    struct Stroke {
        KeyCode code = 0;
        bool shift = false;
    };
    std::optional<Stroke> StrokeFor(KeySym keysym);
    void HoldModifiers(unsigned modifiers, bool down);
    void Button(int button, bool down);
    void WaitOutDoubleClick();
    std::optional<std::string> ConvertClipboard(Atom target, std::chrono::milliseconds timeout, Atom* type);
    bool NextEvent(XEvent& event, std::chrono::steady_clock::time_point deadline,
                   const std::function<bool(const XEvent&)>& wanted);
};

} // namespace xs
