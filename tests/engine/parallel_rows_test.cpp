#include "engine/parallel_rows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

// A task that throws on a worker thread must not end the program: the call
// answers false, and every other task still runs.
TEST(ParallelTasks, ATaskThatThrowsFailsTheCallAndTheOthersStillRun)
{
    for (int32_t workers : {1, 2, 8}) {
        SCOPED_TRACE(workers);
        std::vector<std::atomic<int>> ran(64);
        const bool ok = ParallelTasks(64, workers, [&](int32_t, int32_t i) {
            ran[size_t(i)].store(1);
            if (i % 9 == 4)
                throw std::runtime_error("task failed");
            return true;
        });
        EXPECT_FALSE(ok);
        for (size_t i = 0; i < ran.size(); ++i)
            EXPECT_EQ(ran[i].load(), 1) << i;
    }
}

TEST(ParallelTasks, EveryTaskRunsOnceAndTheAnswerIsTheirsTogether)
{
    std::vector<std::atomic<int>> ran(1000);
    EXPECT_TRUE(ParallelTasks(1000, 8, [&](int32_t, int32_t i) {
        ran[size_t(i)].fetch_add(1);
        return true;
    }));
    for (auto& r : ran)
        EXPECT_EQ(r.load(), 1);
    EXPECT_FALSE(ParallelTasks(10, 4, [](int32_t, int32_t i) { return i != 7; }));
}

} // namespace
