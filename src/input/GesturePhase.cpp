/*
 * Converts pinch phases to their text and back; parsing compares against the printed names, so
 * both directions share one spelling.
 */
#include "input/GesturePhase.h"

namespace velmora::input {

std::string_view toString(GesturePhase phase) {
    switch (phase) {
    case GesturePhase::began:
        return "began";
    case GesturePhase::changed:
        return "changed";
    case GesturePhase::ended:
        return "ended";
    case GesturePhase::cancelled:
        return "cancelled";
    }
    // Reached only by a value outside the enumeration, which prints as empty text.
    return {};
}

std::optional<GesturePhase> gesturePhaseFromString(std::string_view text) {
    for (const GesturePhase phase : allGesturePhases()) {
        if (toString(phase) == text) {
            return phase;
        }
    }
    return std::nullopt;
}

} // namespace velmora::input
