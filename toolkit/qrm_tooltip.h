#pragma once

#include <cstdint>
#include <memory>
#include <string>

class PopupWindow;
class Window;

// A small box with one or two lines of text over everything on the screen.
// Constructing the object shows the tip and deleting it takes it away again;
// in between nothing repaints it. The tip is a popup window that takes no
// input and never the focus, so the pointer's events still reach whatever
// lies under it.
//
// Geometry: width = the wider line's text width + 10; height 18 for one line
// and 34 for two; text 5 px from the left, line 1 at 1 px and line 2 at
// 16 px from the top. A tip that would come closer than 2 px to the screen's
// right edge moves left; nothing moves it vertically or keeps it off the left
// edge. The box has a 1-px border at the top and left and a 2-px shadow at
// the right and bottom that starts 2 px in from the corners; the two pixels
// beyond each end of the shadow are left clear.
//
// Style 1 (the button bar's): a cream fill, a grey border and shadow. Style
// 2: a grey-blue fill, a black border and shadow. Text in font 1, black.
class QRMtooltip {
public:
    // (x, y): the top-left corner in the owner's client coordinates (screen
    // coordinates when there is no owner). An empty line2 makes a one-line tip.
    QRMtooltip(Window* owner, int x, int y, const char* line1, const char* line2, int style);
    virtual ~QRMtooltip();

    QRMtooltip(const QRMtooltip&) = delete;
    QRMtooltip& operator=(const QRMtooltip&) = delete;

    static constexpr size_t kMaxLine = 799; // longer lines are cut

    std::string line1;    // the tip's own copy of the first line
    std::string line2;    // its own copy of the second line; empty: one line
    Window* owner;        // the window the position was given in
    int32_t x = 0;        // top-left corner on the screen, after the correction
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<PopupWindow> popup; // the tip on the screen
};
