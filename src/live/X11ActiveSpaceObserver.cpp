/*
 * Reports changes of the current desktop by watching the _NET_CURRENT_DESKTOP property on the X
 * root window. Each observation gets a Watcher with its own connection and thread; the thread
 * compares the property with the last value and posts the handler to the main executor. A shared
 * flag, cleared first on stopping, silences deliveries that are already queued. The observer owns
 * its watchers, while the cancel functions it hands out refer to them weakly.
 */
#include "live/X11ActiveSpaceObserver.h"

#include "live/X11Screen.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

namespace velmora::live {
namespace {

// xcb allocates replies, errors and events with malloc, so they must be released with free, not
// delete.
template <typename Reply> struct FreeReply {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

} // namespace

// One observation: its own connection, selecting the root's property changes, and a thread
// that reads them until stopped.
class X11ActiveSpaceObserver::Watcher {
public:
    Watcher(base::Executor& mainExecutor, std::function<void()> handler)
        : mainExecutor_(mainExecutor),
          handler_(std::make_shared<std::function<void()>>(std::move(handler))) {}

    ~Watcher() { stop(); }

    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // Connects and starts the thread; false when the server or the root cannot be watched.
    bool start(const std::optional<std::string>& display) {
        int screenNumber = 0;
        // xcb_connect returns a connection object even when it fails, and that must be
        // disconnected too; stop() does so after a false return.
        connection_ = xcb_connect(display ? display->c_str() : nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_)) {
            return false;
        }
        const auto root = rootWindowOfScreen(connection_, screenNumber);
        if (!root) {
            return false;
        }
        root_ = *root;
        const char* name = "_NET_CURRENT_DESKTOP";
        // The 0 asks the server to create the atom if it does not exist yet, so a window manager
        // that starts later is still noticed.
        const auto cookie = xcb_intern_atom(connection_, 0, std::strlen(name), name);
        ReplyPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(connection_, cookie, nullptr));
        if (!atom) {
            return false;
        }
        currentDesktop_ = atom->atom;
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        ReplyPtr<xcb_generic_error_t> error(xcb_request_check(
            connection_,
            xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask)));
        wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (error || wakeFd_ < 0) {
            return false;
        }
        // Read after the events are selected: a change in between arrives as an event. The other
        // way round it would be lost and the first comparison would use an old value.
        last_ = desktop();
        // Comes last, because from here on the connection and last_ belong to the thread until it
        // is joined.
        thread_ = std::thread([this] { run(); });
        return true;
    }

    // Nothing is delivered after this returns, not even what the thread already posted. Main
    // thread; harmless twice.
    void stop() {
        // Cleared before the join, so that whatever the thread posts while it is ending is dropped
        // too.
        alive_->store(false);
        if (thread_.joinable()) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
            // The thread uses both the eventfd and the connection, so they are closed only after
            // it has ended.
            thread_.join();
        }
        if (wakeFd_ >= 0) {
            ::close(wakeFd_);
            wakeFd_ = -1;
        }
        // Also reached after a start() that failed halfway, where there is no thread but the
        // connection is open.
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
        }
    }

    bool isStopped() const { return !alive_->load(); }

private:
    // The current desktop's number, or none when the window manager publishes none.
    std::optional<std::uint32_t> desktop() const {
        // The length is counted in 32-bit units, so 1 asks for the four bytes of a single number.
        const auto cookie =
            xcb_get_property(connection_, 0, root_, currentDesktop_, XCB_ATOM_CARDINAL, 0, 1);
        ReplyPtr<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection_, cookie, nullptr));
        if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
            xcb_get_property_value_length(reply.get()) < 4) {
            return std::nullopt;
        }
        return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    }

    void run() {
        const int serverFd = xcb_get_file_descriptor(connection_);
        while (true) {
            // The queue is emptied before poll, because xcb may have read events off the socket
            // already, for instance while desktop() waited for its reply. poll would not report
            // those, and the change would sit unseen.
            while (auto* raw = xcb_poll_for_event(connection_)) {
                ReplyPtr<xcb_generic_event_t> event(raw);
                handle(*event);
            }
            if (xcb_connection_has_error(connection_)) {
                return; // the server went away: no further changes
            }
            pollfd fds[2] = {{serverFd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
            // After EINTR both revents are still 0, so the loop simply goes round again.
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
                return;
            }
            if (fds[1].revents != 0) {
                return;
            }
        }
    }

    void handle(const xcb_generic_event_t& event) {
        // The top bit only marks an event sent by another client, so it is masked off before the
        // type is compared.
        if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
            return;
        }
        const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (change.window != root_ || change.atom != currentDesktop_) {
            return;
        }
        const auto now = desktop();
        // Two missing values are equal as well; going from a number to none, or back, counts as a
        // change.
        if (now == last_) {
            return; // rewritten with the same desktop: nothing changed
        }
        last_ = now;
        // Captures the shared flag and handler, not this, since the watcher may be destroyed
        // before the executor runs the task.
        mainExecutor_.post([alive = alive_, handler = handler_] {
            if (alive->load()) {
                (*handler)();
            }
        });
    }

    base::Executor& mainExecutor_;                   // not owned; outlives the watcher
    std::shared_ptr<std::function<void()>> handler_; // shared with deliveries in flight
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    xcb_connection_t* connection_ = nullptr; // owned; the watcher thread's while it runs
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t currentDesktop_ = XCB_ATOM_NONE;
    std::optional<std::uint32_t> last_ = std::nullopt; // watcher thread only
    int wakeFd_ = -1;
    std::thread thread_{};
};

X11ActiveSpaceObserver::X11ActiveSpaceObserver(base::Executor& mainExecutor,
                                               std::optional<std::string> display)
    : mainExecutor_(mainExecutor), display_(std::move(display)) {}

X11ActiveSpaceObserver::~X11ActiveSpaceObserver() {
    for (const auto& watcher : watchers_) {
        watcher->stop();
    }
}

presentation::ActiveSpaceObserving::Cancel
X11ActiveSpaceObserver::observeActiveSpaceChanges(std::function<void()> handler) {
    // Cancelling stops a watcher but leaves it in the list; it is dropped here, at the next
    // observation.
    std::erase_if(watchers_, [](const auto& watcher) { return watcher->isStopped(); });
    auto watcher = std::make_shared<Watcher>(mainExecutor_, std::move(handler));
    if (!watcher->start(display_)) {
        watcher->stop();
        // An observation that cannot start is not reported: its handler is never called and its
        // cancel does nothing.
        return [] {};
    }
    watchers_.push_back(watcher);
    // The weak pointer lets a cancel outlive the observer; it then finds nothing to stop.
    return [weak = std::weak_ptr<Watcher>(watcher)] {
        if (auto watcher = weak.lock()) {
            watcher->stop();
        }
    };
}

} // namespace velmora::live
