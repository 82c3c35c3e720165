/*
 * Turns the frame's inner size into child boxes, separator lines and panel text positions by plain
 * arithmetic, with no window or state involved. The line and text functions take the MainLayout
 * computed first, so everything in the right-hand column moves with panelX.
 */
#include "app/main_layout.h"

namespace {

constexpr int kColumnWidth = 153;
constexpr int kSeparatorY = 29;
constexpr int kPreviewY = 29;
constexpr int kPanelY = 333;
constexpr int kRowTop = 10;
constexpr int kRowPitch = 20;
constexpr int kRowHeight = 15;

int RowTop(const MainLayout& layout, int row)
{
    return layout.panelY + kRowTop + kRowPitch * row;
}

} // namespace

MainLayout ComputeMainLayout(int w, int h)
{
    MainLayout l{};
    l.panelX = w - kColumnWidth;
    l.separatorY = kSeparatorY;
    l.previewY = kPreviewY;
    l.panelY = kPanelY;

    l.toolBar = {1, 1, w - 1, 27};
    l.paramBar = {l.panelX + 110, l.panelY + 7, 40, 105};
    // Ends just short of the three column lines: with w = 900, panelX is 747, the view covers x 1
    // to 743 and the lines stand at 744, 745 and 746.
    l.imageView = {1, l.separatorY + 1, l.panelX - 4, h - l.separatorY - 1};
    l.editBar = {l.panelX + 2, l.panelY + 110, w - l.panelX - 2, 30};
    l.previewPane = {l.panelX, l.previewY + 1, w - l.panelX, 308};
    l.filterList = {l.panelX + 2, l.panelY + 141, w - l.panelX - 2, h - l.panelY - 141};
    return l;
}

SeparatorLines ComputeSeparatorLines(const MainLayout& l, int w, int h)
{
    auto vertical = [&](int x) { return LineSegment{{x, l.separatorY}, {x, h}}; };
    SeparatorLines lines;
    lines.etchedLight = {{1, l.separatorY - 1}, {w, l.separatorY - 1}};
    lines.etchedShadow = {{1, l.separatorY}, {w, l.separatorY}};
    lines.columnLight = vertical(l.panelX - 3);
    lines.columnFace = vertical(l.panelX - 2);
    lines.columnShadow = vertical(l.panelX - 1);
    return lines;
}

Point LabelOrigin(const MainLayout& l, int row)
{
    return {l.panelX + 10, RowTop(l, row)};
}

Point ValueAnchor(const MainLayout& l, int row)
{
    return {l.panelX + kValueRight, RowTop(l, row)};
}

Rect ValueRect(const MainLayout& l, int row, int valueLeft)
{
    return {l.panelX + valueLeft, RowTop(l, row), l.panelX + kValueRight, RowTop(l, row) + kRowHeight};
}

int ValueLeftFor(int widestValueWidth)
{
    // A width of 30 would give 77, so the usual 70 stays; a width of 45 gives 62 and widens the
    // rectangle to the left.
    const int left = kValueRight - widestValueWidth;
    return left < kValueLeft ? left : kValueLeft;
}
