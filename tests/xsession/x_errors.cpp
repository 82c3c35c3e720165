/*
 * Turns X protocol errors into a code kept per thread while a trap is open on that thread, and
 * into a line on standard error otherwise.
 */
#include "tests/xsession/x_errors.h"

#include <cstdio>
#include <mutex>

namespace xs {

namespace {

thread_local int trapDepth = 0;
thread_local int lastError = 0;

int RecordError(Display* display, XErrorEvent* error)
{
    if (trapDepth > 0) {
        lastError = error->error_code;
        return 0;
    }
    char text[128] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "xsession: X error %d (%s), request %d.%d, resource 0x%lx\n", error->error_code, text,
                 error->request_code, error->minor_code, error->resourceid);
    return 0;
}

} // namespace

void InstallXErrorHandler()
{
    static std::once_flag once;
    std::call_once(once, [] { XSetErrorHandler(RecordError); });
}

XErrorTrap::XErrorTrap(Display* display) : display(display), outerError(lastError)
{
    InstallXErrorHandler();
    // Errors of requests sent before the trap belong to whoever sent them.
    XSync(display, False);
    ++trapDepth;
    lastError = 0;
}

XErrorTrap::~XErrorTrap()
{
    // Errors arrive later than the requests that cause them, so the server must answer everything
    // sent inside the trap while the depth still counts; a late error would be printed instead of
    // recorded.
    XSync(display, False);
    --trapDepth;
    lastError = outerError;
}

bool XErrorTrap::Failed()
{
    XSync(display, False);
    return lastError != 0;
}

} // namespace xs
