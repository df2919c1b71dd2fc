#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace velmora::input {

// Which way the contacts of a pinch move: `inward` (closing) shows the launcher, `outward`
// (spreading) hides it.
enum class PinchDirection { inward, outward };

// Both directions.
constexpr std::array<PinchDirection, 2> allPinchDirections() {
    return {PinchDirection::inward, PinchDirection::outward};
}
// The text of a direction in logs and diagnostics: its case name.
std::string_view toString(PinchDirection direction);
// The direction written as `text` (exact, case-sensitive), or nothing.
std::optional<PinchDirection> pinchDirectionFromString(std::string_view text);

} // namespace velmora::input
