// SPDX-License-Identifier: MIT
// Jobs run on worker threads while the caller takes their results in index order.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "base/ordered_work.h"

TEST(OrderedWork, EveryJobRunsOnceAndIsFinishedWhenWaitedFor)
{
    for (unsigned threads : {0u, 1u, 3u, 16u}) {
        SCOPED_TRACE(threads);
        constexpr std::size_t count = 200;
        std::vector<int> results(count, 0);
        std::vector<std::atomic<int>> runs(count);
        {
            cOrderedWork work(
                count,
                [&](std::size_t i) {
                    ++runs[i];
                    results[i] = static_cast<int>(i * i);
                },
                threads);
            // Out of order on purpose: a waited-for job is run or finished, whoever took it.
            for (std::size_t i : {count - 1, std::size_t{5}}) {
                work.waitFor(i);
                EXPECT_EQ(results[i], static_cast<int>(i * i));
            }
            for (std::size_t i = 0; i < count; ++i) {
                work.waitFor(i);
                EXPECT_EQ(results[i], static_cast<int>(i * i)) << i;
            }
            work.waitFor(count);  // past the end: nothing to wait for
        }
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
    }
}
