#pragma once

#include <cstdint>

#include "toolkit/qrm_scrollpane.h"

class MainFrame;

// The large scrolling view on the left of the main window: the shown image
// (the selected alternative, or the original) zoomed by the frame's zoom and
// scrolled, with the preview rectangle over it; the help text while no image
// is loaded. Columns and rows are 16 pixels.
//
// A press anywhere centres the preview rectangle on that image point and a
// drag moves it, the mouse captured meanwhile; each move re-crops and
// re-sharpens the preview at once (MainFrame::MovePreviewRect). The image
// itself is never repainted for a move: the rectangle is drawn in an
// inverting mode, so drawing it twice in one place erases it.
class ImageView : public QRMscrollpane {
public:
    explicit ImageView(MainFrame* owner);

    // Creates the child window of the owner (the list of alternatives is
    // made the same way).
    bool CreateChild();
    static bool CreateChildOf(MainFrame* owner, QRMpane* pane);

    // The content size from the original and the zoom, then the scroll bars.
    void UpdateContentSize();
    // Back to the first column and row, without painting (the caller
    // invalidates the view).
    void ScrollHome();

    // Draws the preview rectangle where the frame's rectangle, zoom and this
    // view's scroll position put it, in the inverting mode (left selected on
    // the context): a second call with the same state erases it.
    void DrawPreviewRect(DeviceContext* dc);

    // The scroll offset in pixels.
    int32_t ScrollX() const;
    int32_t ScrollY() const;

    void OnDraw(DeviceContext* dc) override;
    void OnMouseDown(int code, int x, int y) override;
    void OnMouseUp(int code, int x, int y) override;
    void OnMouseMoved(int code, int x, int y) override;
    void OnHScrolled(int newColumn, int oldColumn) override;
    void OnVScrolled(int newRow, int oldRow) override;

    MainFrame* owner;
    int32_t dragging = 0;

protected:
    // Another window took the capture (or it was released): the drag ends,
    // so that the rectangle does not follow a pointer with no button held.
    void OnCaptureChanged(Window* gaining) override;

private:
    void DrawHelpText(DeviceContext* dc);
    void MoveToViewPoint(int x, int y);
};
