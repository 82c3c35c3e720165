#include "app/filter_list_view.h"

#include "app/image_view.h"
#include "app/main_frame.h"

FilterListView::FilterListView(MainFrame* owner) : owner(owner)
{
    rowHeight = 18;
}

bool FilterListView::CreateChild()
{
    return ImageView::CreateChildOf(owner, this);
}

void FilterListView::UpdateContentSize()
{
    contentColumns = 0;
    contentRows = 0;
    UpdateScrollBars();
}

void FilterListView::OnDraw(DeviceContext*) {}
void FilterListView::OnMouseDown(int, int, int) {}
