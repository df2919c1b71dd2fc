/*
 * Exercises a pool whose forEach shares the indices of a loop between the calling thread and a
 * fixed number of helpers. The tests count calls per index, look at which threads ran them, and
 * check that an exception reaches the caller. Since calls may run at the same time, counters are
 * atomic or guarded by a mutex, except where a test expects the caller alone to run them.
 */
#include "base/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace velmora::base {
namespace {

// Limits the wait in the rendezvous below, so a pool that lacks parallel helpers fails the test
// instead of hanging it.
constexpr auto kBound = std::chrono::seconds(30);

TEST(WorkerPoolTest, EveryIndexRunsOnceInEveryLoop) {
    WorkerPool pool(3);
    for (std::size_t count : {0u, 1u, 2u, 7u, 1000u}) {
        std::vector<std::atomic<int>> runs(count);
        pool.forEach(count, [&](std::size_t i) { ++runs[i]; });
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(runs[i].load(), 1) << "index " << i << " of " << count;
        }
    }
}

TEST(WorkerPoolTest, TheHelpersRunBesideTheCaller) {
    constexpr std::size_t helpers = 3;
    WorkerPool pool(helpers);
    std::mutex mutex;
    std::condition_variable allIn;
    std::size_t entered = 0;
    std::set<std::thread::id> threads;
    bool together = true;
    // Each call waits for all the others, so the loop ends only if they run at the same time.
    pool.forEach(helpers + 1, [&](std::size_t) {
        std::unique_lock lock(mutex);
        threads.insert(std::this_thread::get_id());
        ++entered;
        allIn.notify_all();
        // Waiting releases the mutex, which lets the next thread enter. No call returns before all
        // 4 have entered, so one thread cannot serve two indices and 4 distinct thread ids must
        // result. A timeout turns the flag false, and the mutex guards that update too.
        together &= allIn.wait_for(lock, kBound, [&] { return entered == helpers + 1; });
    });
    EXPECT_TRUE(together);
    EXPECT_EQ(threads.size(), helpers + 1);
    EXPECT_TRUE(threads.contains(std::this_thread::get_id()));
}

TEST(WorkerPoolTest, WithoutHelpersOrBelowTwoGrainsTheCallerRunsInOrder) {
    const auto caller = std::this_thread::get_id();
    // Two ways to stay on the calling thread: no helpers at all, or 99 indices with a grain of 50,
    // one short of the 100 that make two grains. The plain vector below needs no lock for that
    // reason.
    for (const auto& [helpers, grain] : {std::pair{0u, 1u}, std::pair{4u, 50u}}) {
        WorkerPool pool(helpers);
        std::vector<std::size_t> order;
        pool.forEach(
            99,
            [&](std::size_t i) {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                order.push_back(i);
            },
            grain);
        ASSERT_EQ(order.size(), 99u);
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(order[i], i);
        }
    }
}

TEST(WorkerPoolTest, AFailureIsRethrownAndThePoolStaysUsable) {
    WorkerPool pool(3);
    std::atomic<int> runs = 0;
    EXPECT_THROW(pool.forEach(500,
                              [&](std::size_t i) {
                                  ++runs;
                                  if (i == 10) {
                                      throw std::runtime_error("ten");
                                  }
                              }),
                 std::runtime_error);
    // Only an upper limit is checked, because how many indices still run after the throw depends
    // on timing.
    EXPECT_LE(runs.load(), 500);
    std::atomic<int> next = 0;
    pool.forEach(500, [&](std::size_t) { ++next; });
    EXPECT_EQ(next.load(), 500);
}

TEST(WorkerPoolTest, LoopsFromTwoThreadsRunOneAfterTheOther) {
    WorkerPool pool(2);
    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;
    std::atomic<int> total = 0;
    const auto loop = [&] {
        for (int round = 0; round < 20; ++round) {
            pool.forEach(50, [&](std::size_t) { ++total; });
        }
    };
    const auto exclusive = [&] {
        for (int round = 0; round < 20; ++round) {
            pool.forEach(50, [&](std::size_t) {
                if (++inside > 3) { // at most the caller and two helpers of one loop
                    overlapped = true;
                }
                ++total;
                --inside;
            });
        }
    };
    std::thread other(loop);
    exclusive();
    // Joining first makes sure both sets of loops are finished before the totals are read: 2
    // threads, 20 rounds and 50 indices give 2000 calls.
    other.join();
    EXPECT_FALSE(overlapped.load());
    EXPECT_EQ(total.load(), 2 * 20 * 50);
}

} // namespace
} // namespace velmora::base
