/*
 * Checks that a change of the current desktop on an X server reaches the observer's callback, with
 * a second client writing the property to a private Xvfb server. The observer posts to a manual
 * executor, so a callback runs only when the test drains that executor, which the polling helper
 * does. Tests therefore compare a running count of callbacks instead of waiting on a signal. The
 * last test covers a display without a server.
 */
#include "live/X11ActiveSpaceObserver.h"

#include "base/ManualExecutor.h"
#include "live/XvfbServer.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

namespace velmora::live {
namespace {

// Plays a window manager that switches desktops by rewriting _NET_CURRENT_DESKTOP.
class DesktopSwitcher {
public:
    explicit DesktopSwitcher(const std::string& display) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const char* name = "_NET_CURRENT_DESKTOP";
        // The 0 means the atom is created if it does not exist yet, as on a fresh server where no
        // window manager has run.
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        atom_ = reply->atom;
        std::free(reply);
    }
    ~DesktopSwitcher() { xcb_disconnect(connection_); }

    DesktopSwitcher(const DesktopSwitcher&) = delete;
    DesktopSwitcher& operator=(const DesktopSwitcher&) = delete;

    void show(std::uint32_t desktop) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom_, XCB_ATOM_CARDINAL, 32,
                            1, &desktop);
        // A property change has no reply and may sit in the output buffer. Waiting for the reply
        // to a later request sends it and proves that the server has handled it before show
        // returns.
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t atom_ = 0;
};

// Runs what the observer posted, waiting up to `seconds` for `count` deliveries.
bool deliver(base::ManualExecutor& executor, int& told, int count, double seconds = 5) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // A count already reached returns at once without draining the executor. One not reached, such
    // as told 2 with count 3, polls for the whole time, which is how the tests check that nothing
    // more comes.
    while (told < count && std::chrono::steady_clock::now() < deadline) {
        executor.runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return told >= count;
}

TEST(X11ActiveSpaceObserverTest, TellsEachChangeOfTheCurrentDesktopUntilCancelled) {
    testing::XvfbServer server;
    if (!server.display()) {
        GTEST_SKIP() << "Xvfb did not start";
    }
    DesktopSwitcher windowManager(*server.display());
    // The property gets a known value before the observer exists, so the write of 1 below is a
    // real change.
    windowManager.show(0);
    base::ManualExecutor executor;
    X11ActiveSpaceObserver observer(executor, server.display());
    int told = 0;
    auto cancel = observer.observeActiveSpaceChanges([&] { ++told; });

    windowManager.show(1);
    EXPECT_TRUE(deliver(executor, told, 1));
    windowManager.show(1); // the same desktop written again is no change
    windowManager.show(2);
    EXPECT_TRUE(deliver(executor, told, 2));
    EXPECT_FALSE(deliver(executor, told, 3, 0.2));

    cancel();
    // Desktop 0 differs from 2, so an observer still registered would count this write.
    windowManager.show(0);
    EXPECT_FALSE(deliver(executor, told, 3, 0.2));
    EXPECT_EQ(told, 2);
}

TEST(X11ActiveSpaceObserverTest, WithoutAServerItNeverCalls) {
    base::ManualExecutor executor;
    X11ActiveSpaceObserver observer(executor, std::string(":65000"));
    int told = 0;
    auto cancel = observer.observeActiveSpaceChanges([&] { ++told; });
    cancel();
    executor.runUntilIdle();
    EXPECT_EQ(told, 0);
}

} // namespace
} // namespace velmora::live
