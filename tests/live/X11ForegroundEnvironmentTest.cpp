/*
 * Tests how the foreground environment finds the process in front, asks for activation and reports
 * changes, on a real Xvfb server with a fake window manager as a second client. The fake publishes
 * windows with process identifiers and names one of them active; the environment reads those hints
 * and posts activations to a manual executor, which the tests drain by hand. Requests travel the
 * other way as client messages, which the fake collects but does not act on. A sleeping child
 * process stands for the editor, and the test process itself for the launcher.
 */
#include "live/X11ForegroundEnvironment.h"

#include "base/ManualExecutor.h"
#include "live/XvfbServer.h"
#include "presentation/display/ForegroundContext.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace velmora::live {
namespace {

using testing::endProcess;
using testing::spawn;
using testing::XvfbServer;

using presentation::DismissReason;
using presentation::ForegroundContext;

// Plays the window manager: publishes the EWMH hints and receives activation requests.
class FakeWindowManager {
public:
    explicit FakeWindowManager(const std::string& display) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        activeWindow_ = atom("_NET_ACTIVE_WINDOW");
        wmPid_ = atom("_NET_WM_PID");
        stacking_ = atom("_NET_CLIENT_LIST_STACKING");
        // Activation requests are sent to the root window as client messages for whoever selected
        // this mask, so without it nextActivationRequest would see none. X lets one client at a
        // time select it on a window.
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~FakeWindowManager() { xcb_disconnect(connection_); }

    FakeWindowManager(const FakeWindowManager&) = delete;
    FakeWindowManager& operator=(const FakeWindowManager&) = delete;

    // A window that says it belongs to `pid`, listed on top of the stacking order.
    xcb_window_t window(std::uint32_t pid) {
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        // The window belongs to the test's own connection, so this property is what ties it to
        // another process.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, wmPid_, XCB_ATOM_CARDINAL,
                            32, 1, &pid);
        clients_.push_back(window);
        // The whole list is written again each time. It runs from bottom to top, so the window
        // appended last is the topmost.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, stacking_, XCB_ATOM_WINDOW,
                            32, static_cast<std::uint32_t>(clients_.size()), clients_.data());
        sync();
        return window;
    }

    // Announces `window` as the active one.
    void activate(xcb_window_t window) {
        // The active window is set apart from the stacking order, so a test can activate a window
        // that is not on top.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, activeWindow_,
                            XCB_ATOM_WINDOW, 32, 1, &window);
        sync();
    }

    // The window of the next activation request that arrives within five seconds.
    std::optional<xcb_window_t> nextActivationRequest() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            while (auto* event = xcb_poll_for_event(connection_)) {
                // The top bit marks an event sent by another client. A sent client message arrives
                // as 161, and 161 & 0x7f gives 33, which is XCB_CLIENT_MESSAGE.
                const bool request = (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE;
                // Copied before the event is freed, because the fields are read afterwards. Core
                // events are 32 bytes long, so the copy stays within the buffer for other kinds
                // too, and it is used only when the kind matched.
                const auto message = *reinterpret_cast<xcb_client_message_event_t*>(event);
                std::free(event);
                if (request && message.type == activeWindow_) {
                    EXPECT_EQ(message.data.data32[0], 2u); // on the user's behalf
                    return message.window;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // An empty result means that the time ran out; events of other kinds were taken off the
        // queue and dropped on the way.
        return std::nullopt;
    }

private:
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply->atom;
        std::free(reply);
        return atom;
    }
    // Waits until the server has handled every request sent so far.
    void sync() {
        // The server handles a client's requests in order, so this reply shows that the earlier
        // ones are done. Without it the environment, on its own connection, could read the hints
        // before they were written.
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t activeWindow_ = XCB_ATOM_NONE;
    xcb_atom_t wmPid_ = XCB_ATOM_NONE;
    xcb_atom_t stacking_ = XCB_ATOM_NONE;
    std::vector<xcb_window_t> clients_;
};

// Waits up to five seconds for the environment's thread to post something.
bool waitForPosted(base::ManualExecutor& executor) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Only looks at the queue and runs nothing, so a test can cancel between the posting and the
    // delivery.
    while (executor.pendingCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return executor.pendingCount() > 0;
}

// Runs what the environment's thread posts.
bool deliver(base::ManualExecutor& executor) {
    return waitForPosted(executor) && executor.runUntilIdle() > 0;
}

const auto kOwnPID = static_cast<std::int32_t>(::getpid());
// No socket exists at this path, and the last test expects the log line on standard error instead.
const SystemLog kStandardErrorLog("/nonexistent/velmora-log-socket");

TEST(X11ForegroundEnvironmentTest, WithoutAnXServerNothingIsInFront) {
    base::ManualExecutor executor;
    X11ForegroundEnvironment environment(kOwnPID, executor, "/nonexistent/velmora-x11-socket:0");
    EXPECT_FALSE(environment.isConnected());
    EXPECT_EQ(environment.frontmost(), std::nullopt);
    EXPECT_FALSE(environment.isActive());
    // The second member answers whether the process has ended. It says no here, so the refusal is
    // due to the lacking connection and not to a dead process.
    EXPECT_FALSE(environment.requestActivation({kOwnPID, [] { return false; }}));
    auto cancel = environment.observeActivation([](ForegroundContext::Application) {});
    // Even without a connection the caller gets a function it can call, so it needs no special
    // case.
    ASSERT_TRUE(cancel);
    cancel();
}

class X11ForegroundEnvironmentLiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.display()) {
            GTEST_SKIP() << "Xvfb could not be started";
        }
        // Made here and not as a plain member, because its constructor needs the display of a
        // server that did start.
        manager.emplace(*server.display());
        editorPID = spawn({"sleep", "60"});
        ASSERT_GT(editorPID, 0);
        environment = std::make_unique<X11ForegroundEnvironment>(
            kOwnPID, executor, server.display(), "/proc", kStandardErrorLog);
        ASSERT_TRUE(environment->isConnected());
    }
    // Runs after a skipped set-up too, when editorPID is still -1, and after a test that has
    // already ended the process and put -1 back.
    void TearDown() override { endProcess(editorPID); }

    // Members are destroyed from the last to the first: the environment goes before the executor
    // it posts to, and the server goes last, after its clients.
    XvfbServer server;
    std::optional<FakeWindowManager> manager;
    pid_t editorPID = -1;
    base::ManualExecutor executor;
    std::unique_ptr<X11ForegroundEnvironment> environment;
};

TEST_F(X11ForegroundEnvironmentLiveTest, ReadsTheActiveWindowsProcess) {
    EXPECT_EQ(environment->frontmost(), std::nullopt); // no window manager hints yet

    const xcb_window_t editor = manager->window(static_cast<std::uint32_t>(editorPID));
    const xcb_window_t launcher = manager->window(static_cast<std::uint32_t>(kOwnPID));
    // The launcher's window was made last and is on top of the stacking list, so the answer below
    // must come from the active window and not from the order.
    manager->activate(editor);
    auto front = environment->frontmost();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->processIdentifier, editorPID);
    EXPECT_FALSE(front->isTerminated());
    EXPECT_FALSE(environment->isActive());

    manager->activate(launcher);
    EXPECT_TRUE(environment->isActive());
    ASSERT_TRUE(environment->frontmost());
    EXPECT_EQ(environment->frontmost()->processIdentifier, kOwnPID);
}

TEST_F(X11ForegroundEnvironmentLiveTest, ActivatesOnlyTheProcessFirstSeen) {
    const xcb_window_t editor = manager->window(static_cast<std::uint32_t>(editorPID));
    manager->activate(editor);
    const auto front = environment->frontmost();
    ASSERT_TRUE(front);

    EXPECT_TRUE(environment->requestActivation(*front));
    // The request named a process, so this checks that the environment found that process's window
    // for it.
    EXPECT_EQ(manager->nextActivationRequest(), editor);

    endProcess(editorPID); // its window lingers, still naming the old identifier
    editorPID = -1;
    EXPECT_TRUE(front->isTerminated());
    // The window and its process identifier are still on the server, so the refusal has to come
    // from the process having ended.
    EXPECT_FALSE(environment->requestActivation(*front));
}

TEST_F(X11ForegroundEnvironmentLiveTest, ReportsActivationsOnTheMainExecutorUntilCancelled) {
    const xcb_window_t editor = manager->window(static_cast<std::uint32_t>(editorPID));
    const xcb_window_t launcher = manager->window(static_cast<std::uint32_t>(kOwnPID));
    std::vector<std::int32_t> activated;
    auto cancel =
        environment->observeActivation([&activated](ForegroundContext::Application application) {
            activated.push_back(application.processIdentifier);
        });

    manager->activate(editor);
    // Each activation is delivered before the next one is made, which fixes the order compared
    // below.
    ASSERT_TRUE(deliver(executor));
    manager->activate(launcher);
    ASSERT_TRUE(deliver(executor));
    EXPECT_EQ(activated, (std::vector<std::int32_t>{editorPID, kOwnPID}));

    manager->activate(editor);
    ASSERT_TRUE(waitForPosted(executor));
    cancel(); // what was already posted is not delivered either
    executor.runUntilIdle();
    // Still the two from before: the third activation was in the queue when it was cancelled.
    EXPECT_EQ(activated.size(), 2u);
}

TEST_F(X11ForegroundEnvironmentLiveTest, ContextGivesTheFrontBackThroughTheWindowManager) {
    const xcb_window_t editor = manager->window(static_cast<std::uint32_t>(editorPID));
    const xcb_window_t launcher = manager->window(static_cast<std::uint32_t>(kOwnPID));
    manager->activate(editor);
    // The context takes over the environment, so the fixture's pointer must not be used from here
    // on.
    ForegroundContext context(std::move(environment));
    context.start();
    // Must come while the editor is in front, since this is the origin that finish returns to. The
    // launcher takes the front only afterwards.
    context.capture();
    manager->activate(launcher);

    ::testing::internal::CaptureStderr();
    // Standard error is captured around this call alone, and the text must match in full, so any
    // other output during it would fail the test.
    context.finish(DismissReason::escape);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "palisor foreground return origin=" + std::to_string(editorPID) +
                  " reason=escape accepted=true\n");
    // The log line says that the request was accepted; this shows that it reached the window
    // manager.
    EXPECT_EQ(manager->nextActivationRequest(), editor);
    context.stop();
}

} // namespace
} // namespace velmora::live
