/*
 * Turns a page plan into item views in the strip and a list of hit cells for the shown page. An
 * update asks the plan which items go where, drops the views it no longer names, places the rest
 * through the caller's handlers, then builds the cells from the placed views. The registry carries
 * views from one update to the next, so the plan can tell existing views from ones still to be
 * built.
 */
#include "presentation/launcher/MainPagePresenter.h"

#include "platform/ui/View.h"
#include "presentation/launcher/MainSurfacePlan.h"
#include "presentation/views/LauncherItemView.h"

#include <cassert>
#include <unordered_set>

namespace velmora::presentation {

MainPagePresenter::MainPagePresenter(ui::View& pageStrip, const ui::WindowServer& windowServer)
    : pageStrip_(pageStrip), views_(windowServer) {}

void MainPagePresenter::clear() {
    views_.removeAll();
    cells_.clear();
}

bool MainPagePresenter::update(const Input& input, const ItemHandlers& handlers) {
    assert(input.pages != nullptr && input.layout != nullptr && input.drag != nullptr);
    const GridLayoutEngine::Layout& layout = *input.layout;
    // Has to come before retainOnly: the plan asks the registry which views exist, and on far
    // pages those cost no warm-up budget.
    const MainSurfacePlan plan = MainSurfacePlan::make(
        {input.pages, input.layout, input.scenePage, input.showsNeighbourPages, input.warmBudget,
         pageStrip_.bounds().width(),
         [this](const core::LayoutItem& item) { return views_.contains(item); }, input.drag});
    std::unordered_set<core::LayoutItem> shown;
    for (const auto& placement : plan.placements) {
        shown.insert(placement.item);
    }
    views_.retainOnly(shown);

    for (const auto& placement : plan.placements) {
        const bool onShownPage = placement.page == plan.shownPage;
        LauncherItemView* view = views_.place(
            placement.item, placement.frame, pageStrip_,
            [&](LauncherItemView& configured, const core::LayoutItem& item) {
                return handlers.configure(configured, item, layout);
            },
            [&](LauncherItemView& moved, base::Rect frame) {
                handlers.move(moved, frame, input.animated && onShownPage);
            });
        if (view != nullptr) {
            handlers.applyState(*view, placement.item);
            // Clears the focus left by the last update; the loop over the shown slots sets it
            // again where the slot matches.
            view->setFocusedItem(false);
            view->setOffPage(!onShownPage);
        }
    }

    std::vector<HitCell> cells;
    for (const SlottedItem& slotted : plan.shownSlots) {
        LauncherItemView* view = views_.view(slotted.item);
        if (view == nullptr) {
            continue;
        }
        view->setFocusedItem(input.focusSlot && *input.focusSlot == slotted.slot);
        const base::Rect cell = layout.cellFrame(slotted.slot);
        // The view's rectangles are in its own coordinates, so they shift by the cell's origin: a
        // hit rect at (10, 5) in a cell at (200, 100) lands at (210, 105).
        HitCell hit{slotted.item, cell, view->hitRect().offsetBy(cell.minX(), cell.minY()),
                    std::nullopt};
        if (view->showsDeleteBadge()) {
            hit.badge = view->badgeRect().offsetBy(cell.minX(), cell.minY());
        }
        cells.push_back(std::move(hit));
    }
    // Replaced in one go at the end, so a handler that reads cells() during the update still gets
    // the previous set.
    cells_ = std::move(cells);
    return plan.skippedForWarmup;
}

std::optional<base::Rect> MainPagePresenter::folderTileRect(const base::Uuid& folderID,
                                                            const ui::View& root,
                                                            double tileFraction) const {
    const LauncherItemView* view = views_.view(core::LayoutItem::folder(folderID));
    if (view == nullptr || view->isOffPage() || view->superview() == nullptr) {
        return std::nullopt;
    }
    const base::Rect icon = view->iconRect();
    // Written as a negation so that a NaN width is turned away along with zero and negative ones.
    if (!(icon.width() > 0)) {
        return std::nullopt;
    }
    // Half of what is cut goes to each side: a fraction of 0.5 on an 80-wide icon gives an inset
    // of 20 and leaves 40.
    const double inset = (1 - tileFraction) * icon.width() / 2;
    const base::Rect tile = view->convertRect(icon.insetBy(inset, inset), &root);
    if (!tile.intersects(root.bounds())) {
        return std::nullopt;
    }
    return tile;
}

} // namespace velmora::presentation
