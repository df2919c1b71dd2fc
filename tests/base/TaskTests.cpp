/*
 * Drives coroutine tasks on executors that the test runs by hand, so the order of steps is fixed
 * and no second thread is needed. startTask posts a task's first step to its home executor and
 * returns a handle, through which the test cancels the task or reads its result. A task that hops
 * to a second executor stays suspended until that one is run, and its result then travels back
 * through the first. That is why tests with a store run main, then the store, then main again, and
 * check the handle in between.
 */
#include "base/ManualExecutor.h"
#include "base/Task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::base {
namespace {

// Counts live instances, to see that coroutine frames (which own their arguments and locals)
// are freed.
struct Tracker {
    explicit Tracker(int& live) : live_(&live) { ++*live_; }
    // Declaring the copy constructor suppresses the implicit move, so moving a Tracker into a
    // frame also counts up. Each destruction therefore has its own increment, and the count
    // returns to 0 only when the last instance is gone.
    Tracker(const Tracker& other) : live_(other.live_) { ++*live_; }
    ~Tracker() { --*live_; }
    // Points at a counter in the test, which must outlive the frames that hold a Tracker.
    int* live_;
};

// Counts copies and moves of a value handed through tasks.
struct Payload {
    explicit Payload(std::string text) : text(std::move(text)) {}
    Payload(const Payload& other) : text(other.text), copies(other.copies + 1) {}
    // A move carries the count along unchanged: a value copied once and then moved twice still
    // reads 1. Zero at the end thus proves that no step on the way copied.
    Payload(Payload&& other) noexcept : text(std::move(other.text)), copies(other.copies) {}
    // With both assignments deleted, code that stored a result by assigning it would not compile;
    // it has to be constructed in place.
    Payload& operator=(const Payload&) = delete;
    Payload& operator=(Payload&&) = delete;
    std::string text;
    int copies = 0;
};

struct Boom : std::runtime_error {
    explicit Boom(int code) : std::runtime_error("boom"), code(code) {}
    int code;
};

Task<int> answer() {
    co_return 42;
}

Task<int> answerPlus(int n) {
    // Suspends in the middle of an expression, so n has to survive in the frame: answerPlus(1)
    // gives 1 + 42 = 43.
    co_return n + co_await answer();
}

Task<int> failing(int code) {
    // Awaiting first makes the exception leave a body that has already been through a finished
    // inner await.
    co_await answer();
    throw Boom(code);
}

// An actor: its operations run on its own executor, whoever calls them.
class Store {
public:
    // Held by reference, so the executor must outlive the store and the operations started on it.
    explicit Store(Executor& executor) : executor_(executor) {}

    Task<int> load(std::vector<std::string>& log) {
        // Code before this line would run on the caller's executor, and code after it runs on the
        // store's. The log is written after the hop, by reference, so it must live until the task
        // has ended.
        co_await resumeOn(executor_);
        log.push_back(executor_.isCurrent() ? "load on store" : "load elsewhere");
        co_return 7;
    }

    Task<int> loadFailing() {
        co_await resumeOn(executor_);
        throw Boom(3);
    }

private:
    Executor& executor_;
};

// A foreign awaitable: whoever calls open() resumes the waiting coroutine directly.
class Gate {
public:
    // Never ready, so each await really suspends and leaves its handle here.
    bool await_ready() const noexcept { return false; }
    // There is room for one waiter; a second await before open() would overwrite the first handle.
    void await_suspend(std::coroutine_handle<> waiter) { waiter_ = waiter; }
    void await_resume() const noexcept {}
    // The slot is emptied before the resume, because the resumed coroutine may await the gate
    // again and store itself there; clearing afterwards would lose it. Needs a waiter, as resuming
    // a null handle is undefined.
    void open() { std::exchange(waiter_, {}).resume(); }

private:
    std::coroutine_handle<> waiter_;
};

TEST(TaskTest, StartsOnlyWhenStartedAndFreesAnUnstartedFrame) {
    int live = 0;
    bool ran = false;
    // The coroutine lambdas here capture nothing and take what they need as parameters. Parameters
    // are kept in the frame, while captures would stay in the closure object, which may be gone
    // when the coroutine resumes.
    auto body = [](Tracker, bool& ran) -> Task<void> {
        ran = true;
        co_return;
    };
    {
        // The temporary Tracker dies at the end of this statement, which leaves just the frame's
        // own copy to be counted.
        Task<void> task = body(Tracker(live), ran);
        EXPECT_EQ(live, 1); // the frame holds its argument
        EXPECT_FALSE(ran);
    }
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(ran);

    ManualExecutor main;
    auto handle = startTask(main, body(Tracker(live), ran));
    EXPECT_FALSE(ran); // the first step is posted
    // The body never suspends, so a single item takes it from start to end.
    EXPECT_EQ(main.runUntilIdle(), 1u);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(handle.isDone());
    // The handle is still in scope, so this also shows that a handle does not keep the frame
    // alive.
    EXPECT_EQ(live, 0);

    ran = false;
    runToCompletion(main, body(Tracker(live), ran));
    EXPECT_TRUE(ran);
    EXPECT_EQ(live, 0);
}

TEST(TaskTest, ValuesPassThroughNestedAwaitsByMove) {
    auto make = []() -> Task<Payload> {
        Payload payload("layout");
        co_return payload; // implicitly moved
    };
    // Takes the task itself as an argument and awaits it as an rvalue, so the payload crosses two
    // frames on its way out.
    auto relay = [](Task<Payload> inner) -> Task<Payload> { co_return co_await std::move(inner); };
    ManualExecutor main;
    Payload result = runToCompletion(main, relay(make()));
    EXPECT_EQ(result.text, "layout");
    EXPECT_EQ(result.copies, 0);

    auto handle = startTask(main, make());
    main.runUntilIdle();
    // Reading through result() leaves the value in place, so it can be read again on the next
    // line.
    EXPECT_EQ(handle.result().text, "layout");
    EXPECT_EQ(handle.result().copies, 0);

    auto unique = []() -> Task<std::unique_ptr<int>> { co_return std::make_unique<int>(5); };
    auto uniqueHandle = startTask(main, unique());
    main.runUntilIdle();
    // A unique_ptr cannot be copied, so the value has to be moved out of the handle. After that
    // nothing is left to give, and a second take throws.
    EXPECT_EQ(*uniqueHandle.takeResult(), 5);
    EXPECT_THROW(uniqueHandle.takeResult(), std::logic_error);
}

TEST(TaskTest, ExceptionsPropagateThroughNestedAwaits) {
    auto middle = []() -> Task<int> {
        co_return co_await failing(9); // not caught here
    };
    auto top = [](Task<int> child) -> Task<std::string> {
        // A handler may not contain co_await, so the code is carried out of the catch block in
        // this local and the next await follows after it.
        int code = 0;
        try {
            // The exception has come through failing(9) and the middle task, which has no handler,
            // before it arrives here with its type and code 9 intact.
            co_await std::move(child);
        } catch (const Boom& error) {
            code = error.code;
        }
        // A task carries on normally after catching.
        co_return "caught " + std::to_string(code) + ", then " +
            std::to_string(co_await answerPlus(1));
    };
    ManualExecutor main;
    EXPECT_EQ(runToCompletion(main, top(middle())), "caught 9, then 43");

    int live = 0;
    auto throwing = [](Tracker) -> Task<int> {
        co_await answer();
        throw Boom(1);
    };
    auto handle = startTask(main, throwing(Tracker(live)));
    main.runUntilIdle();
    ASSERT_TRUE(handle.isDone());
    // The stored exception is thrown again when the result is read; running the executor did not
    // throw it.
    EXPECT_THROW(handle.result(), Boom);
    EXPECT_EQ(live, 0);
}

TEST(TaskTest, DroppedHandleStillRunsToTheEndAndFreesItsFrame) {
    int live = 0;
    auto body = [](Tracker, ManualExecutor& store, int& live, int& steps) -> Task<void> {
        Tracker local(live);
        // From here on the suspended frame is reachable only through the store's queue, since
        // nobody holds a handle.
        co_await resumeOn(store);
        ++steps;
    };
    ManualExecutor main;
    ManualExecutor store;
    int steps = 0;
    // The returned handle is a temporary and is destroyed at the end of this statement, before the
    // first step has run.
    startTask(main, body(Tracker(live), store, live, steps));
    main.runUntilIdle();
    EXPECT_EQ(live, 2); // the argument and the local, held by the suspended frame
    store.runUntilIdle();
    main.runUntilIdle();
    EXPECT_EQ(live, 0);
    EXPECT_EQ(steps, 1);
}

TEST(TaskTest, LongChainsOfSynchronousAwaitsUseNoStack) {
    // Without care each await would nest a call; at this length that overflows the stack.
    auto sum = [](int count) -> Task<long> {
        long total = 0;
        for (int i = 0; i < count; ++i) {
            // The awaited task never suspends, so it finishes while the await is still being set
            // up. Resuming the loop from inside that call, 200,000 times over, is what must not
            // pile up.
            total += co_await answer();
        }
        co_return total;
    };
    ManualExecutor main;
    EXPECT_EQ(runToCompletion(main, sum(200'000)), 42L * 200'000);
}

TEST(TaskTest, AwaitingAnActorHopsThereAndResumesOnTheCaller) {
    ManualExecutor main;
    ManualExecutor storeExecutor; // stays shut until the test runs it: a gate
    Store store(storeExecutor);
    std::vector<std::string> log;

    auto refresh = [](Store& store, ManualExecutor& main,
                      std::vector<std::string>& log) -> Task<int> {
        log.push_back("refresh starts");
        const int count = co_await store.load(log);
        log.push_back(main.isCurrent() ? "refresh resumes on main" : "refresh resumes elsewhere");
        co_return count;
    };
    auto handle = startTask(main, refresh(store, main, log));
    // Runs the refresh up to the hop inside load(); its continuation now waits in the store's
    // queue.
    main.runUntilIdle();
    EXPECT_FALSE(handle.isDone());

    // While the store works, other main-thread work runs first.
    main.post([&] { log.push_back("other main work"); });
    main.runUntilIdle();
    // Posted before the store runs, so it is ahead of the result in main's queue and must be
    // logged first.
    main.post([&] { log.push_back("queued before the result"); });
    // One item covers the rest of load(), from the hop to its return value.
    EXPECT_EQ(storeExecutor.runUntilIdle(), 1u);
    EXPECT_FALSE(handle.isDone()); // the result is posted to main, not delivered on the store
    main.runUntilIdle();

    ASSERT_TRUE(handle.isDone());
    EXPECT_EQ(handle.result(), 7);
    EXPECT_EQ(log,
              (std::vector<std::string>{"refresh starts", "other main work", "load on store",
                                        "queued before the result", "refresh resumes on main"}));
}

TEST(TaskTest, ChildEndingOnTheCallersExecutorContinuesItInline) {
    auto child = [](ManualExecutor& main) -> Task<int> {
        co_await resumeOn(main); // posts, even though main is current
        co_return 1;
    };
    auto parent = [](Task<int> child, ManualExecutor& main) -> Task<bool> {
        co_await std::move(child);
        // True only if the parent continues while main is running one of its items.
        co_return main.isCurrent();
    };
    ManualExecutor main;
    // Two items are expected below. A third would mean that the child's result was posted to main
    // and not handed straight to the parent, although main was already current.
    auto handle = startTask(main, parent(child(main), main));
    // The first step, then the child's resumption, in which the parent finishes too.
    EXPECT_EQ(main.runUntilIdle(), 2u);
    ASSERT_TRUE(handle.isDone());
    EXPECT_TRUE(handle.result());
}

TEST(TaskTest, ChildResumedFromOutsideTheExecutorPostsTheCaller) {
    auto child = [](Gate& gate) -> Task<int> {
        // The gate knows nothing of executors, so the child continues wherever open() is called.
        co_await gate;
        co_return 2;
    };
    auto parent = [](Task<int> child, ManualExecutor& main) -> Task<bool> {
        co_await std::move(child);
        co_return main.isCurrent();
    };
    ManualExecutor main;
    Gate gate;
    auto handle = startTask(main, parent(child(gate), main));
    main.runUntilIdle();
    // The child runs to its end inside this call. It is the same thread, but main is not running
    // an item and so is not current; the parent must be posted, which is the one pending item
    // checked below.
    gate.open(); // from the test's body, not from an executor item
    EXPECT_FALSE(handle.isDone());
    EXPECT_EQ(main.pendingCount(), 1u);
    main.runUntilIdle();
    ASSERT_TRUE(handle.isDone());
    EXPECT_TRUE(handle.result());
}

TEST(TaskTest, ExceptionFromAnActorArrivesOnTheCaller) {
    auto caller = [](Store& store, ManualExecutor& main) -> Task<bool> {
        try {
            // The throw happens on the store's executor, while the handler below has to run on
            // main.
            co_await store.loadFailing();
        } catch (const Boom&) {
            co_return main.isCurrent();
        }
        co_return false;
    };
    ManualExecutor main;
    ManualExecutor storeExecutor;
    Store store(storeExecutor);
    auto handle = startTask(main, caller(store, main));
    main.runUntilIdle();
    storeExecutor.runUntilIdle();
    main.runUntilIdle();
    ASSERT_TRUE(handle.isDone());
    EXPECT_TRUE(handle.result());
}

TEST(TaskTest, CancelledBeforeItStartsNeverRuns) {
    bool ran = false;
    auto body = [](bool& ran) -> Task<int> {
        ran = true;
        co_return 1;
    };
    ManualExecutor main;
    auto handle = startTask(main, body(ran));
    // The first step is already queued at this point. When main reaches it, the body is skipped
    // and the task ends with CancelledError.
    handle.cancel();
    main.runUntilIdle();
    ASSERT_TRUE(handle.isDone());
    EXPECT_THROW(handle.result(), CancelledError);
    EXPECT_FALSE(ran);
}

TEST(TaskTest, ChildrenInheritTheTokenAndCancellationIsCooperative) {
    auto child = [](ManualExecutor& store, std::vector<std::string>& log) -> Task<void> {
        co_await resumeOn(store);
        // Nobody passed the child a token; it gets the one of the started task that awaits it.
        const CancellationToken token = co_await currentCancellation();
        log.push_back(token.isCancelled() ? "child sees cancelled" : "child sees running");
        // Throws once cancellation was requested, so the last log line is never written. Without
        // such a check the child would carry on to its end.
        co_await checkCancellation();
        log.push_back("child went on");
    };
    auto parent = [](Task<void> child, std::vector<std::string>& log) -> Task<void> {
        try {
            co_await std::move(child);
        } catch (const CancelledError&) {
            log.push_back("parent caught");
            // Rethrowing makes the whole task end as cancelled; swallowing the exception here
            // would let result() return normally.
            throw;
        }
    };
    ManualExecutor main;
    ManualExecutor store;
    std::vector<std::string> log;
    auto handle = startTask(main, parent(child(store, log), log));
    main.runUntilIdle();
    handle.cancel(); // while the child is queued on the store: nothing is interrupted
    EXPECT_FALSE(handle.isDone());
    store.runUntilIdle();
    main.runUntilIdle();
    ASSERT_TRUE(handle.isDone());
    EXPECT_THROW(handle.result(), CancelledError);
    EXPECT_EQ(log, (std::vector<std::string>{"child sees cancelled", "parent caught"}));
}

TEST(TaskTest, DelayResumesAtItsVirtualTime) {
    auto wait = [](ManualExecutor& main) -> Task<double> {
        co_await delay(main, main, 1.5);
        co_return main.now();
    };
    // The clock starts at 10, so the timer is due at 11.5. The first advance reaches 11 and wakes
    // nothing; the second goes on to 12, but the task reads 11.5, as the clock stands at the
    // timer's due time while it fires.
    ManualExecutor main(10.0);
    auto handle = startTask(main, wait(main));
    main.runUntilIdle();
    main.advance(1.0);
    EXPECT_FALSE(handle.isDone());
    main.advance(1.0);
    ASSERT_TRUE(handle.isDone());
    EXPECT_EQ(handle.result(), 11.5);
    EXPECT_EQ(main.pendingCount(), 0u);
    handle.cancel(); // after the end: harmless
    EXPECT_EQ(handle.result(), 11.5);
}

TEST(TaskTest, CancellingADelayWakesItAtOnceAndCancelsItsTimer) {
    // Takes one Tracker as an argument and makes another as a local, so both kinds must be
    // destroyed when the exception unwinds the frame.
    auto wait = [](ManualExecutor& main, int& live, Tracker) -> Task<void> {
        Tracker local(live);
        co_await delay(main, main, 60);
    };
    ManualExecutor main;
    int live = 0;
    auto handle = startTask(main, wait(main, live, Tracker(live)));
    main.runUntilIdle();
    EXPECT_EQ(main.pendingCount(), 1u); // the timer

    bool completedOnMain = false;
    handle.onCompletion([&] { completedOnMain = main.isCurrent(); });
    handle.cancel();
    EXPECT_FALSE(handle.isDone()); // the wake-up is posted, never run inside cancel()
    main.runUntilIdle();
    ASSERT_TRUE(handle.isDone());
    EXPECT_THROW(handle.result(), CancelledError);
    EXPECT_TRUE(completedOnMain);
    // The task ended without any virtual time passing, so it was the cancellation that woke it and
    // not the 60 second timer.
    EXPECT_EQ(main.now(), 0.0);
    // A timer left behind would still be counted here, and would later fire for a frame that no
    // longer exists.
    EXPECT_EQ(main.pendingCount(), 0u);
    EXPECT_EQ(live, 0);

    bool lateCallback = false;
    handle.onCompletion([&] { lateCallback = true; }); // already done: runs at once
    EXPECT_TRUE(lateCallback);

    // Cancelled before the delay is reached: it does not wait at all.
    auto late = [](ManualExecutor& main) -> Task<void> {
        co_await resumeOn(main);
        co_await delay(main, main, 60);
    };
    auto second = startTask(main, late(main));
    // Runs just the first step, which queues the continuation after resumeOn. The cancel below
    // thus falls between the start of the task and its delay.
    main.runOne();
    second.cancel();
    main.runUntilIdle();
    ASSERT_TRUE(second.isDone());
    EXPECT_THROW(second.result(), CancelledError);
    EXPECT_EQ(main.pendingCount(), 0u);
}

TEST(TaskTest, RunToCompletionFailsLoudlyForATaskStillWaiting) {
    auto waiting = [](ManualExecutor& store) -> Task<int> {
        co_await resumeOn(store);
        co_return 1;
    };
    ManualExecutor main;
    ManualExecutor store;
    // With main idle and the task parked on the store there is no result to return, so the call
    // throws and does not wait.
    EXPECT_THROW(runToCompletion(main, waiting(store)), std::logic_error);
    // Let the abandoned task end so that its frame is freed.
    store.runUntilIdle();
    main.runUntilIdle();
    EXPECT_EQ(main.pendingCount() + store.pendingCount(), 0u);
}

TEST(TaskTest, HandleOutlivesItsExecutor) {
    // A default handle belongs to no task: it is never done, has no result to read, and cancelling
    // it does nothing.
    TaskHandle<int> handle;
    EXPECT_FALSE(handle.isDone());
    EXPECT_THROW(handle.result(), std::logic_error);
    handle.cancel();
    {
        ManualExecutor main;
        handle = startTask(main, answerPlus(0));
        // Copies refer to the same task, so reading through the copy too fails before the end.
        auto copy = handle;
        EXPECT_THROW(copy.result(), std::logic_error); // not done yet
        main.runUntilIdle();
    }
    // The result outlives the executor, which was destroyed at the brace above.
    ASSERT_TRUE(handle.isDone());
    EXPECT_EQ(handle.result(), 42);
    // Must not reach for the executor, which is gone; a finished task has nothing left to wake.
    handle.cancel();
}

} // namespace
} // namespace velmora::base
