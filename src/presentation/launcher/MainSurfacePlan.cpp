/*
 * Decides which items get a view, where each one goes and which slots the shown page has, without
 * touching a view. Pages are visited from the shown one outwards, so a limited warm-up budget goes
 * to the nearest pages first. The shown page, and its direct neighbours on request, are laid out
 * whatever the budget; farther items need an existing view or a unit of budget.
 */
#include "presentation/launcher/MainSurfacePlan.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <unordered_set>

namespace velmora::presentation {
namespace {

// s, s − 1, s + 1, s − 2, s + 2, … within 0 ..< count.
std::vector<std::int64_t> visitOrder(std::int64_t shown, std::int64_t count) {
    // Expects shown within 0 ..< count, which make ensures by returning early on no pages and
    // clamping. With shown 1 and count 4 the order is 1, 0, 2, 3: at distance 2 the left side is
    // out of range and only 3 is added.
    std::vector<std::int64_t> order;
    order.reserve(static_cast<std::size_t>(count));
    order.push_back(shown);
    for (std::int64_t distance = 1; static_cast<std::int64_t>(order.size()) < count; ++distance) {
        if (shown - distance >= 0) {
            order.push_back(shown - distance);
        }
        if (shown + distance < count) {
            order.push_back(shown + distance);
        }
    }
    return order;
}

} // namespace

MainSurfacePlan MainSurfacePlan::make(const Input& input) {
    assert(input.pages != nullptr && input.layout != nullptr && input.drag != nullptr);
    const auto& pages = *input.pages;
    const GridLayoutEngine::Layout& layout = *input.layout;
    MainSurfacePlan plan;
    if (pages.empty()) {
        return plan;
    }
    const auto count = static_cast<std::int64_t>(pages.size());
    // A scene page past the end falls back to the last page: 5 with three pages gives 2.
    plan.shownPage = std::clamp<std::int64_t>(input.scenePage, 0, count - 1);
    const std::int64_t capacity = layout.columns * layout.rows;
    std::int64_t budget = input.warmBudget;
    std::unordered_set<core::LayoutItem> recorded;

    for (const std::int64_t page : visitOrder(plan.shownPage, count)) {
        const std::int64_t offset = page - plan.shownPage;
        const bool inFull = offset == 0 || (input.showsNeighbourPages && std::llabs(offset) == 1);
        const auto slots = arrangement(page, pages[static_cast<std::size_t>(page)], false,
                                       *input.drag, input.scenePage);
        for (const SlottedItem& slotted : slots) {
            // An item is placed once, on the first page visited that has it, so the shown page
            // wins over the others. Slots beyond the grid are dropped: 5 columns by 4 rows keep
            // slots 0 to 19.
            if (slotted.slot >= capacity || recorded.contains(slotted.item)) {
                continue;
            }
            if (!inFull && !(input.hasView && input.hasView(slotted.item))) {
                if (budget <= 0) {
                    plan.skippedForWarmup = true;
                    // Goes on instead of stopping, because later items that already have views
                    // must still be placed; the presenter removes views the plan leaves out.
                    continue;
                }
                --budget;
            }
            recorded.insert(slotted.item);
            // Pages sit side by side around the shown one: with a page width of 800, the page
            // before it is shifted by -800 and the one after by 800.
            const base::Rect frame =
                layout.cellFrame(slotted.slot)
                    .offsetBy(static_cast<double>(offset) * input.pageWidth, 0);
            plan.placements.push_back({slotted.item, frame, page});
            if (offset == 0) {
                plan.shownSlots.push_back(slotted);
            }
        }
    }
    // Puts the slots in ascending order, which the presenter's hit cells inherit.
    std::stable_sort(plan.shownSlots.begin(), plan.shownSlots.end(),
                     [](const SlottedItem& a, const SlottedItem& b) { return a.slot < b.slot; });
    return plan;
}

} // namespace velmora::presentation
