/*
 * Turns scroll requests and size changes into scroll bar settings and moved pixels. The bars hold
 * the current position: a request goes through CarryOut, which sets the bar and reads back what it
 * accepted, and the handler then copies that into firstRow or firstColumn, shifts the drawn pixels
 * and calls the hook. Resizing recomputes page and range but leaves the position and the pixels
 * alone.
 */
#include "toolkit/qrm_scrollpane.h"

#include <algorithm>

QRMscrollpane::QRMscrollpane() = default;

QRMscrollpane::~QRMscrollpane() = default;

void QRMscrollpane::OnCreated()
{
    // Placeholder values until the first size notification brings the real ones.
    for (int bar : {kSbVert, kSbHorz}) {
        ShowScrollBar(bar, true);
        ScrollInfo info;
        info.mask = kSifRange | kSifPage | kSifPos;
        info.min = 0;
        info.max = 5;
        info.page = 3;
        info.pos = 0;
        SetScrollInfo(bar, info, false);
    }
}

void QRMscrollpane::OnSized(uint32_t, int, int)
{
    UpdateScrollBars();
}

void QRMscrollpane::UpdateScrollBars()
{
    UpdateBar(kSbVert);
    UpdateBar(kSbHorz);
}

void QRMscrollpane::UpdateBar(int bar)
{
    const bool vertical = bar == kSbVert;
    int w = 0, h = 0;
    GetClientSize(w, h);
    ScrollInfo current;
    current.mask = kSifAll;
    const int32_t pos = GetScrollInfo(bar, &current) ? current.pos : 0;

    const int32_t unit = vertical ? rowHeight : columnWidth;
    const int32_t content = vertical ? contentRows : contentColumns;
    // With h = 100 and rowHeight = 16, six whole rows fit, so the page becomes 5.
    int32_t page = (vertical ? h : w) / unit;
    if (page > 0)
        page = page - 1;
    // Only the vertical bar always keeps a page of at least one row.
    if (vertical && page < 1)
        page = 1;
    if (page > content + 1)
        page = content + 1;

    // With content 10, page 5 and position 8, the last row of the page is 8 + 4 = 12, so max grows
    // from 10 to 12.
    int32_t max = content;
    const int32_t span = std::max(page - 1, 0);
    if (pos + span > max)
        max = pos + span;

    ScrollInfo info;
    info.mask = kSifRange | kSifPage | kSifPos;
    info.min = 0;
    info.max = max;
    info.page = uint32_t(std::max(page, 0));
    info.pos = pos;
    SetScrollInfo(bar, info, true);
}

bool QRMscrollpane::CarryOut(int bar, uint32_t code, int32_t pos, int32_t& oldPos, int32_t& newPos)
{
    ScrollInfo info;
    info.mask = kSifAll;
    if (!GetScrollInfo(bar, &info))
        info = ScrollInfo{};
    oldPos = info.pos;
    const int64_t page = info.page;
    // 64 bits keep a step from a position near INT32_MAX from overflowing.
    int64_t target;
    switch (code) {
    case kSbLineUp: target = int64_t(oldPos) - 1; break;
    case kSbLineDown: target = int64_t(oldPos) + 1; break;
    case kSbPageUp: target = int64_t(oldPos) - page; break;
    case kSbPageDown: target = int64_t(oldPos) + page; break;
    case kSbThumbTrack: target = pos; break;
    default: return false;
    }
    // A slightly negative target, such as -1 from a line up at 0, becomes 0 and is still reported.
    if (target <= -2000)
        return false;
    if (target < 0)
        target = 0;
    // No upper bound here: the bar keeps the position within its range.
    SetScrollPos(bar, int32_t(std::min<int64_t>(target, INT32_MAX)), true);
    newPos = GetScrollPos(bar);
    return true;
}

void QRMscrollpane::OnVScrollRequest(uint32_t code, int32_t pos, Window*)
{
    int32_t oldRow = 0, newRow = 0;
    if (!CarryOut(kSbVert, code, pos, oldRow, newRow))
        return;
    // A paint still pending belongs to the pixels as they are: it is drawn
    // at the old position before the pixels move.
    UpdateWindow();
    // Must change between the two UpdateWindow calls, so that the uncovered strip is painted at
    // the new position.
    firstRow = newRow;
    // Going from row 3 to 5 at 16 pixels gives -32, which moves the picture up.
    ScrollWindow(0, (oldRow - newRow) * rowHeight);
    UpdateWindow();
    OnVScrolled(newRow, oldRow);
}

void QRMscrollpane::OnHScrollRequest(uint32_t code, int32_t pos, Window*)
{
    int32_t oldColumn = 0, newColumn = 0;
    if (!CarryOut(kSbHorz, code, pos, oldColumn, newColumn))
        return;
    UpdateWindow();
    firstColumn = newColumn;
    ScrollWindow((oldColumn - newColumn) * columnWidth, 0);
    UpdateWindow();
    OnHScrolled(newColumn, oldColumn);
}

void QRMscrollpane::OnHScrolled(int, int) {}
void QRMscrollpane::OnVScrolled(int, int) {}
