/*
 * Checks that QtMainExecutor runs posted and scheduled work from Qt's event loop. Nothing runs by
 * itself here: callbacks get their turn only while spinUntil processes events on the test's
 * thread.
 */
#include "platform/qt/QtMainExecutor.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace velmora::qt {
namespace {

// Processes events until `done` holds or `timeoutMs` passed.
template <typename Predicate> bool spinUntil(Predicate done, int timeoutMs = 2000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Asks once more, so work finished in the last round counts even if the time has run out.
    return done();
}

TEST(QtMainExecutorTest, RunsPostedWorkInOrderOnTheLoopsThreadEvenFromAnotherThread) {
    QtMainExecutor executor;
    std::vector<int> order;
    std::atomic<bool> ranOnLoop = true;
    executor.post([&] { order.push_back(1); });
    std::thread other([&] {
        EXPECT_FALSE(executor.isCurrent());
        executor.post([&] {
            ranOnLoop = ranOnLoop && executor.isCurrent();
            order.push_back(2);
        });
    });
    // Joining first fixes the order: both posts are queued before the loop gets a turn.
    other.join();
    EXPECT_TRUE(order.empty()); // never inline

    ASSERT_TRUE(spinUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(ranOnLoop);
}

TEST(QtMainExecutorTest, DelayedWorkRunsOnceDueUnlessCancelled) {
    QtMainExecutor executor;
    bool kept = false;
    bool cancelled = false;
    QElapsedTimer timer;
    timer.start();
    const base::TimerHandle keptHandle = executor.schedule(0.05, [&] { kept = true; });
    executor.schedule(0.02, [&] { cancelled = true; }).cancel();

    ASSERT_TRUE(spinUntil([&] { return kept; }));
    // Asks for slightly less than the 50 ms delay, leaving room for a timer that fires a little
    // early.
    EXPECT_GE(timer.elapsed(), 45);
    EXPECT_FALSE(keptHandle.isActive());
    // The predicate never holds, so this processes events for the full 50 ms, giving the cancelled
    // work time to show itself.
    spinUntil([] { return false; }, 50);
    EXPECT_FALSE(cancelled);
}

TEST(QtMainExecutorTest, WorkStillQueuedWhenTheExecutorGoesIsDropped) {
    bool ran = false;
    {
        // The executor is destroyed before events are processed, with both callbacks still
        // pending.
        QtMainExecutor executor;
        executor.post([&] { ran = true; });
        executor.schedule(0, [&] { ran = true; });
    }
    spinUntil([] { return false; }, 50);
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace velmora::qt
