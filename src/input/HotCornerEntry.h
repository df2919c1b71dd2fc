#pragma once

#include "base/Geometry.h"
#include "base/WeakPtr.h"
#include "core/model/ScreenCorner.h"
#include "input/HotCornerDetector.h"
#include "input/PointerMotionMonitoring.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::input {

// Opens the launcher when the pointer is pushed into the chosen screen corner. Main thread.
class HotCornerEntry {
public:
    // What the entry asks of the system.
    struct Environment {
        // Makes the monitors of pointer movement (for other applications and for this one; a
        // platform may cover both with one).
        std::function<std::vector<std::unique_ptr<PointerMotionMonitoring>>()> makeMonitors = {};
        // The pointer now, in global space (origin bottom left, y up).
        std::function<base::Point()> pointerLocation = {};
        // The screens' frames in global space, in the system's order.
        std::function<std::vector<base::Rect>()> screens = {};
    };

    explicit HotCornerEntry(Environment environment);
    ~HotCornerEntry();

    HotCornerEntry(const HotCornerEntry&) = delete;
    HotCornerEntry& operator=(const HotCornerEntry&) = delete;

    // Watches `corner`, or nothing. The same corner again keeps the detector's state.
    void apply(std::optional<core::ScreenCorner> corner);
    // Removes the monitors and forgets the detector.
    void stop();
    // Feeds one pointer position seen at `time` (seconds).
    void pointerMoved(double time, base::Point location);

    // The detector while a corner is watched.
    const std::optional<HotCornerDetector>& detector() const { return detector_; }
    // How many monitors are installed.
    std::size_t monitorCount() const { return monitors_.size(); }

    // Told each firing.
    std::function<void()> onTrigger = {};

private:
    Environment environment_;
    std::optional<HotCornerDetector> detector_ = std::nullopt;
    std::vector<std::unique_ptr<PointerMotionMonitoring>> monitors_ = {};
    base::WeakPtrFactory<HotCornerEntry> weakFactory_{this};
};

} // namespace velmora::input
