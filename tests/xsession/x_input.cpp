// The pointer and keyboard of XClient: XTest's fake events, each carried
// out by the server before the call returns.

#include "tests/xsession/x_client.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <thread>

#include "tests/xsession/x_errors.h"

namespace xs {

namespace {

// Longer than Qt's double-click interval (400 ms), with room for a slow
// machine's scheduling.
constexpr std::chrono::milliseconds kSingleClickGap {600};

// The keysym of a Unicode character: Latin-1 has its own codes, everything
// else the Unicode range of keysyms.
KeySym KeysymOf(char32_t c)
{
    if (c == '\n')
        return XK_Return;
    if (c == '\t')
        return XK_Tab;
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF))
        return KeySym(c);
    if (c < 0xA0 || c > 0x10FFFF)
        return NoSymbol;
    return KeySym(0x01000000 | c);
}

// Decodes one UTF-8 character at `i`, advancing it; 0xFFFFFFFF when the
// bytes are not UTF-8.
char32_t NextCharacter(std::string_view text, size_t& i)
{
    const unsigned char lead = static_cast<unsigned char>(text[i++]);
    int more = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (more < 0)
        return 0xFFFFFFFF;
    char32_t c = more == 0 ? lead : lead & (0x3F >> more);
    for (; more > 0; --more) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0xFFFFFFFF;
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return c;
}

} // namespace

void XClient::MoveTo(Point p)
{
    // A move to where the pointer is still makes a motion event; skip it, so
    // that a program sees only the moves a hand would make.
    Window rootReturn, child;
    int x = 0, y = 0, windowX, windowY;
    unsigned int mask;
    if (XQueryPointer(display, root, &rootReturn, &child, &x, &y, &windowX, &windowY, &mask) && x == p.x && y == p.y)
        return;
    XTestFakeMotionEvent(display, DefaultScreen(display), p.x, p.y, CurrentTime);
    XSync(display, False);
}

void XClient::Button(int button, bool down)
{
    XTestFakeButtonEvent(display, unsigned(button), down ? True : False, CurrentTime);
    XSync(display, False);
}

void XClient::WaitOutDoubleClick()
{
    const auto since = std::chrono::steady_clock::now() - lastPress;
    if (since < kSingleClickGap)
        std::this_thread::sleep_for(kSingleClickGap - since);
}

void XClient::ButtonDown(Point p, int button)
{
    MoveTo(p);
    Button(button, true);
    lastPress = std::chrono::steady_clock::now();
}

void XClient::ButtonUp(Point p, int button)
{
    MoveTo(p);
    Button(button, false);
}

void XClient::Click(Point p, int button, unsigned modifiers)
{
    WaitOutDoubleClick();
    HoldModifiers(modifiers, true);
    ButtonDown(p, button);
    ButtonUp(p, button);
    HoldModifiers(modifiers, false);
}

void XClient::DoubleClick(Point p, int button)
{
    WaitOutDoubleClick();
    ButtonDown(p, button);
    ButtonUp(p, button);
    ButtonDown(p, button);
    ButtonUp(p, button);
}

void XClient::Drag(const std::vector<Point>& path, int button, unsigned modifiers)
{
    if (path.empty())
        return;
    WaitOutDoubleClick();
    HoldModifiers(modifiers, true);
    ButtonDown(path.front(), button);
    for (size_t i = 1; i < path.size(); ++i)
        MoveTo(path[i]);
    ButtonUp(path.back(), button);
    HoldModifiers(modifiers, false);
}

std::vector<Point> XClient::Line(Point from, Point to, int steps)
{
    std::vector<Point> points;
    if (steps < 2)
        return {from, to};
    for (int i = 0; i < steps; ++i)
        points.push_back({from.x + (to.x - from.x) * i / (steps - 1), from.y + (to.y - from.y) * i / (steps - 1)});
    return points;
}

void XClient::Wheel(Point p, int notches)
{
    MoveTo(p);
    const int button = notches > 0 ? 5 : 4;
    for (int i = 0; i < std::abs(notches); ++i) {
        Button(button, true);
        Button(button, false);
    }
}

std::optional<XClient::Stroke> XClient::StrokeFor(KeySym keysym)
{
    if (keysym == NoSymbol)
        return std::nullopt;
    if (const KeyCode code = XKeysymToKeycode(display, keysym)) {
        // Level 0 needs nothing, level 1 Shift; a keysym only on another
        // level or group (AltGr) goes to the spare key instead.
        for (int level = 0; level < 2; ++level)
            if (XkbKeycodeToKeysym(display, code, 0, level) == keysym)
                return Stroke {code, level == 1};
    }
    if (const auto kept = borrowed.find(keysym); kept != borrowed.end())
        return Stroke {kept->second, false};
    if (spareKeys.empty()) {
        // The keycodes without any keysym, found once.
        int low = 0, high = 0, perCode = 0;
        XDisplayKeycodes(display, &low, &high);
        KeySym* map = XGetKeyboardMapping(display, KeyCode(low), high - low + 1, &perCode);
        for (int code = high; code >= low && map; --code) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i)
                empty = empty && map[(code - low) * perCode + i] == NoSymbol;
            if (empty)
                spareKeys.push_back(KeyCode(code));
        }
        if (map)
            XFree(map);
        if (spareKeys.empty())
            return std::nullopt;
    }
    // A program looks a key up in the keymap as it is when it reads the
    // event, not as it was at the press, so a key that may still be read
    // keeps its keysym: each character gets a spare key of its own, and only
    // when all are taken is the one taken longest ago given again.
    const KeyCode code = spareKeys[nextSpare++ % spareKeys.size()];
    std::erase_if(borrowed, [&](const auto& entry) { return entry.second == code; });
    borrowed[keysym] = code;
    // Both levels, so that a Shift held by the caller changes nothing.
    KeySym both[2] = {keysym, keysym};
    XChangeKeyboardMapping(display, code, 2, both, 1);
    XSync(display, False);
    return Stroke {code, false};
}

bool XClient::KeyDown(KeySym keysym)
{
    const std::optional<Stroke> stroke = StrokeFor(keysym);
    if (!stroke)
        return false;
    XTestFakeKeyEvent(display, stroke->code, True, CurrentTime);
    XSync(display, False);
    return true;
}

bool XClient::KeyUp(KeySym keysym)
{
    const std::optional<Stroke> stroke = StrokeFor(keysym);
    if (!stroke)
        return false;
    XTestFakeKeyEvent(display, stroke->code, False, CurrentTime);
    XSync(display, False);
    return true;
}

void XClient::HoldModifiers(unsigned modifiers, bool down)
{
    const struct {
        unsigned flag;
        KeySym key;
    } keys[] = {{kShift, XK_Shift_L}, {kControl, XK_Control_L}, {kAlt, XK_Alt_L}};
    for (const auto& k : keys)
        if (modifiers & k.flag)
            down ? KeyDown(k.key) : KeyUp(k.key);
}

bool XClient::PressKey(KeySym keysym, unsigned modifiers)
{
    const std::optional<Stroke> stroke = StrokeFor(keysym);
    if (!stroke)
        return false;
    const unsigned held = modifiers | (stroke->shift ? unsigned(kShift) : 0u);
    HoldModifiers(held, true);
    XTestFakeKeyEvent(display, stroke->code, True, CurrentTime);
    XTestFakeKeyEvent(display, stroke->code, False, CurrentTime);
    XSync(display, False);
    HoldModifiers(held, false);
    return true;
}

bool XClient::Type(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const KeySym keysym = KeysymOf(NextCharacter(text, i));
        if (keysym == NoSymbol || !PressKey(keysym))
            return false;
    }
    return true;
}

} // namespace xs
