/*
 * Sends session signals from two clients of a private bus, the fake logind and a forger without
 * its name, and compares the events that come out. Delivery goes through a manual executor, so a
 * test sees events only while it runs that executor. SetUp waits until the source is listening,
 * because the bus does not keep signals for later subscribers.
 */
#include "live/LogindSessionEvents.h"

#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "live/LogindTesting.h"
#include "live/X11InputTesting.h"

#include <gtest/gtest.h>

namespace velmora::live {
namespace {

using Event = input::LifecycleEvent;
using testing::FakeLogind;
using testing::PrivateBus;

class LogindSessionEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.isUp()) {
            GTEST_SKIP() << "dbus-daemon did not start";
        }
        logind = std::make_unique<FakeLogind>(bus.address(), true);
        forger = std::make_unique<FakeLogind>(bus.address(), false);
        ASSERT_TRUE(logind->isConnected() && forger->isConnected());
        source.start([this](const Event& event) { events.push_back(event); });
        ASSERT_TRUE(source.waitUntilListening(std::chrono::seconds(5)));
    }

    // Returns once at least this many events are in; the exact comparison that follows in each
    // test catches extra ones.
    bool waitFor(std::size_t count) {
        return testing::runUntil(executor, [&] { return events.size() >= count; });
    }

    // The source takes the executor and the bus address in its initializer, so both have to be
    // declared before it.
    PrivateBus bus;
    base::ManualExecutor executor;
    std::unique_ptr<FakeLogind> logind;
    std::unique_ptr<FakeLogind> forger;
    LogindSessionEvents source{executor, bus.address()};
    std::vector<Event> events;
};

TEST_F(LogindSessionEventsTest, SleepAndWakeComeFromPrepareForSleep) {
    logind->sleep(true);
    logind->sleep(false);
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(events, (std::vector<Event>{Event::willSleep(), Event::didWake()}));
}

// Locked means a set hint or an inactive session. The five states read locked, unlocked, locked,
// locked, unlocked, which makes four changes and so four events.
TEST_F(LogindSessionEventsTest, ALockedOrBackgroundSessionCountsAsLocked) {
    logind->setSession(true, true);
    logind->setSession(false, true);
    logind->setSession(false, false);
    logind->setSession(true, false); // still locked: nothing new
    logind->setSession(false, true);
    ASSERT_TRUE(waitFor(4));
    // Drains what is still queued, so that a surplus fifth event would show up.
    executor.runUntilIdle();
    EXPECT_EQ(events, (std::vector<Event>{Event::screenLocked(), Event::screenUnlocked(),
                                          Event::screenLocked(), Event::screenUnlocked()}));
}

// Accepting the forger would add willSleep at the start and screenUnlocked before the wake; only
// the two signals of the name's owner may come through.
TEST_F(LogindSessionEventsTest, SignalsFromAProcessThatDoesNotOwnTheServiceAreIgnored) {
    forger->sleep(true);
    logind->setSession(true, true);
    forger->setSession(false, true); // claims an unlock; logind still says locked
    logind->sleep(false);
    ASSERT_TRUE(waitFor(2));
    // Gives a forged signal that is still on its way time to arrive before the comparison.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    executor.runUntilIdle();
    EXPECT_EQ(events, (std::vector<Event>{Event::screenLocked(), Event::didWake()}));
}

TEST_F(LogindSessionEventsTest, NothingIsDeliveredAfterStop) {
    source.stop();
    logind->sleep(true);
    // There is no event to wait for, so a fixed pause has to do.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    executor.runUntilIdle();
    EXPECT_TRUE(events.empty());
}

// An unreachable bus is not an error for start(); it shows only in waitUntilListening() returning
// false.
TEST(LogindSessionEventsWithoutBusTest, WithoutABusNoEventEverComes) {
    base::ManualExecutor executor;
    LogindSessionEvents source(executor, std::string("unix:path=/nonexistent/bus"));
    source.start([](const Event&) { ADD_FAILURE(); });
    EXPECT_FALSE(source.waitUntilListening(std::chrono::seconds(5)));
}

} // namespace
} // namespace velmora::live
