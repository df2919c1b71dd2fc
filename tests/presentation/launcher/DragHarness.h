#pragma once

#include "LauncherHarness.h"

#include "platform/ui/Layer.h"

#include <string>
#include <vector>

namespace velmora::presentation::testing {

// The launcher harness with the pointer moves of a drag: a press, moves and a release through
// the window, the main thread's virtual time for the dwell, edge and long-press timers, and the
// media clock for the landings.
class DragHarness : public LauncherHarness {
public:
    // Presses at `from` and carries the press past the click slop, so the drag begins.
    void pickUp(base::Point from) {
        mouse(ui::MouseEvent::Type::leftMouseDown, from);
        mouse(ui::MouseEvent::Type::leftMouseDragged, {from.x + 8, from.y + 8});
    }
    void moveTo(base::Point point) { mouse(ui::MouseEvent::Type::leftMouseDragged, point); }
    // Holds still for `seconds`: the timers due meanwhile fire and the animations move on.
    void hold(double seconds) {
        main.advance(seconds);
        step(seconds);
        settle();
    }
    // Moves to `point` and stays there until the gap has opened.
    void dwellAt(base::Point point) {
        moveTo(point);
        hold(0.2);
    }
    void release(base::Point point) { mouse(ui::MouseEvent::Type::leftMouseUp, point); }
    // Lets every landing finish.
    void land() {
        settle();
        step(1);
        settle();
    }
    // A whole drag: picked up at `from`, dwelling at `to`, dropped there and landed.
    void dragTo(base::Point from, base::Point to) {
        pickUp(from);
        dwellAt(to);
        release(to);
        land();
    }

    // Points of the main grid, in the grid view's coordinates.
    const GridLayoutEngine::Layout& grid() const { return *vc->mainLayoutForTesting(); }
    base::Rect iconSquare(std::int64_t slot) const { return grid().iconFrame(slot); }
    // The middle of a slot's icon: it stacks onto an application or drops into a folder.
    base::Point onto(std::int64_t slot) const {
        const base::Rect icon = iconSquare(slot);
        return {icon.midX(), icon.midY()};
    }
    // The left edge of a slot's icon: an insertion before what the slot shows.
    base::Point before(std::int64_t slot) const {
        const base::Rect icon = iconSquare(slot);
        return {icon.minX() + icon.width() * 0.1, icon.midY()};
    }
    base::Point rightEdge() const {
        const base::Rect bounds = vc->view()->bounds();
        return {bounds.maxX() - 20, bounds.midY()};
    }
    // The centre of the icon of `item` on the shown main page.
    base::Point iconOf(const core::LayoutItem& item) const {
        const auto& cells = vc->mainCellsForTesting();
        for (std::size_t slot = 0; slot < cells.size(); ++slot) {
            if (cells[slot].item == item) {
                return iconCentre(slot);
            }
        }
        ADD_FAILURE() << "not on the shown page";
        return {};
    }
    // The centre of `item`'s icon in the open folder panel.
    base::Point inFolder(const core::LayoutItem& item) const {
        for (const HitCell& cell : vc->folderPresenterForTesting().cells()) {
            if (cell.item == item) {
                const LauncherItemView* view = vc->folderPresenterForTesting().views().view(item);
                const base::Rect icon =
                    view->iconRect().offsetBy(cell.cell.minX(), cell.cell.minY());
                return {icon.midX(), icon.midY()};
            }
        }
        ADD_FAILURE() << "not in the open folder";
        return {};
    }
    // The stored pages of `document`, as identifiers ("folder:<name>" for a folder).
    static std::vector<std::vector<std::string>> pagesOf(const core::LayoutDocument& document) {
        std::vector<std::vector<std::string>> pages;
        for (std::size_t k = 0; k < document.pages.size(); ++k) {
            core::LayoutDocument one = document;
            one.pages = {document.pages[k]};
            pages.push_back(firstPageOf(one));
        }
        return pages;
    }
    // The stored applications of the folder named `name` in `document`, over all its pages.
    static std::vector<std::string> folderApps(const core::LayoutDocument& document,
                                               const std::string& name) {
        std::vector<std::string> ids;
        for (const core::LayoutFolder& folder : document.folders) {
            if (folder.name == name) {
                for (const core::FolderPage& page : folder.pages) {
                    ids.insert(ids.end(), page.appIDs.begin(), page.appIDs.end());
                }
            }
        }
        return ids;
    }
    // The layers flying home under the "land" key, on top of the grid.
    std::vector<ui::Layer*> flights() const {
        std::vector<ui::Layer*> layers;
        for (const auto& layer : vc->view()->layer().sublayers()) {
            if (layer->animation("land") != nullptr) {
                layers.push_back(layer.get());
            }
        }
        return layers;
    }
    // Command-clicks each of `items` on the shown main page.
    void commandClick(const std::vector<core::LayoutItem>& items) {
        for (const auto& item : items) {
            const base::Point at = iconOf(item);
            mouse(ui::MouseEvent::Type::leftMouseDown, at, {.command = true});
            mouse(ui::MouseEvent::Type::leftMouseUp, at, {.command = true});
        }
    }
};

} // namespace velmora::presentation::testing
