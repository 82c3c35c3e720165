#include "app/preview_pane.h"

#include "app/image_view.h"
#include "app/main_frame.h"
#include "app/preview_geometry.h"
#include "platform/device_context.h"
#include "toolkit/drawing_resources.h"

PreviewPane::PreviewPane(MainFrame* owner) : owner(owner) {}

bool PreviewPane::CreateChild()
{
    return ImageView::CreateChildOf(owner, this);
}

void PreviewPane::OnCreated() {}

void PreviewPane::OnSized(uint32_t, int, int)
{
    Invalidate(true);
}

namespace {

// Draws `image` at `origin`, one pixel per pixel, inside `area` only.
void DrawInside(DeviceContext* dc, const ImageBuffer& image, Point origin, const Rect& area, const Rect& paint)
{
    if (area.IsEmpty())
        return;
    dc->IntersectClipRect(area);
    image.DrawScaled(dc, origin.x, origin.y, 1.0f, &paint);
    dc->SetClipRect(&paint);
}

} // namespace

// Only pixels of the image are shown: what lies beyond the image's edge (the
// zeros of a crop larger than the image) and what a larger rectangle showed
// before stays the background, and the two crops never overlap.
void PreviewPane::OnDraw(DeviceContext* dc)
{
    const Rect paint = dc->GetClipBox();
    dc->FillRect(paint, *BrushById(201));
    const MainFrame& f = *owner;
    if (!f.original.valid)
        return;
    const PreviewPaneAreas areas = PreviewPaneAreasFor(f.previewRect, f.previewCrop.width, f.previewCrop.height,
                                                       f.original.width, f.original.height);
    DrawInside(dc, f.previewCrop, kPreviewCropOrigin, areas.crop, paint);
    DrawInside(dc, f.previewSharpened, PreviewSharpenedOrigin(f.previewRect), areas.sharpened, paint);
}
