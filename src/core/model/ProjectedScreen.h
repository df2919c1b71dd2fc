#pragma once

#include "base/Uuid.h"
#include "core/model/LayoutItem.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::core {

// One screen of the launcher grid: at most a screen's capacity of visible items.
struct ProjectedScreen {
    std::optional<base::Uuid> pageID = std::nullopt; // the main page shown; none when sorted
    bool isContinuation = false;        // a later part of a page that did not fit on one screen
    std::int64_t firstVisibleIndex = 0; // index of the first item among the page's visible ones
    std::vector<LayoutItem> items;

    friend bool operator==(const ProjectedScreen&, const ProjectedScreen&) = default;
};

} // namespace velmora::core
