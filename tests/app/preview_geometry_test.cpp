// The preview rectangle without the window: centring and clamping on the
// image, the outlines in the view, the image point under a view point, and
// what the preview pane shows of the crops.

#include "app/preview_geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

// GoogleTest finds this through argument-dependent lookup, so it has to stay outside the unnamed
// namespace below; inside it, a failed EXPECT_EQ on two rectangles would no longer use it.
void PrintTo(const PreviewRect& r, std::ostream* os)
{
    *os << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
}

namespace {

std::string Describe(const Rect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// Moves both corners by the same amount, so the size is kept and a comparison with the result also
// catches an outline that grew or shrank.
Rect Shifted(const Rect& r, int32_t dx, int32_t dy)
{
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Right and bottom count as outside the rectangle, so two that merely share an edge do not
// overlap, and an empty one overlaps nothing.
bool Overlap(const Rect& a, const Rect& b)
{
    return !a.IsEmpty() && !b.IsEmpty() && a.left < b.right && b.left < a.right && a.top < b.bottom &&
           b.top < a.bottom;
}

TEST(PreviewRectTest, CentringThenClampingKeepsTheSquareOnTheImage)
{
    const struct {
        const char* what;
        int32_t imageWidth, imageHeight;
        // An empty initializer stands for the default square, which the expected values take to be
        // 150 x 150: a press at (998, 400) gives 998 - 75 = 923, pulled back to 1000 - 150 = 850,
        // and 400 - 75 = 325.
        PreviewRect before;
        int32_t cx, cy;
        PreviewRect expected;
    } cases[] = {
        {"a press at (0, 0) pushes -75 back to the corner", 1000, 800, {}, 0, 0, {0, 0, 150, 150}},
        {"near the right edge the square reaches the last column", 1000, 800, {}, 998, 400, {850, 325, 150, 150}},
        {"near the bottom edge it reaches the last row", 1000, 800, {}, 500, 799, {425, 650, 150, 150}},
        {"the far corner", 1000, 800, {}, 5000, 5000, {850, 650, 150, 150}},
        {"inside, nothing changes but the centre", 1000, 800, {}, 400, 300, {325, 225, 150, 150}},
        {"a 100 x 80 image: the square becomes 80", 100, 80, {}, 50, 40, {0, 0, 80, 80}},
        {"a press right of and below a small image goes to its edge", 300, 200, {}, 700, 500,
         {150, 50, 150, 150}},
        {"an image exactly the square's size is covered whole", 150, 150, {}, 75, 75, {0, 0, 150, 150}},
        {"a tall narrow image: the width decides", 60, 500, {}, 30, 480, {0, 350, 60, 60}},
        {"a square that shrank stays small on its image", 100, 80, {0, 0, 80, 80}, 99, 79, {20, 0, 80, 80}},
        {"a one-pixel image", 1, 1, {}, 0, 0, {0, 0, 1, 1}},
        {"far outside to the upper left", 1000, 800, {}, INT_MIN, INT_MIN, {0, 0, 150, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewRect r = c.before;
        CentrePreviewRect(r, c.cx, c.cy);
        // The position is limited with the side the square came in with, before that side shrinks.
        // On the 60 x 500 image the centred y is 480 - 75 = 405, which becomes 500 - 150 = 350 and
        // stays there although the side then drops to 60.
        ClampPreviewRect(r, c.imageWidth, c.imageHeight);
        EXPECT_EQ(r, c.expected);
        // Widened to 64 bits so that a position left near INT_MAX fails the check instead of
        // overflowing the sum.
        EXPECT_LE(int64_t(r.x) + r.w, c.imageWidth);
        EXPECT_LE(int64_t(r.y) + r.h, c.imageHeight);
        EXPECT_EQ(r.w, r.h);
    }
}

// The scroll offset is in view pixels and is added before dividing by the zoom: (100 + 48) / (2/3)
// = 222. The fraction is dropped, so -1.5 becomes -1, and a result beyond int32_t stops at
// INT_MAX.
TEST(PreviewRectTest, ViewPointsBecomeImagePointsThroughScrollAndZoom)
{
    const struct {
        const char* what;
        int32_t vx, vy, sx, sy;
        double zoom;
        Point expected;
    } cases[] = {
        {"zoom 1, no scroll", 10, 20, 0, 0, 1.0, {10, 20}},
        {"zoom 1, scrolled 2 columns and 1 row", 10, 20, 32, 16, 1.0, {42, 36}},
        {"zoom 2/3", 100, 50, 0, 0, 0.6666666666666666, {150, 75}},
        {"zoom 2/3, scrolled 3 columns", 100, 50, 48, 0, 0.6666666666666666, {222, 75}},
        {"a point left of the view (a drag) truncates toward zero", -1, -1, 0, 0, 0.6666666666666666, {-1, -1}},
        {"the smallest zoom, far out", INT_MAX, INT_MAX, 0, 0, 0.08779149519890259, {INT_MAX, INT_MAX}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Point p = ImagePointOfView(c.vx, c.vy, c.sx, c.sy, c.zoom);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

TEST(PreviewRectTest, TheRedOutlineLiesDirectlyOutsideTheBlackOne)
{
    const PreviewOutline o = PreviewOutlineInView(PreviewRect{100, 60, 150, 150}, 1.0, 16, 0);
    // The image's x of 100 less the scroll of 16 gives 84, and 84 + 150 = 234; the outer rectangle
    // is one pixel larger on each side.
    EXPECT_EQ(o.inner, (Rect{84, 60, 234, 210}));
    EXPECT_EQ(o.outer, (Rect{83, 59, 235, 211}));
}

// Scrolling moves the pixels already drawn by whole columns and rows; the
// outline that the next move erases must be exactly where the scroll put the
// old one, also once it has crossed the view's left or top edge.
TEST(PreviewRectTest, AScrolledOutlineIsWhereTheOutlineAtTheNewOffsetIs)
{
    for (double zoom : {1.0, 0.6666666666666666, 0.4444444444444444, 0.2962962962962963, 0.08779149519890259}) {
        for (int32_t x : {0, 1, 7, 100, 151, 999}) {
            const PreviewRect rect{x, x / 2, 150, 150};
            const PreviewOutline start = PreviewOutlineInView(rect, zoom, 0, 0);
            // 80 columns are 1280 pixels, more than the largest x of 999, so every rectangle is
            // followed across the left and top edges into negative coordinates.
            for (int32_t columns = 1; columns <= 80; ++columns) {
                const int32_t s = 16 * columns;
                const PreviewOutline moved = PreviewOutlineInView(rect, zoom, s, s);
                SCOPED_TRACE("zoom " + std::to_string(zoom) + ", x " + std::to_string(x) + ", scrolled " +
                             std::to_string(s) + ": " + Describe(moved.inner));
                // Holds only if rounding does not depend on the scroll. At zoom 2/3, x = 1 starts
                // at 0.67, cut to 0, and must move to -16; subtracting first and then truncating
                // -15.33 would give -15 and leave a stray line.
                ASSERT_EQ(moved.inner, Shifted(start.inner, -s, -s));
                ASSERT_EQ(moved.outer, Shifted(start.outer, -s, -s));
            }
        }
    }
}

// The lower area starts 3 pixels below the full height of the square, not below the visible part:
// with a square of 150 on an image 80 high it starts at 2 + 150 + 3 = 155 although the crop ends
// at 82. Once the square is 80, it starts at 85.
TEST(PreviewPaneAreasTest, OnlyPixelsOfTheImageAreShownAndTheCropsNeverOverlap)
{
    const struct {
        const char* what;
        PreviewRect rect;
        int32_t imageWidth, imageHeight;
        Rect crop, sharpened;
    } cases[] = {
        {"a large image: both whole crops", {300, 200, 150, 150}, 1000, 800, {2, 2, 152, 152}, {2, 155, 152, 305}},
        {"a large image at its far corner", {850, 650, 150, 150}, 1000, 800, {2, 2, 152, 152}, {2, 155, 152, 305}},
        {"a 100 x 80 image before any drag: only its pixels", {0, 0, 150, 150}, 100, 80, {2, 2, 102, 82},
         {2, 155, 102, 235}},
        {"a 100 x 80 image after a drag: the square is 80", {0, 0, 80, 80}, 100, 80, {2, 2, 82, 82},
         {2, 85, 82, 165}},
        {"a wide short image after a drag", {40, 0, 30, 30}, 200, 30, {2, 2, 32, 32}, {2, 35, 32, 65}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PreviewPaneAreas a = PreviewPaneAreasFor(c.rect, 150, 150, c.imageWidth, c.imageHeight);
        EXPECT_EQ(a.crop, c.crop) << Describe(a.crop);
        EXPECT_EQ(a.sharpened, c.sharpened) << Describe(a.sharpened);
        EXPECT_FALSE(Overlap(a.crop, a.sharpened));
    }
    // The default rectangle still has its size here, so both areas must come out empty because of
    // the zero sizes passed with it.
    const PreviewPaneAreas none = PreviewPaneAreasFor(PreviewRect{}, 0, 0, 0, 0);
    EXPECT_TRUE(none.crop.IsEmpty());
    EXPECT_TRUE(none.sharpened.IsEmpty());
}

} // namespace
