#include "live/X11PointerMotionMonitor.h"

#include "live/X11InputTesting.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace velmora::live {
namespace {

TEST(X11PointerMotionMonitorTest, ReportsMovementsOnlyWhileStartedAndNothingWhileStill) {
    testing::XvfbServer server;
    if (!server.display()) {
        GTEST_SKIP() << "Xvfb did not start";
    }
    // A client of our own for the whole test: the server resets whenever its last one leaves.
    xcb_connection_t* keepAlive = xcb_connect(server.display()->c_str(), nullptr);
    base::ManualExecutor executor(50);
    X11PointerMotionMonitor monitor(executor, executor, server.display());
    std::vector<double> reports;
    ASSERT_TRUE(monitor.start([&](double time) { reports.push_back(time); }));

    // A relative move goes through the input devices; an absolute one only warps the pointer.
    ASSERT_TRUE(testing::xdotool(*server.display(), {"mousemove_relative", "10", "10"}));
    ASSERT_TRUE(testing::runUntil(executor, [&] { return !reports.empty(); }));
    EXPECT_EQ(reports[0], 50);

    // Still: nothing more comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    executor.runUntilIdle();
    const std::size_t afterMove = reports.size();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    executor.runUntilIdle();
    EXPECT_EQ(reports.size(), afterMove);

    monitor.stop();
    ASSERT_TRUE(testing::xdotool(*server.display(), {"mousemove_relative", "200", "200"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    executor.runUntilIdle();
    EXPECT_EQ(reports.size(), afterMove);
    xcb_disconnect(keepAlive);
}

TEST(X11PointerMotionMonitorTest, WithoutAnXServerTheMonitorIsRefused) {
    base::ManualExecutor executor;
    X11PointerMotionMonitor monitor(executor, executor, std::string(":9999"));
    EXPECT_FALSE(monitor.start([](double) {}));
}

} // namespace
} // namespace velmora::live
