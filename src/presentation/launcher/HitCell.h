#pragma once

#include "base/Geometry.h"
#include "core/model/LayoutItem.h"

#include <optional>

namespace velmora::presentation {

// One laid-out item a press can land on, in the grid view's coordinates: the cell's content
// rectangle, the part that takes presses and, while shown, the delete badge.
struct HitCell {
    core::LayoutItem item = core::LayoutItem::app({});
    base::Rect cell = {};
    base::Rect hit = {};
    std::optional<base::Rect> badge = std::nullopt;

    friend bool operator==(const HitCell&, const HitCell&) = default;
};

} // namespace velmora::presentation
