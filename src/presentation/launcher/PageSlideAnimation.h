#pragma once

#include "platform/ui/TimingFunction.h"

#include <functional>

namespace velmora::ui {
class View;
}

namespace velmora::presentation {

// The eased move that ends a page turn, shared by the main page strip and the open folder's
// grid: the container's frame origin goes to (endOffset, 0), gliding there from where it is
// shown, faster for a short rest of the way. Main thread.
struct PageSlideAnimation {
    PageSlideAnimation() = delete;

    // The key of the slide's animation on the container's layer.
    static constexpr const char* key = "pageSlide";

    // The slide's length for a travelled `fraction` of a page: 0.16 s for a nudge up to 0.40 s
    // for a page or more.
    static double duration(double fraction);
    // The slide's pacing: quick at first, settling gently.
    static ui::TimingFunction timing();
    // Puts `view` at (endOffset, 0) and animates its layer there from where it is shown;
    // `completion` runs once the animation has ended, run out or removed.
    static void run(ui::View& view, double endOffset, double fraction,
                    std::function<void()> completion);
};

} // namespace velmora::presentation
