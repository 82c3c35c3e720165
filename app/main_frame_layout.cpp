// The main window's layout, the separator lines and the parameter panel, and
// the parameter and zoom steps.

#include <algorithm>

#include "app/command_ids.h"
#include "app/filter_list_view.h"
#include "app/image_view.h"
#include "app/main_frame.h"
#include "app/main_layout.h"
#include "app/parameter_steps.h"
#include "app/preview_pane.h"
#include "app/settings_file.h"
#include "app/wait_cursor.h"
#include "platform/device_context.h"
#include "platform/surface.h"
#include "platform/system_colours.h"
#include "toolkit/drawing_resources.h"
#include "toolkit/qrm_buttonbar.h"

namespace {

// Children that have not been created are skipped, so a size change is harmless before OnCreated
// has made them.
void Place(QRMpane* pane, const PaneBox& box)
{
    if (pane)
        pane->Place(box.x, box.y, box.width, box.height);
}

void DrawLine(DeviceContext* dc, int penId, const LineSegment& line)
{
    dc->SelectPen(*PenById(penId));
    dc->MoveTo(line.from.x, line.from.y);
    dc->LineTo(line.to.x, line.to.y);
}

} // namespace

// Copies the layout into the frame's fields and then moves the children. The image view and the
// list recompute their content size after being placed, because their scroll bars depend on the
// new size.
void MainFrame::OnSized(uint32_t, int, int)
{
    int w = 0, h = 0;
    GetInnerSize(w, h);
    const MainLayout layout = ComputeMainLayout(w, h);
    separatorY = layout.separatorY;
    previewY = layout.previewY;
    panelY = layout.panelY;
    panelX = layout.panelX;

    Place(toolBar, layout.toolBar);
    Place(paramBar, layout.paramBar);
    Place(imageView, layout.imageView);
    if (imageView)
        imageView->UpdateContentSize();
    Place(editBar, layout.editBar);
    Place(previewPane, layout.previewPane);
    Invalidate(true);
    Place(filterList, layout.filterList);
    if (filterList)
        filterList->UpdateContentSize();
}

void MainFrame::OnDraw(DeviceContext* dc)
{
    int w = 0, h = 0;
    GetInnerSize(w, h);
    // Computed afresh from the inner size instead of from the stored fields, so drawing and
    // placing follow the same formulas.
    const MainLayout layout = ComputeMainLayout(w, h);
    const SeparatorLines lines = ComputeSeparatorLines(layout, w, h);
    DrawLine(dc, 200, lines.etchedLight);
    DrawLine(dc, 202, lines.etchedShadow);
    DrawLine(dc, 200, lines.columnLight);
    DrawLine(dc, 201, lines.columnFace);
    DrawLine(dc, 202, lines.columnShadow);

    dc->SelectFont(*FontById(1));
    dc->SetBkColor(GetSystemColour(SystemColour::ButtonFace));
    for (int row = 0; row < command::kParameterRows; ++row) {
        const Point at = LabelOrigin(layout, row);
        dc->TextOut(at.x, at.y, ParameterLabel(row));
    }
    // Set after the labels, which are drawn from their left edge; from here x is the right edge of
    // the text.
    dc->SetTextAlign(kAlignRight | kAlignTop);
    for (int row = 0; row < command::kParameterRows; ++row) {
        const Point at = ValueAnchor(layout, row);
        const Rect box = ValueRect(layout, row, valueLeft);
        // The opaque rectangle wipes the previous value. StepParameter repaints without erasing,
        // so without it a short value would leave parts of a longer one behind.
        dc->ExtTextOut(at.x, at.y, kTextClipped | kTextOpaque, &box, ParameterValueText(params, row));
    }
}

// The value rectangle starts far enough left for the widest value the
// settings file can bring ("20.00 px", "10000%"), in the panel's font.
void MainFrame::MeasureValueColumn()
{
    // One pixel is enough, since text is only measured here and never drawn.
    Surface scratch(1, 1);
    DeviceContext dc(&scratch);
    dc.SelectFont(*FontById(1));
    const FilterParams widest = LargestSettings();
    int32_t width = 0;
    for (int row = 0; row < command::kParameterRows; ++row)
        width = std::max(width, dc.GetTextExtent(ParameterValueText(widest, row)).cx);
    valueLeft = ValueLeftFor(width);
}

void MainFrame::StepParameter(uint32_t id)
{
    // The qualifier reaches the free function, which the method's own name hides. When it answers
    // false, nothing is repainted or sharpened.
    if (!::StepParameter(id, params))
        return;
    // The new value shows before the sharpening starts.
    Invalidate(false);
    UpdateWindow();
    {
        // The inner block ends the wait cursor as soon as the sharpening is done.
        WaitCursor wait(ui);
        previewSharpened.Sharpen(previewCrop, params);
    }
    if (previewPane)
        previewPane->Invalidate(false);
}

void MainFrame::StepZoom(uint32_t id)
{
    // Any id other than kZoomIn zooms out; OnCommand passes only the two zoom ids.
    const bool changed = id == command::kZoomIn ? ZoomIn(zoom) : ZoomOut(zoom);
    if (!changed || !imageView)
        return;
    imageView->Invalidate(true);
    // The content size depends on the zoom, so the scroll bars have to be brought up to date as
    // well.
    imageView->UpdateContentSize();
}
