#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace velmora::core {

// A corner of the screen, watched by the hot-corner trigger.
enum class ScreenCorner { topLeft, topRight, bottomLeft, bottomRight };

// Every corner, in menu order.
constexpr std::array<ScreenCorner, 4> allScreenCorners() {
    return {ScreenCorner::topLeft, ScreenCorner::topRight, ScreenCorner::bottomLeft,
            ScreenCorner::bottomRight};
}
// The stored text of a corner: its case name.
std::string_view toString(ScreenCorner corner);
// The corner stored as `text` (exact, case-sensitive), or nothing.
std::optional<ScreenCorner> screenCornerFromString(std::string_view text);

} // namespace velmora::core
