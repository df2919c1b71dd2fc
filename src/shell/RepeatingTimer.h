#pragma once

#include "base/Scheduler.h"

#include <functional>
#include <memory>

namespace velmora::shell {

// Work repeated at a fixed interval on a scheduler's thread until stopped or destroyed. One run
// at a time: start() while running begins again from now. Main thread.
class RepeatingTimer {
public:
    explicit RepeatingTimer(base::Scheduler& scheduler) : scheduler_(scheduler) {}
    ~RepeatingTimer() { stop(); }
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;

    // Runs `work` every `intervalSeconds` from now on, in place of any earlier run.
    void start(double intervalSeconds, std::function<void()> work);
    // Stops the firings; harmless when not running.
    void stop();
    bool isRunning() const { return next_.isActive(); }

private:
    void scheduleNext();

    base::Scheduler& scheduler_;
    double interval_ = 0;
    std::shared_ptr<const std::function<void()>> work_ = nullptr; // shared with the firing
    base::TimerHandle next_ = {};
};

} // namespace velmora::shell
