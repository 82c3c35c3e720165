// Scrolling a pane while part of it still waits for its paint: the result,
// pixel for pixel, is what a fresh paint at the new position gives.

#include <gtest/gtest.h>

#include <vector>

#include "platform/device_context.h"
#include "platform/scroll_bar.h"
#include "platform/surface.h"
#include "platform/test_desktop.h"
#include "toolkit/drawing_resources.h"
#include "toolkit/qrm_scrollpane.h"

namespace {

// Content cell (column, row) has a colour of its own.
class CellPane : public QRMscrollpane {
public:
    void OnDraw(DeviceContext* dc) override
    {
        const Rect clip = dc->GetClipBox();
        for (int32_t y = clip.top; y < clip.bottom; ++y)
            for (int32_t x = clip.left; x < clip.right; ++x) {
                const int32_t column = firstColumn + x / columnWidth, row = firstRow + y / rowHeight;
                // Red and green differ for each of the 100 columns and 100 rows, as 5 and 7 share
                // no factor with 256. Blue depends on the place within the cell, so a shift along
                // one axis by less than a cell shows up too.
                dc->SetPixel(x, y, Rgb(column * 5 % 256, row * 7 % 256, (x % columnWidth) * 8 + (y % rowHeight)));
            }
    }
};

// Copies the surface row by row, so the picture survives the repaint it is compared with.
std::vector<ColorRef> Pixels(const Surface& s)
{
    std::vector<ColorRef> p;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x)
            p.push_back(s.Pixel(x, y));
    return p;
}

class ScrollPaintTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureTestApplication();
        const int rgb[3] = {192, 192, 192};
        GuiResourcesInit(rgb, 0, "");
        WindowClass c;
        c.background = BrushById(201)->colour;
        ASSERT_TRUE(top.Create(c, "top", kWsPopup | kWsVisible, Rect{0, 0, 600, 500}, nullptr, 0));
        pane.contentColumns = 100;
        pane.contentRows = 100;
        ASSERT_TRUE(pane.Create(c, "", kWsChild | kWsVisible, Rect{0, 0, 400, 300}, &top, 1));
        // Window size for a client of exactly 400 x 300, the area the pending rectangles are
        // written for.
        pane.Place(0, 0, 400 + 16, 300 + 16); // the bars take 16 pixels each
        pane.Invalidate(true);
        pane.UpdateWindow();
    }
    void TearDown() override
    {
        pane.DestroyWindow();
        top.DestroyWindow();
        // Lets the events of the destroyed windows run out while the drawing resources still
        // exist.
        ProcessEvents();
        GuiResourcesShutdown();
    }

    Window top;
    CellPane pane;
};

TEST_F(ScrollPaintTest, APendingPaintIsNotDrawnAtTheNewOffset)
{
    const struct {
        const char* name;
        int bar;
        uint32_t code;
        // In client pixels before the scroll. One row down moves the picture up by 16, so what was
        // pending at y 100..200 belongs at 84..184 afterwards.
        Rect pending;
    } cases[] = {
        {"down a row, pending strip at the top", kSbVert, kSbLineDown, Rect{0, 0, 400, 40}},
        {"down a row, pending block in the middle", kSbVert, kSbLineDown, Rect{100, 100, 300, 200}},
        {"down a page", kSbVert, kSbPageDown, Rect{0, 0, 400, 300}},
        {"up a row", kSbVert, kSbLineUp, Rect{50, 250, 350, 300}},
        {"right a column", kSbHorz, kSbLineDown, Rect{0, 0, 60, 300}},
        {"left a column", kSbHorz, kSbLineUp, Rect{300, 0, 400, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Start away from the edges, so every step moves.
        pane.OnVScrollRequest(kSbThumbTrack, 10, nullptr);
        pane.OnHScrollRequest(kSbThumbTrack, 10, nullptr);
        // Paints everything at position 10, 10 first, so that the case's rectangle is the only
        // part waiting.
        pane.Invalidate(true);
        pane.UpdateWindow();
        ASSERT_EQ(pane.ClientSurface().Width(), 400);
        ASSERT_EQ(pane.ClientSurface().Height(), 300);

        // Left unpainted on purpose: the request below meets pixels that are out of date, and
        // copying them without painting them again would leave them wrong at their new place.
        pane.InvalidateRect(&c.pending, true);
        if (c.bar == kSbVert)
            pane.OnVScrollRequest(c.code, 0, nullptr);
        else
            pane.OnHScrollRequest(c.code, 0, nullptr);
        // Paints what the scroll has left waiting. This picture is then held against a full
        // repaint at the same position.
        pane.UpdateWindow();
        const std::vector<ColorRef> scrolled = Pixels(pane.ClientSurface());

        pane.Invalidate(true);
        pane.UpdateWindow();
        const std::vector<ColorRef> fresh = Pixels(pane.ClientSurface());
        size_t wrong = 0;
        // Both lists have the same length, since the client size does not change in between.
        for (size_t i = 0; i < fresh.size(); ++i)
            wrong += scrolled[i] != fresh[i];
        EXPECT_EQ(wrong, 0u);
    }
}

} // namespace
