#pragma once

#include "base/Clock.h"
#include "base/Executor.h"
#include "input/PointerMotionMonitoring.h"

#include <memory>
#include <optional>
#include <string>

namespace velmora::live {

// Tells when the pointer moves on an X11 desktop: XInput 2 raw motion on the root window, on a
// connection and thread of its own. It covers every application's windows and the desktop, and
// the thread sleeps while the pointer is still. Movements are coalesced: while one report waits
// for the main thread, further ones join it. Main thread, except for the watcher's own.
class X11PointerMotionMonitor final : public input::PointerMotionMonitoring {
public:
    // A stopped monitor of `display` (DISPLAY when none) that stamps reports with `uptime` and
    // delivers them on `mainExecutor`; both outlive it.
    X11PointerMotionMonitor(base::Executor& mainExecutor, const base::UptimeClock& uptime,
                            std::optional<std::string> display = std::nullopt);
    ~X11PointerMotionMonitor() override;

    X11PointerMotionMonitor(const X11PointerMotionMonitor&) = delete;
    X11PointerMotionMonitor& operator=(const X11PointerMotionMonitor&) = delete;

    // False without an X server or without XInput 2 on it.
    bool start(MotionHandler onMoved) override;
    void stop() override;

private:
    class Watcher;

    base::Executor& mainExecutor_;
    const base::UptimeClock& uptime_;
    std::optional<std::string> display_;
    std::unique_ptr<Watcher> watcher_; // while started
};

} // namespace velmora::live
