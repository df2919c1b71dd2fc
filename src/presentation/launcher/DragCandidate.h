#pragma once

#include "base/Geometry.h"
#include "core/model/LayoutItem.h"

namespace velmora::presentation {

// A pressed item that may still become a drag: released in place it is a click.
struct DragCandidate {
    core::LayoutItem item = core::LayoutItem::app({});
    base::Point downPoint = {}; // where the press went down, in the grid view's coordinates
    bool fromFolder = false;    // the press was inside the open folder's panel

    friend bool operator==(const DragCandidate&, const DragCandidate&) = default;
};

} // namespace velmora::presentation
