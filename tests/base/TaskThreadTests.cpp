/*
 * Runs tasks across real threads and checks on which thread each step continues. The usual shape
 * is a run loop on the test's own thread and actors on serial executors: a task is started on the
 * loop, a completion callback that stops the loop is registered, and only then does the loop run.
 * As the first step waits in the loop's queue, the callback is in place before the task can
 * finish. Plain locals are touched on the loop's thread alone, while state that another thread may
 * write is atomic or guarded by a mutex. The last test instead lets bare threads race for one
 * result.
 */
#include "base/ManualExecutor.h"
#include "base/RunLoopExecutor.h"
#include "base/SerialExecutor.h"
#include "base/Task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Tasks over real threads. Every wait is bounded by a watchdog timer, so a fault fails the test
// instead of hanging it.
namespace velmora::base {
namespace {

constexpr double kWatchdogSeconds = 30;

// Runs `loop` on this thread until something stops it; fails if the watchdog has to.
void runGuarded(RunLoopExecutor& loop) {
    // Needs no lock: the timer's callback runs inside loop.run(), on this same thread.
    bool timedOut = false;
    const TimerHandle watchdog = loop.schedule(kWatchdogSeconds, [&] {
        timedOut = true;
        loop.stop();
    });
    loop.run();
    // The callback refers to a local of this function, so it must not stay scheduled after the
    // return.
    watchdog.cancel();
    // A failed ASSERT leaves only this function, not the test that called it, so the callers check
    // again for themselves that their tasks have ended.
    ASSERT_FALSE(timedOut) << "the loop was not stopped in time";
}

// An actor on its own thread.
class Actor {
public:
    explicit Actor(Executor& executor) : executor_(executor) {}

    // The thread the operation ran on.
    Task<std::thread::id> whereAmI() {
        co_await resumeOn(executor_);
        co_return std::this_thread::get_id();
    }

    Task<int> fail() {
        co_await resumeOn(executor_);
        throw std::runtime_error("actor failed");
    }

    // Awaits another actor from this one: the other's result comes back to this thread.
    Task<bool> askOther(Actor& other) {
        co_await resumeOn(executor_);
        // The id is read on the other actor's thread and comes back by value. The line after it
        // then asks for this thread again, so it catches both a call that never left and a result
        // delivered in the wrong place.
        const auto otherThread = co_await other.whereAmI();
        co_return otherThread != std::this_thread::get_id() && executor_.isCurrent();
    }

private:
    Executor& executor_;
};

// Counts a round as misplaced if the actor ran on the home thread or if the caller came back
// anywhere else. The counter is atomic because a wrongly resumed caller would write it from a
// foreign thread. The actor and the counter are references and must outlive the task.
Task<int> hopMany(Actor& actor, std::thread::id home, int rounds, std::atomic<int>& misplaced) {
    int hops = 0;
    for (int i = 0; i < rounds; ++i) {
        const auto there = co_await actor.whereAmI();
        if (there == home || std::this_thread::get_id() != home) {
            ++misplaced;
        }
        ++hops;
    }
    co_return hops;
}

TEST(TaskThreadTest, ActorResultArrivesOnTheCallersThread) {
    RunLoopExecutor loop;
    SerialExecutor serial;
    Actor actor(serial);
    std::atomic<int> misplaced = 0;
    // Many rounds, so that the actor often finishes while the caller is still suspending.
    auto handle = startTask(loop, hopMany(actor, std::this_thread::get_id(), 2000, misplaced));
    // The task's home is the loop, so the callback runs there and stops it from inside.
    handle.onCompletion([&] { loop.stop(); });
    runGuarded(loop);
    ASSERT_TRUE(handle.isDone());
    EXPECT_EQ(handle.result(), 2000);
    EXPECT_EQ(misplaced, 0);
}

TEST(TaskThreadTest, ManyTasksHopBetweenThreadsConcurrently) {
    RunLoopExecutor loop;
    SerialExecutor first;
    SerialExecutor second;
    Actor a(first);
    Actor b(second);
    std::atomic<int> misplaced = 0;
    constexpr int kTasks = 64;
    // A plain int is enough, since the callbacks run one after another on the loop's thread.
    int finished = 0;
    for (int i = 0; i < kTasks; ++i) {
        // Dropped handles: the tasks own themselves.
        startTask(loop, hopMany(i % 2 ? a : b, std::this_thread::get_id(), 50, misplaced))
            .onCompletion([&] {
                // The last of the 64 tasks stops the loop; stopping at an earlier one would leave
                // suspended tasks behind. Odd tasks use one actor and even tasks the other, 50
                // hops each, so 3,200 in all.
                if (++finished == kTasks) {
                    loop.stop();
                }
            });
    }
    runGuarded(loop);
    EXPECT_EQ(finished, kTasks);
    EXPECT_EQ(misplaced, 0);
}

TEST(TaskThreadTest, ActorAwaitingAnotherActorResumesOnItsOwnThread) {
    RunLoopExecutor loop;
    SerialExecutor first;
    SerialExecutor second;
    Actor a(first);
    Actor b(second);
    auto body = [](Actor& a, Actor& b, RunLoopExecutor& loop) -> Task<bool> {
        bool allRight = true;
        for (int i = 0; i < 200; ++i) {
            // The await stands first so that all 200 rounds take place; with allRight in front, &&
            // would skip the calls after a first failure. Each round goes from the loop to a, on
            // to b, and back the same way.
            allRight = co_await a.askOther(b) && loop.isCurrent() && allRight;
        }
        co_return allRight;
    };
    auto handle = startTask(loop, body(a, b, loop));
    handle.onCompletion([&] { loop.stop(); });
    runGuarded(loop);
    ASSERT_TRUE(handle.isDone());
    EXPECT_TRUE(handle.result());
}

TEST(TaskThreadTest, ExceptionCrossesThreadsToTheCaller) {
    RunLoopExecutor loop;
    SerialExecutor serial;
    Actor actor(serial);
    auto body = [](Actor& actor, RunLoopExecutor& loop) -> Task<bool> {
        try {
            // Thrown on the actor's thread and caught on the loop's.
            co_await actor.fail();
        } catch (const std::runtime_error&) {
            co_return loop.isCurrent();
        }
        co_return false;
    };
    auto handle = startTask(loop, body(actor, loop));
    handle.onCompletion([&] { loop.stop(); });
    runGuarded(loop);
    ASSERT_TRUE(handle.isDone());
    EXPECT_TRUE(handle.result());
}

TEST(TaskThreadTest, TaskOnASerialExecutorCompletesThere) {
    SerialExecutor home;
    SerialExecutor other;
    Actor actor(other);
    auto body = [](Actor& actor, SerialExecutor& home) -> Task<bool> {
        // The home here is a serial executor, so the task starts and ends away from the test's
        // thread, which only waits on the condition variable.
        const auto there = co_await actor.whereAmI();
        co_return home.isCurrent() && there != std::this_thread::get_id();
    };
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    bool completedOnHome = false;
    // Hold the home thread until the callback is registered, so that it runs at completion.
    std::promise<void> registered;
    // The shared future makes this lambda copyable. It blocks the home thread, so the task's first
    // step, queued behind it, cannot begin yet.
    home.post([ready = registered.get_future().share()] { ready.wait(); });
    auto handle = startTask(home, body(actor, home));
    handle.onCompletion([&] {
        // Notifying under the lock keeps the waiting test from returning and destroying the
        // condition variable while it is still in use here.
        std::lock_guard lock(mutex);
        completedOnHome = home.isCurrent();
        done = true;
        doneChanged.notify_one();
    });
    // Opened only after onCompletion. Had the task finished earlier, the callback would have run
    // at once on the test's thread, and completedOnHome would be false.
    registered.set_value();
    std::unique_lock lock(mutex);
    // The predicate is checked before waiting, so a completion that came first is not missed.
    ASSERT_TRUE(doneChanged.wait_for(lock, std::chrono::duration<double>(kWatchdogSeconds),
                                     [&] { return done; }));
    EXPECT_TRUE(completedOnHome);
    EXPECT_TRUE(handle.result());
}

TEST(TaskThreadTest, CancellingFromAnotherThreadWakesADelay) {
    RunLoopExecutor loop;
    auto body = [](RunLoopExecutor& loop) -> Task<bool> {
        try {
            // Ten times the watchdog's limit, so only a cancellation can end this wait in time.
            co_await delay(loop, loop, kWatchdogSeconds * 10);
        } catch (const CancelledError&) {
            co_return loop.isCurrent();
        }
        co_return false;
    };
    auto handle = startTask(loop, body(loop));
    handle.onCompletion([&] { loop.stop(); });
    std::thread canceller;
    // Cancel once the task is waiting on its timer.
    loop.post([&] { canceller = std::thread([handle] { handle.cancel(); }); });
    runGuarded(loop);
    // The posted item that creates the thread has run by now, on this same thread, so there is a
    // thread to join.
    canceller.join();
    ASSERT_TRUE(handle.isDone());
    EXPECT_TRUE(handle.result());
}

TEST(TaskThreadTest, DelayOnAnotherThreadsSchedulerComesBackHome) {
    // The timer lives on the loop's thread; the task runs on a serial executor.
    RunLoopExecutor loop;
    SerialExecutor home;
    auto body = [](RunLoopExecutor& loop, SerialExecutor& home) -> Task<bool> {
        co_await resumeOn(home);
        for (int i = 0; i < 20; ++i) {
            // The first argument keeps the timer and the second is where the task continues, so
            // each round crosses from home to the loop and back.
            co_await delay(loop, home, 0.001);
            if (!home.isCurrent()) {
                co_return false;
            }
        }
        co_return true;
    };
    // Started on the loop although the body hops to home at once, so the result returns to the
    // loop and the callback can stop it there.
    auto handle = startTask(loop, body(loop, home));
    handle.onCompletion([&] { loop.stop(); });
    runGuarded(loop);
    ASSERT_TRUE(handle.isDone());
    EXPECT_TRUE(handle.result());
}

TEST(TaskThreadTest, ConcurrentTakersGetTheResultExactlyOnce) {
    // Racing threads may each see the value present; only one may move it out.
    constexpr int kRounds = 200;
    constexpr int kTakers = 6;
    const std::string value(64, 'v'); // on the heap, so that a second move would be seen
    int wrongRounds = 0;
    for (int round = 0; round < kRounds; ++round) {
        ManualExecutor main;
        auto make = [](std::string text) -> Task<std::string> { co_return text; };
        auto handle = startTask(main, make(value));
        main.runUntilIdle();
        // Checked before any thread exists: leaving the test with an unjoined std::thread would
        // end the program.
        ASSERT_TRUE(handle.isDone());

        std::atomic<int> ready = 0;
        std::atomic<int> taken = 0;
        std::atomic<int> refused = 0;
        std::vector<std::thread> takers;
        for (int i = 0; i < kTakers; ++i) {
            takers.emplace_back([&] {
                ++ready;
                // Spins until all six threads have arrived, so that their calls overlap as closely
                // as possible.
                while (ready < kTakers) {
                }
                try {
                    // A thread that got a string already moved from would see a different value
                    // and count in neither total, so the sum would fall short of six.
                    if (handle.takeResult() == value) {
                        ++taken;
                    }
                } catch (const std::logic_error&) {
                    ++refused;
                }
            });
        }
        for (auto& taker : takers) {
            taker.join();
        }
        // A good round has one taker and five refusals. Rounds are tallied, not asserted one by
        // one, so the number of failures shows how often the race went wrong.
        if (taken != 1 || refused != kTakers - 1) {
            ++wrongRounds;
        }
    }
    EXPECT_EQ(wrongRounds, 0);
}

} // namespace
} // namespace velmora::base
