/*
 * Keeps one scroll bar's numbers consistent without touching a widget. Set and SetPos store what
 * they are given and then let ClampPos pull the position into range, with MaxPos as its upper end.
 */
#include "platform/scroll_bar.h"

#include <algorithm>

int32_t ScrollBarState::MaxPos() const
{
    // Computed in 64 bits, since page is unsigned and the difference could overflow. Range 0 to 99
    // with page 10 gives 90, where the last page shows 90 to 99.
    const int64_t top = int64_t(max) - std::max<int64_t>(int64_t(page) - 1, 0);
    return int32_t(std::max<int64_t>(top, min));
}

void ScrollBarState::ClampPos()
{
    pos = std::clamp(pos, min, MaxPos());
}

int32_t ScrollBarState::Set(const ScrollInfo& info)
{
    exists = true;
    if (info.mask & kSifRange) {
        min = info.min;
        max = std::max(info.max, info.min);
    }
    if (info.mask & kSifPage)
        page = info.page;
    const int64_t positions = int64_t(max) - min + 1;
    if (int64_t(page) > positions)
        page = uint32_t(positions);
    if (info.mask & kSifPos)
        pos = info.pos;
    // Clamping waits until range, page and position are all stored, because each of them moves the
    // limits.
    ClampPos();
    // A request for the position alone leaves visibility as it was.
    if (info.mask & (kSifRange | kSifPage | kSifDisableNoScroll)) {
        if (!Scrollable()) {
            if (info.mask & kSifDisableNoScroll) {
                visible = true;
                enabled = false;
            } else {
                visible = false;
            }
        } else {
            visible = true;
            enabled = true;
        }
    }
    return pos;
}

int32_t ScrollBarState::SetPos(int32_t position)
{
    exists = true;
    const int32_t before = pos;
    pos = position;
    ClampPos();
    return before;
}

void ScrollBarState::SetTrackPos(int32_t position)
{
    trackPos = position;
}

void ScrollBarState::Show(bool show)
{
    exists = true;
    visible = show;
}

bool ScrollBarState::Get(ScrollInfo& info) const
{
    if (!exists)
        return false;
    if (info.mask & kSifRange) {
        info.min = min;
        info.max = max;
    }
    if (info.mask & kSifPage)
        info.page = page;
    if (info.mask & kSifPos)
        info.pos = pos;
    if (info.mask & kSifTrackPos)
        info.trackPos = trackPos;
    return true;
}
