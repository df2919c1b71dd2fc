/*
 * Feeds pointer movement from the installed monitors to a corner detector and calls onTrigger when
 * it fires. Applying a corner replaces detector and monitors together, and stopping drops both.
 */
#include "input/HotCornerEntry.h"

namespace velmora::input {

HotCornerEntry::HotCornerEntry(Environment environment) : environment_(std::move(environment)) {}

HotCornerEntry::~HotCornerEntry() {
    stop();
}

void HotCornerEntry::apply(std::optional<core::ScreenCorner> corner) {
    if (!corner) {
        stop();
        return;
    }
    // A rebuilt detector starts armed with no last firing, so a pointer resting in the corner
    // could fire again. Without a running monitor the call goes on and tries to install them anew.
    if (detector_ && detector_->corner == *corner && !monitors_.empty()) {
        return;
    }
    stop();
    detector_.emplace(*corner);
    if (!environment_.makeMonitors) {
        return;
    }
    for (std::unique_ptr<PointerMotionMonitoring>& monitor : environment_.makeMonitors()) {
        const bool started =
            monitor != nullptr && monitor->start([weak = weakFactory_.weak()](double time) {
                HotCornerEntry* self = weak.get();
                if (self != nullptr && self->environment_.pointerLocation) {
                    self->pointerMoved(time, self->environment_.pointerLocation());
                }
            });
        // Only started monitors are kept, so stop() never reaches one that failed to start.
        if (started) {
            monitors_.push_back(std::move(monitor));
        }
    }
}

void HotCornerEntry::stop() {
    for (const std::unique_ptr<PointerMotionMonitoring>& monitor : monitors_) {
        monitor->stop();
    }
    monitors_.clear();
    detector_.reset();
}

void HotCornerEntry::pointerMoved(double time, base::Point location) {
    if (!detector_) {
        return;
    }
    const std::vector<base::Rect> screens =
        environment_.screens ? environment_.screens() : std::vector<base::Rect>{};
    if (detector_->update(location, screens, time) && onTrigger) {
        // Runs a copy, so a handler may replace onTrigger without destroying the function being
        // executed.
        const auto handler = onTrigger;
        handler();
    }
}

} // namespace velmora::input
