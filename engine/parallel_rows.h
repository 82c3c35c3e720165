#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>

// The one place where image work is split over threads: the rows of an image
// are cut into horizontal strips, one per worker, and the call returns when
// every strip is done. Results never depend on the split, because every strip
// computes its rows exactly as a single pass would.

// Below this many pixels a strip is not worth a thread of its own.
inline constexpr int64_t kMinPixelsPerTask = 16384;

// The most strips one call runs at once.
inline constexpr int32_t kMaxWorkers = 64;

// Upper limit on workers set by SetWorkerLimit; 0 means one per hardware thread.
inline std::atomic<int32_t> workerLimit{0};

// Caps the number of workers (for measuring how the filter scales); 0 or less
// restores one per hardware thread.
inline void SetWorkerLimit(int32_t limit)
{
    workerLimit.store(limit > 0 ? limit : 0);
}

// How many strips a call may run at once.
inline int32_t WorkerCount()
{
    int32_t count = int32_t(std::min<unsigned>(std::thread::hardware_concurrency(), kMaxWorkers));
    const int32_t limit = workerLimit.load();
    if (limit > 0)
        count = std::min(count, limit);
    return std::max(count, 1);
}

// Runs task(firstRow, endRow) -> bool over strips that cover rows [0, rows)
// of an image `columns` pixels wide, and waits for all of them. The answer is
// false when any strip answered false (it could not get its scratch memory).
// A thread that cannot be started leaves its strip to the calling thread.
template <typename Task>
bool ParallelRows(int32_t rows, int32_t columns, const Task& task)
{
    if (rows <= 0 || columns <= 0)
        return true;
    const int64_t pixels = int64_t(rows) * int64_t(columns);
    const int32_t strips = int32_t(std::min<int64_t>({pixels / kMinPixelsPerTask, rows, WorkerCount()}));
    if (strips <= 1)
        return task(0, rows);

    std::atomic<bool> ok{true};
    auto runStrip = [&](int32_t i) {
        const int32_t first = int32_t(int64_t(rows) * i / strips);
        const int32_t end = int32_t(int64_t(rows) * (i + 1) / strips);
        if (!task(first, end))
            ok.store(false);
    };
    std::thread workers[kMaxWorkers];
    for (int32_t i = 1; i < strips; ++i) {
        try {
            workers[i] = std::thread(runStrip, i);
        } catch (...) {
            runStrip(i);
        }
    }
    runStrip(0);
    for (int32_t i = 1; i < strips; ++i)
        if (workers[i].joinable())
            workers[i].join();
    return ok.load();
}
