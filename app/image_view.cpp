#include "app/image_view.h"

#include "app/main_frame.h"
#include "toolkit/drawing_resources.h"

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

void ImageView::OnDraw(DeviceContext*) {}
void ImageView::OnMouseDown(int, int, int) {}
void ImageView::OnMouseUp(int, int, int) {}
void ImageView::OnMouseMoved(int, int, int) {}

void MainFrame::MovePreviewRect(int, int) {}
void MainFrame::ClampPreviewRect() {}
