#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace velmora::input {

// Where a pinch session is: one `began`, any number of `changed`, then `ended` or `cancelled`.
enum class GesturePhase { began, changed, ended, cancelled };

// Every phase, in session order.
constexpr std::array<GesturePhase, 4> allGesturePhases() {
    return {GesturePhase::began, GesturePhase::changed, GesturePhase::ended,
            GesturePhase::cancelled};
}
// The text of a phase in logs and diagnostics: its case name.
std::string_view toString(GesturePhase phase);
// The phase written as `text` (exact, case-sensitive), or nothing.
std::optional<GesturePhase> gesturePhaseFromString(std::string_view text);

} // namespace velmora::input
