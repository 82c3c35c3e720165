// A small X client for the harness's own tests: a window with a known
// picture that says on standard output what reached it. Plain Xlib and
// nothing of the harness, so that each side checks the other.
//
//   probe_window --title T [--wm-name-only] [--size WxH] [--at X,Y]
//                [--offer TARGET FILE] [--chunk BYTES] [--paste TARGET FILE]
//
// The left half of the window is red, the right half blue, at whatever size
// it has. --wm-name-only sets the title as Latin-1 WM_NAME alone, as old
// programs do. --offer owns the CLIPBOARD with the file's bytes under TARGET,
// incrementally past --chunk bytes. --paste makes Ctrl+V read TARGET from the
// CLIPBOARD into FILE.
//
// One line per event, in window coordinates, times in server milliseconds:
//   focus-in | focus-out
//   button-press B X Y STATE TIME | button-release B X Y STATE TIME
//   motion X Y STATE                  (only while a button is held)
//   key-press KEYSYM STATE | key-release KEYSYM STATE   (keysym in hex; the
//                                     keymap's level 2 with Shift, else level 1)
//   size W H
//   clipboard-owned | clipboard-request TARGET | clipboard-lost
//   clipboard-sent TARGET BYTES whole|incrementally
//   pasted TARGET BYTES | paste-refused TARGET
//   delete-window                     (then it exits with 0)

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string title = "probe";
    bool wmNameOnly = false;
    int width = 300, height = 200, x = 50, y = 40;
    std::string offerTarget, offerFile, pasteTarget, pasteFile;
    size_t chunk = 1 << 20;
};

[[noreturn]] void Usage(const char* why)
{
    std::fprintf(stderr, "probe_window: %s\n", why);
    std::exit(2);
}

Options Parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc)
                Usage(("missing value after " + a).c_str());
            return argv[++i];
        };
        if (a == "--title")
            o.title = next();
        else if (a == "--wm-name-only")
            o.wmNameOnly = true;
        else if (a == "--size") {
            if (std::sscanf(next().c_str(), "%dx%d", &o.width, &o.height) != 2)
                Usage("--size takes WxH");
        } else if (a == "--at") {
            if (std::sscanf(next().c_str(), "%d,%d", &o.x, &o.y) != 2)
                Usage("--at takes X,Y");
        } else if (a == "--offer") {
            o.offerTarget = next();
            o.offerFile = next();
        } else if (a == "--paste") {
            o.pasteTarget = next();
            o.pasteFile = next();
        } else if (a == "--chunk")
            o.chunk = std::strtoul(next().c_str(), nullptr, 10);
        else
            Usage(("unknown argument " + a).c_str());
    }
    return o;
}

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
    std::fflush(stdout);
}

// UTF-8 to Latin-1, for the old title property; other characters become '?'.
std::string ToLatin1(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += char(c);
        } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
            const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3Fu);
            out += code < 0x100 ? char(code) : '?';
        } else {
            while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
                ++i;
            out += '?';
        }
    }
    return out;
}

class Probe {
public:
    explicit Probe(const Options& options) : o(options)
    {
        d = XOpenDisplay(nullptr);
        if (!d)
            Usage("cannot open the display");
        width = o.width;
        height = o.height;
        XSetWindowAttributes a {};
        a.background_pixel = BlackPixel(d, DefaultScreen(d));
        a.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | ButtonMotionMask |
                       KeyPressMask | KeyReleaseMask | FocusChangeMask | PropertyChangeMask;
        w = XCreateWindow(d, DefaultRootWindow(d), o.x, o.y, unsigned(width), unsigned(height), 0, CopyFromParent,
                          InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
        const std::string latin1 = ToLatin1(o.title);
        XChangeProperty(d, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin1.data()), int(latin1.size()));
        if (!o.wmNameOnly)
            XChangeProperty(d, w, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(o.title.data()), int(o.title.size()));
        Atom protocols[] = {Intern("WM_DELETE_WINDOW")};
        XSetWMProtocols(d, w, protocols, 1);
        gc = XCreateGC(d, w, 0, nullptr);
        red = Colour(0xFFFF, 0, 0);
        blue = Colour(0, 0, 0xFFFF);
        XMapWindow(d, w);
        if (!o.offerTarget.empty())
            Own();
    }

    int Run()
    {
        for (;;) {
            XEvent e;
            XNextEvent(d, &e);
            switch (e.type) {
            case Expose:
                if (e.xexpose.count == 0)
                    Paint();
                break;
            case ConfigureNotify:
                if (e.xconfigure.width != width || e.xconfigure.height != height) {
                    width = e.xconfigure.width;
                    height = e.xconfigure.height;
                    Say("size %d %d", width, height);
                    Paint();
                }
                break;
            case FocusIn:
                Say("focus-in");
                break;
            case FocusOut:
                Say("focus-out");
                break;
            case ButtonPress:
            case ButtonRelease:
                Say("%s %u %d %d 0x%x %lu", e.type == ButtonPress ? "button-press" : "button-release", e.xbutton.button,
                    e.xbutton.x, e.xbutton.y, e.xbutton.state, e.xbutton.time);
                break;
            case MotionNotify:
                Say("motion %d %d 0x%x", e.xmotion.x, e.xmotion.y, e.xmotion.state);
                break;
            case KeyPress:
            case KeyRelease: {
                const KeySym sym = KeysymOf(e.xkey);
                Say("%s 0x%lx 0x%x", e.type == KeyPress ? "key-press" : "key-release", sym, e.xkey.state);
                if (e.type == KeyPress && (sym == XK_v || sym == XK_V) && (e.xkey.state & ControlMask) &&
                    !o.pasteTarget.empty())
                    StartPaste(e.xkey.time);
                break;
            }
            case ClientMessage:
                if (e.xclient.message_type == Intern("WM_PROTOCOLS") &&
                    ::Atom(e.xclient.data.l[0]) == Intern("WM_DELETE_WINDOW")) {
                    Say("delete-window");
                    XCloseDisplay(d);
                    return 0;
                }
                break;
            case SelectionRequest:
                Answer(e.xselectionrequest);
                break;
            case SelectionClear:
                Say("clipboard-lost");
                break;
            case SelectionNotify:
                Pasted(e.xselection);
                break;
            case PropertyNotify:
                if (e.xproperty.window == w)
                    PastePiece(e.xproperty);
                else
                    SendPiece(e.xproperty);
                break;
            }
        }
    }

private:
    Options o;
    Display* d = nullptr;
    Window w = None;
    GC gc = nullptr;
    int width = 0, height = 0;
    unsigned long red = 0, blue = 0;

    std::string offer;
    Window incrTo = None;
    ::Atom incrProperty = None;
    size_t incrSent = 0;
    bool incrActive = false;

    bool pasting = false, pasteIncr = false;
    std::string pasted;

    ::Atom Intern(const char* name) { return XInternAtom(d, name, False); }

    unsigned long Colour(unsigned short r, unsigned short g, unsigned short b)
    {
        XColor c {};
        c.red = r;
        c.green = g;
        c.blue = b;
        XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &c);
        return c.pixel;
    }

    // The key's keysym as the server's keymap has it now. Xlib's own cache
    // may not have caught up with a keymap change made just before the
    // press (it hears of XKB's changes lazily), and the harness never gives
    // a key another keysym while a press of it may still be read, so the
    // server's map now is the map at the press.
    KeySym KeysymOf(const XKeyEvent& key)
    {
        int perCode = 0;
        KeySym* syms = XGetKeyboardMapping(d, KeyCode(key.keycode), 1, &perCode);
        if (!syms)
            return NoSymbol;
        const KeySym plain = syms[0];
        KeySym shifted = perCode > 1 ? syms[1] : NoSymbol;
        XFree(syms);
        if (shifted == NoSymbol) {
            KeySym lower, upper;
            XConvertCase(plain, &lower, &upper);
            shifted = upper;
        }
        return (key.state & ShiftMask) ? shifted : plain;
    }

    void Paint()
    {
        XSetForeground(d, gc, red);
        XFillRectangle(d, w, gc, 0, 0, unsigned(width / 2), unsigned(height));
        XSetForeground(d, gc, blue);
        XFillRectangle(d, w, gc, width / 2, 0, unsigned(width - width / 2), unsigned(height));
        XFlush(d);
    }

    std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            Usage(("cannot read " + path).c_str());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Takes the CLIPBOARD with a server time got from an empty append.
    void Own()
    {
        offer = ReadFile(o.offerFile);
        XChangeProperty(d, w, Intern("PROBE_STAMP"), XA_INTEGER, 32, PropModeAppend, nullptr, 0);
        XEvent e;
        XWindowEvent(d, w, PropertyChangeMask, &e);
        XSetSelectionOwner(d, Intern("CLIPBOARD"), w, e.xproperty.time);
        if (XGetSelectionOwner(d, Intern("CLIPBOARD")) == w)
            Say("clipboard-owned");
    }

    void Answer(const XSelectionRequestEvent& r)
    {
        char* name = XGetAtomName(d, r.target);
        Say("clipboard-request %s", name ? name : "?");
        const bool wanted = name && o.offerTarget == name;
        if (name)
            XFree(name);
        const ::Atom property = r.property != None ? r.property : r.target;
        bool ok = true;
        if (r.target == Intern("TARGETS")) {
            ::Atom targets[] = {Intern("TARGETS"), Intern(o.offerTarget.c_str())};
            XChangeProperty(d, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(targets), 2);
        } else if (wanted && offer.size() <= o.chunk) {
            XChangeProperty(d, r.requestor, property, r.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offer.data()), int(offer.size()));
            Say("clipboard-sent %s %zu whole", o.offerTarget.c_str(), offer.size());
        } else if (wanted && !incrActive) {
            XSelectInput(d, r.requestor, PropertyChangeMask);
            long size = long(offer.size());
            XChangeProperty(d, r.requestor, property, Intern("INCR"), 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&size), 1);
            incrTo = r.requestor;
            incrProperty = property;
            incrSent = 0;
            incrActive = true;
        } else {
            ok = false;
        }
        XEvent n {};
        n.xselection.type = SelectionNotify;
        n.xselection.requestor = r.requestor;
        n.xselection.selection = r.selection;
        n.xselection.target = r.target;
        n.xselection.property = ok ? property : None;
        n.xselection.time = r.time;
        XSendEvent(d, r.requestor, False, NoEventMask, &n);
        XFlush(d);
    }

    void SendPiece(const XPropertyEvent& e)
    {
        if (!incrActive || e.window != incrTo || e.atom != incrProperty || e.state != PropertyDelete)
            return;
        const size_t piece = std::min(o.chunk, offer.size() - incrSent);
        XChangeProperty(d, incrTo, incrProperty, Intern(o.offerTarget.c_str()), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offer.data() + incrSent), int(piece));
        incrSent += piece;
        if (piece == 0) {
            XSelectInput(d, incrTo, NoEventMask);
            incrActive = false;
            Say("clipboard-sent %s %zu incrementally", o.offerTarget.c_str(), offer.size());
        }
        XFlush(d);
    }

    void StartPaste(Time time)
    {
        pasting = true;
        pasteIncr = false;
        pasted.clear();
        XConvertSelection(d, Intern("CLIPBOARD"), Intern(o.pasteTarget.c_str()), Intern("PROBE_PASTE"), w, time);
        XFlush(d);
    }

    // Takes the whole property and deletes it; false when it is missing.
    bool Take(std::string& bytes, ::Atom& type)
    {
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, Intern("PROBE_PASTE"), 0, 0x7FFFFFF, True, AnyPropertyType, &type, &format, &count,
                               &after, &data) != Success ||
            type == None)
            return false;
        bytes.assign(reinterpret_cast<char*>(data), format == 8 ? count : 0);
        XFree(data);
        return true;
    }

    void Pasted(const XSelectionEvent& e)
    {
        if (!pasting)
            return;
        std::string bytes;
        ::Atom type = None;
        if (e.property == None || !Take(bytes, type)) {
            pasting = false;
            Say("paste-refused %s", o.pasteTarget.c_str());
            return;
        }
        if (type == Intern("INCR")) {
            pasteIncr = true; // deleting the property asked for the first piece
            return;
        }
        Finish(bytes);
    }

    void PastePiece(const XPropertyEvent& e)
    {
        if (!pasting || !pasteIncr || e.atom != Intern("PROBE_PASTE") || e.state != PropertyNewValue)
            return;
        std::string bytes;
        ::Atom type = None;
        if (!Take(bytes, type))
            return;
        if (bytes.empty())
            Finish(pasted);
        else
            pasted += bytes;
    }

    void Finish(const std::string& bytes)
    {
        pasting = false;
        std::ofstream(o.pasteFile, std::ios::binary) << bytes;
        Say("pasted %s %zu", o.pasteTarget.c_str(), bytes.size());
    }
};

} // namespace

int main(int argc, char** argv)
{
    Probe probe(Parse(argc, argv));
    return probe.Run();
}
