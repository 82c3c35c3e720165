/*
 * Shows the original and its alternatives as rows of text and turns a click into a new selection
 * in the frame. Content rows count from 0 with the original first, while versions count from -1,
 * so the two differ by one throughout. Drawing and hit testing both shift by firstRow, and the
 * frame asks for a new content size after it adds or deletes an entry.
 */
#include "app/filter_list_view.h"

#include <algorithm>

#include "app/image_view.h"
#include "app/main_frame.h"
#include "app/number_text.h"
#include "app/parameter_steps.h"
#include "platform/device_context.h"
#include "platform/system_colours.h"
#include "toolkit/drawing_resources.h"

std::string AlternativeLabel(const FilterParams& params)
{
    return FormatFixed(double(params.radius), 2) + "," + WholePercentText(params.intensity) + "," +
           WholePercentText(params.control) + "," + WholePercentText(params.edge) + "," +
           FormatInteger(params.iterations);
}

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
    contentRows = owner->alternatives.count + 1;
    // The bar keeps its position when the content shrinks; a list emptied
    // by a new original would then show nothing but its background, with
    // "Original" above the top. The last row stays in reach instead.
    const int32_t lastRow = contentRows - 1;
    // With firstRow 5 and two alternatives left, contentRows is 3 and firstRow drops to 2, the
    // last alternative's row.
    if (firstRow > lastRow) {
        firstRow = lastRow;
        SetScrollPos(kSbVert, firstRow, false);
        Invalidate(true);
    }
    UpdateScrollBars();
}

int32_t FilterListView::VersionAt(int y) const
{
    // With 18-pixel rows and firstRow 2, y = 40 gives 2 - 1 + 2 = 3, the fourth alternative.
    return y / rowHeight - 1 + firstRow;
}

void FilterListView::OnDraw(DeviceContext* dc)
{
    if (!owner->original.valid)
        return;
    int width = 0, height = 0;
    GetClientSize(width, height);
    dc->SelectFont(*FontById(1));
    const ColorRef face = GetSystemColour(SystemColour::ButtonFace);
    const ColorRef shadow = GetSystemColour(SystemColour::ButtonShadow);
    const int32_t count = owner->alternatives.count;
    // Only the rows from the pane's top to its bottom edge are drawn.
    const int32_t first = std::max(firstRow - 1, int32_t(-1));
    // The extra row covers a partly visible one: height 100 and firstRow 0 give an end of 5, so
    // versions up to 4 are drawn.
    const int32_t end = std::min(count, firstRow - 1 + height / rowHeight + 1);
    for (int32_t i = first; i < end; ++i) {
        dc->SetBkColor(i == owner->selection ? shadow : face);
        const int32_t top = (i - firstRow + 1) * rowHeight;
        const Rect row{0, top, width, top + rowHeight};
        const FilteredImage* entry = owner->alternatives.Get(i);
        const std::string text = i == -1 ? std::string("Original") : entry ? AlternativeLabel(entry->params) : "";
        dc->ExtTextOut(3, top + 2, kTextOpaque | kTextClipped, &row, text);
    }
}

void FilterListView::OnMouseDown(int, int, int y)
{
    // A click on the row already selected changes nothing, so parameters edited in the panel since
    // then are kept.
    const int32_t row = VersionAt(y);
    if (row < -1 || row >= owner->alternatives.count || row == owner->selection)
        return;
    owner->selection = row;
    Invalidate(false);
    if (owner->imageView)
        owner->imageView->Invalidate(false);
    // Choosing "Original" leaves the panel's parameters as they are.
    if (row >= 0)
        if (const FilteredImage* entry = owner->alternatives.Get(row))
            owner->params = entry->params;
    owner->Invalidate(false);
}
