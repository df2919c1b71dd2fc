#pragma once

#include "base/Executor.h"
#include "base/Geometry.h"
#include "base/Scheduler.h"
#include "base/Uuid.h"
#include "base/WeakPtr.h"
#include "presentation/launcher/Drag.h"
#include "presentation/launcher/DragCandidate.h"
#include "presentation/launcher/DragVisuals.h"
#include "presentation/launcher/DropCommitter.h"
#include "presentation/scene/DragDropResolver.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora::coordinator {
class LayoutCoordinator;
}

namespace velmora::presentation {

class DragHost;
class FolderPresenter;
class LauncherContent;
class PointerEvidence;
class SelectionController;

// A drag of launcher items from its start to its drop: what it carries (one item or the
// selection as a stack), the page under it and what it hovers, the gap that opens after a
// short dwell, the carry out of an open folder, the page turns at the screen's edges (and the
// new page at the end), and the drop, which cancels at once or hands the layout change to the
// drop committer while the icons land. The only writer of the drag. Main thread; its timers hold
// it weakly.
class DragController {
public:
    // What the drag works with; each outlives the controller.
    struct Services {
        ui::View& gridView;
        const FolderPresenter& folders;
        const LauncherContent& content;
        SelectionController& selection;
        PointerEvidence& evidence;
        coordinator::LayoutCoordinator& coordinator;
        base::Executor& mainExecutor;
        base::Scheduler& mainScheduler;
    };

    DragController(DragHost& host, Services services, DragVisuals::Sources visuals);
    ~DragController();

    DragController(const DragController&) = delete;
    DragController& operator=(const DragController&) = delete;

    // Starts a drag of `candidate` at `point`; `commandToggleAppID` is the application a
    // Command press was about to toggle, which joins the selection instead.
    void beginDrag(const DragCandidate& candidate, base::Point point,
                   const std::optional<std::string>& commandToggleAppID);
    // The pointer moved to `point`.
    void updateHover(base::Point point);
    // The pointer went up at `point`: the drop.
    void finishDrag(base::Point point);
    // Ends a drag in flight for `reason` without a drop: the icons go back, a session the drag
    // opened is thrown away. Nothing without a drag.
    void cancel(std::string_view reason);

    // The drag in flight.
    const std::optional<Drag>& drag() const { return drag_; }
    // The page edge paging opens, while a drag offers it or a drop onto it is applied.
    std::optional<base::Uuid> extraPageID() const;
    // The items whose views stay hidden while they land.
    const std::unordered_set<core::LayoutItem>& landingItems() const {
        return visuals_.landingItems();
    }
    // Whether a drag image is on screen (its raster is kept across renders).
    bool hasDragImage() const { return visuals_.hasProxy(); }
    // Keeps the drag image above the item views; the render's last step.
    void raiseDragImage() { visuals_.raiseProxy(); }
    // Flies `flights` scaled from `iconSide`; once they have landed every landing item shows
    // again and the launcher renders.
    void fly(std::vector<DragVisuals::Flight> flights, double iconSide);

    // Test seams.
    const DragVisuals& visualsForTesting() const { return visuals_; }
    const DropCommitter& committerForTesting() const { return committer_; }
    base::Uuid newPageIDForTesting() const { return newPageID_; }
    void setLandingItemsForTesting(std::unordered_set<core::LayoutItem> items) {
        visuals_.setLandingItems(std::move(items));
    }

private:
    std::optional<DragDropResolver::Context> context() const;
    void applyPendingInsertion();
    void carryOutOfFolder();
    void updateEdgePaging(base::Point point, bool onFolder);
    void edgeDwellFired(int direction);
    void updateDwell(const DragDropResolver::Hover& hover, base::Point point);
    // The drag's state goes: timers, edge paging and the drag itself.
    void cleanupState();
    // Also the landing items and the proxy.
    void cleanupVisuals();
    void noteDrag(std::string_view type, base::Point point, const std::string& detail);
    // Runs `work` on this controller after `seconds`, unless it is gone.
    base::TimerHandle after(double seconds, void (DragController::*work)());

    DragHost& host_; // not owned; the controller
    Services services_;
    const base::Uuid newPageID_ = base::Uuid::random();
    DragVisuals visuals_;
    DropCommitter committer_;
    std::optional<Drag> drag_ = std::nullopt;
    base::TimerHandle dwellTimer_ = {};
    base::TimerHandle folderExitTimer_ = {};
    base::TimerHandle edgeTimer_ = {};
    std::optional<int> edgeDirection_ = std::nullopt;
    base::WeakPtrFactory<DragController> weakFactory_{this};
};

} // namespace velmora::presentation
