#include "live/EvdevGestureEventTap.h"

#include "live/EvdevEventReader.h"
#include "live/LibevdevDevice.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <map>
#include <thread>
#include <vector>

namespace velmora::live {

// What frames queued for the main thread deliver to: the handler of the running start, none
// once stopped. Touched on the main thread only.
struct EvdevGestureEventTap::Delivery {
    std::shared_ptr<const FrameHandler> onEvent = nullptr;
};

// The reading thread: its touchpads, the folder watch and the wake-up descriptor.
class EvdevGestureEventTap::Reader {
public:
    Reader(const EvdevGestureEventTap& tap, std::shared_ptr<Delivery> delivery)
        : mainExecutor_(tap.mainExecutor_), clock_(tap.clock_), directory_(tap.directory_),
          openDevice_(tap.openDevice_), delivery_(std::move(delivery)) {}

    ~Reader() {
        if (thread_.joinable()) {
            const std::uint64_t one = 1;
            (void)!::write(wake_, &one, sizeof one);
            thread_.join();
        }
        if (wake_ >= 0) {
            ::close(wake_);
        }
    }

    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Sets up the wake-up descriptor and the thread; false when either cannot be had.
    bool start() {
        wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wake_ < 0) {
            return false;
        }
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

private:
    void run() {
        try {
            watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (watch_ >= 0 && ::inotify_add_watch(watch_, directory_.deviceFolder().c_str(),
                                                   IN_CREATE | IN_ATTRIB | IN_MOVED_TO) < 0) {
                ::close(watch_);
                watch_ = -1; // no folder to watch: the touchpads present are all there is
            }
            openNewTouchpads();
            loop();
        } catch (...) {
            // Nothing may leave the thread; the touchpads simply go quiet.
        }
        readers_.clear();
        if (watch_ >= 0) {
            ::close(watch_);
        }
    }

    void loop() {
        std::vector<pollfd> polled;
        std::vector<std::filesystem::path> polledNodes;
        std::vector<input::RawGestureEvent> frames;
        for (;;) {
            polled.assign({{wake_, POLLIN, 0}, {watch_, POLLIN, 0}});
            polledNodes.clear();
            for (const auto& [node, reader] : readers_) {
                polled.push_back({reader->device().pollDescriptor(), POLLIN, 0});
                polledNodes.push_back(node);
            }
            if (::poll(polled.data(), polled.size(), -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return;
            }
            if (polled[0].revents != 0) {
                return;
            }
            for (std::size_t index = 0; index < polledNodes.size(); ++index) {
                if (polled[index + 2].revents == 0) {
                    continue;
                }
                const auto reader = readers_.find(polledNodes[index]);
                const bool alive = reader->second->drain(frames, clock_.now());
                deliver(frames);
                if (!alive) {
                    readers_.erase(reader);
                }
            }
            if (polled[1].revents != 0) {
                drainWatch();
                openNewTouchpads();
            }
        }
    }

    void drainWatch() {
        alignas(inotify_event) char buffer[4096];
        while (::read(watch_, buffer, sizeof buffer) > 0) {
        }
    }

    void openNewTouchpads() {
        for (const std::filesystem::path& node : directory_.touchpadNodes()) {
            if (readers_.count(node) != 0) {
                continue;
            }
            if (std::unique_ptr<EvdevDevice> device = openDevice_(node)) {
                readers_.emplace(node, std::make_unique<EvdevEventReader>(std::move(device)));
            }
        }
    }

    void deliver(std::vector<input::RawGestureEvent>& frames) {
        for (input::RawGestureEvent& frame : frames) {
            mainExecutor_.post([delivery = delivery_, frame = std::move(frame)] {
                // Held for the call: the handler may stop the tap that made it.
                if (const std::shared_ptr<const FrameHandler> handler = delivery->onEvent) {
                    (*handler)(frame);
                }
            });
        }
        frames.clear();
    }

    base::Executor& mainExecutor_;
    const base::UptimeClock& clock_;
    TouchpadDirectory directory_;
    DeviceOpener openDevice_;
    std::shared_ptr<Delivery> delivery_;
    int wake_ = -1;
    int watch_ = -1; // the reading thread's own
    std::map<std::filesystem::path, std::unique_ptr<EvdevEventReader>> readers_ = {};
    std::thread thread_ = {};
};

EvdevGestureEventTap::EvdevGestureEventTap(base::Executor& mainExecutor,
                                           const base::UptimeClock& clock,
                                           TouchpadDirectory directory, DeviceOpener openDevice)
    : mainExecutor_(mainExecutor), clock_(clock), directory_(std::move(directory)),
      openDevice_(std::move(openDevice)) {
    if (!openDevice_) {
        openDevice_ = [&clock](const std::filesystem::path& node) -> std::unique_ptr<EvdevDevice> {
            return LibevdevDevice::open(node, clock);
        };
    }
}

EvdevGestureEventTap::~EvdevGestureEventTap() {
    stop();
}

bool EvdevGestureEventTap::start(FrameHandler onEvent, InterruptionHandler) {
    if (reader_) {
        return true;
    }
    auto delivery = std::make_shared<Delivery>();
    delivery->onEvent = std::make_shared<const FrameHandler>(std::move(onEvent));
    auto reader = std::make_unique<Reader>(*this, delivery);
    if (!reader->start()) {
        return false;
    }
    delivery_ = std::move(delivery);
    reader_ = std::move(reader);
    return true;
}

void EvdevGestureEventTap::stop() {
    if (!reader_) {
        return;
    }
    delivery_->onEvent.reset();
    delivery_.reset();
    reader_.reset(); // joins the thread
}

} // namespace velmora::live
