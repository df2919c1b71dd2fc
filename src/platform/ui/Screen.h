#pragma once

#include "base/Geometry.h"

#include <string>

namespace velmora::ui {

// One display, in global screen space: origin at the bottom left of the primary screen, y up.
struct Screen {
    std::string id;          // stable while the display stays attached
    base::Rect frame;        // the whole display
    base::Rect visibleFrame; // the part not taken by the menu bar, panels or docks
    double backingScaleFactor = 1;
    // How far a camera housing reaches down from the top edge; 0 on this platform.
    double safeAreaTopInset = 0;

    friend bool operator==(const Screen&, const Screen&) = default;
};

} // namespace velmora::ui
