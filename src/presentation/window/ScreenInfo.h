#pragma once

#include "base/Geometry.h"

#include <string>

namespace velmora::presentation {

// One attached screen as the launcher window follows it: a stable identifier and its frame in
// global screen space (origin at the bottom left of the primary screen, y up). A value; two
// are equal when both fields are.
struct ScreenInfo {
    std::string id;   // the display's own name; the frame's text when it has none
    base::Rect frame; // the whole screen

    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

// The identifier of a screen that has no name of its own: its frame as text, so that equal
// frames give equal identifiers.
std::string frameIdentifier(base::Rect frame);

} // namespace velmora::presentation
