/*
 * Helpers for tests that send real key and pointer input to a private X server. One runs xdotool
 * as a child process, one drains a manual executor until a condition holds, and a small window
 * takes the keyboard focus to show which presses get past a grab. A test usually makes the window
 * first, then sends input, then drains the executor or counts the presses.
 */
#pragma once

#include "base/ManualExecutor.h"
#include "live/XvfbServer.h"

#include <sys/wait.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace velmora::live::testing {

// Runs xdotool against `display` with `arguments` and waits for it; answers whether it ran.
inline bool xdotool(const std::string& display, std::vector<std::string> arguments) {
    // Going through env sets DISPLAY for the child alone and leaves the test's own environment as
    // it was.
    std::vector<std::string> command = {"env", "DISPLAY=" + display, "xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const pid_t pid = spawn(command);
    int status = 0;
    // The pid is checked first because waitpid with -1 would wait for any child, such as the X
    // server. A missing xdotool makes env exit with a nonzero status, so that answers false too.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Runs what was posted to `executor` until `done()` holds or `seconds` have passed.
inline bool runUntil(base::ManualExecutor& executor, const std::function<bool()>& done,
                     double seconds = 5) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before anything runs, so one that already holds leaves the posted
    // work in the queue.
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        executor.runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// A window of another client that has the keyboard's focus and counts the key presses it gets.
class FocusedWindow {
public:
    explicit FocusedWindow(const std::string& display) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 100, 100,
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK,
                          &events);
        xcb_map_window(connection_, window_);
        // The window has to be mapped before it can take the focus; X refuses the focus to a
        // window that is not viewable.
        sync();
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window_,
                            XCB_CURRENT_TIME);
        sync();
    }
    ~FocusedWindow() { xcb_disconnect(connection_); }

    FocusedWindow(const FocusedWindow&) = delete;
    FocusedWindow& operator=(const FocusedWindow&) = delete;

    // The presses that arrived within `seconds`.
    int pressesWithin(double seconds) {
        // The full time is always waited, even after a press, so that late or surplus ones are
        // counted too.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
                    ++presses_;
                }
                std::free(event);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The count is never set back, so a second call also includes the presses of the first.
        return presses_;
    }

private:
    void sync() {
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    int presses_ = 0;
};

} // namespace velmora::live::testing
