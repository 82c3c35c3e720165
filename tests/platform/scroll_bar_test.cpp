/*
 * Checks how a scroll bar's state reconciles range, page and position, and when the bar shows or
 * can be read. Each test builds its own ScrollBarState, feeds it a ScrollInfo made by Info, and
 * reads the result back through the getters. Nothing is shared between tests, so their order does
 * not matter.
 */
#include "platform/scroll_bar.h"

#include <gtest/gtest.h>

namespace {

ScrollInfo Info(int32_t min, int32_t max, uint32_t page, int32_t pos,
                uint32_t mask = kSifRange | kSifPage | kSifPos)
{
    ScrollInfo info;
    info.mask = mask;
    info.min = min;
    info.max = max;
    info.page = page;
    info.pos = pos;
    return info;
}

TEST(ScrollBarStateTest, RangePageAndPositionKeepTheirRules)
{
    struct Case {
        const char* name;
        ScrollInfo set;
        uint32_t page;
        int32_t pos;
        bool visible;
    } cases[] = {
        {"page fits", Info(0, 10, 5, 3), 5, 3, true},
        {"position beyond the last page", Info(0, 10, 5, 9), 5, 6, true},
        {"negative position", Info(0, 10, 5, -4), 5, 0, true},
        {"page cut to the positions", Info(0, 10, 24, 2), 11, 0, false},
        {"page of zero", Info(0, 10, 0, 10), 0, 10, true},
        {"page covers all but one", Info(0, 10, 10, 1), 10, 1, true},
        {"empty range", Info(0, 0, 0, 0), 0, 0, false},
    };
    // A page of 24 is cut to the 11 positions in 0 to 10; that leaves nowhere to scroll, so the
    // position drops to 0 and the bar hides.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollBarState bar;
        bar.Set(c.set);
        EXPECT_EQ(bar.Page(), c.page);
        EXPECT_EQ(bar.Pos(), c.pos);
        EXPECT_EQ(bar.Visible(), c.visible);
    }
}

TEST(ScrollBarStateTest, DisableNoScrollKeepsTheBarShownButDisabled)
{
    ScrollBarState bar;
    // A page of 10 covers the range 0 to 3 and would hide the bar without kSifDisableNoScroll.
    bar.Set(Info(0, 3, 10, 0, kSifRange | kSifPage | kSifDisableNoScroll));
    EXPECT_TRUE(bar.Visible());
    EXPECT_FALSE(bar.Enabled());
}

TEST(ScrollBarStateTest, SetPosClampsAndAnswersThePreviousPosition)
{
    ScrollBarState bar;
    bar.Set(Info(0, 10, 3, 2));
    // SetPos returns the position held before the call, while the new one is clamped to 10 - 3 + 1
    // = 8.
    EXPECT_EQ(bar.SetPos(100000), 2);
    EXPECT_EQ(bar.Pos(), 8);
    EXPECT_EQ(bar.SetPos(-1), 8);
    EXPECT_EQ(bar.Pos(), 0);
}

TEST(ScrollBarStateTest, ABarNeverSetUpCannotBeRead)
{
    ScrollBarState bar;
    ScrollInfo info;
    info.mask = kSifAll;
    EXPECT_FALSE(bar.Get(info));
    // Show alone sets the state up, so Get succeeds without a Set.
    bar.Show(true);
    EXPECT_TRUE(bar.Get(info));
}

} // namespace
