#pragma once

#include "base/Geometry.h"
#include "core/model/LayoutItem.h"
#include "presentation/scene/GridLayoutEngine.h"

#include <functional>

namespace velmora::presentation {

class LauncherItemView;

// What the view controller decides for every item view a surface lays out: what it shows,
// how it moves to a new frame, and the transient state it displays.
struct ItemHandlers {
    // Gives the view its content for a cell of `grid`; false when the item cannot be shown.
    std::function<bool(LauncherItemView&, const core::LayoutItem&,
                       const GridLayoutEngine::Layout& grid)>
        configure = nullptr;
    std::function<void(LauncherItemView&, base::Rect frame, bool animated)> move = nullptr;
    std::function<void(LauncherItemView&, const core::LayoutItem&)> applyState = nullptr;
};

} // namespace velmora::presentation
