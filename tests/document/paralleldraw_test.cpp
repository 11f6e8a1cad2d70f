// SPDX-License-Identifier: GPL-3.0-or-later
// Work spread over the drawing threads: every item runs once, whatever the counts; an exception
// reaches the caller and leaves the threads usable; calls from several threads at once and from
// within a work item all finish.
#include "document/paralleldraw.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// How often each item ran.
std::vector<int> runCounts(int count, int threads) {
    std::vector<std::atomic<int>> runs(size_t(std::max(count, 0)));
    RunParallel(count, threads, [&](int i) { runs[size_t(i)].fetch_add(1); });
    std::vector<int> out;
    for (const auto& r : runs)
        out.push_back(r.load());
    return out;
}

TEST(RunParallel, EveryItemRunsOnce) {
    struct Case {
        int count, threads;
    } cases[] = {{0, 4}, {1, 4}, {5, 1}, {3, 8}, {100, 2}, {100, 7}, {1000, 3}, {7, 0}};
    for (const Case& c : cases) {
        // Twice: the second call finds the threads of the first.
        for (int round = 0; round < 2; ++round)
            EXPECT_EQ(runCounts(c.count, c.threads), std::vector<int>(size_t(c.count), 1))
                << c.count << " items on " << c.threads << " threads, round " << round;
    }
}

TEST(RunParallel, AnExceptionReachesTheCallerAndTheThreadsStayUsable) {
    std::atomic<int> ran{0};
    try {
        // The other items take a while, so that the handing out cannot outrun the failure on a
        // busy machine.
        RunParallel(200, 4, [&](int i) {
            ran.fetch_add(1);
            if (i == 3) throw std::runtime_error("item 3");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "item 3");
    }
    EXPECT_LT(ran.load(), 200) << "the failure stops the handing out of items";
    EXPECT_EQ(runCounts(50, 4), std::vector<int>(50, 1));
}

TEST(RunParallel, CallsAtOnceAndNestedCallsFinish) {
    constexpr int kCallers = 4, kItems = 64;
    std::vector<std::vector<int>> results(kCallers);
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&results, c] {
            for (int round = 0; round < 20; ++round)
                results[size_t(c)] = runCounts(kItems, 3);
        });
    // Meanwhile, items that spread work of their own.
    std::atomic<int> inner{0};
    RunParallel(8, 3, [&](int) { RunParallel(10, 3, [&](int) { inner.fetch_add(1); }); });
    for (std::thread& t : callers)
        t.join();
    EXPECT_EQ(inner.load(), 80);
    for (int c = 0; c < kCallers; ++c)
        EXPECT_EQ(results[size_t(c)], std::vector<int>(kItems, 1)) << "caller " << c;
}

} // namespace
