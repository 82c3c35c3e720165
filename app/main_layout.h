#pragma once

#include "platform/geometry.h"

// Where the main window puts its children and draws its panel, from the
// frame's inner size (W, H): the client width − 1 and the client height − 20.
//
// The right-hand column is 153 pixels wide whatever the width, and the
// panel's rows stand at fixed heights whatever the height. No minimum size is
// enforced: a small window gives zero or negative sizes (the list's height is
// H − 474), and they are handed on as they are.

// A child's place: its left and top edge, its width and height.
struct PaneBox {
    int x, y, width, height;
};

inline bool operator==(const PaneBox& a, const PaneBox& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

struct MainLayout {
    int panelX;      // left edge of the right-hand column: W − 153
    int separatorY;  // the lower etched line under the toolbar
    int previewY;    // the preview pane starts one below
    int panelY;      // top of the parameter panel

    // In the order in which the window places them.
    PaneBox toolBar, paramBar, imageView, editBar, previewPane, filterList;
};

MainLayout ComputeMainLayout(int innerWidth, int innerHeight);

// A line from `from` towards `to`; the end point itself is not drawn.
struct LineSegment {
    Point from, to;
};

// The etched line under the toolbar (3-D highlight above, shadow below) and
// the three lines left of the right-hand column (highlight, face, shadow,
// from left to right), each running from separatorY to the bottom.
struct SeparatorLines {
    LineSegment etchedLight, etchedShadow;
    LineSegment columnLight, columnFace, columnShadow;
};

SeparatorLines ComputeSeparatorLines(const MainLayout& layout, int innerWidth, int innerHeight);

// Panel rows r = 0..4. The label is drawn left- and top-aligned at its origin;
// the value right-aligned at its anchor, clipped to and wiped over its
// rectangle. The rectangle runs from panelX + valueLeft to the anchor and is
// 15 pixels high; pass a smaller valueLeft to widen it leftwards for a font
// whose widest value does not fit.
constexpr int kValueLeft = 70;
constexpr int kValueRight = 107;

Point LabelOrigin(const MainLayout& layout, int row);
Point ValueAnchor(const MainLayout& layout, int row);
Rect ValueRect(const MainLayout& layout, int row, int valueLeft = kValueLeft);

// The valueLeft that makes room for a value `widestValueWidth` pixels wide,
// never narrower than the usual rectangle.
int ValueLeftFor(int widestValueWidth);
