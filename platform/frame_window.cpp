/*
 * Gives frame windows their creation defaults, clearing the child style and adding a client edge,
 * and frees the object once its window is gone.
 */
#include "platform/frame_window.h"

bool FrameWindow::Create(const WindowClass& windowClass, const std::string& title, uint32_t style,
                         const Rect& rect, Window* parent, uint32_t exStyle)
{
    return CreateEx(exStyle, windowClass, title, style & ~kWsChild, rect, parent, 0);
}

bool FrameWindow::PreCreateWindow(CreateStruct& cs)
{
    cs.exStyle |= kWsExClientEdge;
    return Window::PreCreateWindow(cs);
}

void FrameWindow::PostNcDestroy()
{
    delete this;
}
