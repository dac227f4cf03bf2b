/*
 * Checks that RunInOrder counts only the complete prefix after a cancel, hands out indices in
 * order, rethrows a task's exception, and returns 0 for zero indices.
 */
#include "runs/parallel_runs.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <new>
#include <set>

TEST(ParallelRuns, RunInOrderCountsOnlyTheCompletePrefix)
{
    std::atomic<bool> cancel { false };
    std::mutex mutex;
    std::set<std::int64_t> started;
    const std::int64_t prefix = RunInOrder(1000, 3, cancel, [&](std::int64_t index, std::int32_t) {
        {
            const std::lock_guard lock(mutex);
            started.insert(index);
        }
        // Index 10 sets the cancel and reports that it did not finish, so the prefix is 10.
        if (index == 10) {
            cancel = true;
            return false;
        }
        return true;
    });
    EXPECT_EQ(prefix, 10);
    // Indices are handed out in order: at most one per other worker after the cancel.
    EXPECT_LE(*started.rbegin(), 12);
    // Indices are handed out in order, so the started set is every index from 0 up to its largest.
    EXPECT_EQ(started.size(), static_cast<std::size_t>(*started.rbegin() + 1));

    std::atomic<bool> never { false };
    EXPECT_THROW(RunInOrder(100, 2, never,
                     [](std::int64_t index, std::int32_t) -> bool {
                         if (index == 50)
                             throw std::bad_alloc();
                         return true;
                     }),
        std::bad_alloc);
    EXPECT_EQ(RunInOrder(0, 4, never, [](std::int64_t, std::int32_t) { return true; }), 0);
}
