#pragma once

#include "base/Geometry.h"
#include "presentation/launcher/DragCandidate.h"
#include "presentation/launcher/Selection.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::coordinator {
class LayoutCoordinator;
}

namespace velmora::ui {
class ShapeLayer;
class View;
} // namespace velmora::ui

namespace velmora::presentation {

class ItemViewRegistry;
class SelectionHost;

// The launcher's multi-selection of applications: Command-clicks toggle one, a rubber band
// dragged from empty space covers several, the item views show it, and a drag reads it in
// layout order. The only writer of the selection. Main thread.
class SelectionController {
public:
    // Where the selection is shown and read from; each outlives the controller.
    struct Sources {
        ui::View& gridView; // draws the band
        const ItemViewRegistry& mainViews;
        const ItemViewRegistry& folderViews;
        const coordinator::LayoutCoordinator& coordinator;
    };

    SelectionController(SelectionHost& host, Sources sources);
    ~SelectionController();

    SelectionController(const SelectionController&) = delete;
    SelectionController& operator=(const SelectionController&) = delete;

    // A press with Command at `point`: an application under it becomes the candidate to toggle
    // at release (answered); empty space starts a band; a folder, or a point outside an open
    // panel's plate, does nothing.
    std::optional<DragCandidate> handleCommandPress(base::Point point);
    // Toggles `appID` in the current container.
    void toggle(const std::string& appID);
    // Adds `appID` as a drag takes it along from `fromFolder`'s container.
    void insertForDrag(const std::string& appID, bool fromFolder);
    // The band follows the pointer to `point`.
    void updateBand(base::Point point);
    // Mouse up: the band goes, the selection stays, and the launcher renders.
    void endBand();
    bool hasBand() const { return selection_.band().has_value(); }
    // Empties the selection, refreshing the highlights when asked.
    void clear(bool refresh);
    // Re-applies the selection to every item view.
    void refreshHighlights();
    // The selected applications in the order of the current layout (the draft while editing).
    std::vector<std::string> ordered() const;

    const Selection& selection() const { return selection_; }

private:
    // The open folder while its panel is shown, else the main surface.
    Selection::Container currentContainer() const;

    SelectionHost& host_; // not owned; the controller
    Sources sources_;
    Selection selection_ = {};
    std::shared_ptr<ui::ShapeLayer> bandLayer_ = nullptr; // in the grid view's layer while shown
};

} // namespace velmora::presentation
