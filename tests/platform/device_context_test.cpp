/*
 * Draws through a DeviceContext on small in-memory surfaces and compares the pixels with results
 * worked out by hand. A typical test puts a context over a Surface, selects pen, brush and raster
 * operation, draws, and then mostly reads the surface itself instead of asking the context. One
 * helper collects the pixels that differ from the background and another builds the expected set
 * from a rectangle; a pattern and a full copy serve the tests in which drawing must leave or give
 * back the old pixels. The later tests cover state, copying between surfaces and stretching of
 * packed bitmaps.
 */
#include "platform/device_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "platform/surface.h"

namespace {

// The colour a Surface has when it is built without one; tests that call Changed with one argument
// depend on that.
constexpr ColorRef kPaper = Rgb(255, 255, 255);

using PixelSet = std::set<std::pair<int32_t, int32_t>>;

// Every pixel whose colour differs from `paper`.
PixelSet Changed(const Surface& surface, ColorRef paper = kPaper)
{
    // A pixel painted in exactly the paper colour does not show up here, so tests have to draw in
    // some other colour.
    PixelSet out;
    for (int32_t y = 0; y < surface.Height(); ++y)
        for (int32_t x = 0; x < surface.Width(); ++x)
            if (surface.Pixel(x, y) != paper)
                out.insert({x, y});
    return out;
}

// Right and bottom are exclusive, as in the rectangles the context takes: {2, 2, 4, 4} gives four
// pixels, and a rectangle without width or height gives an empty set.
PixelSet RectPixels(const Rect& r)
{
    PixelSet out;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            out.insert({x, y});
    return out;
}

// A surface where neighbouring pixels differ in every channel.
void Speckle(Surface& surface)
{
    // Multiplication binds tighter than ^, so blue is (x * 113) ^ (y * 29). Pixel (1, 0) gets 37,
    // 5, 113 and pixel (0, 1) gets 11, 71, 29, so a copy that is off by one row or column shows.
    for (int32_t y = 0; y < surface.Height(); ++y)
        for (int32_t x = 0; x < surface.Width(); ++x)
            surface.SetPixel(x, y, Rgb(x * 37 + y * 11, x * 5 + y * 71, x * 113 ^ y * 29));
}

std::vector<ColorRef> Snapshot(const Surface& surface)
{
    // Rows follow each other from the top, so pixel (x, y) stands at y * width + x.
    std::vector<ColorRef> out;
    for (int32_t y = 0; y < surface.Height(); ++y)
        for (int32_t x = 0; x < surface.Width(); ++x)
            out.push_back(surface.Pixel(x, y));
    return out;
}

// A line paints its start but not its end, so that joined lines meet without painting the shared
// point twice. The current position still moves to the end point, also when nothing is painted or
// part of the line lies off the surface.
TEST(DeviceContextLines, LeaveOutTheirEndPoint)
{
    // The shallow case shows the rounding: from (0, 0) to (6, 2) y grows by a third per column,
    // giving 0, 0.33, 0.67, 1, 1.33, 1.67, which round to 0, 0, 1, 1, 1, 2.
    const struct {
        const char* name;
        Point from, to;
        PixelSet expected;
    } cases[] = {
        {"rightwards", {2, 5}, {7, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
        {"leftwards", {7, 5}, {2, 5}, {{7, 5}, {6, 5}, {5, 5}, {4, 5}, {3, 5}}},
        {"downwards", {3, 1}, {3, 4}, {{3, 1}, {3, 2}, {3, 3}}},
        {"upwards", {3, 4}, {3, 1}, {{3, 4}, {3, 3}, {3, 2}}},
        {"diagonal", {0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"anti-diagonal", {4, 0}, {0, 4}, {{4, 0}, {3, 1}, {2, 2}, {1, 3}}},
        {"shallow", {0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
        {"one pixel long", {5, 5}, {6, 5}, {{5, 5}}},
        {"zero length", {5, 5}, {5, 5}, {}},
        {"partly off the surface", {-3, 2}, {2, 2}, {{0, 2}, {1, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new surface and context per case keep pixels and position of the previous case out of
        // the comparison.
        Surface surface(12, 12);
        DeviceContext dc(&surface);
        dc.MoveTo(c.from.x, c.from.y);
        dc.LineTo(c.to.x, c.to.y);
        EXPECT_EQ(Changed(surface), c.expected);
        EXPECT_EQ(dc.GetCurrentPosition().x, c.to.x);
        EXPECT_EQ(dc.GetCurrentPosition().y, c.to.y);
    }
}

TEST(DeviceContextLines, RunOfLinesPaintsEveryCornerOnce)
{
    // The frame's left and top edges: (0, H) -> (0, 0) -> (W, 0).
    Surface surface(6, 5, Rgb(0, 0, 0));
    DeviceContext dc(&surface);
    // XOR on black makes double painting visible: red 1 painted once gives 1, painted twice gives
    // 0 again.
    dc.SetROP2(RasterOp::XorPen);
    dc.SelectPen(SolidPen(Rgb(1, 0, 0)));
    // Row 5 is just below the 5-row surface, so the first line paints rows 4 to 1. It leaves out
    // (0, 0), which the second line paints as its start before going on to x 5.
    dc.MoveTo(0, 5);
    dc.LineTo(0, 0);
    dc.LineTo(6, 0);
    PixelSet expected;
    for (int32_t y = 1; y < 5; ++y)
        expected.insert({0, y});
    for (int32_t x = 0; x < 6; ++x)
        expected.insert({x, 0});
    EXPECT_EQ(Changed(surface, Rgb(0, 0, 0)), expected);
    for (const auto& [x, y] : expected)
        EXPECT_EQ(surface.Pixel(x, y), Rgb(1, 0, 0)) << x << "," << y; // painted once, not cancelled
}

TEST(DeviceContextLines, PenDecidesColourAndNullPenOnlyMoves)
{
    Surface surface(8, 8);
    DeviceContext dc(&surface);
    EXPECT_EQ(dc.MoveTo(1, 1).x, 0); // a new context starts at (0, 0)
    dc.SelectPen(SolidPen(Rgb(0, 0, 255)));
    // Starts at (1, 1) from the MoveTo above and paints x 1 to 3.
    dc.LineTo(4, 1);
    EXPECT_EQ(surface.Pixel(2, 1), Rgb(0, 0, 255));
    // With the null pen the next line must add no pixel, yet carry the position on to (4, 6).
    dc.SelectPen(kNullPen);
    dc.LineTo(4, 6);
    EXPECT_EQ(Changed(surface), (PixelSet{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(dc.GetCurrentPosition().y, 6);
}

// Not-xor undoes itself, so the same stroke drawn twice has to give back the speckled surface.
// With pen red 200 and pixel red 37 the first pass gives ~(200 ^ 37) = 18 in eight bits, and the
// second gives ~(200 ^ 18) = 37.
TEST(DeviceContextLines, WidePenPaintsEachPixelOnceUnderNotXor)
{
    Surface surface(20, 20);
    Speckle(surface);
    const std::vector<ColorRef> before = Snapshot(surface);
    DeviceContext dc(&surface);
    dc.SetROP2(RasterOp::NotXorPen);
    dc.SelectPen(SolidPen(Rgb(200, 10, 10), 3));
    for (int pass = 0; pass < 2; ++pass) {
        // LineTo moved the position to (15, 12), so each pass has to go back to the same start to
        // cover the same pixels.
        dc.MoveTo(2, 3);
        dc.LineTo(15, 12);
    }
    EXPECT_EQ(Snapshot(surface), before);
}

TEST(DeviceContextRectangles, CoverRightAndBottomExclusiveWithEachPixelOnce)
{
    // Under XOR a pixel painted twice would cancel back to black: the outline
    // must show the pen exactly, the inside the brush exactly.
    const ColorRef pen = Rgb(1, 0, 0), fill = Rgb(0, 2, 0);
    // The outline is one pixel thick and lies within the area: the ordinary case covers 6 x 4
    // pixels, of which 4 x 2 are inside, leaving 16 for the pen. Swapped corners cover the same
    // area. Over the edge, the left and top outline fall off the surface, so the inside starts at
    // (0, 0) and only column 3 and row 3 show the pen.
    const struct {
        const char* name;
        Rect drawn;
        Rect area;   // what the rectangle covers
        Rect inside; // what the brush fills (empty when none)
    } cases[] = {
        {"ordinary", {2, 3, 8, 7}, {2, 3, 8, 7}, {3, 4, 7, 6}},
        {"corners swapped", {8, 7, 2, 3}, {2, 3, 8, 7}, {3, 4, 7, 6}},
        {"two by two", {4, 4, 6, 6}, {4, 4, 6, 6}, {}},
        {"one pixel wide", {4, 1, 5, 9}, {4, 1, 5, 9}, {}},
        {"one by one", {3, 3, 4, 4}, {3, 3, 4, 4}, {}},
        {"empty", {3, 3, 3, 9}, {}, {}},
        {"over the edge", {-2, -2, 4, 4}, {0, 0, 4, 4}, {0, 0, 3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface(10, 10, Rgb(0, 0, 0));
        DeviceContext dc(&surface);
        dc.SetROP2(RasterOp::XorPen);
        dc.SelectPen(SolidPen(pen));
        dc.SelectBrush(SolidBrush(fill));
        dc.Rectangle(c.drawn);
        EXPECT_EQ(Changed(surface, Rgb(0, 0, 0)), RectPixels(c.area));
        for (const auto& [x, y] : RectPixels(c.area)) {
            // Where the brush has nothing to fill, inside is an empty rectangle that contains no
            // point, so every pixel of the area is expected in the pen colour.
            const bool inside = c.inside.Contains(Point{x, y});
            EXPECT_EQ(surface.Pixel(x, y), inside ? fill : pen) << x << "," << y;
        }
    }
}

TEST(DeviceContextRectangles, NullBrushLeavesTheInsideAndNullPenLeavesItAllToTheBrush)
{
    Surface surface(10, 10);
    DeviceContext dc(&surface);
    dc.SelectBrush(kNullBrush);
    dc.Rectangle(1, 1, 5, 5);
    // The outer 4 x 4 pixels less the inner 2 x 2 leave the 12 of the border.
    PixelSet outline = RectPixels({1, 1, 5, 5});
    for (const auto& p : RectPixels({2, 2, 4, 4}))
        outline.erase(p);
    EXPECT_EQ(Changed(surface), outline);

    Surface second(10, 10);
    DeviceContext other(&second);
    // Without a pen the brush covers the border pixels too, so the full 4 x 4 area is filled and
    // the corner (1, 1) has the brush colour.
    other.SelectPen(kNullPen);
    other.SelectBrush(SolidBrush(Rgb(0, 0, 255)));
    other.Rectangle(1, 1, 5, 5);
    EXPECT_EQ(Changed(second), RectPixels({1, 1, 5, 5}));
    EXPECT_EQ(second.Pixel(1, 1), Rgb(0, 0, 255));
}

TEST(DeviceContextRasterOps, CombinePenAndPixelBitByBit)
{
    // In red and in green these two values contain all four pairings of a pen bit with a pixel
    // bit, so no two operations give the same result. For MaskPenNot red is 0xF0 & ~0xCC = 0x30.
    // The mask 0xFFFFFF drops the bits that ~ sets above the three channels.
    const ColorRef p = Rgb(0xF0, 0x0F, 0x55), d = Rgb(0xCC, 0x33, 0xAA);
    const struct {
        RasterOp op;
        ColorRef expected;
    } cases[] = {
        {RasterOp::Black, 0},
        {RasterOp::White, 0xFFFFFF},
        {RasterOp::CopyPen, p},
        {RasterOp::NotCopyPen, ~p & 0xFFFFFF},
        {RasterOp::Nop, d},
        {RasterOp::Not, ~d & 0xFFFFFF},
        {RasterOp::XorPen, p ^ d},
        {RasterOp::NotXorPen, ~(p ^ d) & 0xFFFFFF},
        {RasterOp::MaskPen, p & d},
        {RasterOp::MergePen, p | d},
        {RasterOp::NotMergePen, ~(p | d) & 0xFFFFFF},
        {RasterOp::NotMaskPen, ~(p & d) & 0xFFFFFF},
        {RasterOp::MaskNotPen, ~p & d},
        {RasterOp::MaskPenNot, p & ~d & 0xFFFFFF},
        {RasterOp::MergeNotPen, (~p | d) & 0xFFFFFF},
        {RasterOp::MergePenNot, (p | ~d) & 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.op));
        Surface surface(3, 3, d);
        DeviceContext dc(&surface);
        dc.SetROP2(c.op);
        dc.SelectPen(SolidPen(p));
        // From (1, 1) to (2, 1) is exactly one pixel; its neighbour (0, 1) must keep the old
        // colour.
        dc.MoveTo(1, 1);
        dc.LineTo(2, 1);
        EXPECT_EQ(surface.Pixel(1, 1), c.expected);
        EXPECT_EQ(surface.Pixel(0, 1), d);
    }
}

TEST(DeviceContextRasterOps, PreviewRectangleDrawnTwiceRestoresEveryPixel)
{
    Surface surface(40, 40);
    Speckle(surface);
    const std::vector<ColorRef> before = Snapshot(surface);
    DeviceContext dc(&surface);

    // The two outlines are nested, the red one a pixel outside the black one, so they share no
    // pixel and each pixel is combined once per call. Pen, brush and operation are set anew each
    // time, so both calls draw the same whatever was selected before.
    const auto draw = [&dc] {
        dc.SetROP2(RasterOp::NotXorPen);
        dc.SelectBrush(kNullBrush);
        dc.SelectPen(kBlackPen);
        dc.Rectangle(5, 6, 30, 31);
        dc.SelectPen(SolidPen(Rgb(255, 0, 0)));
        dc.Rectangle(4, 5, 31, 32);
        dc.SelectPen(kBlackPen);
    };
    draw();
    // Once: the black outline inverts, the red one gives ~(red ^ p); the
    // inside is untouched.
    EXPECT_EQ(surface.Pixel(5, 10), ~before[10 * 40 + 5] & 0xFFFFFF);
    // The snapshot is indexed by y * 40 + x, so pixel (4, 10) is entry 404.
    EXPECT_EQ(surface.Pixel(4, 10), ~(Rgb(255, 0, 0) ^ before[10 * 40 + 4]) & 0xFFFFFF);
    EXPECT_EQ(surface.Pixel(15, 15), before[15 * 40 + 15]);
    // The second call applies the same operation to the same pixels, which cancels the first.
    draw();
    EXPECT_EQ(Snapshot(surface), before);
}

// Fills replace pixels even with XOR selected. If the operation were applied, green 255 over (10,
// 20, 30) would give (10, 235, 30) instead of the plain brush colour.
TEST(DeviceContextFills, FillsIgnoreTheRasterOperation)
{
    Surface surface(10, 10, Rgb(10, 20, 30));
    DeviceContext dc(&surface);
    dc.SetROP2(RasterOp::XorPen);
    dc.FillRect(Rect{1, 1, 4, 3}, SolidBrush(Rgb(0, 255, 0)));
    // This form takes left, top, width and height, unlike the edges of a Rect: 5, 5, 2, 3 covers
    // {5, 5, 7, 8}.
    dc.FillSolidRect(5, 5, 2, 3, Rgb(0, 0, 255));
    EXPECT_EQ(Changed(surface, Rgb(10, 20, 30)), [] {
        PixelSet s = RectPixels({1, 1, 4, 3});
        for (const auto& p : RectPixels({5, 5, 7, 8}))
            s.insert(p);
        return s;
    }());
    EXPECT_EQ(surface.Pixel(1, 1), Rgb(0, 255, 0));
    EXPECT_EQ(surface.Pixel(6, 7), Rgb(0, 0, 255));
}

// The fill changes the context's state as well as pixels: its colour replaces the background
// colour set before. A caller that needs the old one has to set it again.
TEST(DeviceContextFills, FillSolidRectLeavesTheBackgroundColourAtItsColour)
{
    Surface surface(4, 4);
    DeviceContext dc(&surface);
    dc.SetBkColor(Rgb(1, 2, 3));
    dc.FillSolidRect(Rect{0, 0, 2, 2}, Rgb(90, 90, 90));
    EXPECT_EQ(dc.GetBkColor(), Rgb(90, 90, 90));
}

TEST(DeviceContextFills, NullBrushFillsNothingAndFrameRectDrawsTheBorder)
{
    Surface surface(8, 8);
    DeviceContext dc(&surface);
    dc.FillRect(Rect{0, 0, 8, 8}, kNullBrush);
    EXPECT_TRUE(Changed(surface).empty());
    // The frame is one pixel thick and lies inside the rectangle: 5 x 4 pixels less the inner 3 x
    // 2 leave 14.
    dc.FrameRect(Rect{1, 1, 6, 5}, kBlackBrush);
    PixelSet border = RectPixels({1, 1, 6, 5});
    for (const auto& p : RectPixels({2, 2, 5, 4}))
        border.erase(p);
    EXPECT_EQ(Changed(surface), border);
}

TEST(DeviceContextPixels, SetAndGetInsideTheClipOnly)
{
    Surface surface(10, 10);
    // The clip ends before x 6 and y 6, so (6, 3) is already outside. There both calls answer
    // kInvalidColour, and SetPixel leaves the surface as it was.
    DeviceContext dc(&surface, Rect{2, 2, 6, 6});
    EXPECT_EQ(dc.SetPixel(3, 3, Rgb(9, 8, 7)), Rgb(9, 8, 7));
    EXPECT_EQ(dc.GetPixel(3, 3), Rgb(9, 8, 7));
    EXPECT_EQ(dc.SetPixel(1, 3, Rgb(9, 8, 7)), kInvalidColour);
    EXPECT_EQ(dc.GetPixel(6, 3), kInvalidColour);
    EXPECT_EQ(dc.GetPixel(-1, -1), kInvalidColour);
    EXPECT_EQ(Changed(surface), (PixelSet{{3, 3}}));
}

TEST(DeviceContextClipping, ClipAndOriginPlaceAndLimitEveryDrawing)
{
    Surface surface(20, 20);
    // A child area at (5, 4) of 8 x 6 surface pixels.
    DeviceContext dc(&surface, Rect{5, 4, 13, 10}, Point{5, 4});
    EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 8, 6}));
    dc.FillRect(Rect{-100, -100, 100, 100}, kBlackBrush);
    EXPECT_EQ(Changed(surface), RectPixels({5, 4, 13, 10}));
    // The drawn bounds are in surface pixels and cut to the clip, not the 200 x 200 area asked
    // for.
    EXPECT_EQ(dc.DrawnBounds(), (Rect{5, 4, 13, 10}));

    dc.ResetDrawnBounds();
    dc.SetPixel(0, 0, Rgb(255, 0, 0));
    EXPECT_EQ(surface.Pixel(5, 4), Rgb(255, 0, 0));
    EXPECT_EQ(dc.DrawnBounds(), (Rect{5, 4, 6, 5}));

    const Rect narrower{2, 2, 4, 3};
    // Takes drawing coordinates, the same as GetClipBox returns.
    dc.IntersectClipRect(narrower);
    EXPECT_EQ(dc.GetClipBox(), narrower);
    // A null rectangle lifts the clip, leaving the whole surface as seen from the origin: from (0
    // - 5, 0 - 4) to (20 - 5, 20 - 4).
    dc.SetClipRect(nullptr);
    EXPECT_EQ(dc.GetClipBox(), (Rect{-5, -4, 15, 16}));

    // Moving the origin back to (0, 0) makes drawing and surface coordinates agree, so the clip
    // box equals the surface bounds.
    const Point before = dc.SetViewportOrigin(Point{0, 0});
    EXPECT_EQ(before.x, 5);
    EXPECT_EQ(dc.GetClipBox(), surface.Bounds());
}

// The first call of each kind shows the default of a new context, and the following one shows that
// the value before it was really stored. The order of calls therefore matters.
TEST(DeviceContextState, SelectingAndSettingReturnThePreviousValue)
{
    Surface surface(4, 4);
    DeviceContext dc(&surface);

    const Pen red = SolidPen(Rgb(255, 0, 0));
    EXPECT_EQ(dc.SelectPen(red), kBlackPen);
    EXPECT_EQ(dc.SelectPen(kNullPen), red);
    EXPECT_EQ(dc.GetPen(), kNullPen);

    EXPECT_EQ(dc.SelectBrush(kNullBrush), kWhiteBrush);
    EXPECT_EQ(dc.SelectBrush(kGrayBrush), kNullBrush);

    Font arial;
    arial.face = "Arial";
    arial.height = -11;
    arial.weight = 400;
    EXPECT_EQ(dc.SelectFont(arial), SystemFont());
    EXPECT_EQ(dc.SelectFont(SystemFont()), arial);

    EXPECT_EQ(dc.SetTextColor(Rgb(1, 1, 1)), Rgb(0, 0, 0));
    EXPECT_EQ(dc.SetBkColor(Rgb(2, 2, 2)), Rgb(255, 255, 255));
    EXPECT_EQ(dc.SetBkMode(BackgroundMode::Transparent), BackgroundMode::Opaque);
    EXPECT_EQ(dc.SetTextAlign(kAlignCenter), uint32_t(kAlignLeft | kAlignTop));
    EXPECT_EQ(dc.SetROP2(RasterOp::NotXorPen), RasterOp::CopyPen);
    EXPECT_EQ(dc.SetROP2(RasterOp(0)), RasterOp::NotXorPen); // refused, unchanged
    EXPECT_EQ(dc.GetROP2(), RasterOp::NotXorPen);
    EXPECT_EQ(dc.SetStretchBltMode(StretchMode::ColorOnColor), StretchMode::BlackOnWhite);
    EXPECT_EQ(dc.SetMapMode(MapMode::Text), MapMode::Text);
}

// A context without a surface accepts every call here; queries answer with kInvalidColour or an
// empty rectangle.
TEST(DeviceContextState, NoSurfaceDrawsNothingAndDoesNotFail)
{
    DeviceContext dc(nullptr);
    dc.MoveTo(0, 0);
    dc.LineTo(5, 5);
    dc.Rectangle(0, 0, 4, 4);
    dc.FillSolidRect(0, 0, 4, 4, 0);
    EXPECT_EQ(dc.GetPixel(0, 0), kInvalidColour);
    EXPECT_TRUE(dc.GetClipBox().IsEmpty());
    EXPECT_TRUE(dc.DrawnBounds().IsEmpty());
}

TEST(DeviceContextBitBlt, CopiesWhatLiesOnTheSourceIntoTheClip)
{
    Surface source(4, 3);
    Speckle(source);
    Surface target(10, 10);
    DeviceContext dc(&target);
    // Three columns asked from x 2 of a 4-wide source: only two exist.
    dc.BitBlt(5, 6, 3, 3, source, 2, 0);
    // Source columns 2 and 3 land on x 5 and 6, and the missing third leaves x 7 unpainted.
    EXPECT_EQ(Changed(target), RectPixels({5, 6, 7, 9}));
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 2; ++x)
            EXPECT_EQ(target.Pixel(5 + x, 6 + y), source.Pixel(2 + x, y));
}

TEST(DeviceContextBitBlt, SaveAndRestoreThroughAMemorySurfaceGivesBackThePixels)
{
    // The tooltip's way: save the area, paint over it, write it back.
    Surface screen(30, 20);
    Speckle(screen);
    const std::vector<ColorRef> before = Snapshot(screen);
    Surface saved(12, 8);
    DeviceContext memory(&saved);
    DeviceContext dc(&screen);
    // The source may be another context, as here, or a Surface. The 12 x 8 area at (9, 5) ends at
    // (21, 13), well within the screen, so all of it is saved.
    memory.BitBlt(0, 0, 12, 8, dc, 9, 5);
    dc.FillSolidRect(9, 5, 12, 8, Rgb(255, 255, 225));
    dc.BitBlt(9, 5, 12, 8, memory, 0, 0);
    EXPECT_EQ(Snapshot(screen), before);
}

TEST(DeviceContextBitBlt, OverlappingCopyWithinOneSurfaceReadsTheOldPixels)
{
    Surface surface(10, 1);
    for (int32_t x = 0; x < 10; ++x)
        surface.SetPixel(x, 0, Rgb(x, 0, 0));
    DeviceContext dc(&surface);
    // Source and target share x 2 to 5. Copying in place from left to right would read pixels
    // already overwritten and give 0, 1, 0, 1, 0, 1 instead of 0 to 5.
    dc.BitBlt(2, 0, 6, 1, surface, 0, 0);
    for (int32_t x = 2; x < 8; ++x)
        EXPECT_EQ(surface.Pixel(x, 0), Rgb(x - 2, 0, 0)) << x;
}

// A packed 24-bit bitmap whose pixel (x, y), counted from the top, holds the
// bytes blue y, green x, red 200.
struct TestDib {
    // Zeroed, so biCompression stays 0, the value for uncompressed pixels, unless a test sets it.
    BitmapInfo info{};
    std::vector<uint8_t> bits;

    TestDib(int32_t w, int32_t h, bool topDown = false)
    {
        info.bmiHeader.biSize = 40;
        info.bmiHeader.biWidth = w;
        // In this format a negative height marks rows stored from the top down.
        info.bmiHeader.biHeight = topDown ? -h : h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        // Each row is padded to a multiple of 4 bytes: 5 pixels take 15 bytes and a stride of 16,
        // 3 pixels take 9 and a stride of 12.
        const int32_t stride = ((3 * w + 3) / 4) * 4;
        bits.assign(size_t(stride) * size_t(h), 0);
        for (int32_t y = 0; y < h; ++y) {
            // Bottom-up bitmaps store the lowest image row first, so with h 4 image row 0 is
            // stored as row 3.
            const int32_t row = topDown ? y : h - 1 - y;
            for (int32_t x = 0; x < w; ++x) {
                uint8_t* p = &bits[size_t(row) * size_t(stride) + size_t(3 * x)];
                p[0] = uint8_t(y);
                p[1] = uint8_t(x);
                p[2] = 200;
            }
        }
    }
    // The colour expected from image pixel (x, y), with the stored blue, green, red bytes put in
    // the order Rgb takes.
    static ColorRef At(int32_t x, int32_t y) { return Rgb(200, x, y); }
};

TEST(DeviceContextStretch, OneToOneKeepsRowsAndChannels)
{
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        const TestDib dib(5, 4, topDown);
        Surface surface(10, 10);
        DeviceContext dc(&surface);
        // The result is the number of source rows, 4. A width of 5 gives a padding byte per row,
        // so a reader that ignored padding would shift the lower rows.
        EXPECT_EQ(dc.StretchDIBits(3, 2, 5, 4, 0, 0, 5, 4, dib.bits.data(), &dib.info), 4);
        EXPECT_EQ(Changed(surface), RectPixels({3, 2, 8, 6}));
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 5; ++x)
                EXPECT_EQ(surface.Pixel(3 + x, 2 + y), TestDib::At(x, y)) << x << "," << y;
    }
}

TEST(DeviceContextStretch, SourceRowsCountFromTheBottom)
{
    // Source rows 1..2 counted from the bottom of a 6-row bitmap are image
    // rows 3 and 4 (top row 0).
    const TestDib dib(3, 6);
    Surface surface(3, 2);
    DeviceContext dc(&surface);
    // Skipping 1 row from the bottom and taking 2 makes the upper one 6 - 1 - 2 = 3, which has to
    // land on surface row 0 so that the image stays upright.
    dc.StretchDIBits(0, 0, 3, 2, 0, 1, 3, 2, dib.bits.data(), &dib.info);
    EXPECT_EQ(surface.Pixel(0, 0), TestDib::At(0, 3));
    EXPECT_EQ(surface.Pixel(2, 1), TestDib::At(2, 4));
}

TEST(DeviceContextStretch, NearestPixelWithoutBlending)
{
    const TestDib dib(4, 4);
    {
        SCOPED_TRACE("enlarging by 3 repeats each pixel in a 3 x 3 block");
        Surface surface(12, 12);
        DeviceContext dc(&surface);
        // Each target pixel takes the source pixel under its centre: for x 5 that is 5.5 * 4 / 12
        // = 1.83, so column 1.
        dc.StretchDIBits(0, 0, 12, 12, 0, 0, 4, 4, dib.bits.data(), &dib.info);
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 12; ++x)
                EXPECT_EQ(surface.Pixel(x, y), TestDib::At(x / 3, y / 3)) << x << "," << y;
    }
    {
        SCOPED_TRACE("shrinking by 2 keeps every second row and column");
        Surface surface(2, 2);
        DeviceContext dc(&surface);
        // The same rule puts the centre of target 0 at 0.5 * 2 = 1 and of target 1 at 3, so the
        // odd rows and columns are kept, not 0 and 2.
        dc.StretchDIBits(0, 0, 2, 2, 0, 0, 4, 4, dib.bits.data(), &dib.info);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x)
                EXPECT_EQ(surface.Pixel(x, y), TestDib::At(2 * x + 1, 2 * y + 1)) << x << "," << y;
    }
}

TEST(DeviceContextStretch, RefusesOtherBitmapsAndEmptyRectangles)
{
    TestDib dib(4, 4);
    Surface surface(8, 8);
    DeviceContext dc(&surface);
    const struct {
        const char* name;
        uint16_t bitCount;
        uint32_t compression;
        int32_t destWidth, srcHeight;
    } cases[] = {
        {"32 bits", 32, kBiRgb, 4, 4},
        {"bit fields", 24, kBiBitfields, 4, 4},
        {"no destination width", 24, kBiRgb, 0, 4},
        {"no source rows", 24, kBiRgb, 4, 0},
    };
    // The cases can share one surface because a refused call must paint nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dib.info.bmiHeader.biBitCount = c.bitCount;
        dib.info.bmiHeader.biCompression = c.compression;
        EXPECT_EQ(dc.StretchDIBits(0, 0, c.destWidth, 4, 0, 0, 4, c.srcHeight, dib.bits.data(), &dib.info), 0);
        EXPECT_TRUE(Changed(surface).empty());
    }
    // The header is made valid again, so that the null pointer is the only reason left to refuse.
    dib.info.bmiHeader.biBitCount = 24;
    dib.info.bmiHeader.biCompression = kBiRgb;
    EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 4, 0, 0, 4, 4, nullptr, &dib.info), 0);
    EXPECT_EQ(dc.StretchDIBits(0, 0, 4, 4, 0, 0, 4, 4, dib.bits.data(), nullptr), 0);
}

TEST(DeviceContextStretch, SourceBeyondTheBitmapLeavesThosePixels)
{
    const TestDib dib(2, 2);
    Surface surface(4, 2);
    DeviceContext dc(&surface);
    // Asks for 4 columns of a 2-wide bitmap at one to one; the columns that do not exist leave
    // target x 2 and 3 as they were, without moving or stretching the others.
    dc.StretchDIBits(0, 0, 4, 2, 0, 0, 4, 2, dib.bits.data(), &dib.info);
    EXPECT_EQ(Changed(surface), RectPixels({0, 0, 2, 2}));
}

} // namespace
