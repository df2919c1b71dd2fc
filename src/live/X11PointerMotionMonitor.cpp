#include "live/X11PointerMotionMonitor.h"

#include "live/X11Screen.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <thread>

namespace velmora::live {
namespace {

struct FreeC {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using CPtr = std::unique_ptr<T, FreeC>;

// What the watcher's thread and its deliveries share.
struct Delivery {
    std::atomic<bool> alive = true;
    std::atomic<bool> queued = false; // a report waits for the main thread
    input::PointerMotionMonitoring::MotionHandler handler;
};

} // namespace

class X11PointerMotionMonitor::Watcher {
public:
    Watcher(base::Executor& mainExecutor, const base::UptimeClock& uptime,
            input::PointerMotionMonitoring::MotionHandler handler)
        : mainExecutor_(mainExecutor), uptime_(uptime), delivery_(std::make_shared<Delivery>()) {
        delivery_->handler = std::move(handler);
    }

    ~Watcher() {
        delivery_->alive = false;
        if (thread_.joinable()) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
            thread_.join();
        }
        if (wakeFd_ >= 0) {
            ::close(wakeFd_);
        }
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
        }
    }

    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    bool start(const std::optional<std::string>& display) {
        int screenNumber = 0;
        connection_ = xcb_connect(display ? display->c_str() : nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_)) {
            return false;
        }
        const xcb_query_extension_reply_t* extension =
            xcb_get_extension_data(connection_, &xcb_input_id);
        if (extension == nullptr || !extension->present) {
            return false;
        }
        xinputOpcode_ = extension->major_opcode;
        CPtr<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
            connection_, xcb_input_xi_query_version(connection_, 2, 2), nullptr));
        if (!version || version->major_version < 2) {
            return false;
        }
        const auto root = rootWindowOfScreen(connection_, screenNumber);
        if (!root) {
            return false;
        }
        struct {
            xcb_input_event_mask_t head;
            std::uint32_t bits;
        } mask = {{XCB_INPUT_DEVICE_ALL, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_MOTION};
        CPtr<xcb_generic_error_t> error(xcb_request_check(
            connection_, xcb_input_xi_select_events_checked(connection_, *root, 1,
                                                            &mask.head)));
        wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (error || wakeFd_ < 0) {
            return false;
        }
        thread_ = std::thread([this] { run(); });
        return true;
    }

private:
    void run() {
        const int serverFd = xcb_get_file_descriptor(connection_);
        while (true) {
            bool moved = false;
            while (auto* raw = xcb_poll_for_event(connection_)) {
                CPtr<xcb_generic_event_t> event(raw);
                moved = moved || isRawMotion(*event);
            }
            if (moved) {
                report();
            }
            if (xcb_connection_has_error(connection_)) {
                return;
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

    bool isRawMotion(const xcb_generic_event_t& event) const {
        if ((event.response_type & 0x7f) != XCB_GE_GENERIC) {
            return false;
        }
        const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
        return generic.extension == xinputOpcode_ && generic.event_type == XCB_INPUT_RAW_MOTION;
    }

    void report() {
        if (delivery_->queued.exchange(true)) {
            return;
        }
        mainExecutor_.post([delivery = delivery_, &uptime = uptime_] {
            delivery->queued = false;
            if (delivery->alive) {
                const auto handler = delivery->handler;
                handler(uptime.now());
            }
        });
    }

    base::Executor& mainExecutor_;
    const base::UptimeClock& uptime_;
    std::shared_ptr<Delivery> delivery_;
    xcb_connection_t* connection_ = nullptr;
    std::uint8_t xinputOpcode_ = 0;
    int wakeFd_ = -1;
    std::thread thread_ = {};
};

X11PointerMotionMonitor::X11PointerMotionMonitor(base::Executor& mainExecutor,
                                                 const base::UptimeClock& uptime,
                                                 std::optional<std::string> display)
    : mainExecutor_(mainExecutor), uptime_(uptime), display_(std::move(display)) {}

X11PointerMotionMonitor::~X11PointerMotionMonitor() {
    stop();
}

bool X11PointerMotionMonitor::start(MotionHandler onMoved) {
    stop();
    auto watcher = std::make_unique<Watcher>(mainExecutor_, uptime_, std::move(onMoved));
    if (!watcher->start(display_)) {
        return false;
    }
    watcher_ = std::move(watcher);
    return true;
}

void X11PointerMotionMonitor::stop() {
    watcher_.reset();
}

} // namespace velmora::live
