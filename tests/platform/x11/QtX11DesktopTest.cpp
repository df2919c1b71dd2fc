// Our windows under a real X11 window manager: every desktop, no taskbar entry, above others,
// their place on the current desktop, and the compositing manager's selection.
#include "platform/qt/QtX11Desktop.h"
#include "platform/qt/QtWindowServer.h"
#include "platform/ui/ManualMediaClock.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velmora::qt {
namespace {

// A second client that reads what the window manager wrote and asks it to switch desktops.
class Observer {
public:
    // A connection of its own, to the display named by DISPLAY, so the answers come from the X
    // server and not from what Qt remembers about its windows.
    Observer() {
        connection_ = xcb_connect(nullptr, nullptr);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~Observer() { xcb_disconnect(connection_); }
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    // Answers 0 when the server gives no reply. A name not yet known is created, so a valid atom
    // does not mean that anyone uses it.
    xcb_atom_t atom(const char* name) const {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : 0;
        std::free(reply);
        return value;
    }
    // Reads at most 64 values of 32 bits each. The result is empty when the property is missing,
    // has another type or is not in 32-bit format, so callers can poll it before the window
    // manager has written anything.
    std::vector<std::uint32_t> property(xcb_window_t window, const char* name,
                                        xcb_atom_t type) const {
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, atom(name), type, 0, 64),
            nullptr);
        std::vector<std::uint32_t> values;
        if (reply != nullptr && reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            // The length comes in bytes, so a property of two values answers 8 and is divided down
            // to 2.
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }
    // The state property is a list of atoms in no promised order, so it is searched, not compared
    // as a whole.
    bool hasState(xcb_window_t window, const char* state) const {
        const auto states = property(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
        return std::find(states.begin(), states.end(), atom(state)) != states.end();
    }
    void switchToDesktop(std::uint32_t desktop) const {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = root_;
        event.type = atom("_NET_CURRENT_DESKTOP");
        event.data.data32[0] = desktop;
        // A request to the window manager goes to the root window with the substructure masks,
        // since those are what the manager listens for. Writing the property directly would not
        // switch anything.
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        // Sends the buffered request out but does not wait for the switch; callers have to poll
        // currentDesktop() afterwards.
        xcb_flush(connection_);
    }
    std::uint32_t currentDesktop() const {
        const auto values = property(root_, "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL);
        // The value for "unreadable" equals no desktop index used here, so a wait for a given
        // desktop simply goes on.
        return values.empty() ? 0xFFFFFFFFu : values.front();
    }
    // Takes the compositing manager's selection, as a compositor would.
    void ownCompositingSelection() {
        owner_ = xcb_generate_id(connection_);
        // A selection needs a window as its owner. This one is input-only, one pixel in size and
        // never mapped, so it is not seen on the screen.
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, owner_, root_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(connection_, owner_, atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
        // The reply itself is of no interest. Waiting for it makes sure the server has handled the
        // requests before it, so that another connection sees the new owner at once.
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_window_t owner_ = 0;
};

// Runs the event loop until `done` answers true, for at most three seconds.
bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Asks again after the loop, so `done` runs once more even after success and must not have
    // side effects.
    return done();
}

class QtX11DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("VELMORA_NO_X11") != nullptr) {
            // A skip in SetUp keeps the test body from running.
            GTEST_SKIP() << "no Xvfb with openbox";
        }
    }
    ui::ManualMediaClock clock;
    Observer observer;
};

TEST_F(QtX11DesktopTest, APanelForEveryDesktopIsStickyAboveAndOffTheTaskbar) {
    // Declared before the windows, so it is destroyed after them.
    QtWindowServer server(clock);
    ui::Panel panel(server, base::Rect::make(0, 0, 200, 100),
                    static_cast<unsigned>(ui::Window::Style::nonactivatingPanel));
    panel.setLevel(ui::Window::Level::floating);
    panel.setCollectionBehavior(ui::Window::canJoinAllSpaces | ui::Window::fullScreenAuxiliary);
    ui::Window ordinary(server, base::Rect::make(300, 0, 200, 100), 0);
    panel.orderFront();
    ordinary.orderFront();
    const auto id = static_cast<xcb_window_t>(QtWindowServer::qtWindow(panel).winId());
    const auto ordinaryId = static_cast<xcb_window_t>(QtWindowServer::qtWindow(ordinary).winId());

    // (Openbox keeps "every desktop" in the desktop number and drops the sticky state it does
    // not track; other window managers read either.)
    const auto everyDesktop = std::vector<std::uint32_t>{0xFFFFFFFFu};
    // Reads the property again on each call, which is what lets the waits below notice the window
    // manager's changes.
    auto desktopOf = [&](xcb_window_t window) {
        return observer.property(window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL);
    };
    ASSERT_TRUE(waitUntil([&] { return desktopOf(id) == everyDesktop; }));
    EXPECT_TRUE(observer.hasState(id, "_NET_WM_STATE_ABOVE"));
    EXPECT_TRUE(observer.hasState(id, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(observer.hasState(id, "_NET_WM_STATE_SKIP_PAGER"));
    // An empty answer would also differ from "every desktop", so the next check means something
    // only once the number has been written.
    ASSERT_TRUE(waitUntil([&] { return !desktopOf(ordinaryId).empty(); }));
    EXPECT_NE(desktopOf(ordinaryId), everyDesktop);
    EXPECT_FALSE(observer.hasState(ordinaryId, "_NET_WM_STATE_SKIP_TASKBAR"));

    // On another desktop the panel is still there; the ordinary window is not.
    const std::uint32_t next = observer.currentDesktop() == 0 ? 1 : 0;
    observer.switchToDesktop(next);
    // The switch is asynchronous. Asking the windows before it is done would test the old desktop.
    ASSERT_TRUE(waitUntil([&] { return observer.currentDesktop() == next; }));
    EXPECT_TRUE(panel.isOnActiveSpace());
    EXPECT_FALSE(ordinary.isOnActiveSpace());

    // Taking every desktop away while shown tells the window manager at once.
    panel.setCollectionBehavior(0);
    EXPECT_TRUE(waitUntil([&] { return desktopOf(id) != everyDesktop; }));
    // Sets the behavior again on a window that is already shown, so the change must work in both
    // directions without hiding it first.
    panel.setCollectionBehavior(ui::Window::canJoinAllSpaces);
    EXPECT_TRUE(waitUntil([&] { return desktopOf(id) == everyDesktop; }));
    EXPECT_TRUE(panel.isOnActiveSpace());
}

TEST_F(QtX11DesktopTest, CompositingIsTheOwnedSelectionOfTheScreen) {
    const QtX11Desktop desktop;
    ASSERT_TRUE(desktop.isAvailable());
    EXPECT_FALSE(desktop.hasCompositingManager()); // openbox composites nothing
    observer.ownCompositingSelection();
    // The same object answered false just before, so the selection is looked up on each question
    // and not remembered from construction.
    EXPECT_TRUE(desktop.hasCompositingManager());
}

} // namespace
} // namespace velmora::qt
