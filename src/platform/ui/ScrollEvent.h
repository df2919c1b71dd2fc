#pragma once

#include "base/Geometry.h"
#include "platform/ui/ModifierFlags.h"

namespace velmora::ui {

// A scroll of the wheel or the trackpad, stamped with the monotonic uptime at which it was
// received.
struct ScrollEvent {
    // Where a gesture stands: a trackpad scroll begins, changes and ends (or is cancelled); the
    // coasting after the fingers lift reports its momentum phase instead, with `phase` none. A
    // classic wheel reports none for both.
    enum class Phase { none, mayBegin, began, stationary, changed, ended, cancelled };

    double timestamp = 0;
    base::Point locationInWindow; // window coordinates: origin at the bottom left, y up
    // Deltas in lines of a wheel notch, positive when the wheel turns away from the user (the
    // content moves down) and when it turns left.
    double deltaX = 0;
    double deltaY = 0;
    // The deltas in points when the device has them (a trackpad), otherwise the line deltas
    // converted to points.
    double scrollingDeltaX = 0;
    double scrollingDeltaY = 0;
    bool hasPreciseScrollingDeltas = false;
    Phase phase = Phase::none;
    Phase momentumPhase = Phase::none;
    ModifierFlags modifiers;

    friend bool operator==(const ScrollEvent&, const ScrollEvent&) = default;
};

} // namespace velmora::ui
