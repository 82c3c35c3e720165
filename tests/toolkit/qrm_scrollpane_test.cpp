/*
 * Drives a scroll pane through windows of chosen sizes and checks its bars, its position and its
 * pixels. TestScrollPane paints each content cell in a colour worked out from its column and row,
 * so ExpectContent can tell from the client surface alone whether picture and position agree. The
 * fixture creates a popup as parent, and Make puts a pane of a given window size and content
 * inside it. The expected numbers rest on units of 16 x 16 pixels and bars 16 pixels thick.
 */
#include "toolkit/qrm_scrollpane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device_context.h"
#include "platform/surface.h"
#include "platform/window_metrics.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/drawing_resources.h"

namespace {

// Row r of the content, column c: a colour of its own.
ColorRef Cell(int32_t column, int32_t row)
{
    // The modulo keeps red and green within a byte: column 70000 gives red 112. Blue takes one of
    // seven steps from 0 to 180, so columns 0 and 256 of row 0, alike in red and green, still
    // differ there (0 and 120).
    return Rgb(column % 256, row % 256, (column + row) % 7 * 30);
}

// Paints its content in cells, shifted by the scroll position, and writes
// down what it painted and every position report.
class TestScrollPane : public QRMscrollpane {
public:
    // The clip box of each OnDraw call, in client pixels and in the order of painting.
    std::vector<Rect> paints;
    // One entry for each report: axis, new position, old position. "v 6 1" is a move from row 1 to
    // row 6.
    std::vector<std::string> scrolled;

    void OnDraw(DeviceContext* dc) override
    {
        const Rect clip = dc->GetClipBox();
        paints.push_back(clip);
        for (int32_t y = clip.top; y < clip.bottom; ++y)
            for (int32_t x = clip.left; x < clip.right; ++x)
                dc->SetPixel(x, y, Cell(firstColumn + x / columnWidth, firstRow + y / rowHeight));
    }
    void OnVScrolled(int newRow, int oldRow) override
    {
        scrolled.push_back("v " + std::to_string(newRow) + " " + std::to_string(oldRow));
    }
    void OnHScrolled(int newColumn, int oldColumn) override
    {
        scrolled.push_back("h " + std::to_string(newColumn) + " " + std::to_string(oldColumn));
    }
};

class QRMscrollpaneTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        WindowClass topClass;
        topClass.background = BrushById(201)->colour;
        ASSERT_TRUE(top.Create(topClass, "top", kWsPopup | kWsVisible, Rect{0, 0, 600, 500}, nullptr, 0));
    }
    void TearDown() override
    {
        // The child goes before its parent, and both before the base class shuts down the drawing
        // resources.
        pane.DestroyWindow();
        top.DestroyWindow();
        ToolkitTest::TearDown();
    }

    // A pane whose window is width x height, with the given content.
    void Make(int width, int height, int columns, int rows)
    {
        WindowClass paneClass;
        paneClass.style = kCsDblClks;
        paneClass.background = BrushById(201)->colour;
        // The content size must be set before Create, since the first size already computes the
        // bars from it.
        pane.contentColumns = columns;
        pane.contentRows = rows;
        // A failing ASSERT leaves only Make; the calling test runs on. The 80 x 80 rectangle is
        // temporary, as Place sets the size the test asked for.
        ASSERT_TRUE(pane.Create(paneClass, "test", kWsChild | kWsVisible, Rect{20, 20, 100, 100}, &top, 1));
        pane.Place(0, 0, width, height);
    }

    ScrollInfo Bar(int bar)
    {
        ScrollInfo info;
        info.mask = kSifAll;
        // EXPECT, because ASSERT can be used only in functions that return void.
        EXPECT_TRUE(pane.GetScrollInfo(bar, &info));
        return info;
    }

    bool Shown(int bar) const { return pane.GetStyle() & (bar == kSbVert ? kWsVScroll : kWsHScroll); }

    // Every pixel of the client area shows the cell it should.
    void ExpectContent()
    {
        const Surface& s = pane.ClientSurface();
        // Counting gives one failure for a wrong picture instead of one for each pixel.
        int mismatches = 0;
        for (int32_t y = 0; y < s.Height(); ++y)
            for (int32_t x = 0; x < s.Width(); ++x)
                if (s.Pixel(x, y) != Cell(pane.firstColumn + x / pane.columnWidth, pane.firstRow + y / pane.rowHeight))
                    ++mismatches;
        EXPECT_EQ(mismatches, 0);
    }

    // Declared before the pane, so it is destructed after it.
    Window top;
    TestScrollPane pane;
};

TEST_F(QRMscrollpaneTest, PlaceholderBarsUntilTheFirstSize)
{
    // Reads the vertical bar inside the creation handler, right after the base class has set it up
    // and before a size has replaced those values.
    struct Early : TestScrollPane {
        ScrollInfo atCreation;
        void OnCreated() override
        {
            QRMscrollpane::OnCreated();
            atCreation.mask = kSifAll;
            GetScrollInfo(kSbVert, &atCreation);
        }
    } early;
    ASSERT_TRUE(early.Create(WindowClass{}, "", kWsChild, Rect{0, 0, 100, 100}, &top, 1));
    EXPECT_EQ(early.atCreation.max, 5);
    EXPECT_EQ(early.atCreation.page, 3u);
    EXPECT_EQ(early.atCreation.pos, 0);
    ScrollInfo after;
    after.mask = kSifAll;
    ASSERT_TRUE(early.GetScrollInfo(kSbVert, &after));
    EXPECT_EQ(after.max, 10) << "the first size brought the real values";
    // The pane is a local, so it has to leave its parent here, before TearDown destroys top.
    early.DestroyWindow();
}

TEST_F(QRMscrollpaneTest, BarsFollowClientUnitAndContentSizes)
{
    // The window sizes leave the client sizes named in each case: a bar that
    // is shown takes 16 pixels from the other direction.
    struct Case {
        const char* name;
        int width, height, columns, rows;
        int bar;
        // The range ends at the content size itself: 10 rows give 0..10, which is 11 units.
        int32_t max;
        // Whole units in the client less one: 100 / 16 = 6, so 5. At 20 pixels this comes to 0,
        // which is raised to 1 for rows but stays 0 for columns. It is cut to max + 1: 400 / 16 -
        // 1 = 24 becomes 11, which leaves nothing to scroll, and the bar goes.
        uint32_t page;
        bool shown;
    } cases[] = {
        {"client height 100: page 6 - 1", 200, 100, 0, 10, kSbVert, 10, 5, true},
        {"client height 20: page raised to 1", 200, 20, 0, 10, kSbVert, 10, 1, true},
        {"client width 20: page 0", 20, 200, 10, 0, kSbHorz, 10, 0, true},
        {"client height 400: page 24 cut to 11, bar removed", 200, 400, 0, 10, kSbVert, 10, 11, false},
        {"client width 184: page cut to the one column", 200, 100, 0, 10, kSbHorz, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.width, c.height, c.columns, c.rows);
        const ScrollInfo info = Bar(c.bar);
        EXPECT_EQ(info.min, 0);
        EXPECT_EQ(info.max, c.max);
        EXPECT_EQ(info.page, c.page);
        EXPECT_EQ(info.pos, 0);
        EXPECT_EQ(Shown(c.bar), c.shown);
        // The next round creates the same pane object again.
        pane.DestroyWindow();
    }
}

TEST_F(QRMscrollpaneTest, ShrinkingContentKeepsThePosition)
{
    Make(200, 100, 0, 20);
    pane.SendScroll(kSbVert, kSbThumbTrack, 8);
    ASSERT_EQ(pane.firstRow, 8);
    pane.contentRows = 2;
    pane.UpdateScrollBars();
    const ScrollInfo info = Bar(kSbVert);
    // The page is cut to 2 + 1 = 3, and the range is stretched to 8 + 3 - 1 = 10, the smallest
    // that still lets the bar stand at 8.
    EXPECT_EQ(info.page, 3u);
    EXPECT_EQ(info.max, 10);
    EXPECT_EQ(info.pos, 8);
    EXPECT_EQ(pane.firstRow, 8);
}

TEST_F(QRMscrollpaneTest, RequestsMoveThePositionAndThePixelsByWholeUnits)
{
    // Client 184 x 100: a vertical page of 5 rows out of 0..20, so positions
    // 0..16; no horizontal bar.
    Make(200, 100, 0, 20);
    // Paints what creation left pending, so that later entries in paints come from the requests
    // alone.
    pane.UpdateWindow();
    ExpectContent();
    struct Case {
        const char* name;
        uint32_t code;
        int32_t pos;
        int32_t expected;
        std::vector<std::string> reports;
    } cases[] = {
        {"line up at 0 stays at 0", kSbLineUp, 0, 0, {"v 0 0"}},
        {"line down", kSbLineDown, 0, 1, {"v 1 0"}},
        {"page down", kSbPageDown, 0, 6, {"v 6 1"}},
        {"page up", kSbPageUp, 0, 1, {"v 1 6"}},
        {"page up below 0 becomes 0", kSbPageUp, 0, 0, {"v 0 1"}},
        {"thumb track", kSbThumbTrack, 3, 3, {"v 3 0"}},
        {"thumb track beyond the end is kept at the end", kSbThumbTrack, 40, 16, {"v 16 3"}},
        {"-2000 is ignored", kSbThumbTrack, -2000, 16, {}},
        {"-1999 is taken as 0", kSbThumbTrack, -1999, 0, {"v 0 16"}},
        {"thumb position is ignored", kSbThumbPosition, 5, 0, {}},
        {"end scroll is ignored", kSbEndScroll, 0, 0, {}},
        {"top is ignored", kSbTop, 0, 0, {}},
        {"bottom is ignored", kSbBottom, 0, 0, {}},
        {"line down again", kSbLineDown, 0, 1, {"v 1 0"}},
    };
    // Each case starts where the one before it ended, so their order matters: page down goes from
    // 1 to 1 + 5 = 6. The last position is 20 - 5 + 1 = 16.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pane.scrolled.clear();
        pane.paints.clear();
        const int32_t before = pane.firstRow;
        pane.SendScroll(kSbVert, c.code, c.pos);
        EXPECT_EQ(pane.firstRow, c.expected);
        EXPECT_EQ(pane.GetScrollPos(kSbVert), c.expected);
        EXPECT_EQ(pane.scrolled, c.reports);
        // There is no UpdateWindow before this, so the uncovered strip has to be painted by the
        // time SendScroll returns.
        ExpectContent();
        // Only the uncovered strip is painted again.
        const int32_t moved = std::abs(c.expected - before) * pane.rowHeight;
        if (moved == 0) {
            EXPECT_TRUE(pane.paints.empty());
        } else {
            ASSERT_EQ(pane.paints.size(), 1u);
            // From 3 to 16 is 13 rows or 208 pixels, more than the client has, so all 100 are
            // painted.
            EXPECT_EQ(pane.paints[0].Height(), std::min(moved, 100));
        }
    }
}

TEST_F(QRMscrollpaneTest, VeryLargeThumbPositionsKeepAll32Bits)
{
    Make(100, 200, 100000, 0);
    // Client 100 x 184: a horizontal page of 5 columns.
    pane.SendScroll(kSbHorz, kSbThumbTrack, 70000);
    // Cut to 16 bits, 70000 would arrive as 4464.
    EXPECT_EQ(pane.firstColumn, 70000);
    EXPECT_EQ(pane.scrolled, (std::vector<std::string>{"h 70000 0"}));
    pane.SendScroll(kSbHorz, kSbThumbTrack, 2000000000);
    // The last position is max - page + 1 = 100000 - 5 + 1 = 99996.
    EXPECT_EQ(pane.firstColumn, 100000 - 4);
    ExpectContent();
}

TEST_F(QRMscrollpaneTest, HorizontalRequestsShiftByColumns)
{
    Make(100, 200, 30, 0);
    pane.UpdateWindow();
    pane.paints.clear();
    pane.SendScroll(kSbHorz, kSbLineDown, 0);
    EXPECT_EQ(pane.firstColumn, 1);
    ASSERT_EQ(pane.paints.size(), 1u);
    // One column to the right uncovers the rightmost 16 pixels, over the 184 that the bar leaves
    // of the height.
    EXPECT_EQ(pane.paints[0], (Rect{100 - 16, 0, 100, 184}));
    ExpectContent();
    pane.SendScroll(kSbHorz, kSbPageDown, 0);
    EXPECT_EQ(pane.firstColumn, 6);
    // The list is not cleared between the two requests, so it holds both.
    EXPECT_EQ(pane.scrolled, (std::vector<std::string>{"h 1 0", "h 6 1"}));
    ExpectContent();
}

} // namespace
