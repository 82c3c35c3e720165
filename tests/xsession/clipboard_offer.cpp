/*
 * Owns the CLIPBOARD selection on an X connection of its own and serves the given targets to other
 * clients until it is destroyed. The Owner constructor connects, takes the selection and then
 * starts a thread running Serve, which hands requests to Answer and property changes to Continue.
 * Data larger than one chunk goes out in pieces by the INCR protocol, one for each time the
 * requestor deletes the property. Once the thread runs, it alone uses the connection and the
 * transfers; callers see its work through two atomics and a list behind a mutex.
 */
#include "tests/xsession/clipboard_offer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "tests/xsession/x_errors.h"

namespace xs {

struct ClipboardOffer::Owner {
    // An incremental transfer under way, found again by requestor and property when a
    // PropertyNotify arrives.
    struct Transfer {
        Window requestor;
        Atom property;
        Atom type;
        // Points into byName, which is not changed after construction.
        const std::string* data;
        // Bytes handed over so far.
        size_t offset;
    };

    Display* display = nullptr;
    Window window = None;
    // Server time at which the selection was taken, also the answer to TIMESTAMP.
    Time since = CurrentTime;
    size_t chunk = 0;
    std::map<std::string, std::string> byName;
    std::vector<std::pair<Atom, const std::string*>> offered; // in the names' order
    std::vector<Transfer> transfers;
    std::atomic<bool> owning {false};
    // Counts transfers whose closing empty piece was written; the requestor may not have read it
    // yet.
    std::atomic<int> completedIncr {0};
    // Written only in the constructor before the thread starts, so it is read without the lock.
    std::string problem;
    // Pipe on which the destructor wakes the server thread; -1 marks an end that was never opened.
    int wake[2] = {-1, -1};
    std::thread server;
    // Guards requests, the only list that the thread and the callers share.
    mutable std::mutex lock;
    std::vector<std::string> requests;

    Owner(const std::string& display, std::map<std::string, std::string> targets, size_t chunk);
    ~Owner();
    void Serve();
    void Answer(const XSelectionRequestEvent& request);
    void Continue(const XPropertyEvent& event);
};

ClipboardOffer::ClipboardOffer(const std::string& display, std::map<std::string, std::string> targets, size_t chunk)
    : owner(std::make_unique<Owner>(display, std::move(targets), chunk))
{
}

// Defined here because unique_ptr needs the complete Owner to delete it.
ClipboardOffer::~ClipboardOffer() = default;

bool ClipboardOffer::Owning() const
{
    return owner->owning;
}

const std::string& ClipboardOffer::Problem() const
{
    return owner->problem;
}

int ClipboardOffer::CompletedIncrementalTransfers() const
{
    return owner->completedIncr;
}

std::vector<std::string> ClipboardOffer::Requests() const
{
    std::lock_guard<std::mutex> guard(owner->lock);
    // Returns a copy made under the lock, as the thread may append at any time.
    return owner->requests;
}

ClipboardOffer::Owner::Owner(const std::string& name, std::map<std::string, std::string> targets, size_t chunkSize)
    : byName(std::move(targets))
{
    InstallXErrorHandler();
    display = XOpenDisplay(name.c_str());
    if (!display) {
        problem = "cannot open display " + name;
        return;
    }
    // What one ChangeProperty may carry, less room for its header.
    const long units = XExtendedMaxRequestSize(display) ? XExtendedMaxRequestSize(display) : XMaxRequestSize(display);
    // The request size is counted in units of 4 bytes: 65535 units give 262140 - 100 = 262040
    // bytes. A chunkSize of 0 selects this limit, and a larger one is cut to it.
    const size_t most = size_t(units) * 4 - 100;
    chunk = chunkSize ? std::min(chunkSize, most) : most;
    for (const auto& [target, bytes] : byName)
        offered.emplace_back(XInternAtom(display, target.c_str(), False), &bytes);

    // Never mapped; it serves only to own the selection and receive events.
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
    // Owners should name the time they took the selection: an empty append
    // to a property of our own makes the server tell it.
    XSelectInput(display, window, PropertyChangeMask);
    const Atom stamp = XInternAtom(display, "TESSVALE_XSESSION_STAMP", False);
    XChangeProperty(display, window, stamp, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
    XEvent event;
    // Blocks until the append is reported. PropertyChangeMask must be selected before the append,
    // or the event would never come.
    XWindowEvent(display, window, PropertyChangeMask, &event);
    since = event.xproperty.time;

    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XSetSelectionOwner(display, clipboard, window, since);
    // Setting the owner brings no reply, and the server ignores a time it considers too old, so
    // only asking back shows whether it worked.
    if (XGetSelectionOwner(display, clipboard) != window) {
        problem = "the server did not give the CLIPBOARD selection";
        return;
    }
    owning = true;
    if (pipe2(wake, O_CLOEXEC) != 0) {
        problem = "pipe failed";
        return;
    }
    // Started last, when everything that Serve reads is in place.
    server = std::thread([this] { Serve(); });
}

ClipboardOffer::Owner::~Owner()
{
    // Not joinable if the constructor gave up early; then there is no thread to wake.
    if (server.joinable()) {
        (void)!write(wake[1], "x", 1);
        // The thread must have ended before its pipe and its connection are closed.
        server.join();
    }
    for (int fd : wake)
        if (fd >= 0)
            close(fd);
    // Closing the connection destroys the window and so gives up the selection.
    if (display)
        XCloseDisplay(display);
}

void ClipboardOffer::Owner::Serve()
{
    for (;;) {
        // Xlib may already have read events into its own queue, where poll cannot see them, so the
        // queue is emptied before each wait.
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionRequest)
                Answer(event.xselectionrequest);
            else if (event.type == SelectionClear)
                owning = false;
            else if (event.type == PropertyNotify)
                Continue(event.xproperty);
        }
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        // The destructor's byte ends the loop. Losing the selection does not, so transfers already
        // begun can still finish.
        if (fds[1].revents)
            return;
    }
}

void ClipboardOffer::Owner::Answer(const XSelectionRequestEvent& request)
{
    char* name = XGetAtomName(display, request.target);
    {
        std::lock_guard<std::mutex> guard(lock);
        requests.push_back(name ? name : "");
    }
    if (name)
        XFree(name);

    // Clients of the old conventions name no property: use the target.
    const Atom property = request.property != None ? request.property : request.target;
    bool answered = true;
    // The requestor's window may be gone by now; a failed write then turns into a refusal below.
    XErrorTrap trap(display);
    if (request.target == XInternAtom(display, "TARGETS", False)) {
        // The two built-in targets come first, so two offered ones make a list of four.
        std::vector<Atom> atoms {XInternAtom(display, "TARGETS", False), XInternAtom(display, "TIMESTAMP", False)};
        for (const auto& entry : offered)
            atoms.push_back(entry.first);
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()), int(atoms.size()));
    } else if (request.target == XInternAtom(display, "TIMESTAMP", False)) {
        // Xlib takes format 32 data as an array of long, even where long has 64 bits.
        const long stamp = long(since);
        XChangeProperty(display, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&stamp), 1);
    } else if (auto found = std::find_if(offered.begin(), offered.end(),
                                         [&](const auto& entry) { return entry.first == request.target; });
               found != offered.end()) {
        const std::string& data = *found->second;
        // Data of exactly one chunk still goes in one piece; one byte more makes it incremental.
        if (data.size() <= chunk) {
            XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
        } else {
            // Incremental: announce the size, then a piece after each delete.
            XSelectInput(display, request.requestor, PropertyChangeMask);
            const long size = long(data.size());
            XChangeProperty(display, request.requestor, property, XInternAtom(display, "INCR", False), 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(&size), 1);
            // Starts at offset 0: the first piece waits until the requestor has deleted the INCR
            // property.
            transfers.push_back({request.requestor, property, request.target, &data, 0});
        }
    } else {
        answered = false;
    }
    if (trap.Failed())
        answered = false;

    XEvent reply {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    // None tells the requestor that the conversion was refused, so it gets a reply in either case.
    reply.xselection.property = answered ? property : None;
    reply.xselection.time = request.time;
    // With an empty event mask the event goes to the client that created the window.
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

void ClipboardOffer::Owner::Continue(const XPropertyEvent& event)
{
    // Our own writes are reported too, as new values; only a deletion asks for the next piece.
    if (event.state != PropertyDelete)
        return;
    auto transfer = std::find_if(transfers.begin(), transfers.end(), [&](const Transfer& t) {
        return t.requestor == event.window && t.property == event.atom;
    });
    if (transfer == transfers.end())
        return;
    XErrorTrap trap(display);
    // The last piece is empty: it tells the requestor that all has come.
    const size_t piece = std::min(chunk, transfer->data->size() - transfer->offset);
    // With 250 bytes and a chunk of 100 the pieces are 100, 100, 50 and 0 bytes; 200 bytes give
    // 100, 100 and 0.
    XChangeProperty(display, transfer->requestor, transfer->property, transfer->type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(transfer->data->data() + transfer->offset), int(piece));
    transfer->offset += piece;
    const bool failed = trap.Failed();
    if (piece == 0 || failed) {
        if (!failed)
            ++completedIncr;
        // Copied first, because erase invalidates the iterator.
        const Window requestor = transfer->requestor;
        transfers.erase(transfer);
        // The event mask belongs to the window, not to the transfer, so it is cleared only after
        // the last transfer to that window.
        if (std::none_of(transfers.begin(), transfers.end(), [&](const Transfer& t) { return t.requestor == requestor; }))
            XSelectInput(display, requestor, NoEventMask);
    }
}

} // namespace xs
