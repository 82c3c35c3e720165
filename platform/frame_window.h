#pragma once

#include <string>

#include "platform/window.h"

// A top-level frame window. Its rectangle at creation is the outer one, frame
// and title bar included; the client area is what the fixed metrics of
// window_metrics.h leave of it. By default the client area gets a sunken
// client edge (kWsExClientEdge), which a derived class may take away in
// PreCreateWindow.
//
// A frame window deletes itself once its window is destroyed, so it is
// always made with new and never deleted by its creator while its window
// exists. When it is the main window, its destruction ends the event loop.
class FrameWindow : public Window {
public:
    bool Create(const WindowClass& windowClass, const std::string& title, uint32_t style,
                const Rect& rect, Window* parent = nullptr, uint32_t exStyle = 0);

protected:
    bool PreCreateWindow(CreateStruct& cs) override;
    void PostNcDestroy() override;
};
