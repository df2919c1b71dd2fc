#pragma once

#include "base/Geometry.h"
#include "core/model/LayoutItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::presentation {

// The drag in flight, as the grid's arrangement and item state read it: what is carried, where
// its gap opens and what it hovers over. The drag controller is its only writer.
struct Drag {
    core::LayoutItem item = core::LayoutItem::app({}); // the pressed item, the primary
    // Everything carried, in order: the primary alone, or the ordered selection (the primary
    // among them, not necessarily first).
    std::vector<core::LayoutItem> members;
    bool onFolder = false; // the gap opens in the open folder, not the main page
    std::optional<std::int64_t> placeholder = std::nullopt;      // the slot the gap opens at
    std::optional<core::LayoutItem> target = std::nullopt;       // the item hovered to drop onto
    std::optional<std::int64_t> pendingInsertion = std::nullopt; // a slot waiting for its dwell
    std::optional<base::Point> pendingAnchor = std::nullopt;     // where that wait began
    base::Point lastPoint = {};
    bool newPage = false; // an extra empty page is offered at the end

    // The carried applications' identifiers, in member order; folders are skipped.
    std::vector<std::string> appIDs() const {
        std::vector<std::string> ids;
        for (const core::LayoutItem& member : members) {
            if (member.isApp()) {
                ids.push_back(member.appID());
            }
        }
        return ids;
    }
    // Whether `candidate` is carried.
    bool carries(const core::LayoutItem& candidate) const {
        for (const core::LayoutItem& member : members) {
            if (member == candidate) {
                return true;
            }
        }
        return false;
    }

    friend bool operator==(const Drag&, const Drag&) = default;
};

} // namespace velmora::presentation
