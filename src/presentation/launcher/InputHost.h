#pragma once

#include "base/Geometry.h"
#include "base/Scheduler.h"
#include "core/model/LayoutItem.h"
#include "platform/ui/KeyEvent.h"
#include "platform/ui/MouseEvent.h"
#include "presentation/launcher/DisplayOptions.h"
#include "presentation/launcher/DragCandidate.h"
#include "presentation/launcher/FocusMovement.h"
#include "presentation/launcher/HitCell.h"
#include "presentation/scene/LauncherSceneReducer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::input {
class TouchActivity;
}

namespace velmora::ui {
class Menu;
}

namespace velmora::presentation {

// What the input handling needs of the launcher view controller: the state it decides from,
// and the operations it hands its decisions to.
class InputHost {
public:
    virtual ~InputHost() = default;

    // State.
    virtual const LauncherSceneReducer& scene() const = 0;
    virtual void setScene(LauncherSceneReducer scene) = 0;
    virtual const LauncherSceneReducer::Content& content() const = 0;
    virtual const DisplayOptions& displayOptions() const = 0;
    virtual bool isLayoutReadOnly() const = 0;
    virtual const input::TouchActivity* trackpadTouches() const = 0;
    // Where `event` happened, in the grid view's coordinates.
    virtual base::Point gridPoint(const ui::MouseEvent& event) const = 0;
    // The main surface: its page count and width; the open folder: its page count and the
    // width of one of its pages.
    virtual std::int64_t surfacePageCount() const = 0;
    virtual double surfaceWidth() const = 0;
    virtual std::int64_t openFolderPageCount() const = 0;
    virtual double folderPageWidth() const = 0;
    // The hit cells of the shown main page and of the open folder's page.
    virtual const std::vector<HitCell>& mainCells() const = 0;
    virtual const std::vector<HitCell>& folderCells() const = 0;
    // The plate of the folder panel while one is shown.
    virtual std::optional<base::Rect> folderPlate() const = 0;

    // Scene effects, focus, search and edit mode.
    virtual void render(bool animatedReflow) = 0;
    virtual void perform(const LauncherSceneReducer::Effect& effect) = 0;
    virtual void moveFocus(FocusDirection direction) = 0;
    virtual void focusSearchField() = 0;
    // Types `text` (the printable part of `event`) into the search.
    virtual void typeIntoSearch(const ui::KeyEvent& event, const std::string& text) = 0;
    virtual void beginOptionDrivenEdit() = 0;
    virtual bool isOptionDrivenEdit() const = 0;
    // Leaves the edit mode Option opened, committing it.
    virtual void endOptionDrivenEdit() = 0;
    virtual void showSortNotice() = 0;
    // The context menu of the empty background, if any.
    virtual std::shared_ptr<const ui::Menu> backgroundMenu() = 0;

    // The drag.
    virtual bool hasDrag() const = 0;
    // Ends a drag in flight (nothing without one); `reason` names the cause in the log.
    virtual void cancelInFlightDrag(std::string_view reason) = 0;
    virtual void beginDrag(const DragCandidate& candidate, base::Point point) = 0;
    virtual void updateDragHover(base::Point point) = 0;
    virtual void finishDrag(base::Point point) = 0;
    // The long press of a candidate: the timer that fires it.
    virtual base::TimerHandle startLongPress(const DragCandidate& candidate) = 0;

    // The selection.
    virtual bool hasSelection() const = 0;
    virtual void clearSelection(bool render) = 0;
    virtual bool selectionAllowed() const = 0;
    virtual void handleCommandPress(base::Point point) = 0;
    virtual void toggleSelection(const std::string& appID) = 0;
    virtual bool hasSelectionBand() const = 0;
    virtual void updateSelectionBand(base::Point point) = 0;
    // Mouse up ends the band; the selection stays.
    virtual void endSelectionBand() = 0;

    // Deleting.
    virtual void requestDeletion(const std::string& appID) = 0;
};

} // namespace velmora::presentation
