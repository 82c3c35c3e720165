/*
 * Checks the size, place, text and pixels of tooltips, which show themselves as soon as they are
 * constructed. Expected widths come from TextWidth, which measures with the drawing resources' own
 * font, so the numbers hold for whatever font is installed. One test replaces the screen size to
 * get a known right edge, and TearDown puts it back. The pixel tests read the popup, either as the
 * desktop lists it or from the tip's own surface.
 */
#include "toolkit/qrm_tooltip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device_context.h"
#include "platform/popup_window.h"
#include "platform/screen_metrics.h"
#include "platform/surface.h"
#include "platform/test_desktop.h"
#include "platform/window.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/drawing_resources.h"

namespace {

// Measuring needs a device context but draws nothing, so a 1 x 1 surface is enough. Call it only
// after SetUp, which initialises the resources that FontById reads.
int TextWidth(const std::string& text)
{
    Surface s(1, 1);
    DeviceContext dc(&s);
    dc.SelectFont(*FontById(1));
    return dc.GetTextExtent(text).cx;
}

class TooltipTest : public ToolkitTest {
protected:
    void TearDown() override
    {
        // Runs after a failed test as well, so a replaced screen size does not reach the next one.
        ResetScreenSize();
        ToolkitTest::TearDown();
    }
};

TEST_F(TooltipTest, SizeFollowsTheWiderLineAndTheRightEdgeMovesItLeft)
{
    OverrideScreenSize(Size{1024, 768});
    const std::string shortText = "Zoom";
    const std::string longText = "Copy image to clipboard";
    // A tip is 10 pixels wider than its wider line.
    const int shortWidth = TextWidth(shortText) + 10;
    const int longWidth = TextWidth(longText) + 10;
    ASSERT_GT(TextWidth(shortText), 0);
    ASSERT_GT(longWidth, shortWidth);
    const std::string wide(200, 'W');
    const int wideWidth = TextWidth(wide) + 10;
    ASSERT_GT(wideWidth, 1024) << "a line wider than the screen";

    struct Case {
        const char* what;
        std::string line1, line2;
        int askX, askY;
        // The height is 18 for one line and 34 for two; an empty second line does not count. The
        // tip keeps 2 pixels from the right edge: at a width of 150, x = 872 stays and x = 873
        // becomes 1024 - 150 - 2 = 872. No other edge moves it, so a tip wider than the screen
        // ends up with a negative x.
        int width, height, x, y;
    } cases[] = {
        {"one line", shortText, "", 100, 40, shortWidth, 18, 100, 40},
        {"empty line", "", "", 100, 40, 10, 18, 100, 40},
        {"second line wider", shortText, longText, 100, 40, longWidth, 34, 100, 40},
        {"first line wider", longText, shortText, 100, 40, longWidth, 34, 100, 40},
        {"ends 2 px from the edge", longText, "", 1024 - longWidth - 2, 40, longWidth, 18, 1024 - longWidth - 2, 40},
        {"1 px closer moves left", longText, "", 1024 - longWidth - 1, 40, longWidth, 18, 1024 - longWidth - 2, 40},
        {"far right", longText, "", 950, 40, longWidth, 18, 1024 - longWidth - 2, 40},
        {"off the left edge stays", shortText, "", -30, 40, shortWidth, 18, -30, 40},
        {"below the bottom stays", shortText, longText, 100, 760, longWidth, 34, 100, 760},
        {"wider than the screen", wide, "", 0, 0, wideWidth, 18, 1024 - wideWidth - 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QRMtooltip tip(nullptr, c.askX, c.askY, c.line1.c_str(), c.line2.c_str(), 1);
        EXPECT_EQ(tip.width, c.width);
        EXPECT_EQ(tip.height, c.height);
        EXPECT_EQ(tip.x, c.x);
        EXPECT_EQ(tip.y, c.y);
        // The window must agree with the fields, which alone would not show that it was moved.
        EXPECT_EQ(tip.popup->ScreenRect(), (Rect{c.x, c.y, c.x + c.width, c.y + c.height}));
    }
}

TEST_F(TooltipTest, LinesAreItsOwnCopiesCutTo799Characters)
{
    std::string line(900, 'i');
    char second[] = "second";
    QRMtooltip tip(nullptr, 0, 0, line.c_str(), second, 1);
    // Changing both sources after construction would show in the tip if it had kept their
    // pointers.
    line[0] = 'X';
    second[0] = 'X';
    EXPECT_EQ(tip.line1, std::string(799, 'i'));
    EXPECT_EQ(tip.line2, "second");
    QRMtooltip none(nullptr, 0, 0, nullptr, nullptr, 1);
    // Null lines count as empty ones: no text width plus 10, and the height of a single line.
    EXPECT_EQ(none.width, 10);
    EXPECT_EQ(none.height, 18);
}

TEST_F(TooltipTest, PositionIsGivenInTheOwnersClientCoordinates)
{
    Window owner;
    ASSERT_TRUE(owner.Create(WindowClass{}, "owner", kWsVisible, Rect{50, 60, 250, 160}, nullptr, 0));
    // Asked from the window rather than taken as 50, 60, so a frame around the client area does
    // not matter.
    const Point origin = owner.ClientToScreen(Point{0, 0});
    QRMtooltip tip(&owner, 7, 9, "Load image", "", 1);
    EXPECT_EQ(tip.owner, &owner);
    EXPECT_EQ(tip.x, origin.x + 7);
    EXPECT_EQ(tip.y, origin.y + 9);
}

// The window the tip shows in, pixel by pixel: style 1's cream fill, grey
// border and shadow, black text, and the four clear corner pixels.
TEST_F(TooltipTest, WindowShowsTheBoxAndLetTheUnpaintedCornersThrough)
{
    const void* focusBefore = FocusedThing();
    const void* activeBefore = ActiveThing();
    // Taken beforehand, so the check at the end holds even if other popups exist.
    const int popupsBefore = PopupWindowsInExistence();
    // Held by pointer, so the test can delete it and look at the screen afterwards.
    auto tip = std::make_unique<QRMtooltip>(nullptr, 120, 80, "Save image", "second line", 1);
    const int w = tip->width, h = tip->height;
    ASSERT_EQ(h, 34);
    ProcessEvents(); // the desktop's answers to the showing
    EXPECT_EQ(FocusedThing(), focusBefore);
    EXPECT_EQ(ActiveThing(), activeBefore);

    const std::vector<PopupOnScreen> popups = PopupsOnScreen();
    ASSERT_EQ(popups.size(), 1u);
    const PopupOnScreen& shown = popups[0];
    EXPECT_EQ(shown.screen, (Rect{120, 80, 120 + w, 80 + h}));
    EXPECT_EQ(shown.withFrame, shown.screen) << "no frame around it";
    ASSERT_EQ(shown.width, w);
    ASSERT_EQ(shown.height, h);
    // The pixels lie row after row, w to a row; the two asserts on the size above make this index
    // valid.
    auto pixel = [&](int x, int y) { return shown.argb[size_t(y) * size_t(w) + size_t(x)]; };
    const uint32_t cream = 0xFFFAE6C8, border = 0xFF808080, shadow = 0xFF646464, black = 0xFF000000;
    const uint32_t clear = 0x00000000;
    struct Case {
        int x, y;
        uint32_t expected;
    } cases[] = {
        {0, 0, border},      {w - 2, 0, border},   {w - 2, 1, border},   {0, h - 2, border},
        {1, h - 2, border},  {2, 2, cream},        {3, h - 3, cream},    {w - 3, h - 3, cream},
        {w - 2, 2, shadow},  {w - 1, 2, shadow},   {w - 1, h - 1, shadow}, {2, h - 1, shadow},
        {2, h - 2, shadow},  {w - 1, 0, clear},    {w - 1, 1, clear},    {0, h - 1, clear},
        {1, h - 1, clear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(pixel(c.x, c.y), c.expected);
    }
    int blackInLine1 = 0, blackInLine2 = 0;
    // Rows 1 to 15 belong to the first line and 16 to h - 3 to the second. Only fully black pixels
    // count, so smoothed glyph edges do not, and the limit of 10 is kept low.
    for (int y = 1; y < 16; ++y)
        for (int x = 5; x < w - 2; ++x)
            blackInLine1 += pixel(x, y) == black;
    for (int y = 16; y < h - 2; ++y)
        for (int x = 5; x < w - 2; ++x)
            blackInLine2 += pixel(x, y) == black;
    EXPECT_GT(blackInLine1, 10);
    EXPECT_GT(blackInLine2, 10);

    tip.reset();
    EXPECT_TRUE(PopupsOnScreen().empty()) << "deleting the tip takes it off the screen";
    // The popup leaves the screen at once, but its window is freed only when the events are
    // processed.
    ProcessEvents();
    EXPECT_EQ(PopupWindowsInExistence(), popupsBefore) << "and frees its window";
}

TEST_F(TooltipTest, SecondStyleIsGreyBlueWithBlackEdges)
{
    QRMtooltip tip(nullptr, 10, 10, "x", "", 2);
    const Surface& s = tip.popup->Pixels();
    EXPECT_EQ(s.Pixel(2, 2), Rgb(160, 160, 190));
    EXPECT_EQ(s.Pixel(0, 0), Rgb(0, 0, 0));
    // The last pixel lies in the shadow, which is black in this style.
    EXPECT_EQ(s.Pixel(tip.width - 1, tip.height - 1), Rgb(0, 0, 0));
    // A colour alone cannot tell an unpainted pixel from a black one, so the popup is asked. The
    // corner is clear at y = 0, and the shadow has begun by y = 2.
    EXPECT_TRUE(tip.popup->IsClear(tip.width - 1, 0));
    EXPECT_FALSE(tip.popup->IsClear(tip.width - 1, 2));
}

} // namespace
