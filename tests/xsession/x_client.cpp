/*
 * Talks to an X server over one Xlib connection: it lists and finds windows, copies pixels off the
 * screen, and closes, focuses, raises, moves and resizes windows. Finding and waiting build on
 * TopLevelWindows, and the capture calls on Capture, so both sets share one view of stacking and
 * clipping. The Wait calls ask again until the answer fits or time runs out. Windows belong to
 * other programs and may vanish at any moment, so requests on them run under an XErrorTrap. Check
 * Connected() before calling the rest, as they use the connection unchecked.
 */
#include "tests/xsession/x_client.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "tests/xsession/x_errors.h"

namespace xs {

std::string ToString(Rect r)
{
    // A negative number brings its own minus sign, so only the others need a plus: "640x480-5+20".
    return std::to_string(r.width) + "x" + std::to_string(r.height) + (r.x < 0 ? "" : "+") + std::to_string(r.x) +
           (r.y < 0 ? "" : "+") + std::to_string(r.y);
}

namespace {

// Latin-1 (the type STRING) as UTF-8.
std::string Latin1ToUtf8(const unsigned char* bytes, size_t length)
{
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        if (bytes[i] < 0x80) {
            text += char(bytes[i]);
        } else {
            // A byte from 0x80 up becomes two: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
            text += char(0xC0 | (bytes[i] >> 6));
            text += char(0x80 | (bytes[i] & 0x3F));
        }
    }
    return text;
}

} // namespace

XClient::XClient(const std::string& name)
{
    InstallXErrorHandler();
    display = XOpenDisplay(name.c_str());
    if (!display) {
        problem = "cannot open display " + name;
        return;
    }
    int event, error, major, minor;
    // On this failure the connection stays open and the destructor closes it; Connected() is false
    // because the problem text is set.
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        problem = "the X server on " + name + " lacks the XTest extension";
        return;
    }
    root = DefaultRootWindow(display);
    // Never mapped here, so it does not show on the screen or in TopLevelWindows. Selecting
    // PropertyChangeMask makes the server report changes to its properties.
    helper = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(display, helper, PropertyChangeMask);
    XSync(display, False);
}

XClient::~XClient()
{
    if (display)
        XCloseDisplay(display);
}

Atom XClient::Intern(std::string_view name)
{
    // Xlib needs a terminated string, which a string_view does not promise, hence the copy. False
    // creates the atom when the server does not have it yet.
    return XInternAtom(display, std::string(name).c_str(), False);
}

std::string XClient::AtomName(Atom atom)
{
    XErrorTrap trap(display);
    char* name = XGetAtomName(display, atom);
    std::string text = name ? name : "";
    if (name)
        XFree(name);
    return text;
}

std::string XClient::Title(Window window)
{
    XErrorTrap trap(display);
    auto read = [&](Atom property, Atom* type) -> std::optional<std::string> {
        unsigned char* data = nullptr;
        int format = 0;
        unsigned long count = 0, after = 0;
        // The length is in 32-bit units, so up to 262144 bytes are read. A missing property leaves
        // data null and gives nothing.
        if (XGetWindowProperty(display, window, property, 0, 1 << 16, False, AnyPropertyType, type, &format, &count,
                               &after, &data) != Success ||
            !data)
            return std::nullopt;
        std::optional<std::string> text;
        // Only in format 8 is the item count also the byte count; other formats are not text and
        // give nothing.
        if (format == 8)
            text = *type == XA_STRING ? Latin1ToUtf8(data, count) : std::string(reinterpret_cast<char*>(data), count);
        XFree(data);
        return text;
    };
    Atom type = None;
    // The name counts only when its type is UTF8_STRING as well; otherwise WM_NAME decides, and a
    // window with neither has the title "".
    if (auto name = read(Intern("_NET_WM_NAME"), &type); name && type == Intern("UTF8_STRING"))
        return *name;
    // WM_NAME comes as STRING (Latin-1), UTF8_STRING, or compound text whose
    // ASCII part reads as it is.
    return read(XA_WM_NAME, &type).value_or("");
}

std::optional<Rect> XClient::Geometry(Window window)
{
    XErrorTrap trap(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return std::nullopt;
    int x = 0, y = 0;
    Window child;
    // The attributes give a position relative to the parent and outside the border. Translating
    // the inner corner (0, 0) to the root gives the screen position of the inside: a top-level
    // window placed at (10, 20) with a border of 2 yields (12, 22).
    if (!XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child) || trap.Failed())
        return std::nullopt;
    return Rect {x, y, attributes.width, attributes.height};
}

std::vector<TopWindow> XClient::TopLevelWindows()
{
    std::vector<TopWindow> windows;
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    // The server lists children from the bottom of the stack to the top, and the result keeps that
    // order; the searches for the topmost window walk it backwards.
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return windows;
    for (unsigned int i = 0; i < count; ++i) {
        // A window may go between the listing and these questions.
        XErrorTrap trap(display);
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || trap.Failed() ||
            attributes.map_state != IsViewable)
            continue;
        // Geometry and Title set traps of their own while the one above is active, so traps have
        // to nest.
        const std::optional<Rect> geometry = Geometry(children[i]);
        if (!geometry)
            continue;
        windows.push_back({children[i], Title(children[i]), *geometry, attributes.override_redirect != False});
    }
    if (children)
        XFree(children);
    return windows;
}

std::optional<TopWindow> XClient::FindWindow(std::string_view title)
{
    // Among windows with the same title the lowest in the stack is returned.
    for (const TopWindow& w : TopLevelWindows())
        if (w.title == title)
            return w;
    return std::nullopt;
}

std::optional<TopWindow> XClient::WaitForWindow(std::string_view title, std::chrono::milliseconds timeout)
{
    std::optional<TopWindow> found;
    WaitUntil([&] { return (found = FindWindow(title)).has_value(); }, timeout);
    return found;
}

std::optional<TopWindow> XClient::WaitForNewWindow(const std::vector<TopWindow>& known,
                                                   std::chrono::milliseconds timeout)
{
    std::optional<TopWindow> found;
    WaitUntil(
        [&] {
            const std::vector<TopWindow> now = TopLevelWindows();
            for (auto w = now.rbegin(); w != now.rend(); ++w) {
                // Windows are matched by id alone, so a new title or place does not make a window
                // new, while one that was hidden when the list was taken does count. With A and B
                // known and A, B, C, D now listed, D is found.
                const bool old = std::any_of(known.begin(), known.end(), [&](const TopWindow& k) { return k.id == w->id; });
                if (!old) {
                    found = *w;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

std::optional<TopWindow> XClient::TopmostWindowOtherThan(Window window)
{
    const std::vector<TopWindow> now = TopLevelWindows();
    for (auto w = now.rbegin(); w != now.rend(); ++w)
        if (w->id != window)
            return *w;
    return std::nullopt;
}

bool XClient::WaitForWindowGone(Window window, std::chrono::milliseconds timeout)
{
    // A window that was not viewable to begin with counts as gone at once.
    return WaitUntil(
        [&] {
            const std::vector<TopWindow> now = TopLevelWindows();
            return std::none_of(now.begin(), now.end(), [&](const TopWindow& w) { return w.id == window; });
        },
        timeout);
}

RgbImage XClient::Capture(Rect area)
{
    RgbImage image(area.width, area.height);
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    // XGetImage fails for a rectangle that leaves the screen, so only the visible part is asked
    // for. For x = -5 and width 10, left is 0 and right is 5, and columns 0 to 4 of the image stay
    // black.
    const int left = std::max(area.x, 0), top = std::max(area.y, 0);
    const int right = std::min(area.x + area.width, screenWidth), bottom = std::min(area.y + area.height, screenHeight);
    if (left >= right || top >= bottom)
        return image;
    XErrorTrap trap(display);
    XImage* shot = XGetImage(display, root, left, top, unsigned(right - left), unsigned(bottom - top), AllPlanes, ZPixmap);
    // A failed capture returns the black image in the requested size, so its size does not tell it
    // from a black screen.
    if (!shot)
        return image;
    // The masks say where each channel sits; on a 24-bit TrueColor screen
    // they are whole bytes of a 32-bit pixel.
    struct Channel {
        int shift = 0;
        unsigned long top = 0;
        explicit Channel(unsigned long mask)
        {
            // The test for a zero mask keeps this from looping forever; such a channel then reads
            // as 0.
            while (mask && !((mask >> shift) & 1))
                ++shift;
            top = mask >> shift;
        }
        // Scales the channel to 0..255. Mask 0xF800 gives shift 11 and top 31, so a value of 31
        // becomes 255 and 16 becomes 16 * 255 / 31 = 131.
        uint8_t Of(unsigned long pixel) const { return top ? uint8_t(((pixel >> shift) & top) * 255 / top) : 0; }
    };
    const Channel red(shot->red_mask), green(shot->green_mask), blue(shot->blue_mask);
    // When the pixel layout matches this machine's own, each pixel can be copied as one 32-bit
    // word; otherwise XGetPixel sorts out the size and byte order.
    const bool plain = shot->bits_per_pixel == 32 && shot->byte_order == LSBFirst &&
                       std::endian::native == std::endian::little;
    for (int y = top; y < bottom; ++y) {
        // Rows are bytes_per_line apart, which may include padding after the last pixel.
        const auto* row = reinterpret_cast<const unsigned char*>(shot->data) + size_t(y - top) * size_t(shot->bytes_per_line);
        for (int x = left; x < right; ++x) {
            unsigned long pixel;
            if (plain) {
                uint32_t word;
                std::memcpy(&word, row + size_t(x - left) * 4, 4);
                pixel = word;
            } else {
                pixel = XGetPixel(shot, x - left, y - top);
            }
            // Three origins meet here: x is on the screen, the shot starts at left, and the image
            // starts at area.x.
            image.Set(x - area.x, y - area.y, {red.Of(pixel), green.Of(pixel), blue.Of(pixel)});
        }
    }
    XDestroyImage(shot);
    return image;
}

RgbImage XClient::CaptureScreen()
{
    return Capture({0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))});
}

RgbImage XClient::CaptureWindow(Window window)
{
    const std::optional<Rect> area = Geometry(window);
    // A window that is gone gives an empty 0x0 picture, not a black one.
    return area ? Capture(*area) : RgbImage();
}

Rgb XClient::PixelAt(Point p)
{
    // The picture is 1x1 even when the point is off the screen, so At(0, 0) is in range and reads
    // black there.
    const RgbImage one = Capture({p.x, p.y, 1, 1});
    return one.At(0, 0);
}

testing::AssertionResult XClient::WaitForPixel(Point p, Rgb colour, std::chrono::milliseconds timeout)
{
    Rgb seen;
    // Stored on each try, so the failure message can name the colour of the last one.
    if (WaitUntil([&] { return (seen = PixelAt(p)) == colour; }, timeout))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the screen at (" << p.x << "," << p.y << ") shows " << ToString(seen)
                                       << ", not " << ToString(colour) << ", after " << timeout.count() << " ms";
}

testing::AssertionResult XClient::WaitForCapture(Rect area, const std::function<bool(const RgbImage&)>& test,
                                                 std::chrono::milliseconds timeout, RgbImage* last)
{
    RgbImage shot;
    // The test runs at least once. Each try copies the whole area from the server again, with 30
    // ms between tries.
    const bool passed = WaitUntil([&] { return test(shot = Capture(area)); }, timeout, std::chrono::milliseconds(30));
    // Filled on success and on failure alike, so a failing test can still save what was there.
    if (last)
        *last = shot;
    if (passed)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the screen at " << ToString(area) << " never passed the test within "
                                       << timeout.count() << " ms";
}

bool XClient::Close(Window window)
{
    XErrorTrap trap(display);
    Atom* protocols = nullptr;
    int count = 0;
    const Atom deleteWindow = Intern("WM_DELETE_WINDOW");
    bool takesIt = false;
    // Fails when the window has no WM_PROTOCOLS property; the list is then not set and must not be
    // freed.
    if (XGetWMProtocols(display, window, &protocols, &count)) {
        takesIt = std::find(protocols, protocols + count, deleteWindow) != protocols + count;
        XFree(protocols);
    }
    if (!takesIt || trap.Failed())
        return false;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = Intern("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask sends it to the window's owner, as managers do.
    XSendEvent(display, window, False, NoEventMask, &event);
    // True means that the request went out, not that the window closed: its program may ask the
    // user first. WaitForWindowGone tells when it has gone.
    return !trap.Failed();
}

bool XClient::Focus(Window window)
{
    XErrorTrap trap(display);
    XRaiseWindow(display, window);
    // The server refuses focus for a window that is not viewable, which is how Focus comes to
    // return false. Should the window be hidden later, focus reverts to whichever window is under
    // the pointer.
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    return !trap.Failed();
}

void XClient::Raise(Window window)
{
    XErrorTrap trap(display);
    XRaiseWindow(display, window);
}

void XClient::Move(Window window, Point topLeft)
{
    XErrorTrap trap(display);
    // Places the outer corner, border included, so Geometry afterwards reports a point further in
    // by the border's width.
    XMoveWindow(display, window, topLeft.x, topLeft.y);
}

void XClient::Resize(Window window, int width, int height)
{
    XErrorTrap trap(display);
    // X rejects a size of 0, and a negative one would turn into a huge unsigned number, so 1 is
    // the least.
    XResizeWindow(display, window, unsigned(std::max(width, 1)), unsigned(std::max(height, 1)));
}

} // namespace xs
