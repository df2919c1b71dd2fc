/*
 * Works out from geometry what a drag at a point would do. slot maps the point to a grid cell;
 * hover maps that cell to the item shown there, allowing for the placeholder gap, and chooses
 * between inserting, stacking, entering a folder and nothing. Both read all they need from their
 * arguments, so the grid and the items passed in must describe the same page.
 * folderDropDestination separately names the page that a drop into a folder goes to.
 */
#include "presentation/scene/DragDropResolver.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace velmora::presentation {

namespace {

using Hover = DragDropResolver::Hover;

// Only the middle of an icon combines; its outer 22 % on every side inserts beside it.
constexpr double combineInsetFraction = 0.22;

// The cell index along one axis: the step boxes start half the spare step before the content.
// Clamping happens before the conversion, so NaN or ∞ never reaches an integer.
std::int64_t cellIndex(double coordinate, double contentOrigin, double step, double contentExtent,
                       std::int64_t count) {
    // Written as a negation so that a NaN step is caught too; a test for step <= 0 would let it
    // through.
    if (!(step > 0) || std::isnan(coordinate)) {
        return 0;
    }
    // The border between two cells falls in the middle of their gap: with content from 100, a step
    // of 120 and an extent of 80, the boxes start at 80, so 199 is in cell 0 and 200 in cell 1.
    const double boxStart = contentOrigin - (step - contentExtent) / 2;
    const double index = std::floor((coordinate - boxStart) / step);
    // Infinite operands can still produce NaN, which std::clamp would hand on unchanged.
    if (std::isnan(index)) {
        return 0;
    }
    // A point in the margins goes to the nearest edge cell. `count` must be at least 1, or the
    // upper bound would lie below the lower one.
    return static_cast<std::int64_t>(std::clamp(index, 0.0, static_cast<double>(count - 1)));
}

std::int64_t countOf(std::size_t size) {
    return static_cast<std::int64_t>(size);
}

// The last slot of a page: an insertion never goes past it.
std::int64_t lastSlot(const GridLayoutEngine::Layout& grid) {
    return std::max<std::int64_t>(grid.columns * grid.rows - 1, 0);
}

} // namespace

DragDropResolver::ContextKind DragDropResolver::ContextKind::mainPage(base::Uuid page) {
    return ContextKind(MainPage{page});
}

DragDropResolver::ContextKind DragDropResolver::ContextKind::folderPage(base::Uuid folder,
                                                                        base::Uuid page) {
    return ContextKind(FolderPage{folder, page});
}

Hover Hover::insertion(std::int64_t index) {
    return Hover(Insertion{index});
}

Hover Hover::stackOn(std::string appID) {
    return Hover(StackOn{std::move(appID)});
}

Hover Hover::intoFolder(base::Uuid folderID) {
    return Hover(IntoFolder{folderID});
}

Hover Hover::none() {
    return Hover(None{});
}

DragDropResolver::DropAction DragDropResolver::DropAction::reorder(core::ContainerID container,
                                                                   std::int64_t visibleIndex) {
    return DropAction(Reorder{container, visibleIndex});
}

DragDropResolver::DropAction DragDropResolver::DropAction::createFolder(std::string firstAppID,
                                                                        std::string secondAppID) {
    return DropAction(CreateFolder{std::move(firstAppID), std::move(secondAppID)});
}

DragDropResolver::DropAction DragDropResolver::DropAction::moveIntoFolder(base::Uuid folderID) {
    return DropAction(MoveIntoFolder{folderID});
}

DragDropResolver::DropAction DragDropResolver::DropAction::cancel() {
    return DropAction(Cancel{});
}

std::int64_t DragDropResolver::slot(base::Point point, const GridLayoutEngine::Layout& grid) {
    assert(grid.columns >= 1 && grid.rows >= 1);
    // The assertion is absent from builds with NDEBUG, so the counts are also raised to 1, as
    // cellIndex requires.
    const std::int64_t columns = std::max<std::int64_t>(grid.columns, 1);
    const std::int64_t rows = std::max<std::int64_t>(grid.rows, 1);
    const std::int64_t column = cellIndex(point.x, grid.gridOrigin.x, grid.cellStep.width,
                                          grid.cellContentSize.width, columns);
    const std::int64_t row = cellIndex(point.y, grid.gridOrigin.y, grid.cellStep.height,
                                       grid.cellContentSize.height, rows);
    // Slots run row by row: with 5 columns, column 2 of row 1 is slot 7. The slot may lie past the
    // last item.
    return row * columns + column;
}

Hover DragDropResolver::hover(const core::LayoutItem& dragged, base::Point point,
                              const Context& context) {
    if (!context.surfaceBounds.contains(point)) {
        return Hover::none();
    }
    const std::int64_t slotIndex = slot(point, context.grid);
    const std::int64_t itemCount = countOf(context.items.size());
    const std::optional<std::int64_t>& placeholder = context.placeholder;
    // Over the gap itself the answer is the gap's own slot, so the placeholder stays put. An empty
    // placeholder equals no slot.
    if (placeholder == slotIndex) {
        return Hover::insertion(std::min(itemCount, slotIndex));
    }
    // The gap takes a slot, so items after it sit one slot later than their index.
    const std::int64_t itemIndex =
        placeholder && *placeholder < slotIndex ? slotIndex - 1 : slotIndex;
    // With a gap at slot 2, slot 4 shows item 3. With four items, slot 5 gives index 4, which is
    // past the end, so the insertion is 4 and appends.
    if (itemIndex >= itemCount) {
        return Hover::insertion(std::min(itemCount, slotIndex));
    }

    // The frame comes from the slot, where the icon is drawn, while the item comes from the index
    // corrected for the gap.
    const base::Rect icon = context.grid.iconFrame(slotIndex);
    const double inset = icon.width() * combineInsetFraction;
    const core::LayoutItem& target = context.items[static_cast<std::size_t>(itemIndex)];
    // In an icon 100 wide the inset is 22 on each side, leaving 22 to 78 across for combining. A
    // dragged folder, or an application over another on a folder page, goes on to the insertion
    // below.
    if (dragged.isApp() && icon.insetBy(inset, inset).contains(point)) {
        if (target.isFolder()) {
            return Hover::intoFolder(target.folderID());
        }
        if (!context.kind.isFolderPage()) {
            return Hover::stackOn(target.appID());
        }
    }
    // The left half inserts before the item and the right half after it. On a full page of 5 by 4,
    // the right half of item 19 would give 20, which is held at 19.
    const std::int64_t insertion = point.x >= icon.midX() ? itemIndex + 1 : itemIndex;
    return Hover::insertion(std::min(insertion, lastSlot(context.grid)));
}

std::optional<core::ContainerID>
DragDropResolver::folderDropDestination(const core::LayoutFolder& folder,
                                        const std::vector<core::FolderPage>& visiblePages) {
    // The stored pages stand in when no visible ones are given. The last page is the destination,
    // and there is none only when both lists are empty.
    const std::vector<core::FolderPage>& pages = visiblePages.empty() ? folder.pages : visiblePages;
    if (pages.empty()) {
        return std::nullopt;
    }
    return core::ContainerID::folderPage(folder.id, pages.back().id);
}

} // namespace velmora::presentation
