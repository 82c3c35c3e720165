#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Test hooks: set to n >= 0, the request n + 1 from now fails as if memory had
// run out; -1 (the default) lets every request through. One counts the
// filter's work memory, the other the planes and display bitmaps of images,
// so that a test can starve either without the other.
inline std::atomic<int64_t> scratchFailureCountdown{-1};
inline std::atomic<int64_t> imageFailureCountdown{-1};

// Counts one request down; true when this is the one to fail.
inline bool RefusedByCountdown(std::atomic<int64_t>& countdown)
{
    return countdown.load(std::memory_order_relaxed) >= 0 && countdown.fetch_sub(1) == 0;
}

// An uninitialised array of plain values from the C allocator, freed with the
// object. Engine code throws nothing, so a request that cannot be met leaves
// the buffer empty (get() is null) instead of throwing.
template <typename T>
class ScratchBuffer {
    static_assert(std::is_trivially_copyable_v<T>, "scratch memory holds plain values only");

public:
    ScratchBuffer() = default;
    explicit ScratchBuffer(size_t count) { Reset(count); }
    ~ScratchBuffer() { std::free(data); }

    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;

    // Replaces the content by `count` fresh values; false when memory cannot be had.
    bool Reset(size_t count)
    {
        std::free(data);
        data = nullptr;
        if (count == 0 || count > SIZE_MAX / sizeof(T))
            return false;
        if (RefusedByCountdown(scratchFailureCountdown))
            return false;
        data = static_cast<T*>(Allocate(count * sizeof(T)));
        return data != nullptr;
    }

    T* get() const { return data; }
    explicit operator bool() const { return data != nullptr; }

private:
    // Whole-image planes are asked for in huge pages where the system has
    // them: touching a fresh plane of 4 KiB pages costs more than the filter
    // pass that fills it.
    static void* Allocate(size_t bytes)
    {
        constexpr size_t kHugePage = size_t(2) << 20;
        if (bytes < 2 * kHugePage)
            return std::malloc(bytes);
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* memory = std::aligned_alloc(kHugePage, rounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (memory)
            madvise(memory, rounded, MADV_HUGEPAGE); // advice only: its failure changes nothing
#endif
        return memory;
    }

    T* data = nullptr;
};
