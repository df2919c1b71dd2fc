/*
 * Turns Command presses and band drags into changes of one Selection and paints the result on the
 * item views. A press over an application only answers a candidate, and the selection stays as it
 * is until toggle is called. A press on empty space starts a band, which updateBand resizes and
 * endBand takes away. The band is held in two places, as a layer in the grid view and as a start
 * point inside the selection, so the two have to begin and end together.
 */
#include "presentation/launcher/SelectionController.h"

#include "coordinator/LayoutCoordinator.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/View.h"
#include "presentation/launcher/ItemViewRegistry.h"
#include "presentation/launcher/PressTargets.h"
#include "presentation/launcher/SelectionHost.h"
#include "presentation/views/LauncherItemView.h"

#include <algorithm>
#include <cmath>

namespace velmora::presentation {
namespace {

constexpr double kBandCornerRadius = 4;
constexpr double kBandZ = 900;

} // namespace

SelectionController::SelectionController(SelectionHost& host, Sources sources)
    : host_(host), sources_(sources) {}

SelectionController::~SelectionController() {
    // The layer hangs in the grid view, which outlives the controller, so a band still shown would
    // stay on screen.
    if (bandLayer_) {
        bandLayer_->removeFromSuperlayer();
    }
}

Selection::Container SelectionController::currentContainer() const {
    // No value stands for the main surface. A folder open in the scene but without a plate counts
    // as the main surface too.
    return host_.folderPlate() ? host_.scene().openFolderID : std::nullopt;
}

std::optional<DragCandidate> SelectionController::handleCommandPress(base::Point point) {
    const std::optional<base::Rect> plate = host_.folderPlate();
    if (plate && !plate->contains(point)) {
        return std::nullopt;
    }
    const std::vector<HitCell>& cells = plate ? host_.folderCells() : host_.mainCells();
    if (const HitCell* cell = cellAt(cells, point)) {
        if (cell->item.isFolder()) {
            return std::nullopt; // folders are never selected
        }
        return DragCandidate{cell->item, point, plate.has_value()};
    }
    // A band whose endBand never came would stay in the grid view once bandLayer_ points to the
    // new one.
    if (bandLayer_) {
        bandLayer_->removeFromSuperlayer();
    }
    bandLayer_ = ui::ShapeLayer::make();
    {
        ui::Transaction still;
        still.setDisableActions(true);
        bandLayer_->setFillColor(ui::Color::white(1, 0.14));
        bandLayer_->setStrokeColor(ui::Color::white(1, 0.45));
        bandLayer_->setLineWidth(1);
        bandLayer_->setZPosition(kBandZ);
    }
    sources_.gridView.layer().addSublayer(bandLayer_);
    // The container is fixed here: updateBand reads it back from the selection to choose which
    // cells the band is tested against.
    selection_.beginBand(point, currentContainer());
    refreshHighlights();
    return std::nullopt;
}

void SelectionController::toggle(const std::string& appID) {
    selection_.toggle(appID, currentContainer());
    refreshHighlights();
}

void SelectionController::insertForDrag(const std::string& appID, bool fromFolder) {
    // The container follows from where the drag began, not from currentContainer, so the plate
    // plays no part. The highlights stay as they are until the next refresh.
    selection_.insert(appID, fromFolder ? host_.scene().openFolderID : std::nullopt);
}

void SelectionController::updateBand(base::Point point) {
    const auto& band = selection_.band();
    if (!band) {
        return;
    }
    // The pointer may be on any side of the start, and a rectangle needs its least corner: a start
    // of (100, 80) and a point of (40, 120) give the origin (40, 80) and the size 60 by 40.
    const base::Rect rect =
        base::Rect::make(std::min(band->start.x, point.x), std::min(band->start.y, point.y),
                         std::abs(point.x - band->start.x), std::abs(point.y - band->start.y));
    if (bandLayer_) {
        ui::Transaction still;
        // The outline changes with each pointer move, and animating it would make it trail behind.
        still.setDisableActions(true);
        bandLayer_->setPath(ui::Path::roundedRect(rect, kBandCornerRadius, kBandCornerRadius));
    }
    const std::vector<HitCell>& cells =
        selection_.container() ? host_.folderCells() : host_.mainCells();
    // Built afresh on each move, so an application the band has left again is missing from the
    // set.
    std::unordered_set<std::string> covered;
    for (const HitCell& cell : cells) {
        if (cell.item.isApp() && cell.hit.intersects(rect)) {
            covered.insert(cell.item.appID());
        }
    }
    selection_.coverBand(covered);
    refreshHighlights();
}

void SelectionController::endBand() {
    if (bandLayer_) {
        bandLayer_->removeFromSuperlayer();
        bandLayer_ = nullptr;
    }
    selection_.endBand();
    host_.render(false);
}

void SelectionController::clear(bool refresh) {
    // clear has to stand first: with `refresh` in front, a false one would skip the clearing
    // itself.
    if (selection_.clear() && refresh) {
        refreshHighlights();
    }
}

void SelectionController::refreshHighlights() {
    // During a drag no application is shown as selected, yet the selection is kept, so ordered can
    // still answer it.
    const bool dragging = host_.hasDrag();
    const auto apply = [&](const core::LayoutItem& item, LauncherItemView& view) {
        if (item.isApp()) {
            view.setSelected(!dragging && selection_.contains(item.appID()));
        }
    };
    sources_.mainViews.forEach(apply);
    sources_.folderViews.forEach(apply);
}

std::vector<std::string> SelectionController::ordered() const {
    const coordinator::LayoutCoordinator& coordinator = sources_.coordinator;
    return selection_.ordered(coordinator.draft() ? *coordinator.draft() : coordinator.committed());
}

} // namespace velmora::presentation
