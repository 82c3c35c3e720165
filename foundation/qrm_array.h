#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

// The in-house growable array: one template for every item kind, one growth
// rule and one bounds rule. Items are pointer-sized (pointers or intptr_t),
// and each slot is the size of its item. The storage comes from malloc and
// realloc and never shrinks.
//
// Growth: before an item is added, when count > capacity - 10, capacity grows
// by capacity / 10 + 10. From 100 this gives 120 on the 92nd addition, then
// 142, 166, 192, 221, ...
//
// Bounds: Get outside 0..count-1 answers a null or zero item; Set and
// DeleteAt there do nothing.
//
// What the array owns depends on its flavour:
// - Values: the items are left alone; only the storage is freed.
// - OwningObjects: pointers to objects with a virtual destructor, or null;
//   each non-null item is deleted, in index order, on destruction, DeleteAt
//   and DeleteAll.
// - OwningStrings: pointers to std::string made with new, or null; deleted in
//   index order on destruction.
//
// Storage that cannot be had is never written through: the array keeps what
// it holds and still uses the free slots it has; only when none is left does
// Add answer false, and an owning array then deletes the item that it could
// not take (ownership always passes to it).

// The C runtime's allocator; tests substitute one that fails.
struct QRMmallocator {
    static void* Allocate(size_t bytes) { return std::malloc(bytes); }
    static void* Reallocate(void* block, size_t bytes) { return std::realloc(block, bytes); }
    static void Free(void* block) { std::free(block); }
};

enum class QRMflavour {
    Values,
    OwningObjects,
    OwningStrings,
};

template <typename Item, QRMflavour flavour = QRMflavour::Values, typename Allocator = QRMmallocator>
class QRMarray {
    static_assert(std::is_trivially_copyable_v<Item>, "items are copied as plain slots");
    static_assert(flavour == QRMflavour::Values || std::is_pointer_v<Item>, "an owning array holds pointers");
    static_assert(flavour != QRMflavour::OwningObjects ||
                      std::has_virtual_destructor_v<std::remove_pointer_t<Item>>,
                  "owned objects are deleted through their virtual destructor");
    static_assert(flavour != QRMflavour::OwningStrings ||
                      std::is_same_v<std::remove_cv_t<std::remove_pointer_t<Item>>, std::string>,
                  "owned strings are std::string");

public:
    static constexpr int32_t kInitialCapacity = 100;

    QRMarray()
    {
        items = static_cast<Item*>(Allocator::Allocate(size_t(kInitialCapacity) * sizeof(Item)));
        capacity = items ? kInitialCapacity : 0;
    }

    ~QRMarray()
    {
        if constexpr (flavour != QRMflavour::Values)
            DeleteItems();
        Allocator::Free(items);
    }

    QRMarray(const QRMarray&) = delete;
    QRMarray& operator=(const QRMarray&) = delete;

    // Appends the item, growing the storage first when needed.
    bool Add(Item item)
    {
        if (count > capacity - 10 && !Grow() && count >= capacity) {
            if constexpr (flavour != QRMflavour::Values)
                delete item;
            return false;
        }
        items[count] = item;
        ++count;
        return true;
    }

    Item Get(int32_t index) const
    {
        if (index < 0 || index >= count)
            return Item{};
        return items[index];
    }

    void Set(int32_t index, Item item)
    {
        if (index < 0 || index >= count)
            return;
        items[index] = item;
    }

    // Deletes the item at index and closes the gap; capacity stays.
    void DeleteAt(int32_t index)
        requires(flavour == QRMflavour::OwningObjects)
    {
        if (index < 0 || index >= count)
            return;
        delete items[index];
        --count;
        for (int32_t i = index; i < count; ++i)
            items[i] = items[i + 1];
    }

    // Deletes every item in index order and empties the array; capacity stays.
    void DeleteAll()
        requires(flavour == QRMflavour::OwningObjects)
    {
        DeleteItems();
        count = 0;
    }

    // --- fields ---
    Item* items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;

private:
    bool Grow()
    {
        const int64_t next = int64_t(capacity) + capacity / 10 + 10;
        if (next > std::numeric_limits<int32_t>::max() ||
            uint64_t(next) > std::numeric_limits<size_t>::max() / sizeof(Item))
            return false;
        Item* grown = static_cast<Item*>(Allocator::Reallocate(items, size_t(next) * sizeof(Item)));
        if (!grown)
            return false;
        items = grown;
        capacity = int32_t(next);
        return true;
    }

    void DeleteItems()
    {
        for (int32_t i = 0; i < count; ++i)
            delete items[i];
    }
};
