#pragma once

#include "base/Executor.h"
#include "base/Scheduler.h"

#include <QObject>

#include <functional>
#include <memory>

namespace velmora::qt {

// The main thread's executor and scheduler over the Qt event loop: posted work and due timers
// run as events of the thread that made it (the GUI thread). Work still queued when it is
// destroyed is dropped without running. Needs a QCoreApplication.
class QtMainExecutor final : public base::Executor, public base::Scheduler {
public:
    // An executor on the calling thread's event loop.
    QtMainExecutor();
    ~QtMainExecutor() override;

    QtMainExecutor(const QtMainExecutor&) = delete;
    QtMainExecutor& operator=(const QtMainExecutor&) = delete;

    // Queues `work` as an event of the loop. Thread-safe.
    void post(std::function<void()> work) override;
    // True on the loop's thread.
    bool isCurrent() const override;
    // Runs `work` on the loop `delaySeconds` from now, unless cancelled first. Thread-safe.
    base::TimerHandle schedule(double delaySeconds, std::function<void()> work) override;

private:
    // Receives the queued work; destroyed with the executor, so that later events are dropped.
    std::unique_ptr<QObject> receiver_;
};

} // namespace velmora::qt
