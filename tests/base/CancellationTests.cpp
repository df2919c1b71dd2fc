/*
 * Drives a cancellation source and its tokens through one lifetime: before, during and after a
 * cancel that comes from a second thread. Callbacks registered on a token run once, on the thread
 * that cancels, unless their registration was reset first. A token made without a source can never
 * be cancelled and keeps its callback silent.
 */
#include "base/Cancellation.h"

#include <gtest/gtest.h>

#include <thread>

namespace velmora::base {
namespace {

TEST(CancellationTest, SourceCancelsItsTokensAndRunsCallbacksOnce) {
    const CancellationToken none;
    EXPECT_FALSE(none.canBeCancelled());
    EXPECT_FALSE(none.isCancelled());
    int neverCalled = 0;
    auto inert = none.onCancel([&] { ++neverCalled; });

    CancellationSource source;
    const CancellationToken token = source.token();
    EXPECT_TRUE(token.canBeCancelled());
    EXPECT_NO_THROW(token.throwIfCancelled());

    int calls = 0;
    std::thread::id callbackThread;
    auto registration = token.onCancel([&] {
        ++calls;
        callbackThread = std::this_thread::get_id();
    });
    int unregisteredCalls = 0;
    auto unregistered = token.onCancel([&] { ++unregisteredCalls; });
    unregistered.reset();

    std::thread::id cancellingThread;
    // The second cancel() must not run the callback again. join() orders the thread's writes
    // before the checks below, so the plain counters need no lock.
    std::thread([&] {
        cancellingThread = std::this_thread::get_id();
        source.cancel();
        source.cancel();
    }).join();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_TRUE(source.isCancelled());
    EXPECT_THROW(token.throwIfCancelled(), CancelledError);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, cancellingThread);
    EXPECT_EQ(unregisteredCalls, 0);
    EXPECT_EQ(neverCalled, 0);

    // Registering after cancellation runs the callback at once, here.
    int lateCalls = 0;
    auto late = token.onCancel([&] { ++lateCalls; });
    EXPECT_EQ(lateCalls, 1);
}

} // namespace
} // namespace velmora::base
