#pragma once

#include "base/Geometry.h"
#include "platform/ui/ModifierFlags.h"

namespace velmora::ui {

// A press, drag or release of the primary mouse button, or a press or release of the secondary
// one (for context menus), stamped with the monotonic uptime at which it was received.
struct MouseEvent {
    enum class Type { leftMouseDown, leftMouseDragged, leftMouseUp, rightMouseDown, rightMouseUp };

    Type type = Type::leftMouseDown;
    double timestamp = 0;
    base::Point locationInWindow; // window coordinates: origin at the bottom left, y up
    int clickCount = 1;
    ModifierFlags modifiers;

    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

} // namespace velmora::ui
