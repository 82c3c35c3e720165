#include "app/image_view.h"

#include <algorithm>
#include <cmath>

#include "app/help_text.h"
#include "app/main_frame.h"
#include "app/preview_geometry.h"
#include "app/preview_pane.h"
#include "platform/device_context.h"
#include "platform/window_device_contexts.h"
#include "toolkit/drawing_resources.h"

namespace {

constexpr ColorRef kOuterOutline = Rgb(255, 0, 0);

int32_t Held(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

ImageView::ImageView(MainFrame* owner) : owner(owner) {}

bool ImageView::CreateChildOf(MainFrame* owner, QRMpane* pane)
{
    WindowClass windowClass;
    windowClass.style = kCsDblClks;
    windowClass.cursor = CursorShape::Arrow;
    windowClass.background = BrushById(201)->colour;
    return pane->Create(windowClass, "test", kWsChild | kWsVisible, Rect{20, 20, 100, 100}, owner, 1);
}

bool ImageView::CreateChild()
{
    return CreateChildOf(owner, this);
}

int32_t ImageView::ScrollX() const
{
    return Held(int64_t(firstColumn) * columnWidth);
}

int32_t ImageView::ScrollY() const
{
    return Held(int64_t(firstRow) * rowHeight);
}

void ImageView::ScrollHome()
{
    firstColumn = 0;
    firstRow = 0;
    SetScrollPos(kSbHorz, 0, true);
    SetScrollPos(kSbVert, 0, true);
}

void ImageView::UpdateContentSize()
{
    contentColumns = 0;
    contentRows = 0;
    if (owner->original.valid) {
        contentColumns = int32_t(owner->original.width * owner->zoom / columnWidth);
        contentRows = int32_t(owner->original.height * owner->zoom / rowHeight);
    }
    UpdateScrollBars();
}

void ImageView::DrawPreviewRect(DeviceContext* dc)
{
    const PreviewOutline outline = PreviewOutlineInView(owner->previewRect, owner->zoom, ScrollX(), ScrollY());
    dc->SetROP2(RasterOp::NotXorPen);
    dc->SelectBrush(kNullBrush);
    dc->SelectPen(kBlackPen);
    dc->Rectangle(outline.inner);
    dc->SelectPen(SolidPen(kOuterOutline, 1));
    dc->Rectangle(outline.outer);
    dc->SelectPen(kBlackPen);
}

void ImageView::OnDraw(DeviceContext* dc)
{
    if (!owner->original.valid) {
        DrawHelpText(dc);
        return;
    }
    // One stretch of the whole image, of which the paint's clip lets only
    // the part to repaint through. Below zoom 1 a stretch of just that part
    // would drop other columns and rows than the stretch that drew the rest,
    // and a scroll or a partial repaint would leave seams.
    const ImageBuffer& shown = owner->ShownImage();
    const float zoom = float(owner->zoom);
    const Rect whole{-ScrollX(), -ScrollY(), Held(int64_t(std::ceil(double(shown.width) * zoom)) - ScrollX()),
                     Held(int64_t(std::ceil(double(shown.height) * zoom)) - ScrollY())};
    shown.DrawScaled(dc, -ScrollX(), -ScrollY(), zoom, &whole);
    DrawPreviewRect(dc);
}

// The help text stands still whatever the bars say (a view scrolled over an
// image keeps its position when the next load fails): the pixels the scroll
// moved are put back whole.
void ImageView::OnHScrolled(int newColumn, int oldColumn)
{
    if (!owner->original.valid && newColumn != oldColumn) {
        Invalidate(true);
        UpdateWindow();
    }
}

void ImageView::OnVScrolled(int newRow, int oldRow)
{
    if (!owner->original.valid && newRow != oldRow) {
        Invalidate(true);
        UpdateWindow();
    }
}

void ImageView::DrawHelpText(DeviceContext* dc)
{
    dc->SelectFont(*FontById(1));
    dc->SetBkMode(BackgroundMode::Transparent);
    const std::vector<std::string> lines = HelpTextLines(HelpText());
    for (size_t i = 0; i < lines.size(); ++i)
        dc->TextOut(kHelpTextLeft, kHelpTextTop + kHelpLineHeight * int32_t(i), lines[i]);
}

void ImageView::MoveToViewPoint(int x, int y)
{
    const Point at = ImagePointOfView(x, y, ScrollX(), ScrollY(), owner->zoom);
    owner->MovePreviewRect(at.x, at.y);
}

// Every press (left, with Ctrl or Shift, double-click, right) moves the
// rectangle and starts a drag.
void ImageView::OnMouseDown(int, int x, int y)
{
    if (!owner->original.valid)
        return;
    MoveToViewPoint(x, y);
    dragging = 1;
    SetCapture();
}

void ImageView::OnMouseMoved(int, int x, int y)
{
    if (dragging)
        MoveToViewPoint(x, y);
}

void ImageView::OnMouseUp(int, int, int)
{
    dragging = 0;
    if (GetCapture() == this)
        ReleaseCapture();
}

void ImageView::OnCaptureChanged(Window* gaining)
{
    if (gaining != this)
        dragging = 0;
}

void MainFrame::MovePreviewRect(int cx, int cy)
{
    if (!imageView)
        return;
    ClientDC dc(*imageView);
    imageView->DrawPreviewRect(&dc);
    CentrePreviewRect(previewRect, cx, cy);
    ClampPreviewRect();
    imageView->DrawPreviewRect(&dc);
    previewCrop.CopyFrom(original, previewRect.x, previewRect.y);
    previewSharpened.Sharpen(previewCrop, params);
    if (previewPane) {
        previewPane->Invalidate(false);
        previewPane->UpdateWindow();
    }
}

void MainFrame::ClampPreviewRect()
{
    ::ClampPreviewRect(previewRect, original.width, original.height);
}
