#pragma once

#include "input/DockGestureFields.h"
#include "input/KeyFields.h"

#include <variant>

namespace velmora::input {

// One event the takeover tap hands to its handler: a step of the system's own pinch family or
// a key-down.
using TakeoverEvent = std::variant<DockGestureFields, KeyFields>;

} // namespace velmora::input
