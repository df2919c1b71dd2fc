/*
 * Prints an event as its case name; only a conflict adds data, its claimants joined by commas.
 */
#include "input/lifecycle/LifecycleEvent.h"

namespace velmora::input {

std::string LifecycleEvent::printed() const {
    switch (kind) {
    case Kind::willSleep:
        return "willSleep";
    case Kind::didWake:
        return "didWake";
    case Kind::screenLocked:
        return "screenLocked";
    case Kind::screenUnlocked:
        return "screenUnlocked";
    case Kind::resignedActive:
        return "resignedActive";
    case Kind::conflictBegan: {
        std::string text = "conflictBegan(claimants: [";
        for (std::size_t i = 0; i < claimants.size(); ++i) {
            // The separator goes before every item but the first, so 412 and 977 give "[412, 977]"
            // and no claimants give "[]".
            text += (i == 0 ? "" : ", ") + std::to_string(claimants[i]);
        }
        return text + "])";
    }
    case Kind::conflictResolved:
        return "conflictResolved";
    case Kind::presentedScreenLost:
        return "presentedScreenLost";
    }
    // Reached only by a value outside the enum.
    return {};
}

} // namespace velmora::input
