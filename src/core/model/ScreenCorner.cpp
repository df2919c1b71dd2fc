/*
 * Maps screen corners to their stored text and back. Reading tries each corner's toString result,
 * so the two directions cannot drift apart.
 */
#include "core/model/ScreenCorner.h"

namespace velmora::core {

std::string_view toString(ScreenCorner corner) {
    switch (corner) {
    case ScreenCorner::topLeft:
        return "topLeft";
    case ScreenCorner::topRight:
        return "topRight";
    case ScreenCorner::bottomLeft:
        return "bottomLeft";
    case ScreenCorner::bottomRight:
        return "bottomRight";
    }
    // Reached only by a value outside the four cases, which yields an empty text.
    return {};
}

std::optional<ScreenCorner> screenCornerFromString(std::string_view text) {
    for (const ScreenCorner corner : allScreenCorners()) {
        if (toString(corner) == text) {
            return corner;
        }
    }
    return std::nullopt;
}

} // namespace velmora::core
