#pragma once

#include <cstdint>

// A window's own scroll bars: which bar, what a scroll request asks for, and
// the rules that keep a bar's range, page and position consistent.

constexpr int kSbHorz = 0;
constexpr int kSbVert = 1;

// Scroll request codes, as the bars send them.
constexpr uint32_t kSbLineUp = 0;   // also line left
constexpr uint32_t kSbLineDown = 1; // also line right
constexpr uint32_t kSbPageUp = 2;
constexpr uint32_t kSbPageDown = 3;
constexpr uint32_t kSbThumbPosition = 4; // thumb released
constexpr uint32_t kSbThumbTrack = 5;    // thumb dragged
constexpr uint32_t kSbTop = 6;
constexpr uint32_t kSbBottom = 7;
constexpr uint32_t kSbEndScroll = 8;

// Which parts of a ScrollInfo are read or written.
constexpr uint32_t kSifRange = 0x01;
constexpr uint32_t kSifPage = 0x02;
constexpr uint32_t kSifPos = 0x04;
constexpr uint32_t kSifDisableNoScroll = 0x08;
constexpr uint32_t kSifTrackPos = 0x10;
constexpr uint32_t kSifAll = kSifRange | kSifPage | kSifPos | kSifTrackPos;

struct ScrollInfo {
    uint32_t mask = 0;
    int32_t min = 0;
    int32_t max = 0;
    uint32_t page = 0;
    int32_t pos = 0;
    int32_t trackPos = 0; // while the thumb is dragged: where it is, in 32 bits
};

// One bar's values. The rules:
// - the page is at most the number of positions, max - min + 1;
// - the position stays within min .. max - max(page - 1, 0);
// - a bar is scrollable when that upper end lies above min. Setting the range
//   or the page hides a bar that is not scrollable (or, with
//   kSifDisableNoScroll, leaves it shown and disabled) and shows one that is.
class ScrollBarState {
public:
    // Whether the bar has ever been set up; reading one that has not fails.
    bool Exists() const { return exists; }
    bool Visible() const { return visible; }
    bool Enabled() const { return enabled; }

    int32_t Min() const { return min; }
    int32_t Max() const { return max; }
    uint32_t Page() const { return page; }
    int32_t Pos() const { return pos; }
    int32_t TrackPos() const { return trackPos; }
    // The highest position the rules allow.
    int32_t MaxPos() const;
    bool Scrollable() const { return MaxPos() > min; }

    // Applies the parts of `info` that its mask names; answers the new position.
    int32_t Set(const ScrollInfo& info);
    // Answers the previous position.
    int32_t SetPos(int32_t position);
    void SetTrackPos(int32_t position);
    void Show(bool show);
    // Fills the parts that info.mask names; false when the bar does not exist.
    bool Get(ScrollInfo& info) const;

private:
    void ClampPos();

    bool exists = false;
    bool visible = false;
    bool enabled = true;
    int32_t min = 0;
    int32_t max = 0;
    uint32_t page = 0;
    int32_t pos = 0;
    int32_t trackPos = 0;
};
