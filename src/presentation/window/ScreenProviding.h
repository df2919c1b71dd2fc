#pragma once

#include "base/Geometry.h"
#include "platform/ui/Screen.h"
#include "presentation/window/ScreenInfo.h"

#include <functional>
#include <optional>
#include <vector>

namespace velmora::presentation {

// The lister of attached screens the launcher window asks for every screen it needs: which
// screens exist, the full description of one (its visible frame and top inset), and when they
// change. Tests supply their own. Main thread.
class ScreenProviding {
public:
    using Cancel = std::function<void()>;

    virtual ~ScreenProviding() = default;

    // The screens attached now, in the system's order (the first holds the menu bar).
    virtual std::vector<ScreenInfo> screens() const = 0;
    // The attached display whose frame is `frame`, fully described; none when there is none.
    virtual std::optional<ui::Screen> display(const base::Rect& frame) const = 0;
    // Calls `handler` after every change of the attached screens or of their parameters,
    // until the returned closure is called.
    virtual Cancel observeScreenParameters(std::function<void()> handler) const = 0;
};

} // namespace velmora::presentation
