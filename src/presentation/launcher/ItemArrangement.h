#pragma once

#include "base/Geometry.h"
#include "core/model/LayoutItem.h"
#include "presentation/launcher/Drag.h"
#include "presentation/scene/DragDropResolver.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::presentation {

// An item of a page and the grid slot it takes.
struct SlottedItem {
    std::int64_t slot = 0;
    core::LayoutItem item = core::LayoutItem::app({});

    friend bool operator==(const SlottedItem&, const SlottedItem&) = default;
};

// The slots of the items of page `page` (a folder page when `onFolder`) that are shown: in
// order from slot 0 without a drag; during `drag` its members leave the page and, on the page
// the drag's gap belongs to (`currentMainPage` for the main surface, every folder page for the
// folder), the slot of the gap stays empty. Pure.
std::vector<SlottedItem> arrangement(std::int64_t page, const std::vector<core::LayoutItem>& items,
                                     bool onFolder, const std::optional<Drag>& drag,
                                     std::int64_t currentMainPage);

// Where `item`'s icon will sit in the grid of `context`: the icon square of its slot, which is
// its index among the context's items, one further at or after the placeholder's gap. None when
// the item is not among them or the grid has no columns. Pure.
std::optional<base::Rect> targetIconFrame(const core::LayoutItem& item,
                                          const DragDropResolver::Context& context);

} // namespace velmora::presentation
