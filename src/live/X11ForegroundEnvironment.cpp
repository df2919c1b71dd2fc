#include "live/X11ForegroundEnvironment.h"

#include "live/X11Screen.h"

#include "live/ProcessIdentity.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

namespace velmora::live {
namespace {

using Application = presentation::ForegroundContext::Application;

// Tells the window manager the request comes on the user's behalf (as a pager's would): giving
// the front back follows the user's own Escape or click, and an application-sourced request
// without a server time stamp is what focus-stealing prevention refuses.
constexpr std::uint32_t kSourceUserAction = 2;
constexpr std::uint32_t kClientListLimit = 4096;

template <typename Reply> struct FreeReply {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

// An application bound to the process now running under `pid`: it counts as terminated once
// that process is gone, even when another one takes its identifier.
Application boundApplication(std::int32_t pid, const std::filesystem::path& procRoot) {
    auto identity = ProcessIdentity::read(pid, procRoot);
    return Application{
        pid, [identity = std::move(identity)] { return !identity || !identity->isRunning(); }};
}

} // namespace

// One connection to the X server with the atoms it needs.
class X11ForegroundEnvironment::Connection {
public:
    // A connection to `display`, or none when the server cannot be reached.
    static std::unique_ptr<Connection> open(const std::optional<std::string>& display) {
        int screenNumber = 0;
        xcb_connection_t* raw = xcb_connect(display ? display->c_str() : nullptr, &screenNumber);
        if (xcb_connection_has_error(raw)) {
            xcb_disconnect(raw);
            return nullptr;
        }
        auto connection = std::unique_ptr<Connection>(new Connection(raw));
        const auto root = rootWindowOfScreen(raw, screenNumber);
        if (!root) {
            return nullptr;
        }
        connection->root_ = *root;
        connection->activeWindowAtom_ = connection->intern("_NET_ACTIVE_WINDOW");
        connection->wmPidAtom_ = connection->intern("_NET_WM_PID");
        connection->clientListStackingAtom_ = connection->intern("_NET_CLIENT_LIST_STACKING");
        connection->clientListAtom_ = connection->intern("_NET_CLIENT_LIST");
        if (connection->activeWindowAtom_ == XCB_ATOM_NONE ||
            connection->wmPidAtom_ == XCB_ATOM_NONE) {
            return nullptr;
        }
        return connection;
    }

    ~Connection() { xcb_disconnect(raw_); }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_connection_t* raw() const { return raw_; }
    xcb_window_t root() const { return root_; }
    xcb_atom_t activeWindowAtom() const { return activeWindowAtom_; }

    // The active window the window manager announces; none without one (or without a window
    // manager).
    std::optional<xcb_window_t> activeWindow() const {
        const auto values = property32(root_, activeWindowAtom_, XCB_ATOM_WINDOW, 1);
        if (values.empty() || values.front() == XCB_WINDOW_NONE) {
            return std::nullopt;
        }
        return values.front();
    }

    // The process that owns `window`, from its _NET_WM_PID; none when it names none.
    std::optional<std::int32_t> processOf(xcb_window_t window) const {
        const auto values = property32(window, wmPidAtom_, XCB_ATOM_CARDINAL, 1);
        if (values.empty() || values.front() == 0 || values.front() > 0x7fffffffU) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(values.front());
    }

    // The process of the active window.
    std::optional<std::int32_t> activeProcess() const {
        const auto window = activeWindow();
        return window ? processOf(*window) : std::nullopt;
    }

    // The managed windows, topmost first when the window manager tells the stacking order.
    std::vector<xcb_window_t> clientsTopFirst() const {
        auto windows =
            property32(root_, clientListStackingAtom_, XCB_ATOM_WINDOW, kClientListLimit);
        if (!windows.empty()) {
            std::reverse(windows.begin(), windows.end()); // the list runs bottom to top
            return windows;
        }
        return property32(root_, clientListAtom_, XCB_ATOM_WINDOW, kClientListLimit);
    }

    // Asks the window manager to activate `window`; true when the server took the request.
    bool sendActivation(xcb_window_t window, xcb_window_t currentlyActive) const {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = activeWindowAtom_;
        event.data.data32[0] = kSourceUserAction;
        event.data.data32[1] = XCB_CURRENT_TIME;
        event.data.data32[2] = currentlyActive;
        const auto cookie = xcb_send_event_checked(raw_, 0, root_,
                                                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                                   reinterpret_cast<const char*>(&event));
        ReplyPtr<xcb_generic_error_t> error(xcb_request_check(raw_, cookie));
        return !error && !xcb_connection_has_error(raw_);
    }

    // Asks for property change events of the root window on this connection.
    bool watchRoot() const {
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        const auto cookie =
            xcb_change_window_attributes_checked(raw_, root_, XCB_CW_EVENT_MASK, &mask);
        ReplyPtr<xcb_generic_error_t> error(xcb_request_check(raw_, cookie));
        return !error;
    }

private:
    explicit Connection(xcb_connection_t* raw) : raw_(raw) {}

    xcb_atom_t intern(const char* name) const {
        const auto cookie =
            xcb_intern_atom(raw_, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(raw_, cookie, nullptr));
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    // The 32-bit values of `property` on `window` when it has `type`; empty otherwise, also
    // when the window is gone.
    std::vector<std::uint32_t> property32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                          std::uint32_t maxValues) const {
        if (property == XCB_ATOM_NONE) {
            return {};
        }
        const auto cookie = xcb_get_property(raw_, 0, window, property, type, 0, maxValues);
        xcb_generic_error_t* rawError = nullptr;
        ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(raw_, cookie, &rawError));
        ReplyPtr<xcb_generic_error_t> error(rawError);
        if (error || !reply || reply->type != type || reply->format != 32) {
            return {};
        }
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        return std::vector<std::uint32_t>(values, values + std::max(count, 0));
    }

    xcb_connection_t* raw_ = nullptr; // owned; disconnected on destruction
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t activeWindowAtom_ = XCB_ATOM_NONE;
    xcb_atom_t wmPidAtom_ = XCB_ATOM_NONE;
    xcb_atom_t clientListStackingAtom_ = XCB_ATOM_NONE;
    xcb_atom_t clientListAtom_ = XCB_ATOM_NONE;
};

// Watches the root window's active-window hint on its own connection and thread, and posts
// every newly active application to the main executor.
class X11ForegroundEnvironment::Watcher {
public:
    Watcher(std::unique_ptr<Connection> connection, base::Executor& mainExecutor,
            ActivationHandler handler, std::filesystem::path procRoot)
        : connection_(std::move(connection)), mainExecutor_(mainExecutor),
          handler_(std::make_shared<ActivationHandler>(std::move(handler))),
          procRoot_(std::move(procRoot)) {}

    ~Watcher() { stop(); }

    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // Starts the thread; false when the root window cannot be watched.
    bool start() {
        wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wakeFd_ < 0 || !connection_->watchRoot()) {
            return false;
        }
        lastWindow_ = connection_->activeWindow().value_or(XCB_WINDOW_NONE);
        thread_ = std::thread([this] { run(); });
        return true;
    }

    // Ends the observation: nothing is delivered after this returns, not even what the thread
    // already posted. Main thread; harmless twice.
    void stop() {
        alive_->store(false);
        if (thread_.joinable()) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
            thread_.join();
        }
        if (wakeFd_ >= 0) {
            ::close(wakeFd_);
            wakeFd_ = -1;
        }
        connection_.reset();
    }

    // Whether stop() has run.
    bool isStopped() const { return !alive_->load(); }

private:
    void run() {
        const int serverFd = xcb_get_file_descriptor(connection_->raw());
        while (true) {
            while (auto* raw = xcb_poll_for_event(connection_->raw())) {
                ReplyPtr<xcb_generic_event_t> event(raw);
                handle(*event);
            }
            if (xcb_connection_has_error(connection_->raw())) {
                return; // the server went away: no further activations
            }
            pollfd fds[2] = {{serverFd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
                return;
            }
            if (fds[1].revents != 0) {
                return;
            }
        }
    }

    void handle(const xcb_generic_event_t& event) {
        if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
            return;
        }
        const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (change.window != connection_->root() ||
            change.atom != connection_->activeWindowAtom()) {
            return;
        }
        const xcb_window_t window = connection_->activeWindow().value_or(XCB_WINDOW_NONE);
        if (window == lastWindow_) {
            return; // rewritten with the same window: nothing became active
        }
        lastWindow_ = window;
        if (window == XCB_WINDOW_NONE) {
            return;
        }
        const auto pid = connection_->processOf(window);
        if (!pid) {
            return;
        }
        // Bound here, at the moment of activation, before the identifier can be recycled.
        Application application = boundApplication(*pid, procRoot_);
        mainExecutor_.post(
            [alive = alive_, handler = handler_, application = std::move(application)] {
                if (alive->load()) {
                    (*handler)(application);
                }
            });
    }

    std::unique_ptr<Connection> connection_{};   // the watcher thread's own
    base::Executor& mainExecutor_;               // not owned; outlives the watcher
    std::shared_ptr<ActivationHandler> handler_; // shared with deliveries in flight
    std::filesystem::path procRoot_ = "/proc";
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    int wakeFd_ = -1;
    xcb_window_t lastWindow_ = XCB_WINDOW_NONE; // watcher thread only
    std::thread thread_{};
};

X11ForegroundEnvironment::X11ForegroundEnvironment(std::int32_t ownPID,
                                                   base::Executor& mainExecutor,
                                                   std::optional<std::string> display,
                                                   std::filesystem::path procRoot,
                                                   SystemLog systemLog)
    : ownPID_(ownPID), mainExecutor_(mainExecutor), display_(std::move(display)),
      procRoot_(std::move(procRoot)), systemLog_(std::move(systemLog)),
      connection_(Connection::open(display_)) {}

X11ForegroundEnvironment::~X11ForegroundEnvironment() {
    for (const auto& watcher : watchers_) {
        watcher->stop();
    }
}

std::optional<Application> X11ForegroundEnvironment::frontmost() {
    if (!connection_) {
        return std::nullopt;
    }
    const auto pid = connection_->activeProcess();
    if (!pid) {
        return std::nullopt;
    }
    return boundApplication(*pid, procRoot_);
}

bool X11ForegroundEnvironment::isActive() {
    return connection_ && connection_->activeProcess() == ownPID_;
}

bool X11ForegroundEnvironment::requestActivation(const Application& application) {
    if (!connection_ || application.isTerminated()) {
        return false;
    }
    for (const xcb_window_t window : connection_->clientsTopFirst()) {
        if (connection_->processOf(window) == application.processIdentifier) {
            const auto active = connection_->activeWindow().value_or(XCB_WINDOW_NONE);
            return connection_->sendActivation(window, active);
        }
    }
    return false;
}

presentation::ForegroundContext::Environment::Cancel
X11ForegroundEnvironment::observeActivation(ActivationHandler handler) {
    std::erase_if(watchers_, [](const auto& watcher) { return watcher->isStopped(); });
    if (!connection_) {
        return [] {};
    }
    auto connection = Connection::open(display_);
    if (!connection) {
        return [] {};
    }
    auto watcher = std::make_shared<Watcher>(std::move(connection), mainExecutor_,
                                             std::move(handler), procRoot_);
    if (!watcher->start()) {
        return [] {};
    }
    watchers_.push_back(watcher);
    return [weak = std::weak_ptr<Watcher>(watcher)] {
        if (auto watcher = weak.lock()) {
            watcher->stop();
        }
    };
}

void X11ForegroundEnvironment::writeSystemLog(std::string_view line) {
    systemLog_.write(line);
}

} // namespace velmora::live
