/*
 * Checks the growing array in its three flavours: plain values, owned objects and owned strings.
 * Counted objects write their names into a vector when destroyed, so the tests can see which items
 * the array deleted, in what order and how often. Further tests swap in an allocator that fails on
 * demand, to follow what Add does when storage cannot be had. Several expectations read count,
 * capacity and items directly, so they also fix the growth rule and the reuse of storage.
 */
#include "foundation/qrm_array.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

// Records its own destruction, by name, in a shared log.
class Counted {
public:
    // The vector is held by reference and written to by the destructor, so it must outlive the
    // object.
    Counted(std::vector<int>& log, int name) : log(log), name(name) {}
    virtual ~Counted() { log.push_back(name); }

    int Name() const { return name; }

private:
    std::vector<int>& log;
    int name;
};

using Objects = QRMarray<Counted*, QRMflavour::OwningObjects>;
using Values = QRMarray<intptr_t>;

// The array frees its storage when destroyed, so two arrays must not share one block. Checking
// here turns a copy that became possible into a build error.
static_assert(!std::is_copy_constructible_v<Values> && !std::is_copy_assignable_v<Values>,
              "a copy would free the storage twice");
static_assert(!std::is_copy_constructible_v<Objects> && !std::is_copy_assignable_v<Objects>,
              "a copy would delete the objects twice");

TEST(QRMarrayTest, NewArrayIsEmptyWithRoomForAHundred)
{
    Values array;
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(array.capacity, 100);
    EXPECT_NE(array.items, nullptr);
    EXPECT_EQ(array.Get(0), 0);
}

TEST(QRMarrayTest, SlotsHoldWholePointerSizedItems)
{
    // A 4-byte slot would cut these down.
    Values values;
    // The value needs more than 32 bits, and its negative checks that the sign survives too.
    const intptr_t big = intptr_t(0x123456789ABCDEF0ull);
    values.Add(big);
    values.Add(-big);
    EXPECT_EQ(values.Get(0), big);
    EXPECT_EQ(values.Get(1), -big);

    QRMarray<const char*> pointers;
    const char* text = "far away";
    pointers.Add(text);
    EXPECT_EQ(pointers.Get(0), text);
    EXPECT_EQ(sizeof(*pointers.items), sizeof(void*));
}

TEST(QRMarrayTest, GrowsByATenthPlusTenAheadOfNeed)
{
    // The new capacity is the old one plus a tenth, rounded down, plus ten: 100 + 10 + 10 = 120,
    // then 120 + 12 + 10 = 142, then 142 + 14 + 10 = 166. An addition grows the array when it
    // would otherwise leave fewer than nine slots free. With 100 slots, 91 items still fit, and
    // the 92nd brings the growth to 120.
    const struct {
        int32_t additions, capacity;
    } cases[] = {{1, 100}, {91, 100}, {92, 120}, {111, 120}, {112, 142}, {134, 166}, {158, 192}, {184, 221}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.additions);
        Values array;
        for (int32_t i = 0; i < c.additions; ++i)
            array.Add(i);
        EXPECT_EQ(array.count, c.additions);
        EXPECT_EQ(array.capacity, c.capacity);
        for (int32_t i = 0; i < c.additions; ++i)
            ASSERT_EQ(array.Get(i), i);
    }
}

TEST(QRMarrayTest, TenThousandAdditionsTakeFortyTwoGrowthsAndKeepNineSlotsFree)
{
    Values array;
    int growths = 0;
    for (int32_t i = 0; i < 10000; ++i) {
        const int32_t before = array.capacity;
        array.Add(i);
        growths += array.capacity != before;
        // Holds after each addition, so growth must come before the slots run out.
        ASSERT_LE(array.count, array.capacity - 9) << i;
    }
    EXPECT_EQ(growths, 42);
}

TEST(QRMarrayTest, OutsideTheItemsGetAnswersZeroAndSetChangesNothing)
{
    Values array;
    array.Add(5);
    array.Add(6);
    // The indexes lie just before the first item, just past the last, at the capacity and far
    // below zero. Slot 2 is allocated but unused, so the bound tested is count and not capacity.
    for (const int32_t index : {-1, 2, 100, -100000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(array.Get(index), 0);
        array.Set(index, 99);
        EXPECT_EQ(array.count, 2);
    }
    array.Set(1, 7);
    EXPECT_EQ(array.Get(0), 5);
    EXPECT_EQ(array.Get(1), 7);
    QRMarray<Counted*> none;
    EXPECT_EQ(none.Get(0), nullptr);
}

// The vector is a fixture member, so it outlives the arrays that the test bodies create and can
// still be read after they are destroyed.
class OwningArrayTest : public testing::Test {
protected:
    std::vector<int> deleted;

    void Fill(Objects& array, int n)
    {
        for (int i = 0; i < n; ++i)
            array.Add(new Counted(deleted, i));
    }
    // Null items appear as -1, which Fill never uses as a name.
    std::vector<int> Names(const Objects& array) const
    {
        std::vector<int> out;
        for (int32_t i = 0; i < array.count; ++i)
            out.push_back(array.Get(i) ? array.Get(i)->Name() : -1);
        return out;
    }
};

TEST_F(OwningArrayTest, DeleteAtDeletesThatItemAndClosesTheGapInOrder)
{
    const struct {
        const char* name;
        int32_t index;
        std::vector<int> deleted, left;
    } cases[] = {
        {"first", 0, {0}, {1, 2, 3}},
        {"middle", 1, {1}, {0, 2, 3}},
        {"last", 3, {3}, {0, 1, 2}},
        {"at count", 4, {}, {0, 1, 2, 3}},
        {"negative", -1, {}, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The array lives in an inner block. The checks run before its destructor adds the
            // remaining items to the deleted list, and the clear below comes after, so the next
            // case starts with an empty list.
            Objects array;
            Fill(array, 4);
            array.DeleteAt(c.index);
            EXPECT_EQ(deleted, c.deleted);
            EXPECT_EQ(Names(array), c.left);
            EXPECT_EQ(array.capacity, 100);
        }
        deleted.clear();
    }
}

TEST_F(OwningArrayTest, DeleteAllDeletesInIndexOrderAndKeepsTheStorage)
{
    Objects array;
    // 150 items take the array through three growths, to 120, 142 and 166, so the storage compared
    // below is not the first one.
    Fill(array, 150);
    const int32_t capacity = array.capacity;
    Counted** storage = array.items;
    array.DeleteAll();
    std::vector<int> expected;
    for (int i = 0; i < 150; ++i)
        expected.push_back(i);
    EXPECT_EQ(deleted, expected);
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(array.capacity, capacity);
    array.Add(new Counted(deleted, 500));
    EXPECT_EQ(array.items, storage); // reused, not re-allocated
    EXPECT_EQ(array.Get(0)->Name(), 500);
}

TEST_F(OwningArrayTest, DestructionDeletesInIndexOrderAndSkipsNullItems)
{
    {
        Objects array;
        array.Add(new Counted(deleted, 0));
        array.Add(nullptr);
        array.Add(new Counted(deleted, 2));
        // The items are now 0 and 2. The two additions below make them 0, 2, null, 4, and
        // destruction must pass over the null between them.
        array.DeleteAt(1); // a null item: nothing to delete
        EXPECT_TRUE(deleted.empty());
        array.Add(nullptr);
        array.Add(new Counted(deleted, 4));
    }
    EXPECT_EQ(deleted, (std::vector<int>{0, 2, 4}));
}

TEST_F(OwningArrayTest, ValuesFlavourLeavesItsPointersAlone)
{
    // This object lives on the stack, so an array that deleted it would corrupt memory. The check
    // at the end runs before the object's own destructor adds 7 to the list.
    Counted kept(deleted, 7);
    {
        QRMarray<Counted*> plain;
        plain.Add(&kept);
    }
    EXPECT_TRUE(deleted.empty());
}

TEST(QRMarrayTest, OwningStringsHoldTheirTexts)
{
    QRMarray<std::string*, QRMflavour::OwningStrings> strings;
    strings.Add(new std::string("first"));
    strings.Add(nullptr);
    // A text this long does not fit inside the string object, so it has heap storage of its own
    // that must be freed as well.
    strings.Add(new std::string(1000, 'x'));
    EXPECT_EQ(*strings.Get(0), "first");
    EXPECT_EQ(strings.Get(1), nullptr);
    EXPECT_EQ(strings.Get(2)->size(), 1000u);
    // Destruction frees them; the sanitizer build reports any leak.
}

// An allocator whose failures the tests switch on.
struct FailingAllocator {
    // The flags are static because the array takes the allocator as a type and calls static
    // functions. They therefore keep their values from test to test until they are reset.
    static inline bool failAllocate = false;
    static inline bool failReallocate = false;
    static void* Allocate(size_t bytes) { return failAllocate ? nullptr : std::malloc(bytes); }
    static void* Reallocate(void* block, size_t bytes) { return failReallocate ? nullptr : std::realloc(block, bytes); }
    static void Free(void* block) { std::free(block); }
};

class FailedAllocationTest : public OwningArrayTest {
protected:
    // Runs after a failed assertion too, so a switched-on failure cannot leak into a later test.
    void TearDown() override { FailingAllocator::failAllocate = FailingAllocator::failReallocate = false; }
};

TEST_F(FailedAllocationTest, NoFirstStorageAnswersZeroAndGrowsLater)
{
    FailingAllocator::failAllocate = true;
    QRMarray<intptr_t, QRMflavour::Values, FailingAllocator> array;
    EXPECT_EQ(array.items, nullptr);
    EXPECT_EQ(array.capacity, 0);
    EXPECT_EQ(array.Get(0), 0);
    array.Set(0, 5);
    FailingAllocator::failReallocate = true;
    EXPECT_FALSE(array.Add(1));
    EXPECT_EQ(array.count, 0);
    // Only reallocation is allowed again; first allocation still fails. The next Add succeeds
    // because growth goes through Reallocate, which acts as malloc when the block is null.
    FailingAllocator::failReallocate = false;
    EXPECT_TRUE(array.Add(1));
    // The growth rule applied to nothing: 0 + 0 + 10.
    EXPECT_EQ(array.capacity, 10);
    EXPECT_EQ(array.Get(0), 1);
}

TEST_F(FailedAllocationTest, FailedGrowthUsesTheFreeSlotsThenRefusesAndDeletesTheItem)
{
    QRMarray<Counted*, QRMflavour::OwningObjects, FailingAllocator> array;
    FailingAllocator::failReallocate = true;
    // From the 92nd addition on, the array tries to grow and fails. Add still accepts items while
    // free slots remain, up to all 100, and only the next one is refused.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(array.Add(new Counted(deleted, i))) << i;
    EXPECT_EQ(array.capacity, 100);
    EXPECT_FALSE(array.Add(new Counted(deleted, 100)));
    EXPECT_EQ(array.count, 100);
    EXPECT_EQ(deleted, (std::vector<int>{100})); // the array owned it and could not keep it
    EXPECT_EQ(array.Get(99)->Name(), 99);
}

} // namespace
