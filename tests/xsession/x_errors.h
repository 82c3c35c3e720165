#pragma once

#include <X11/Xlib.h>

namespace xs {

// Xlib's own error handler ends the process. The harness meets X errors in
// the ordinary course of things (a window closes between being listed and
// being asked about), so it installs, once per process, a handler that
// records them for the thread whose connection received them. Errors met
// outside a trap are printed on standard error and otherwise ignored.
class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits until the server has answered every request sent so far, then
    // tells whether any of them failed since the trap was set.
    bool Failed();

private:
    Display* display;
    int outerError;
};

// Installs the recording handler (the trap does it too); idempotent.
void InstallXErrorHandler();

} // namespace xs
