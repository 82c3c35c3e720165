// XClient reading the CLIPBOARD selection the way other programs do:
// ConvertSelection into a property of a window of its own, then the
// property, piece by piece when the owner sends it incrementally (INCR).

#include "tests/xsession/x_client.h"

#include <X11/Xatom.h>

#include <cstring>
#include <poll.h>

#include "tests/xsession/x_errors.h"

namespace xs {

namespace {

// The whole of a property as bytes (items of format 32 come as longs from
// Xlib and are narrowed back to 32 bits); nothing when it is missing.
std::optional<std::string> ReadProperty(Display* display, Window window, Atom property, Atom* type, int* format)
{
    std::string bytes;
    long offset = 0;
    for (;;) {
        unsigned char* data = nullptr;
        unsigned long count = 0, after = 0;
        // At most 4 MiB a reply, continued from where the last one ended.
        if (XGetWindowProperty(display, window, property, offset, 1 << 20, False, AnyPropertyType, type, format,
                               &count, &after, &data) != Success)
            return std::nullopt;
        if (*type == None) {
            if (data)
                XFree(data);
            return std::nullopt;
        }
        if (*format == 8) {
            bytes.append(reinterpret_cast<char*>(data), count);
        } else if (*format == 16) {
            for (unsigned long i = 0; i < count; ++i) {
                const uint16_t v = uint16_t(reinterpret_cast<short*>(data)[i]);
                bytes.append(reinterpret_cast<const char*>(&v), 2);
            }
        } else {
            for (unsigned long i = 0; i < count; ++i) {
                const uint32_t v = uint32_t(reinterpret_cast<long*>(data)[i]);
                bytes.append(reinterpret_cast<const char*>(&v), 4);
            }
        }
        if (data)
            XFree(data);
        offset += long(count * unsigned(*format) / 32);
        if (after == 0)
            return bytes;
    }
}

} // namespace

bool XClient::NextEvent(XEvent& event, std::chrono::steady_clock::time_point deadline,
                        const std::function<bool(const XEvent&)>& wanted)
{
    for (;;) {
        while (XPending(display)) {
            XNextEvent(display, &event);
            if (wanted(event))
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p {ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, int(std::min<long long>(left.count(), 100)));
    }
}

Window XClient::ClipboardOwner()
{
    return XGetSelectionOwner(display, Intern("CLIPBOARD"));
}

std::optional<std::string> XClient::ConvertClipboard(Atom target, std::chrono::milliseconds timeout, Atom* type)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const Atom clipboard = Intern("CLIPBOARD"), property = Intern("TESSVALE_XSESSION_PASTE"), incr = Intern("INCR");
    XDeleteProperty(display, helper, property);
    // Leftovers of an earlier transfer that ran out of time.
    XSync(display, False);
    XEvent stale;
    while (XCheckWindowEvent(display, helper, PropertyChangeMask, &stale)) {
    }
    while (XCheckTypedWindowEvent(display, helper, SelectionNotify, &stale)) {
    }
    XConvertSelection(display, clipboard, target, property, helper, CurrentTime);
    XFlush(display);

    XEvent event;
    if (!NextEvent(event, deadline, [&](const XEvent& e) {
            return e.type == SelectionNotify && e.xselection.requestor == helper && e.xselection.selection == clipboard;
        }))
        return std::nullopt;
    if (event.xselection.property == None)
        return std::nullopt;
    int format = 0;
    std::optional<std::string> bytes = ReadProperty(display, helper, property, type, &format);
    if (!bytes)
        return std::nullopt;
    // Deleting the property is what asks for the next piece of an INCR
    // transfer; the helper window already listens to property changes.
    XDeleteProperty(display, helper, property);
    XFlush(display);
    if (*type != incr)
        return bytes;

    std::string whole;
    for (;;) {
        if (!NextEvent(event, deadline, [&](const XEvent& e) {
                return e.type == PropertyNotify && e.xproperty.window == helper && e.xproperty.atom == property &&
                       e.xproperty.state == PropertyNewValue;
            }))
            return std::nullopt;
        const std::optional<std::string> piece = ReadProperty(display, helper, property, type, &format);
        XDeleteProperty(display, helper, property);
        XFlush(display);
        if (!piece)
            return std::nullopt;
        if (piece->empty())
            return whole;
        whole += *piece;
    }
}

std::optional<std::vector<std::string>> XClient::ClipboardTargets(std::chrono::milliseconds timeout)
{
    Atom type = None;
    const std::optional<std::string> bytes = ConvertClipboard(Intern("TARGETS"), timeout, &type);
    if (!bytes || type != XA_ATOM)
        return std::nullopt;
    std::vector<std::string> names;
    for (size_t i = 0; i + 4 <= bytes->size(); i += 4) {
        uint32_t atom;
        std::memcpy(&atom, bytes->data() + i, 4);
        names.push_back(AtomName(atom));
    }
    return names;
}

std::optional<std::string> XClient::ReadClipboard(std::string_view target, std::chrono::milliseconds timeout)
{
    Atom type = None;
    return ConvertClipboard(Intern(target), timeout, &type);
}

} // namespace xs
