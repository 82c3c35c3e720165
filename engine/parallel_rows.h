#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <sched.h>
#include <thread>

#include "engine/column_tiles.h"

// The one place where image work is split over threads. Work is cut into
// tasks (chunks of rows, or strips of rows times column tiles) that the
// workers take in turn as they become free, and a call returns when every
// task is done. Results never depend on the split: every task computes its
// pixels exactly as a single pass would.

// Below this many pixels, work is not worth a thread of its own.
inline constexpr int64_t kMinPixelsPerTask = 16384;

// The most workers one call runs at once.
inline constexpr int32_t kMaxWorkers = 64;

// Upper limit on workers set by SetWorkerLimit; 0 means one per hardware thread.
inline std::atomic<int32_t> workerLimit{0};

// Caps the number of workers (for measuring how the filter scales); 0 or less
// restores one per hardware thread.
inline void SetWorkerLimit(int32_t limit)
{
    workerLimit.store(limit > 0 ? limit : 0);
}

// The processors this process may run on (taskset, a container's share),
// which can be fewer than the machine has.
inline int32_t UsableProcessors()
{
    static const int32_t usable = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
            return int32_t(CPU_COUNT(&set));
        return int32_t(std::max(1u, std::thread::hardware_concurrency()));
    }();
    return usable;
}

// How many workers a call may run at once.
inline int32_t WorkerCount()
{
    int32_t count = std::min(UsableProcessors(), kMaxWorkers);
    const int32_t limit = workerLimit.load();
    if (limit > 0)
        count = std::min(count, limit);
    return std::max(count, 1);
}

// How many workers the work on `pixels` pixels deserves.
inline int32_t WorkersFor(int64_t pixels)
{
    return int32_t(std::clamp<int64_t>(pixels / kMinPixelsPerTask, 1, WorkerCount()));
}

// Runs task(worker, index) -> bool for every index in [0, count) on up to
// `workers` threads, the calling one among them; `worker` (0 .. workers - 1)
// names the thread, so that a task can use scratch memory of its own worker.
// The answer is false when any task answered false (it could not get its
// scratch memory). A thread that cannot be started leaves its share to the
// others.
template <typename Task>
bool ParallelTasks(int32_t count, int32_t workers, const Task& task)
{
    if (count <= 0)
        return true;
    workers = std::clamp(workers, 1, std::min(count, kMaxWorkers));
    std::atomic<int32_t> next{0};
    std::atomic<bool> ok{true};
    // Nothing may escape a thread (that would end the program): a task that
    // throws counts as one that failed, and the others go on.
    auto work = [&](int32_t worker) noexcept {
        for (int32_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                if (!task(worker, i))
                    ok.store(false);
            } catch (...) {
                ok.store(false);
            }
        }
    };
    {
        // Joined when they go, on every way out of this block.
        std::jthread threads[kMaxWorkers];
        for (int32_t worker = 1; worker < workers; ++worker) {
            try {
                threads[worker] = std::jthread(work, worker);
            } catch (...) {
                break; // the threads already running share the rest
            }
        }
        work(0);
    }
    return ok.load();
}

// Runs task(firstRow, endRow) -> bool over chunks of rows [0, rows) of an
// image `columns` pixels wide.
template <typename Task>
bool ParallelRows(int32_t rows, int32_t columns, const Task& task)
{
    if (rows <= 0 || columns <= 0)
        return true;
    const int64_t pixels = int64_t(rows) * columns;
    const int32_t workers = WorkersFor(pixels);
    // A few chunks per worker, so that a slow worker holds up little, but
    // none below the floor.
    const int32_t chunks =
        int32_t(std::clamp<int64_t>(std::min<int64_t>({rows, 4 * workers, pixels / kMinPixelsPerTask}), 1, rows));
    return ParallelTasks(chunks, workers, [&](int32_t, int32_t i) {
        return task(int32_t(int64_t(rows) * i / chunks), int32_t(int64_t(rows) * (i + 1) / chunks));
    });
}

// The tasks of a neighbourhood filter: strips of rows times column tiles.
// Each task starts its neighbourhood rows afresh, so the strips are only as
// many as it takes to give every worker a few tasks, and no task falls below
// the floor.
struct TileGrid {
    // `cost`: the work of a pixel in plain passes' worth (at least 1), so
    // that a heavy pass over a small image (a wide blur of the preview crop)
    // is split as finely as a plain pass over that many more pixels.
    TileGrid(int32_t rows, int32_t columns, int64_t cost = 1) : rows(rows), columns(columns)
    {
        const int64_t work = int64_t(rows) * columns * std::clamp<int64_t>(cost, 1, int64_t(1) << 20);
        workers = WorkersFor(work);
        tiles = (columns + kTileColumns - 1) / kTileColumns;
        const int64_t wanted = (4 * int64_t(workers) + tiles - 1) / tiles;
        const int64_t floor = work / (kMinPixelsPerTask * tiles);
        strips = workers == 1 ? 1 : int32_t(std::clamp<int64_t>(std::min(wanted, floor), 1, rows));
    }

    int32_t TaskCount() const { return strips * tiles; }

    // Runs task(worker, firstRow, endRow, x0, x1) -> bool for every task.
    template <typename Task>
    bool Run(const Task& task) const
    {
        return ParallelTasks(TaskCount(), workers, [&](int32_t worker, int32_t i) {
            const int32_t strip = i / tiles;
            const int32_t tile = i % tiles;
            const int32_t first = int32_t(int64_t(rows) * strip / strips);
            const int32_t end = int32_t(int64_t(rows) * (strip + 1) / strips);
            const int32_t x0 = tile * kTileColumns;
            return task(worker, first, end, x0, std::min(columns, x0 + kTileColumns));
        });
    }

    int32_t rows;
    int32_t columns;
    int32_t workers = 1; // the most that the grid keeps busy
    int32_t tiles = 1;
    int32_t strips = 1;
};
