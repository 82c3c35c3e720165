#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

// Test hook: set to n >= 0, the request n + 1 from now fails as if memory had
// run out; -1 (the default) lets every request through.
inline std::atomic<int64_t> scratchFailureCountdown{-1};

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
        if (scratchFailureCountdown.load(std::memory_order_relaxed) >= 0 && scratchFailureCountdown.fetch_sub(1) == 0)
            return false;
        data = static_cast<T*>(std::malloc(count * sizeof(T)));
        return data != nullptr;
    }

    T* get() const { return data; }
    explicit operator bool() const { return data != nullptr; }

private:
    T* data = nullptr;
};
