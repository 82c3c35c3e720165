/*
 * Pins the arithmetic of the main window's layout with plain numbers, without opening a window.
 * ComputeMainLayout turns an inner width and height into boxes for the child windows; LabelOrigin,
 * ValueAnchor, ValueRect and ComputeSeparatorLines then take that result to place the panel's text
 * and the lines. The right column is 153 wide and hangs on the right edge, so panelX is the width
 * less 153 and most x positions in the tables follow from it.
 */
#include "app/main_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads must stay outside the
// unnamed namespace below; in there they would be passed over and a failure would not show the
// values in this form.
void PrintTo(const PaneBox& b, std::ostream* os)
{
    *os << "(" << b.x << ", " << b.y << ", " << b.width << " x " << b.height << ")";
}

// Prints the four edges, not a size: (838, 343, 875, 358) is 37 wide and 15 high.
void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

std::pair<int, int> XY(const Point& p)
{
    return {p.x, p.y};
}

struct LayoutCase {
    const char* what;
    int w, h; // the frame's inner size: client width − 1, client height − 20
    int panelX;
    PaneBox toolBar, paramBar, imageView, editBar, previewPane, filterList;
};

// Sizes are expected unclamped: the list takes h - 474, so 603 gives 129, 474 gives 0 and 400
// gives -74. Clamping inside ComputeMainLayout would break the small cases.
TEST(MainLayoutTest, InnerSizesToChildBoxes)
{
    const LayoutCase cases[] = {
        // The window's first size: outer 930 x 650, client 922 x 623.
        {"start size", 921, 603, 768,
         {1, 1, 920, 27}, {878, 340, 40, 105}, {1, 30, 764, 573},
         {770, 443, 151, 30}, {768, 30, 153, 308}, {770, 474, 151, 129}},
        {"client 494 high: an empty list", 921, 474, 768,
         {1, 1, 920, 27}, {878, 340, 40, 105}, {1, 30, 764, 444},
         {770, 443, 151, 30}, {768, 30, 153, 308}, {770, 474, 151, 0}},
        {"lower still: the list's height goes negative", 921, 400, 768,
         {1, 1, 920, 27}, {878, 340, 40, 105}, {1, 30, 764, 370},
         {770, 443, 151, 30}, {768, 30, 153, 308}, {770, 474, 151, -74}},
        {"narrower than the column", 100, 50, -53,
         {1, 1, 99, 27}, {57, 340, 40, 105}, {1, 30, -57, 20},
         {-51, 443, 151, 30}, {-53, 30, 153, 308}, {-51, 474, 151, -424}},
        {"nothing left", 0, 0, -153,
         {1, 1, -1, 27}, {-43, 340, 40, 105}, {1, 30, -157, -30},
         {-151, 443, 151, 30}, {-153, 30, 153, 308}, {-151, 474, 151, -474}},
        {"large: client 3840 x 2160", 3839, 2140, 3686,
         {1, 1, 3838, 27}, {3796, 340, 40, 105}, {1, 30, 3682, 2110},
         {3688, 443, 151, 30}, {3686, 30, 153, 308}, {3688, 474, 151, 1666}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MainLayout layout = ComputeMainLayout(c.w, c.h);
        EXPECT_EQ(layout.panelX, c.panelX);
        EXPECT_EQ(layout.separatorY, 29);
        EXPECT_EQ(layout.previewY, 29);
        EXPECT_EQ(layout.panelY, 333);
        EXPECT_EQ(layout.toolBar, c.toolBar);
        EXPECT_EQ(layout.paramBar, c.paramBar);
        EXPECT_EQ(layout.imageView, c.imageView);
        EXPECT_EQ(layout.editBar, c.editBar);
        EXPECT_EQ(layout.previewPane, c.previewPane);
        EXPECT_EQ(layout.filterList, c.filterList);
    }
}

// Rows are 20 apart from y 343, so row 4 is at 343 + 80 = 423. The anchor is the value's right
// edge, 107 from panelX.
TEST(MainLayoutTest, PanelTextPlaces)
{
    // The table below holds references to these two, so they must be named objects that outlive
    // it.
    const MainLayout start = ComputeMainLayout(921, 603);
    const MainLayout small = ComputeMainLayout(100, 50);
    const struct {
        const char* what;
        const MainLayout& layout;
        int row;
        int valueLeft;
        Point label, anchor;
        Rect value;
    } cases[] = {
        {"first row", start, 0, kValueLeft, {778, 343}, {875, 343}, {838, 343, 875, 358}},
        {"last row", start, 4, kValueLeft, {778, 423}, {875, 423}, {838, 423, 875, 438}},
        {"widened leftwards", start, 2, 55, {778, 383}, {875, 383}, {823, 383, 875, 398}},
        {"rows stay whatever the size", small, 1, kValueLeft, {-43, 363}, {54, 363}, {17, 363, 54, 378}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(XY(LabelOrigin(c.layout, c.row)), XY(c.label));
        EXPECT_EQ(XY(ValueAnchor(c.layout, c.row)), XY(c.anchor));
        EXPECT_EQ(ValueRect(c.layout, c.row, c.valueLeft), c.value);
    }
    EXPECT_EQ(ValueRect(start, 0), ValueRect(start, 0, 70));
}

// A value has 107 - 70 = 37 pixels before its anchor. From 38 on, the left edge moves one pixel
// for each pixel of width, so 50 gives 107 - 50 = 57.
TEST(MainLayoutTest, ValueRectangleWidensOnlyForWiderValues)
{
    const struct {
        int widest, left;
    } cases[] = {{0, 70}, {30, 70}, {37, 70}, {38, 69}, {42, 65}, {50, 57}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widest);
        EXPECT_EQ(ValueLeftFor(c.widest), c.left);
    }
}

// The etched pair runs to the inner width. The column lines stand at panelX - 3, - 2 and - 1 and
// end at the inner height: 768 - 3 = 765.
TEST(MainLayoutTest, SeparatorLines)
{
    const struct {
        const char* what;
        int w, h;
        LineSegment etchedLight, etchedShadow, columnLight, columnFace, columnShadow;
    } cases[] = {
        {"start size", 921, 603, {{1, 28}, {921, 28}}, {{1, 29}, {921, 29}},
         {{765, 29}, {765, 603}}, {{766, 29}, {766, 603}}, {{767, 29}, {767, 603}}},
        {"small", 100, 50, {{1, 28}, {100, 28}}, {{1, 29}, {100, 29}},
         {{-56, 29}, {-56, 50}}, {{-55, 29}, {-55, 50}}, {{-54, 29}, {-54, 50}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SeparatorLines lines = ComputeSeparatorLines(ComputeMainLayout(c.w, c.h), c.w, c.h);
        const std::pair<LineSegment, LineSegment> pairs[] = {
            {lines.etchedLight, c.etchedLight}, {lines.etchedShadow, c.etchedShadow},
            {lines.columnLight, c.columnLight}, {lines.columnFace, c.columnFace},
            {lines.columnShadow, c.columnShadow},
        };
        for (const auto& [got, want] : pairs) {
            EXPECT_EQ(XY(got.from), XY(want.from));
            EXPECT_EQ(XY(got.to), XY(want.to));
        }
    }
}

} // namespace
