#pragma once

#include "core/model/EntrySwitches.h"

namespace velmora::input {

// What a takeover decision rests on, pulled afresh for every decision.
struct TakeoverState {
    double presentation = 0; // the launcher's progress: 0 hidden, 1 shown; never below 0
    core::EntrySwitches entries = {false, false, false, false}; // the effective entry switches
    bool screenLocked = false;
    bool conflictingLauncherRunning = false;
    bool recordingShortcut = false; // the settings panel's shortcut recorder takes keys now

    friend bool operator==(const TakeoverState&, const TakeoverState&) = default;
};

} // namespace velmora::input
