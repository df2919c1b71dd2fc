#include "input/PinchDirection.h"

namespace velmora::input {

std::string_view toString(PinchDirection direction) {
    switch (direction) {
    case PinchDirection::inward:
        return "inward";
    case PinchDirection::outward:
        return "outward";
    }
    return {};
}

std::optional<PinchDirection> pinchDirectionFromString(std::string_view text) {
    for (const PinchDirection direction : allPinchDirections()) {
        if (toString(direction) == text) {
            return direction;
        }
    }
    return std::nullopt;
}

} // namespace velmora::input
