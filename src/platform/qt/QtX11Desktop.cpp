/*
 * Talks to the X server over Qt's own xcb connection to place windows on desktops and set their
 * window manager states. The constructor finds the connection and the root window; without them
 * the placement methods do nothing and the queries give a default answer. Placement takes two
 * paths: before a window is mapped its properties are written directly, and once it is mapped the
 * window manager is asked by messages sent to the root window. Each atom or property lookup waits
 * for the server's reply.
 */
#include "platform/qt/QtX11Desktop.h"

#include <QGuiApplication>
#include <QWindow>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace velmora::qt {
namespace {

// The value that the window manager conventions (EWMH) reserve for a window shown on every
// desktop.
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFFu;
constexpr std::uint32_t kStateRemove = 0;
constexpr std::uint32_t kStateAdd = 1;
constexpr std::uint32_t kSourceApplication = 1;

// xcb replies are allocated with malloc and belong to the caller, so they are released with free,
// not delete.
template <typename Reply> struct FreeReply {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

xcb_connection_t* raw(void* connection) {
    return static_cast<xcb_connection_t*>(connection);
}

// The 32-bit values of `property` of `window`, of `type`; empty when it has none.
std::vector<std::uint32_t> property32(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property, xcb_atom_t type) {
    if (property == XCB_ATOM_NONE) {
        return {};
    }
    const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, 64);
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    // A property that does not exist is answered with a reply of type none, so the type check
    // covers it; the format check ensures that the data can be read as 32-bit values.
    if (!reply || reply->type != type || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<std::uint32_t>(values, values + std::max(count, 0));
}

} // namespace

QtX11Desktop::QtX11Desktop() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (screens.rem == 0) {
        return;
    }
    // Qt opens the default screen of DISPLAY; its root is the first unless DISPLAY names one.
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr) {
        // Only a dot after the last colon starts a screen number: ":0.1" gives 1, while in "a.b:0"
        // the dot belongs to the host and the number is left alone.
        if (const char* dot = std::strrchr(display, '.');
            dot != nullptr && dot > std::strrchr(display, ':')) {
            screenNumber_ = std::atoi(dot + 1);
        }
    }
    // Stops at the last screen when the number is too high, so screens.data stays valid.
    for (int index = 0; index < screenNumber_ && screens.rem > 1; ++index) {
        xcb_screen_next(&screens);
    }
    root_ = screens.data->root;
    connection_ = connection;
}

std::uint32_t QtX11Desktop::atom(const char* name) const {
    // The 0 makes the server create a name it does not know yet, so the result is none only when
    // the request fails.
    const auto cookie =
        xcb_intern_atom(raw(connection_), 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(raw(connection_), cookie, nullptr));
    return reply ? reply->atom : static_cast<std::uint32_t>(XCB_ATOM_NONE);
}

bool QtX11Desktop::hasCompositingManager() const {
    if (!isAvailable()) {
        return false;
    }
    // A compositing manager owns a selection named after its screen, _NET_WM_CM_S0 for screen 0,
    // so an owner means that one is running.
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber_);
    const xcb_atom_t selection = atom(name.c_str());
    if (selection == XCB_ATOM_NONE) {
        return false;
    }
    const auto cookie = xcb_get_selection_owner(raw(connection_), selection);
    ReplyPtr<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(raw(connection_), cookie, nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
}

void QtX11Desktop::prepareToMap(QWindow& window, const Placement& placement) const {
    if (!isAvailable()) {
        return;
    }
    xcb_connection_t* connection = raw(connection_);
    // winId creates the native window if there is none yet, so the properties can be set before
    // the first showing.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t desktop = atom("_NET_WM_DESKTOP");
    if (placement.allDesktops) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32,
                            1, &kAllDesktops);
    } else {
        // Clears the all-desktops value that an earlier showing may have left.
        xcb_delete_property(connection, id, desktop);
    }
    // Qt writes its own states (above among them) when it maps the window and keeps the others.
    std::vector<xcb_atom_t> states;
    const xcb_atom_t state = atom("_NET_WM_STATE");
    for (const std::uint32_t existing : property32(connection, id, state, XCB_ATOM_ATOM)) {
        states.push_back(existing);
    }
    auto toggle = [&](const char* name, bool on) {
        const xcb_atom_t value = atom(name);
        // Erasing first keeps a state from being listed twice and also serves the off case; states
        // not named below stay in the list.
        std::erase(states, value);
        if (on) {
            states.push_back(value);
        }
    };
    toggle("_NET_WM_STATE_STICKY", placement.allDesktops);
    toggle("_NET_WM_STATE_SKIP_TASKBAR", placement.skipTaskbar);
    toggle("_NET_WM_STATE_SKIP_PAGER", placement.skipTaskbar);
    toggle("_NET_WM_STATE_ABOVE", placement.above);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}

void QtX11Desktop::changeMapped(QWindow& window, const Placement& placement) const {
    if (!isAvailable()) {
        return;
    }
    xcb_connection_t* connection = raw(connection_);
    const auto id = static_cast<xcb_window_t>(window.winId());
    auto send = [&](xcb_atom_t type, std::uint32_t d0, std::uint32_t d1, std::uint32_t d2) {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = type;
        event.data.data32[0] = d0;
        event.data.data32[1] = d1;
        event.data.data32[2] = d2;
        event.data.data32[3] = kSourceApplication;
        // Window managers listen on the root window under these masks, which is why the message
        // goes there and not to the window itself.
        xcb_send_event(connection, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    };
    const xcb_atom_t state = atom("_NET_WM_STATE");
    auto setState = [&](const char* first, const char* second, bool on) {
        send(state, on ? kStateAdd : kStateRemove, atom(first),
             second != nullptr ? atom(second) : static_cast<std::uint32_t>(XCB_ATOM_NONE));
    };
    std::uint32_t desktop = kAllDesktops;
    if (!placement.allDesktops) {
        // A window that is not on all desktops is sent to the one in view, or to desktop 0 when
        // the root window does not name one.
        const auto current =
            property32(connection, root_, atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
        desktop = current.empty() ? 0 : current.front();
    }
    send(atom("_NET_WM_DESKTOP"), desktop, kSourceApplication, 0);
    setState("_NET_WM_STATE_STICKY", nullptr, placement.allDesktops);
    setState("_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", placement.skipTaskbar);
    setState("_NET_WM_STATE_ABOVE", nullptr, placement.above);
    // xcb queues requests, so without the flush the messages could wait until some later call.
    xcb_flush(connection);
}

bool QtX11Desktop::isOnCurrentDesktop(const QWindow& window) const {
    // The handle is checked because winId would otherwise create a native window just to answer
    // this question.
    if (!isAvailable() || !window.handle()) {
        return true;
    }
    xcb_connection_t* connection = raw(connection_);
    const auto windowDesktop = property32(connection, static_cast<xcb_window_t>(window.winId()),
                                          atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
    const auto current =
        property32(connection, root_, atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
    if (windowDesktop.empty() || current.empty()) {
        return true;
    }
    // Desktop 2 matches a current desktop of 2 but not of 0, and the all-desktops value matches
    // whatever is current.
    return windowDesktop.front() == kAllDesktops || windowDesktop.front() == current.front();
}

} // namespace velmora::qt
