/*
 * Lets both contexts draw into the window's retained surface: PaintDC clips to what BeginPaint
 * answers, while ClientDC shows its drawn bounds on destruction.
 */
#include "platform/window_device_contexts.h"

#include "platform/surface.h"
#include "platform/window.h"

PaintDC::PaintDC(Window& owner)
    : DeviceContext(&owner.ClientSurface(), Rect{}), window(owner), paint(owner.BeginPaint())
{
    SetClipRect(&paint);
}

PaintDC::~PaintDC()
{
    window.EndPaint();
}

ClientDC::ClientDC(Window& owner) : DeviceContext(&owner.ClientSurface()), window(owner) {}

ClientDC::~ClientDC()
{
    window.ShowOnScreen(DrawnBounds());
}
