// The image view: presses and drags that move the preview rectangle, the
// content size, the rectangle drawn and erased without a trace through
// moves, scrolls and zooms, the help text; and the preview pane beside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/help_text.h"
#include "platform/device_context.h"
#include "platform/system_colours.h"
#include "platform/window_metrics.h"
#include "tests/app/image_view_window_fixture.h"
#include "toolkit/drawing_resources.h"

namespace {

using TestInput::Button;

constexpr double kTwoThirds = 0.6666666666666666;

// The preview as the engine makes it for the rectangle's place: the 150 x 150
// crop (zeros beyond the image) and its sharpening.
struct Preview {
    ImageBuffer crop;
    ImageBuffer sharpened;
};

void MakePreview(const MainFrame& f, Preview& p)
{
    // The crop is always 150 x 150, even when the rectangle has shrunk for a small image. The copy
    // on the next line gives the second buffer its size before the sharpening fills it.
    p.crop.CopyRegion(f.original, f.previewRect.x, f.previewRect.y, 150, 150);
    p.sharpened.CopyRegion(p.crop, 0, 0, 150, 150);
    ASSERT_TRUE(p.sharpened.Sharpen(p.crop, f.params));
}

void ExpectPreviewOfTheRectangle(const MainFrame& f)
{
    // The expected images are made anew from the frame's present rectangle and parameters, so this
    // can follow a move at once, without values kept from before it.
    Preview expected;
    MakePreview(f, expected);
    EXPECT_TRUE(SamePlanes(f.previewCrop, expected.crop)) << "the crop under the rectangle";
    EXPECT_TRUE(SamePlanes(f.previewSharpened, expected.sharpened)) << "its sharpening";
}

using ImageViewTest = ImageWindowTest;

TEST_F(ImageViewTest, APressCentresTheRectangleOnItsImagePointInsideTheImage)
{
    // A press is turned into an image point by adding 16 pixels per scrolled column and dividing
    // by the zoom: (100 + 3 * 16) * 3 / 2 = 222, and half the side less gives 147. The result is
    // held inside the image: 730 + 288 = 1018 lies beyond 1000, so the square stops at 850. In the
    // 100 x 80 row half the old side counts, 50 - 75, which becomes 0.
    const struct {
        const char* what;
        int32_t width, height;
        int zoomOuts;
        int32_t scrollColumns;
        Point press;
        Button button;
        uint32_t keys;
        PreviewRect expected;
    } cases[] = {
        {"a press at (0, 0)", 1000, 800, 0, 0, {0, 0}, Button::Left, 0, {0, 0, 150, 150}},
        {"near the right edge: the last column is inside", 1000, 800, 0, 18, {730, 300}, Button::Left, 0,
         {850, 225, 150, 150}},
        {"a 100 x 80 image: the square shrinks to 80", 100, 80, 0, 0, {50, 40}, Button::Left, 0, {0, 0, 80, 80}},
        {"zoom 2/3, no scroll: image point (150, 75)", 1000, 800, 1, 0, {100, 50}, Button::Left, 0,
         {75, 0, 150, 150}},
        {"zoom 2/3, 3 columns scrolled: image point (222, 75)", 1500, 800, 1, 3, {100, 50}, Button::Left, 0,
         {147, 0, 150, 150}},
        {"the right button moves it too", 1000, 800, 0, 0, {300, 200}, Button::Right, 0, {225, 125, 150, 150}},
        {"Shift and the right button", 1000, 800, 0, 0, {300, 200}, Button::Right, TestInput::kShift,
         {225, 125, 150, 150}},
        {"Ctrl and Shift: twice to one place", 1000, 800, 0, 0, {300, 200}, Button::Left,
         TestInput::kShift | TestInput::kControl, {225, 125, 150, 150}},
        {"right of and below a small image: to its edge", 300, 200, 0, 0, {700, 500}, Button::Left, 0,
         {150, 50, 150, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GiveOriginal(c.width, c.height);
        for (int i = 0; i < c.zoomOuts; ++i)
            frame->OnCommand(command::kZoomOut);
        ScrollTo(kSbHorz, c.scrollColumns);
        // The expected rectangles depend on the scroll position, so a scroll that fell short must
        // stop the test here and not look like a wrong press.
        ASSERT_EQ(View().firstColumn, c.scrollColumns);
        ProcessEvents();
        TestInput::Move(View(), c.press, c.keys);
        TestInput::Press(View(), c.button, c.press, c.keys);
        // The rectangle has moved already on the press, before any release.
        EXPECT_EQ(frame->previewRect, c.expected);
        EXPECT_EQ(Window::GetCapture(), &View()) << "the view holds the mouse while the button is down";
        TestInput::Release(View(), c.button, c.press, c.keys);
        EXPECT_EQ(Window::GetCapture(), nullptr);
        ExpectPreviewOfTheRectangle(*frame);
        EXPECT_EQ(frame->previewCrop.width, 150) << "the crop keeps the size it got with the original";
        // The next row starts unscrolled again.
        ScrollTo(kSbHorz, 0);
    }
}

TEST_F(ImageViewTest, TheContentSizeFollowsTheImageAndTheZoom)
{
    EXPECT_EQ(View().contentColumns, 0);
    EXPECT_EQ(View().contentRows, 0);
    GiveOriginal(1000, 800);
    // A column or row is 16 pixels and a partial one is not counted: 1000 / 16 = 62.5 gives 62,
    // 800 / 16 gives 50. At zoom 2/3 the image is about 667 x 533, which gives 41 and 33.
    EXPECT_EQ(View().contentColumns, 62);
    EXPECT_EQ(View().contentRows, 50);
    frame->OnCommand(command::kZoomOut);
    EXPECT_EQ(View().contentColumns, 41);
    EXPECT_EQ(View().contentRows, 33);
}

// A view scrolled for a large picture shows the next one from its top-left
// corner (where its preview square is), with the bars of its own size: a
// small picture would otherwise not be in sight at all.
TEST_F(ImageViewTest, ANewPictureIsShownFromItsTopLeftCorner)
{
    GiveOriginal(3000, 2400);
    for (int i = 0; i < 3; ++i) {
        View().OnHScrollRequest(kSbPageDown, 0, nullptr);
        View().OnVScrollRequest(kSbPageDown, 0, nullptr);
    }
    // Without a view that has really scrolled in both directions, the zeros checked below would
    // prove nothing.
    ASSERT_GT(View().firstColumn, 0);
    ASSERT_GT(View().firstRow, 0);

    GiveOriginal(100, 80, 7);
    EXPECT_EQ(View().firstColumn, 0);
    EXPECT_EQ(View().firstRow, 0);
    EXPECT_EQ(View().GetScrollPos(kSbHorz), 0);
    EXPECT_EQ(View().GetScrollPos(kSbVert), 0);
    // The paint is forced now, since the pixel is read from the view's surface and the new image
    // would otherwise still be waiting to be drawn.
    frame->imageView->UpdateWindow();
    // The picture's first pixel in the view's corner (under the square's
    // inverted outline there).
    const ColorRef corner = View().ClientSurface().Pixel(5, 5);
    EXPECT_EQ(corner, Rgb(frame->original.RedAt(5, 5) >> 8, frame->original.GreenAt(5, 5) >> 8,
                          frame->original.BlueAt(5, 5) >> 8));
}

TEST_F(ImageViewTest, ADragFollowsThePointerUntilTheButtonIsReleased)
{
    GiveOriginal(1000, 800);
    // Counted after the image is given, so that waits begun by that do not enter the comparison.
    const int waitsBefore = ui.waitsBegun;
    TestInput::Move(View(), {200, 150});
    TestInput::Press(View(), Button::Left, {200, 150});
    // Half the side is taken off each coordinate: 200 - 75 = 125 and 150 - 75 = 75. The moves
    // below follow the same sum, with negative results held at 0.
    EXPECT_EQ(frame->previewRect, (PreviewRect{125, 75, 150, 150}));
    TestInput::Move(View(), {300, 220});
    EXPECT_EQ(frame->previewRect, (PreviewRect{225, 145, 150, 150}));
    ExpectPreviewOfTheRectangle(*frame);
    // Beyond the view's edge the capture keeps the drag going.
    TestInput::Move(View(), {-40, -40});
    EXPECT_EQ(frame->previewRect, (PreviewRect{0, 0, 150, 150}));
    TestInput::Release(View(), Button::Left, {-40, -40});
    ProcessEvents();
    TestInput::Move(View(), {400, 300});
    EXPECT_EQ(frame->previewRect, (PreviewRect{0, 0, 150, 150})) << "released: moves no longer drag";
    EXPECT_EQ(ui.waitsBegun, waitsBefore) << "dragging shows no wait cursor";
}

// A view that ignored a lost capture would let the rectangle go on
// following a pointer whose button was no longer held for it.
TEST_F(ImageViewTest, ALostCaptureEndsTheDrag)
{
    GiveOriginal(1000, 800);
    TestInput::Move(View(), {200, 150});
    TestInput::Press(View(), Button::Left, {200, 150});
    ASSERT_EQ(Window::GetCapture(), &View());
    // Another window takes the mouse while the button is still down, then lets it go. The view
    // gets no release of its own, so losing the capture has to end its drag.
    frame->toolBar->SetCapture();
    Window::ReleaseCapture();
    ProcessEvents();
    TestInput::Move(View(), {300, 220});
    EXPECT_EQ(frame->previewRect, (PreviewRect{125, 75, 150, 150}));
    EXPECT_EQ(View().dragging, 0);
    TestInput::Release(View(), Button::Left, {300, 220});
}

TEST_F(ImageViewTest, APressWithoutAnImageDoesNothing)
{
    // Without an image the view shows the help text, and these pixels must survive the press and
    // the move unchanged.
    const std::vector<ColorRef> before = Pixels(View());
    const PreviewRect rect = frame->previewRect;
    TestInput::Move(View(), {100, 100});
    TestInput::Press(View(), Button::Left, {100, 100});
    EXPECT_EQ(Window::GetCapture(), nullptr);
    TestInput::Move(View(), {200, 200});
    TestInput::Release(View(), Button::Left, {200, 200});
    ProcessEvents();
    EXPECT_EQ(frame->previewRect, rect);
    EXPECT_EQ(Pixels(View()), before);
    EXPECT_FALSE(frame->previewCrop.valid);
}

// The rectangle is drawn and erased in place, the image under it never
// repainted: after any sequence of draws, moves and scrolls the view must
// equal a fresh paint of the same state, pixel for pixel.
TEST_F(ImageViewTest, AfterMovesAndScrollsTheViewEqualsAFreshPaint)
{
    // A step is a named action, and the view is compared after each one, so a failure names the
    // first step that left a trace.
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // The builders return actions that run much later, from the table. They therefore hold their
    // points by value, as the builders' own arguments are gone by then.
    const auto press = [this](Point p) { return [this, p] { PressAndRelease(p); }; };
    const auto drag = [this](std::vector<Point> path) {
        return [this, path] {
            TestInput::Move(View(), path.front());
            TestInput::Press(View(), Button::Left, path.front());
            // The path's first point is sent once more after the press, so a move that changes
            // nothing is covered too: it must not leave an outline half erased.
            for (const Point& p : path)
                TestInput::Move(View(), p);
            TestInput::Release(View(), Button::Left, path.back());
            ProcessEvents();
        };
    };
    const auto scroll = [this](int bar, uint32_t code) {
        return [this, bar, code] {
            View().SendScroll(bar, code, 0);
            ProcessEvents();
        };
    };
    const auto thumb = [this](int bar, int32_t pos) { return [this, bar, pos] { ScrollTo(bar, pos); }; };
    // Each zoom-out multiplies the zoom by 2/3, so 0, 1 and 2 of them give 1, 2/3 and 4/9. In the
    // 1500 x 100 case the square at x 47 starts at 31.33 on screen. Two columns take off 32, which
    // leaves -0.67: rounded down that is -1, cut it would be 0.
    const struct {
        const char* what;
        int32_t width, height;
        int zoomOuts;
        std::vector<Step> steps;
    } cases[] = {
        {"zoom 1", 2000, 1500, 0,
         {{"drawn", [] {}},
          {"pressed", press({400, 300})},
          {"dragged", drag({{400, 300}, {404, 301}, {420, 330}, {10, 10}, {700, 500}})},
          {"a column right", scroll(kSbHorz, kSbLineDown)},
          {"a page down", scroll(kSbVert, kSbPageDown)},
          {"moved after scrolling", press({300, 200})},
          {"scrolled until the outline crosses the left and top edge", thumb(kSbHorz, 20)},
          {"and down", thumb(kSbVert, 45)},
          {"moved across the edge", drag({{5, 5}, {60, 40}, {2, 3}})},
          {"scrolled back", thumb(kSbHorz, 0)},
          {"and up", thumb(kSbVert, 0)}}},
        {"zoom 2/3", 2000, 1500, 1,
         {{"drawn", [] {}},
          {"pressed", press({400, 300})},
          {"dragged", drag({{400, 300}, {401, 302}, {433, 347}, {10, 10}, {700, 500}})},
          {"a column right", scroll(kSbHorz, kSbLineDown)},
          {"a row down", scroll(kSbVert, kSbLineDown)},
          {"moved after scrolling", press({301, 199})},
          {"scrolled until the outline crosses the left and top edge", thumb(kSbHorz, 17)},
          {"and down", thumb(kSbVert, 11)},
          {"moved across the edge", drag({{5, 5}, {61, 43}, {3, 2}})},
          {"a page right", scroll(kSbHorz, kSbPageDown)},
          {"scrolled back", thumb(kSbHorz, 0)}}},
        // x * 2/3 lands two thirds of a pixel left of the view's edge after
        // the scroll: a truncated edge would be erased one pixel off.
        {"zoom 2/3, an outline 2/3 of a pixel past the left edge", 1500, 100, 1,
         {{"pressed once: the square shrinks to 100", press({10, 10})},
          {"pressed at image x 97: the square at x 47", press({65, 40})},
          {"two columns scrolled", thumb(kSbHorz, 2)},
          {"moved", press({300, 40})}}},
        {"zoom 4/9", 3000, 2000, 2,
         {{"drawn", [] {}},
          {"dragged", drag({{100, 100}, {111, 105}, {500, 400}})},
          {"scrolled", thumb(kSbHorz, 7)},
          {"scrolled down", thumb(kSbVert, 5)},
          {"moved", press({20, 20})}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollTo(kSbHorz, 0);
        ScrollTo(kSbVert, 0);
        GiveOriginal(c.width, c.height);
        for (int i = 0; i < c.zoomOuts; ++i)
            frame->OnCommand(command::kZoomOut);
        // The new image and zoom are painted before the first step, since the step called "drawn"
        // does nothing itself.
        ProcessEvents();
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.what);
            step.act();
            const std::vector<ColorRef> shown = Pixels(View());
            const std::vector<ColorRef> fresh = FreshPaint(View());
            // The two vectors are compared to a bool, so a failure prints the first differing
            // place and the view's state instead of every pixel of both.
            ASSERT_TRUE(shown == fresh) << "first difference at " << FirstDifference(View(), shown, fresh)
                                        << " with the rectangle at " << frame->previewRect.x << ", "
                                        << frame->previewRect.y << ", scrolled " << View().firstColumn << ", "
                                        << View().firstRow;
        }
    }
}

// The inner outline inverts what is under it; the outer one keeps the red
// and inverts green and blue, so that drawing either twice gives back the
// image.
TEST_F(ImageViewTest, TheOutlinesInvertTheImageUnderThem)
{
    // One flat colour makes the expected outlines simple sums that hold at every point.
    FillImage(frame->original, 400, 300, [](int32_t, int32_t, int c) { return uint16_t((c == 0 ? 200 : 30) << 8); });
    frame->OnNewOriginal();
    ProcessEvents();
    PressAndRelease({200, 150});
    ASSERT_EQ(frame->previewRect, (PreviewRect{125, 75, 150, 150}));
    const Surface& s = View().ClientSurface();
    const ColorRef image = Rgb(200, 30, 30);
    // All three parts are turned round: 255 - 200 = 55 and 255 - 30 = 225. The outer outline below
    // keeps its red at 200.
    const ColorRef inner = Rgb(55, 225, 225);
    const ColorRef outer = Rgb(200, 225, 225);
    // The inner outline runs on the square's own border pixels, from 125 to 125 + 149 = 274 across
    // and from 75 to 224 down. The outer one lies one pixel further out, at 124, 275, 74 and 225.
    // The points just inside and just outside the pair must show the plain image.
    const struct {
        Point at;
        ColorRef colour;
    } cases[] = {
        {{125, 75}, inner},  {{274, 75}, inner},  {{125, 224}, inner}, {{274, 224}, inner}, {{200, 75}, inner},
        {{124, 74}, outer},  {{275, 74}, outer},  {{124, 225}, outer}, {{275, 225}, outer}, {{200, 225}, outer},
        {{126, 76}, image},  {{200, 150}, image}, {{123, 73}, image},  {{276, 150}, image}, {{273, 223}, image},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        EXPECT_EQ(s.Pixel(c.at.x, c.at.y), c.colour);
    }
}

// A drag step draws the two outlines and nothing else into the view.
TEST_F(ImageViewTest, ADragStepNeverRepaintsTheImage)
{
    GiveOriginal(2000, 1500);
    PressAndRelease({200, 150});
    ProcessEvents();
    // A mark that only a repaint of the image would wipe out.
    View().ClientSurface().SetPixel(600, 500, Rgb(1, 2, 3));
    TestInput::Move(View(), {200, 150});
    TestInput::Press(View(), Button::Left, {200, 150});
    for (int x = 200; x < 260; x += 6)
        TestInput::Move(View(), {x, 150 + x / 4});
    TestInput::Release(View(), Button::Left, {260, 215});
    ProcessEvents();
    EXPECT_EQ(View().ClientSurface().Pixel(600, 500), Rgb(1, 2, 3));
    Rect pending;
    EXPECT_FALSE(View().GetUpdateRect(&pending)) << "nothing of the view was invalidated";
}

TEST_F(ImageViewTest, WithoutAnImageTheViewShowsTheHelpTextWholeAndUnclipped)
{
    const std::vector<std::string> lines = HelpTextLines(HelpText());
    ASSERT_EQ(lines.size(), 38u);
    // The numbers count lines from 1, hence the subtraction for the index.
    for (size_t empty : {15, 17, 29, 30, 34})
        EXPECT_EQ(lines[empty - 1], "") << "line " << empty;
    size_t longest = 0;
    for (const std::string& l : lines)
        longest = std::max(longest, l.size());
    EXPECT_EQ(longest, 89u);

    const Surface& s = View().ClientSurface();
    const ColorRef face = GetSystemColour(SystemColour::ButtonFace);
    // Ink is a pixel that differs from the background colour. The rightmost column is raised
    // through the pointer and kept between calls, so it covers all lines scanned; a null pointer
    // asks only whether there is ink.
    const auto inkInRows = [&](int32_t top, int32_t bottom, int32_t* right) {
        bool ink = false;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = 0; x < s.Width(); ++x)
                if (s.Pixel(x, y) != face) {
                    ink = true;
                    if (right)
                        *right = std::max(*right, x);
                }
        return ink;
    };
    int32_t rightmost = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + lines[i]);
        // The band of a line above its descenders and below the accents.
        const int32_t top = kHelpTextTop + kHelpLineHeight * int32_t(i);
        // An empty line must leave its band blank and a filled one must not, so a line drawn at
        // the wrong height shows up as ink in one of the empty bands or as a blank in a filled
        // one.
        EXPECT_EQ(inkInRows(top + 2, top + 9, &rightmost), !lines[i].empty());
    }
    EXPECT_FALSE(inkInRows(0, kHelpTextTop, nullptr)) << "nothing above the first line";
    EXPECT_FALSE(inkInRows(kHelpTextTop + kHelpLineHeight * 38, s.Height(), nullptr)) << "nothing after the last";
    // Nothing clipped: the longest line ends inside the view, short of its
    // scroll bar, at the window's start size.
    Surface scratch(1, 1);
    // The surface can be a single pixel, because the context only measures text here and draws
    // none.
    DeviceContext measure(&scratch);
    measure.SelectFont(*FontById(1));
    int32_t widest = 0;
    for (const std::string& l : lines)
        widest = std::max(widest, measure.GetTextExtent(l).cx);
    EXPECT_LT(kHelpTextLeft + widest, s.Width());
    // Ink in the very last column would mean text running on to the edge, where it could have been
    // cut.
    EXPECT_LT(rightmost, s.Width() - 1);
    EXPECT_LT(kHelpTextTop + kHelpLineHeight * 38, s.Height());
}

// A view scrolled over an image goes back to its start when the next load
// fails; the help text is then shown whole, and scrolling requests must not
// shift it in pieces.
TEST_F(ImageViewTest, ScrollingTheHelpTextLeavesItWhole)
{
    GiveOriginal(3000, 2000);
    ScrollTo(kSbHorz, 40);
    ScrollTo(kSbVert, 30);
    frame->original.CopyRegion(ImageBuffer{}, 0, 0, 1, 1); // the state a failed load leaves
    frame->OnNewOriginal();
    ProcessEvents();
    EXPECT_EQ(View().firstColumn, 0) << "the help text is shown from its start";
    EXPECT_EQ(View().firstRow, 0);
    // These requests lead up or left from position 0, where there is nowhere to go, so the view
    // must keep its pixels as they are.
    const struct {
        int bar;
        uint32_t code;
    } scrolls[] = {{kSbHorz, kSbLineUp}, {kSbVert, kSbLineUp}, {kSbHorz, kSbPageUp}, {kSbVert, kSbPageUp}};
    for (const auto& s : scrolls) {
        SCOPED_TRACE(std::to_string(s.bar) + " " + std::to_string(s.code));
        View().SendScroll(s.bar, s.code, 0);
        ProcessEvents();
        // A fresh paint is the measure here as well: pixels shifted by a scroll would differ from
        // the text drawn at its proper place.
        const std::vector<ColorRef> shown = Pixels(View());
        const std::vector<ColorRef> fresh = FreshPaint(View());
        EXPECT_TRUE(shown == fresh) << "first difference at " << FirstDifference(View(), shown, fresh);
    }
}

// The pane draws the crop at (2, 2) and its sharpening at (2, h + 5), and
// only pixels of the image: the rest is the background, with nothing left
// of an earlier, larger preview.
std::vector<ColorRef> ExpectedPane(const MainFrame& f, int32_t width, int32_t height)
{
    const ColorRef face = GetSystemColour(SystemColour::ButtonFace);
    // The pane starts out as background, and the loop below overwrites only the pixels that belong
    // to one of the two pictures. Without an original this is already the whole answer.
    std::vector<ColorRef> p(size_t(width) * size_t(height), face);
    if (!f.original.valid)
        return p;
    Preview preview;
    MakePreview(f, preview);
    const PreviewRect& r = f.previewRect;
    // The smallest of three limits holds: the square's side, the 150 of the crop, and what the
    // image has right of the square. A 100 x 80 image before its first press still has a square of
    // 150, and 100 x 80 pixels are shown.
    const int32_t shownW = std::min({r.w, 150, f.original.width - r.x});
    const int32_t shownH = std::min({r.h, 150, f.original.height - r.y});
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // The column within the picture, past the left margin of 2.
            const int32_t cx = x - 2;
            if (cx < 0 || cx >= shownW)
                continue;
            ColorRef& out = p[size_t(y) * size_t(width) + size_t(x)];
            // The upper picture fills rows from 2 and the lower one from the side plus 5. With a
            // side of 150 these start at 2 and 155, so three background rows lie between them;
            // with a side of 80 the lower one moves up to 85.
            if (y - 2 >= 0 && y - 2 < shownH)
                out = ShownColour(f.original, r.x + cx, r.y + y - 2);
            else if (y - (r.h + 5) >= 0 && y - (r.h + 5) < shownH)
                out = ShownColour(preview.sharpened, cx, y - (r.h + 5));
        }
    return p;
}

TEST_F(ImageViewTest, ThePaneShowsTheCropAboveItsSharpeningAndOnlyPixelsOfTheImage)
{
    const int32_t w = Pane().ClientSurface().Width();
    const int32_t h = Pane().ClientSurface().Height();
    // The sizes are fixed first because the layout depends on them: 2 + 150 columns fit into 153,
    // and 155 + 150 = 305 rows fit into 308.
    ASSERT_EQ(w, 153);
    ASSERT_EQ(h, 308);
    // The steps build on each other, so their order matters. Smaller previews come after larger
    // ones, which shows whether remains of the earlier picture are wiped out.
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"no image: only the background", [] {}},
        {"a 100 x 80 image", [&] { GiveOriginal(100, 80, 3); }},
        {"pressed: the square shrinks to 80, the sharpening moves up", [&] { PressAndRelease({30, 30}); }},
        {"a 1000 x 800 image", [&] { GiveOriginal(1000, 800, 4); }},
        {"pressed inside", [&] { PressAndRelease({400, 300}); }},
        {"dragged to the far corner", [&] {
             TestInput::Move(View(), {400, 300});
             TestInput::Press(View(), Button::Left, {400, 300});
             TestInput::Move(View(), {745, 555});
             TestInput::Release(View(), Button::Left, {745, 555});
             ProcessEvents();
         }},
        {"a parameter step", [&] {
             ClickButton(frame->paramBar, 4); // Increase intensity
             ProcessEvents();
         }},
        {"a 60 x 200 image", [&] { GiveOriginal(60, 200, 5); }},
        {"pressed low", [&] { PressAndRelease({30, 190}); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        const std::vector<ColorRef> shown = Pixels(Pane());
        // The expected pane is worked out after the step, from the rectangle and parameters the
        // step has left in the frame.
        const std::vector<ColorRef> expected = ExpectedPane(*frame, w, h);
        ASSERT_TRUE(shown == expected) << "first difference at " << FirstDifference(Pane(), shown, expected);
        // The first check proves the picture right, this one that painting the pane again gives
        // the same pixels.
        ASSERT_TRUE(shown == FreshPaint(Pane()));
    }
}

TEST_F(ImageViewTest, ClicksAndDragsInThePaneDoNothing)
{
    GiveOriginal(1000, 800);
    // The rectangle and the pane's pixels are kept from before the input. A pane that treated
    // presses like the view would move the first and redraw the second.
    const PreviewRect rect = frame->previewRect;
    const std::vector<ColorRef> before = Pixels(Pane());
    TestInput::Move(Pane(), {50, 50});
    TestInput::Press(Pane(), Button::Left, {50, 50});
    TestInput::Move(Pane(), {100, 200});
    TestInput::Release(Pane(), Button::Left, {100, 200});
    TestInput::Click(Pane(), Button::Right, {20, 20});
    ProcessEvents();
    EXPECT_EQ(frame->previewRect, rect);
    EXPECT_EQ(Pixels(Pane()), before);
}

} // namespace
