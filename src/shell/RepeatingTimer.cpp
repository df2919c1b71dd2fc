#include "shell/RepeatingTimer.h"

namespace velmora::shell {

void RepeatingTimer::start(double intervalSeconds, std::function<void()> work) {
    stop();
    interval_ = intervalSeconds;
    work_ = std::make_shared<const std::function<void()>>(std::move(work));
    scheduleNext();
}

void RepeatingTimer::stop() {
    next_.cancel();
    next_ = {};
    work_ = nullptr;
}

void RepeatingTimer::scheduleNext() {
    // The firing holds the work, not the timer: a cancelled handle is the only link back.
    std::weak_ptr<const std::function<void()>> work = work_;
    next_ = scheduler_.schedule(interval_, [this, work] {
        const auto running = work.lock();
        if (!running) {
            return;
        }
        scheduleNext();
        (*running)();
    });
}

} // namespace velmora::shell
