#pragma once

#include "base/Geometry.h"
#include "core/model/LayoutItem.h"
#include "presentation/launcher/Drag.h"
#include "presentation/launcher/ItemArrangement.h"
#include "presentation/scene/GridLayoutEngine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace velmora::presentation {

// Where every item view of the main surface goes in one render: the shown page in full, its
// neighbours in full while they slide into view, and other pages only as far as their views
// exist or the warm-up budget allows. Pages sit side by side in the page strip, one screen
// width apart. Pure.
struct MainSurfacePlan {
    struct Placement {
        core::LayoutItem item = core::LayoutItem::app({});
        base::Rect frame = {}; // in the page strip
        std::int64_t page = 0;

        friend bool operator==(const Placement&, const Placement&) = default;
    };

    // What the plan is made from.
    struct Input {
        const std::vector<std::vector<core::LayoutItem>>* pages = nullptr;
        const GridLayoutEngine::Layout* layout = nullptr;
        std::int64_t scenePage = 0;
        bool showsNeighbourPages = false;
        std::int64_t warmBudget = 0; // new views the pages not laid out in full may get
        double pageWidth = 0;
        std::function<bool(const core::LayoutItem&)> hasView = nullptr;
        const std::optional<Drag>* drag = nullptr;
    };

    // Plans `input`. Pages are visited nearest the shown one first (equal distances in
    // ascending order), so a limited budget goes to the closest pages; an item met twice keeps
    // its first, nearest place.
    static MainSurfacePlan make(const Input& input);

    std::int64_t shownPage = 0;
    std::vector<Placement> placements;   // in visit order
    std::vector<SlottedItem> shownSlots; // the shown page's items by ascending slot
    bool skippedForWarmup = false;       // an item went without a view for lack of budget
};

} // namespace velmora::presentation
