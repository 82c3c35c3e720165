/*
 * Tests a cache that loads strings on first use, through a loader passed in by the fixture. Lookup
 * turns an index into a resource id, asks the loader if the slot is not yet loaded, and hands out
 * the text kept in that slot. The loader notes each id it is asked for, so the tests can tell a
 * cached answer from a new load. The last test uses the program's own shared cache instead.
 */
#include "foundation/string_cache.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// A string table that the tests fill, and that records every load.
class StringCacheTest : public testing::Test {
protected:
    std::vector<uint32_t> asked;
    std::vector<std::pair<uint32_t, std::string>> table;
    bool throwing = false;

    // The id is noted before anything can fail, so a load that throws is counted too. An empty
    // text counts as not found, just like a missing id.
    QRMstringcache cache{[this](uint32_t id, std::string& text) {
        asked.push_back(id);
        if (throwing)
            throw std::bad_alloc();
        for (const auto& [key, value] : table)
            if (key == id && !value.empty()) {
                text = value;
                return true;
            }
        return false;
    }};

    // True when another thread can take the cache's lock right now.
    bool LockIsFree()
    {
        bool free = false;
        std::thread other([&] {
            free = cache.lock.try_lock();
            if (free)
                cache.lock.unlock();
        });
        other.join();
        return free;
    }
};

TEST_F(StringCacheTest, StartsWithEveryOneOfItsSlotsEmptyAndNotLoaded)
{
    EXPECT_EQ(cache.size, 10000);
    ASSERT_EQ(cache.strings.count, 10000);
    ASSERT_EQ(cache.loaded.count, 10000);
    for (int32_t i = 0; i < cache.size; ++i) {
        ASSERT_NE(cache.strings.Get(i), nullptr);
        ASSERT_TRUE(cache.strings.Get(i)->empty());
        ASSERT_EQ(cache.loaded.Get(i), 0);
    }
    EXPECT_TRUE(asked.empty());
}

TEST_F(StringCacheTest, IndexesOutsideTheSlotsAnswerEmptyWithoutALoad)
{
    // The two extremes matter because the resource id is the index plus 10000, which would
    // overflow a 32-bit int at the top. The bounds have to be checked first.
    for (const int32_t index : {-1, 10000, -2147483647 - 1, 2147483647}) {
        SCOPED_TRACE(index);
        EXPECT_STREQ(cache.Lookup(index), "");
    }
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(LockIsFree());
}

TEST_F(StringCacheTest, IndexStandsForResourceTenThousandOn)
{
    cache.Lookup(0);
    cache.Lookup(9999);
    cache.Lookup(1124);
    EXPECT_EQ(asked, (std::vector<uint32_t>{10000, 19999, 11124}));
}

TEST_F(StringCacheTest, LoadsOnceAndHandsOutTheSameText)
{
    table = {{10005, "Zoom in"}};
    const char* first = cache.Lookup(5);
    const char* second = cache.Lookup(5);
    EXPECT_STREQ(first, "Zoom in");
    EXPECT_EQ(first, second);
    EXPECT_EQ(asked, (std::vector<uint32_t>{10005}));
    EXPECT_EQ(cache.loaded.Get(5), 1);
    table.clear(); // a loaded slot never changes again
    EXPECT_STREQ(cache.Lookup(5), "Zoom in");
}

TEST_F(StringCacheTest, MissingOrEmptyResourceIsTriedAgainEveryTime)
{
    // Slot 7 has no entry at all and slot 8 has an empty one. Neither gets marked as loaded, so
    // three rounds of two lookups reach the loader six times.
    table = {{10008, ""}};
    for (int call = 0; call < 3; ++call) {
        EXPECT_STREQ(cache.Lookup(7), "");
        EXPECT_STREQ(cache.Lookup(8), "");
    }
    EXPECT_EQ(asked.size(), 6u);
    EXPECT_EQ(cache.loaded.Get(7), 0);
    EXPECT_EQ(cache.loaded.Get(8), 0);
}

TEST_F(StringCacheTest, ThrowingLoadAnswersEmptyReleasesTheLockAndCachesNothing)
{
    table = {{10003, "later"}};
    throwing = true;
    EXPECT_STREQ(cache.Lookup(3), "");
    EXPECT_TRUE(LockIsFree());
    EXPECT_EQ(cache.loaded.Get(3), 0);
    throwing = false;
    EXPECT_STREQ(cache.Lookup(3), "later");
    // One load that threw and one that succeeded.
    EXPECT_EQ(asked.size(), 2u);
}

TEST(GlobalStringCacheTest, ProgramHoldsNoButtonStrings)
{
    // The program's string table holds only the help text (1 to 3).
    EXPECT_STREQ(GetCachedString(1124), "");
    // Index 0 asks for resource 10000, well above the ids the table holds.
    EXPECT_STREQ(GetCachedString(0), "");
    EXPECT_STREQ(GetCachedString(-1), "");
    EXPECT_STREQ(GetCachedString(10000), "");
    EXPECT_EQ(&TheStringCache(), &TheStringCache());
}

} // namespace
