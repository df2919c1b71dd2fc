#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::input {

// One event of the session that pauses or resumes input: sleep, screen lock, session switch,
// this application's resignation, a conflicting launcher, the loss of the presented screen.
struct LifecycleEvent {
    enum class Kind {
        willSleep,
        didWake,
        screenLocked,
        screenUnlocked,
        resignedActive,
        conflictBegan,
        conflictResolved,
        presentedScreenLost,
    };

    Kind kind = Kind::willSleep;
    std::vector<std::int32_t> claimants = {}; // of conflictBegan only

    static LifecycleEvent willSleep() { return {Kind::willSleep}; }
    static LifecycleEvent didWake() { return {Kind::didWake}; }
    static LifecycleEvent screenLocked() { return {Kind::screenLocked}; }
    static LifecycleEvent screenUnlocked() { return {Kind::screenUnlocked}; }
    static LifecycleEvent resignedActive() { return {Kind::resignedActive}; }
    static LifecycleEvent conflictBegan(std::vector<std::int32_t> claimants) {
        return {Kind::conflictBegan, std::move(claimants)};
    }
    static LifecycleEvent conflictResolved() { return {Kind::conflictResolved}; }
    static LifecycleEvent presentedScreenLost() { return {Kind::presentedScreenLost}; }

    // The event as diagnostics print it: its case name, and the claimants of a conflict
    // ("conflictBegan(claimants: [412, 977])").
    std::string printed() const;

    friend bool operator==(const LifecycleEvent&, const LifecycleEvent&) = default;
};

} // namespace velmora::input
