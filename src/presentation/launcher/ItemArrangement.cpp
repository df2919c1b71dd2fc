/*
 * Works out grid slots from plain item lists, without touching a view. One function slots a whole
 * page, the other finds the icon square of a single item. Both treat a drag's gap alike: an item
 * counted at or past it sits one slot further on.
 */
#include "presentation/launcher/ItemArrangement.h"

#include <algorithm>

namespace velmora::presentation {

std::vector<SlottedItem> arrangement(std::int64_t page, const std::vector<core::LayoutItem>& items,
                                     bool onFolder, const std::optional<Drag>& drag,
                                     std::int64_t currentMainPage) {
    std::vector<SlottedItem> result;
    result.reserve(items.size());
    if (!drag) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            result.push_back({static_cast<std::int64_t>(i), items[i]});
        }
        return result;
    }
    // Every folder page arranged in one pass opens the gap; only the shown one is on screen.
    std::optional<std::int64_t> gap;
    if (onFolder == drag->onFolder && (onFolder || page == currentMainPage)) {
        gap = drag->placeholder;
    }
    std::int64_t position = 0;
    // Position counts just the items that stay, so the gap is measured with the carried ones gone.
    // With A, B, C, D, B carried and the gap at 1, A takes slot 0, C slot 2 and D slot 3.
    for (const core::LayoutItem& item : items) {
        if (std::find(drag->members.begin(), drag->members.end(), item) != drag->members.end()) {
            continue;
        }
        const std::int64_t slot = gap && position >= *gap ? position + 1 : position;
        result.push_back({slot, item});
        ++position;
    }
    return result;
}

std::optional<base::Rect> targetIconFrame(const core::LayoutItem& item,
                                          const DragDropResolver::Context& context) {
    const auto found = std::find(context.items.begin(), context.items.end(), item);
    if (found == context.items.end() || context.grid.columns <= 0) {
        return std::nullopt;
    }
    // No carried members are skipped here, so this index agrees with arrangement when the
    // context's items already leave them out.
    auto slot = static_cast<std::int64_t>(found - context.items.begin());
    if (context.placeholder && slot >= *context.placeholder) {
        ++slot;
    }
    return context.grid.iconFrame(slot);
}

} // namespace velmora::presentation
