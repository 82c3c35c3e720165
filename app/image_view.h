#pragma once

#include <cstdint>

#include "toolkit/qrm_scrollpane.h"

class MainFrame;

// The large scrolling view on the left of the main window: the shown image
// (the selected alternative, or the original) zoomed by the frame's zoom and
// scrolled, with the preview rectangle over it; the help text while no image
// is loaded. Columns and rows are 16 pixels.
class ImageView : public QRMscrollpane {
public:
    explicit ImageView(MainFrame* owner);

    // Creates the child window of the owner (the list of alternatives is
    // made the same way).
    bool CreateChild();
    static bool CreateChildOf(MainFrame* owner, QRMpane* pane);

    // The content size from the original and the zoom, then the scroll bars.
    void UpdateContentSize();

    void OnDraw(DeviceContext* dc) override;
    void OnMouseDown(int code, int x, int y) override;
    void OnMouseUp(int code, int x, int y) override;
    void OnMouseMoved(int code, int x, int y) override;

    MainFrame* owner;
    int32_t dragging = 0;
};
