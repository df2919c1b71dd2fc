/*
 * Tests three executors and the live clocks. The serial one owns a worker thread and finishes its
 * queue when destroyed; the manual one runs work and timers only when the test drives it, on a
 * clock it moves itself; the run-loop one works on the thread that calls run() until stop(). Work
 * keeps its posting order, timers run by due time, and a timer's handle stays usable after its
 * executor is gone.
 */
#include "base/Clock.h"
#include "base/ManualExecutor.h"
#include "base/RunLoopExecutor.h"
#include "base/SerialExecutor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace velmora::base {
namespace {

// Limits how long the worker waits for its release, so a test that goes wrong ends instead of
// hanging.
constexpr auto kBound = std::chrono::seconds(30);

TEST(SerialExecutorTest, RunsWorkInOrderOnOneThreadAndDrainsOnDestruction) {
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::promise<void> release;
    {
        SerialExecutor serial;
        EXPECT_FALSE(serial.isCurrent());
        // Hold the worker so that everything below is still queued at destruction.
        serial.post([ready = release.get_future().share()] { ready.wait_for(kBound); });
        for (int i = 0; i < 100; ++i) {
            // Captures i by value because the loop moves on before the work runs. The vectors are
            // taken by reference and outlive the block, at whose end the executor drains.
            serial.post([&, i] {
                EXPECT_TRUE(serial.isCurrent());
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
                if (i == 99) {
                    serial.post([&] { order.push_back(100); }); // posted while draining
                }
            });
        }
        release.set_value();
    }
    // 100 items from the loop plus the one posted by the last of them while the queue drained. The
    // worker is done by now, so the vectors can be read without a lock.
    ASSERT_EQ(order.size(), 101u);
    for (int i = 0; i <= 100; ++i) {
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    }
    EXPECT_NE(threads.front(), std::this_thread::get_id());
    for (const auto& id : threads) {
        EXPECT_EQ(id, threads.front());
    }
}

TEST(SerialExecutorTest, KeepsEachPostersOrderUnderConcurrentPosts) {
    constexpr int kPosters = 4;
    constexpr int kEach = 500;
    // Sized before any thread starts, and only the executor's single thread appends to it, so no
    // lock is needed.
    std::vector<std::vector<int>> seen(kPosters);
    {
        SerialExecutor serial;
        std::vector<std::thread> posters;
        for (int p = 0; p < kPosters; ++p) {
            posters.emplace_back([&, p] {
                for (int i = 0; i < kEach; ++i) {
                    serial.post([&, p, i] { seen[static_cast<std::size_t>(p)].push_back(i); });
                }
            });
        }
        // The posting threads use the executor by reference and must end before the block destroys
        // it.
        for (auto& poster : posters) {
            poster.join();
        }
    }
    // Only the order within one poster is fixed; how the four mix is up to the scheduler and is
    // not checked.
    for (const auto& values : seen) {
        ASSERT_EQ(values.size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) {
            EXPECT_EQ(values[static_cast<std::size_t>(i)], i);
        }
    }
}

TEST(ManualExecutorTest, RunsQueuedWorkOnlyWhenDriven) {
    ManualExecutor main;
    std::vector<std::string> log;
    main.post([&] {
        EXPECT_TRUE(main.isCurrent());
        log.push_back("a");
        main.post([&] { log.push_back("c"); });
    });
    main.post([&] { log.push_back("b"); });
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(main.isCurrent());
    EXPECT_EQ(main.pendingCount(), 2u);

    EXPECT_TRUE(main.runOne());
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_EQ(main.runUntilIdle(), 2u); // includes the item posted while running
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(main.runOne());
    EXPECT_EQ(main.runUntilIdle(), 0u);

    // Posting from another thread is safe; isCurrent() is false there even while an item runs.
    bool currentElsewhere = true;
    // The thread is joined inside the item, so its post arrives while runUntilIdle() is still
    // working and is run by that same call.
    main.post([&] {
        std::thread([&] {
            currentElsewhere = main.isCurrent();
            main.post([&] { log.push_back("from a thread"); });
        }).join();
    });
    main.runUntilIdle();
    EXPECT_FALSE(currentElsewhere);
    EXPECT_EQ(log.back(), "from a thread");
}

TEST(ManualExecutorTest, AdvanceRunsDelayedWorkInTimeOrderAtItsOwnTime) {
    // Starts at 100 so that a mix-up of delays and absolute times shows; record() subtracts the
    // 100 again.
    ManualExecutor main(100.0);
    std::vector<std::string> log;
    auto record = [&](std::string name) {
        // Copies name, since record()'s parameter is gone by the time the work runs.
        return [&, name] { log.push_back(name + "@" + std::to_string(main.now() - 100.0)); };
    };
    main.schedule(2.0, record("late"));
    main.schedule(1.0, [&] {
        record("first")();
        main.post(record("posted by first")); // runs before the next timer
        main.schedule(0.5, record("scheduled by first"));
    });
    main.schedule(1.0, record("tie")); // same time: scheduling order
    // A negative delay counts as due now, but work already posted still goes before it, even
    // though it was posted later in this test.
    main.schedule(-5.0, record("negative"));
    main.schedule(3.0, record("beyond"));
    main.post(record("queued"));
    EXPECT_EQ(main.pendingCount(), 6u);

    // Seven run: the six pending ones without "beyond", plus the two that "first" adds. Its 0.5 s
    // timer is due at 1.0 + 0.5 = 1.5, still within this advance, because the clock stands at each
    // timer's own time while it runs.
    EXPECT_EQ(main.advance(2.0), 7u);
    EXPECT_EQ(main.now(), 102.0);
    EXPECT_EQ(log,
              (std::vector<std::string>{"queued@0.000000", "negative@0.000000", "first@1.000000",
                                        "posted by first@1.000000", "tie@1.000000",
                                        "scheduled by first@1.500000", "late@2.000000"}));
    EXPECT_EQ(main.pendingCount(), 1u);
    // Time cannot go back. The failed call leaves the clock at 102, as the next advance shows by
    // reaching "beyond" at 103.
    EXPECT_THROW(main.advance(-1.0), std::invalid_argument);
    EXPECT_EQ(main.advance(1.0), 1u);
    EXPECT_EQ(log.back(), "beyond@3.000000");
    EXPECT_EQ(main.advance(0), 0u);
}

TEST(ManualExecutorTest, TimerHandlesCancelAndOutliveTheExecutor) {
    // A handle with no timer behind it is inactive, and cancelling it does nothing.
    TimerHandle none;
    EXPECT_FALSE(none.isActive());
    none.cancel();

    TimerHandle pendingAtEnd;
    {
        ManualExecutor main;
        int runs = 0;
        TimerHandle cancelled = main.schedule(1.0, [&] { ++runs; });
        TimerHandle fired = main.schedule(1.0, [&] { ++runs; });
        pendingAtEnd = main.schedule(10.0, [&] { ++runs; });
        EXPECT_TRUE(cancelled.isActive());
        cancelled.cancel();
        cancelled.cancel(); // twice: harmless
        EXPECT_FALSE(cancelled.isActive());
        // The cancelled timer no longer counts, which leaves two.
        EXPECT_EQ(main.pendingCount(), 2u);

        // Cancelling from another thread is safe.
        TimerHandle other = main.schedule(1.0, [&] { ++runs; });
        std::thread([other] { other.cancel(); }).join();

        main.advance(1.0);
        // Of the three timers due at this time two were cancelled, so only one ran.
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(fired.isActive());
        fired.cancel(); // after it ran: harmless
        EXPECT_TRUE(pendingAtEnd.isActive());
    }
    EXPECT_FALSE(pendingAtEnd.isActive()); // its executor is gone: it will never run
    pendingAtEnd.cancel();
}

TEST(RunLoopExecutorTest, RunsWorkOnTheCallingThreadUntilStopped) {
    RunLoopExecutor loop;
    std::vector<std::string> log;
    loop.stop(); // before run(): the next run() returns at once
    loop.run();

    std::thread poster([&] {
        loop.post([&] {
            EXPECT_TRUE(loop.isCurrent());
            log.push_back("posted");
        });
        loop.post([&] { loop.stop(); });
        loop.post([&] { log.push_back("after stop"); }); // left for the next run()
    });
    // Ends the loop if the posted stop never comes. Its log entry then fails the comparison below,
    // so a fault shows as a failure and not as a hang.
    const TimerHandle watchdog = loop.schedule(30.0, [&] {
        log.push_back("watchdog");
        loop.stop();
    });
    loop.run();
    poster.join();
    EXPECT_FALSE(loop.isCurrent());
    EXPECT_EQ(log, (std::vector<std::string>{"posted"}));

    // "after stop" is still queued ahead of this stop, so the second run() gets to it first and
    // then returns.
    loop.post([&] { loop.stop(); });
    loop.run();
    watchdog.cancel();
    EXPECT_EQ(log, (std::vector<std::string>{"posted", "after stop"}));
}

TEST(RunLoopExecutorTest, RunsDueTimersInTimeOrderAndSkipsCancelledOnes) {
    RunLoopExecutor loop;
    std::vector<std::string> log;
    const double started = LiveUptimeClock().now(); // before scheduling: a lower bound
    // Scheduled first but due last, so the log proves order by due time and not by scheduling. It
    // also stops the loop, so nothing that matters may be due after it.
    loop.schedule(0.03, [&] {
        log.push_back("third");
        loop.stop();
    });
    loop.schedule(0.01, [&] { log.push_back("first"); });
    const TimerHandle cancelled = loop.schedule(0.02, [&] { log.push_back("cancelled"); });
    loop.schedule(0.02, [&] { log.push_back("second"); });
    cancelled.cancel();
    const TimerHandle watchdog = loop.schedule(30.0, [&] {
        log.push_back("watchdog");
        loop.stop();
    });

    loop.run();
    watchdog.cancel();
    // Only a lower bound: a busy machine may take longer, but no timer may fire early.
    EXPECT_GE(LiveUptimeClock().now() - started, 0.03);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(ClockTest, LiveClocksReadTheSystem) {
    const LiveUptimeClock uptime;
    const double a = uptime.now();
    const double b = uptime.now();
    EXPECT_GT(a, 0.0);
    // Two readings may be equal when the clock's steps are coarse, so the check does not ask for
    // growth.
    EXPECT_LE(a, b);

    const auto wall = LiveWallClock().now();
    // Allows five seconds for a slow machine or a small clock adjustment between the two readings.
    EXPECT_LT(std::chrono::abs(wall - std::chrono::system_clock::now()), std::chrono::seconds(5));
}

} // namespace
} // namespace velmora::base
