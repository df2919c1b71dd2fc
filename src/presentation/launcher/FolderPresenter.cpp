/*
 * Keeps the open folder's panel in step with each render and animates it in and out. An update
 * computes the geometry, makes or reuses the panel, places the item views of up to three pages,
 * then rebuilds the hit cells of the shown page. An update without a folder closes instead: the
 * panel is handed over to its closing zoom and the presenter's own state is cleared at once. The
 * offset, dot and animation calls act on the current panel and do nothing without one.
 */
#include "presentation/launcher/FolderPresenter.h"

#include "platform/ui/Transaction.h"
#include "platform/ui/View.h"
#include "presentation/launcher/FolderZoom.h"
#include "presentation/launcher/ItemArrangement.h"
#include "presentation/views/FolderPanelView.h"
#include "presentation/views/LauncherItemView.h"
#include "presentation/views/PageDotView.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace velmora::presentation {
namespace {

// One item view to place: its slot within its own page, its frame in grid coordinates, and the
// page, which later decides whether it can take focus or a hit cell.
struct Placement {
    std::int64_t slot = 0;
    core::LayoutItem item = core::LayoutItem::app({});
    base::Rect frame = {};
    std::int64_t page = 0;
};

} // namespace

FolderPresenter::FolderPresenter(ui::View& root, ui::View& pageStrip,
                                 const GridLayoutEngine& layoutEngine, const VisualProfile& profile,
                                 const ui::WindowServer& windowServer)
    : root_(root), pageStrip_(pageStrip), layoutEngine_(layoutEngine), profile_(profile),
      views_(windowServer) {}

FolderPresenter::~FolderPresenter() = default;

// The lower bound of 1 also covers the time before any folder geometry exists.
double FolderPresenter::pageWidth() const {
    return geometry_ ? std::max(geometry_->plateFrame.width(), 1.0) : 1.0;
}

void FolderPresenter::update(const Input& input, const ItemHandlers& handlers) {
    if (input.folder == nullptr) {
        close();
        return;
    }
    const core::LayoutFolder& folder = *input.folder;
    // Static fallbacks let the references below bind to something that outlives the call, and
    // spare a copy when the input is present.
    static const std::vector<core::FolderPage> noPages;
    static const std::optional<Drag> noDrag;
    const std::vector<core::FolderPage>& pages = input.pages != nullptr ? *input.pages : noPages;
    const std::optional<Drag>& drag = input.drag != nullptr ? *input.drag : noDrag;
    const auto pageCount = static_cast<std::int64_t>(pages.size());
    const base::Rect bounds = root_.bounds();
    // A folder without pages is still laid out as if it had one.
    geometry_ = layoutEngine_.folderGeometry(bounds.size, std::max<std::int64_t>(pageCount, 1));
    const GridLayoutEngine::FolderGeometry& geometry = *geometry_;

    // Remembered now because the opening zoom has to wait until the end of the update, when the
    // panel has been laid out and filled.
    const bool created = !panel_;
    if (created) {
        panel_ = std::make_shared<FolderPanelView>(bounds);
        if (onNameFieldCreated) {
            onNameFieldCreated(panel_->nameField());
        }
        root_.addSubview(panel_, ui::View::Order::above, &pageStrip_);
    }
    // Must run before the ID is overwritten, so that the callback still sees the folder being
    // left.
    if (panelFolderID_ && *panelFolderID_ != folder.id && onLeavingFolder) {
        onLeavingFolder();
    }
    panelFolderID_ = folder.id;

    {
        ui::Transaction still;
        still.setDisableActions(true);
        panel_->setFrame(bounds);
    }
    panel_->apply(geometry, profile_);
    panel_->setAccessibilityLabel(folder.name);
    // A rename in progress keeps what is being typed.
    if (panel_->nameField().currentEditor() == nullptr) {
        panel_->nameField().setText(folder.name);
    }
    panel_->rebuildDots(pageCount, input.folderPage, profile_.pageDotDiameter, profile_.pageDotGap,
                        geometry.pageDotY, [weak = weakFactory_.weak()](std::int64_t page) {
                            if (weak && weak->onDotActivated) {
                                weak->onDotActivated(page);
                            }
                        });

    // The shown folder page and its neighbours, side by side a plate's width apart.
    const GridLayoutEngine::Layout& grid = geometry.grid;
    const std::int64_t capacity = grid.columns * grid.rows;
    const double width = pageWidth();
    std::unordered_map<core::LayoutItem, Placement> byItem;
    // Neighbours that do not exist are skipped, so on page 0 only pages 0 and 1 are considered.
    for (std::int64_t k = input.folderPage - 1; k <= input.folderPage + 1; ++k) {
        if (k < 0 || k >= pageCount) {
            continue;
        }
        std::vector<core::LayoutItem> items;
        for (const std::string& appID : pages[static_cast<std::size_t>(k)].appIDs) {
            items.push_back(core::LayoutItem::app(appID));
        }
        for (const SlottedItem& slotted : arrangement(k, items, true, drag, 0)) {
            // Slots past the page's grid are not shown. During a folder slide, items that have no
            // view yet are left out too.
            if (slotted.slot >= capacity ||
                (input.folderMotion && !views_.contains(slotted.item))) {
                continue;
            }
            // Pages sit relative to the shown one. With a page width of 600 and page 2 shown, page
            // 1 is shifted by -600 and page 3 by +600.
            const base::Rect frame =
                grid.cellFrame(slotted.slot)
                    .offsetBy(static_cast<double>(k - input.folderPage) * width, 0);
            // Each item gets a single placement; if it turns up on two of these pages, the later
            // page wins.
            byItem.insert_or_assign(slotted.item, Placement{slotted.slot, slotted.item, frame, k});
        }
    }
    std::unordered_set<core::LayoutItem> placed;
    std::vector<Placement> placements;
    for (const auto& [item, placement] : byItem) {
        placed.insert(item);
        placements.push_back(placement);
    }
    // Views of items that are no longer placed are dropped before the remaining ones are moved or
    // made.
    views_.retainOnly(placed);
    // The map has no useful order, and sorting by slot is what puts the hit cells in slot order.
    std::stable_sort(placements.begin(), placements.end(),
                     [](const Placement& a, const Placement& b) { return a.slot < b.slot; });

    std::vector<HitCell> cells;
    const bool dragging = drag.has_value();
    for (const Placement& placement : placements) {
        LauncherItemView* view = views_.place(
            placement.item, placement.frame, panel_->gridHost(),
            [&](LauncherItemView& configured, const core::LayoutItem& item) {
                return handlers.configure(configured, item, grid);
            },
            [&](LauncherItemView& moved, base::Rect frame) {
                handlers.move(moved, frame, input.animated);
            });
        if (view == nullptr) {
            continue;
        }
        handlers.applyState(*view, placement.item);
        const bool current = placement.page == input.folderPage;
        view->setOffPage(!current);
        // Focus counts slots, as Return and the arrows count the page's items, so an item that
        // cannot be shown never shifts the highlight off the item Return opens.
        view->setFocusedItem(current && !dragging && input.focusIndex &&
                             *input.focusIndex == placement.slot);
        if (current) {
            const base::Point origin = placement.frame.origin;
            // The view reports its hit and badge rectangles relative to itself; adding the frame's
            // origin brings them into the same coordinates as the frame.
            HitCell cell{placement.item, placement.frame,
                         view->hitRect().offsetBy(origin.x, origin.y), std::nullopt};
            if (view->showsDeleteBadge()) {
                cell.badge = view->badgeRect().offsetBy(origin.x, origin.y);
            }
            cells.push_back(std::move(cell));
        }
    }
    // Replaced in one step once complete, so the old cells stay readable while the handlers run.
    cells_ = std::move(cells);
    if (created) {
        presentOpening(*panel_, folder.id, geometry.plateFrame);
    }
}

// Also runs on renders with no folder open; without a panel it merely clears state and returns.
void FolderPresenter::close() {
    if (onLeavingFolder && panel_) {
        onLeavingFolder();
    }
    cells_.clear();
    // The plate and the folder ID are saved before the members are reset, because the closing zoom
    // needs both.
    std::optional<base::Rect> plate;
    if (geometry_) {
        plate = geometry_->plateFrame;
    }
    geometry_ = std::nullopt;
    const std::optional<base::Uuid> closingID = std::exchange(panelFolderID_, std::nullopt);
    if (!panel_) {
        return;
    }
    // Taking the panel out of the member makes panel() null at once, so a folder opened during the
    // zoom gets a new panel.
    std::shared_ptr<FolderPanelView> closing = std::move(panel_);
    panel_ = nullptr;
    views_.releaseAll();
    // A panel on its way out should no longer be offered to assistive technology.
    closing->setAccessibilityElement(false);
    closing->nameField().setAccessibilityElement(false);
    dismissClosing(closing, plate, closingID);
}

// Gives no transform when the plate, the folder, the lookup callback or the tile is missing. Both
// zooms accept that and run without one.
std::optional<ui::Transform3D>
FolderPresenter::zoomFor(const FolderPanelView& panel, std::optional<base::Rect> plate,
                         const std::optional<base::Uuid>& folderID) const {
    if (!plate || !folderID || !folderTileRect) {
        return std::nullopt;
    }
    const std::optional<base::Rect> tile = folderTileRect(*folderID);
    return tile ? FolderZoom::transform(panel, *plate, *tile) : std::nullopt;
}

void FolderPresenter::presentOpening(FolderPanelView& panel, const base::Uuid& folderID,
                                     base::Rect plate) {
    if (!animates()) {
        return;
    }
    const ui::AnimationGroup zoom = FolderZoom::opening(zoomFor(panel, plate, folderID));
    if (onSampleFrames) {
        onSampleFrames("folderOpen");
    }
    panel.layer().addAnimation(zoom, FolderZoom::key);
}

void FolderPresenter::dismissClosing(const std::shared_ptr<FolderPanelView>& panel,
                                     std::optional<base::Rect> plate,
                                     std::optional<base::Uuid> folderID) {
    // With no animation there is no completion to wait for, so the panel is removed directly.
    if (!animates()) {
        panel->removeFromSuperview();
        return;
    }
    const ui::AnimationGroup zoom = FolderZoom::closing(zoomFor(*panel, plate, folderID));
    if (onSampleFrames) {
        onSampleFrames("folderClose");
    }
    // The tree owns the panel until it leaves; the completion only asks it to, so neither a
    // panel already gone with its root nor one the animation holds is kept alive by it.
    ui::Transaction transaction;
    transaction.setCompletion([weak = std::weak_ptr<FolderPanelView>(panel)] {
        if (const auto gone = weak.lock()) {
            gone->removeFromSuperview();
        }
    });
    // Added while the transaction above is still in scope, so that its completion belongs to this
    // zoom.
    panel->layer().addAnimation(zoom, FolderZoom::key);
}

// Actions are disabled so that the grid follows the given offset directly instead of easing
// towards it.
void FolderPresenter::setGridOffset(double x) {
    if (!panel_) {
        return;
    }
    ui::Transaction still;
    still.setDisableActions(true);
    panel_->gridHost().setFrameOrigin(base::Point{x, 0});
}

void FolderPresenter::stopGridAnimations() {
    if (panel_) {
        panel_->gridHost().layer().removeAllAnimations();
    }
}

// Changes only the existing dots, which lets the highlight move without a full update.
void FolderPresenter::highlightDots(std::int64_t page) {
    if (!panel_) {
        return;
    }
    for (const auto& dot : panel_->dotViews()) {
        dot->setCurrent(dot->pageIndex() == page);
    }
}

} // namespace velmora::presentation
