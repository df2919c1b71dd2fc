#pragma once

#include "base/Geometry.h"
#include "core/model/LayoutItem.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::presentation {

// The drag in flight, as the grid's arrangement and item state read it: what is carried, where
// its gap opens and what it hovers over. The drag itself (start, hover, drop) fills it.
struct Drag {
    core::LayoutItem item = core::LayoutItem::app({});
    std::vector<core::LayoutItem> members; // everything carried, `item` among them
    bool onFolder = false;                 // the gap opens in the open folder, not the main page
    std::optional<std::int64_t> placeholder = std::nullopt; // the slot the gap opens at
    std::optional<core::LayoutItem> target = std::nullopt;  // the item hovered to drop onto
    base::Point lastPoint = {};
    bool newPage = false; // an extra empty page is offered at the end

    friend bool operator==(const Drag&, const Drag&) = default;
};

} // namespace velmora::presentation
