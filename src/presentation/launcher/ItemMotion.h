#pragma once

#include "base/Geometry.h"

namespace velmora::ui {
class View;
}

namespace velmora::presentation {

// Moves item views to their places: at once, or gliding there on a spring when asked and
// motion is not reduced. Main thread.
class ItemMotion {
public:
    // The key of the glide's animation.
    static constexpr const char* reflowKey = "reflow";

    // Puts `view` at `frame` without implicit animation; with `animated` (and motion not
    // reduced) its layer springs from where it was shown to the new place (0.28 s, no bounce),
    // replacing a glide under way; otherwise any glide stops.
    static void move(ui::View& view, base::Rect frame, bool animated);
};

} // namespace velmora::presentation
