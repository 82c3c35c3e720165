#pragma once

#include "platform/device_context.h"

class Window;

// The device context of a paint handler: it begins the paint (erasing when
// the invalidation asked for it), clips to the update rectangle, and ends the
// paint when it goes.
class PaintDC : public DeviceContext {
public:
    explicit PaintDC(Window& window);
    ~PaintDC() override;

    // The rectangle this paint covers, in client coordinates.
    const Rect& PaintRect() const { return paint; }

private:
    Window& window;
    Rect paint;
};

// A device context on a window's whole client area, for drawing outside a
// paint; what it draws reaches the screen.
class ClientDC : public DeviceContext {
public:
    explicit ClientDC(Window& window);
    ~ClientDC() override;

private:
    Window& window;
};
