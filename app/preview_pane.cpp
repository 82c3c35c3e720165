#include "app/preview_pane.h"

#include "app/image_view.h"
#include "app/main_frame.h"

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

void PreviewPane::OnDraw(DeviceContext*) {}
