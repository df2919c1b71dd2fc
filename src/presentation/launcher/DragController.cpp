/*
 * Carries a pressed item, or the ordered selection around it, from the start of a drag to its
 * drop. beginDrag fills drag_, updateHover turns each pointer position into a target or a waiting
 * insertion slot, and finishDrag hands the decision to the committer, while cancel drops it. Three
 * timers act between pointer moves: one opens the gap, one leaves the folder and one turns pages
 * at an edge. Since host calls can end the drag, drag_ is tested again after several of them.
 * Without a drag, updateHover and cancel do nothing and finishDrag only clears visuals.
 */
#include "presentation/launcher/DragController.h"

#include "platform/ui/View.h"
#include "presentation/launcher/DragHost.h"
#include "presentation/launcher/DropActionNames.h"
#include "presentation/launcher/DropContext.h"
#include "presentation/launcher/EdgeZone.h"
#include "presentation/launcher/FolderPresenter.h"
#include "presentation/launcher/ItemArrangement.h"
#include "presentation/launcher/ItemMotion.h"
#include "presentation/launcher/ItemViewRegistry.h"
#include "presentation/launcher/LauncherContent.h"
#include "presentation/launcher/PointerEvidence.h"
#include "presentation/launcher/SelectionController.h"
#include "presentation/scene/VisualProfile.h"
#include "presentation/views/LauncherItemView.h"

#include "base/DiagnosticLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora::presentation {
namespace {

using Hover = DragDropResolver::Hover;

// The delays are in seconds; the slop and the margin are distances in the coordinates of the
// points given to updateHover.
constexpr double kDwell = 0.18;
constexpr double kDwellSlop = 6;
constexpr double kFolderExitDelay = 0.25;
constexpr double kFolderExitMargin = 8;
constexpr double kEdgeFirstTurn = 0.5;
constexpr double kEdgeRepeat = 0.9;

// Only hovering an app to stack on or a folder to drop into gives a target. An insertion gives
// none here and goes through updateDwell instead.
std::optional<core::LayoutItem> targetOf(const Hover& hover) {
    if (const auto* stack = std::get_if<Hover::StackOn>(&hover.value())) {
        return core::LayoutItem::app(stack->appID);
    }
    if (const auto* folder = std::get_if<Hover::IntoFolder>(&hover.value())) {
        return core::LayoutItem::folder(folder->folderID);
    }
    return std::nullopt;
}

std::string stackSuffix(std::size_t count) {
    // Three carried items give " stack 3"; a single one adds nothing to the evidence text.
    return count >= 2 ? " stack " + std::to_string(count) : std::string();
}

} // namespace

DragController::DragController(DragHost& host, Services services, DragVisuals::Sources visuals)
    : host_(host), services_(services), visuals_(visuals),
      committer_(host, visuals_, services.content, services.coordinator, services.mainExecutor,
                 newPageID_) {}

DragController::~DragController() {
    cleanupState();
}

// The identifier is given out from the moment the drag offers the extra page until the committer
// has finished landing on it, so it outlasts drag_.
std::optional<base::Uuid> DragController::extraPageID() const {
    if ((drag_ && drag_->newPage) || committer_.isLandingOnNewPage()) {
        return newPageID_;
    }
    return std::nullopt;
}

// Runs `work` on this controller after the delay, or nothing if the controller has gone by then.
// Callers store the handle so that the wait can be cancelled.
base::TimerHandle DragController::after(double seconds, void (DragController::*work)()) {
    return services_.mainScheduler.schedule(seconds, [weak = weakFactory_.weak(), work] {
        if (weak) {
            (weak.get()->*work)();
        }
    });
}

// None without a drag. It can also be none during one, when there is no grid to resolve against,
// so callers must handle both.
std::optional<DragDropResolver::Context> DragController::context() const {
    if (!drag_) {
        return std::nullopt;
    }
    return dropContext({&*drag_, &host_.scene(), &services_.content.content(), &host_.mainLayout(),
                        &services_.folders.geometry(), services_.gridView.bounds()});
}

void DragController::noteDrag(std::string_view type, base::Point point, const std::string& detail) {
    services_.evidence.noteDrag(type, point, detail);
}

// The start.

void DragController::beginDrag(const DragCandidate& candidate, base::Point point,
                               const std::optional<std::string>& commandToggleAppID) {
    // The slide is ended first, so that the scene and the cells read below are those of the
    // settled page.
    host_.finishSlideNow();
    if (!host_.scene().isEditing) {
        // A drag begun outside editing opens a session here. finishDrag and cancel later discard
        // the session if the host still calls it implicit and nothing was dropped.
        host_.beginEditSession(true);
    }
    Drag drag;
    drag.item = candidate.item;
    drag.members = {candidate.item};
    drag.onFolder = candidate.fromFolder;
    drag.lastPoint = point;
    SelectionController& selection = services_.selection;
    if (candidate.item.isApp()) {
        const std::string& appID = candidate.item.appID();
        if (commandToggleAppID == appID) {
            // Inserted before the selection is read below, so that the pressed application counts
            // among the carried ones.
            selection.insertForDrag(appID, candidate.fromFolder);
        }
        const Selection::Container container =
            candidate.fromFolder ? host_.scene().openFolderID : std::nullopt;
        const Selection& selected = selection.selection();
        // The selection is carried only if it holds the pressed application and at least one more,
        // in the same container. A press on the main page therefore never picks up a selection
        // made in a folder.
        if (selected.contains(appID) && selected.size() >= 2 && selected.container() == container) {
            const std::vector<std::string> ordered = selection.ordered();
            // If the ordered list lacks the pressed application, the drag keeps it alone, so the
            // primary is always among the members.
            if (std::find(ordered.begin(), ordered.end(), appID) != ordered.end()) {
                drag.members.clear();
                for (const std::string& id : ordered) {
                    drag.members.push_back(core::LayoutItem::app(id));
                }
            }
        }
    }
    const std::vector<HitCell>& cells =
        candidate.fromFolder ? host_.folderCells() : host_.mainCells();
    const auto own = std::find_if(cells.begin(), cells.end(),
                                  [&](const HitCell& cell) { return cell.item == drag.item; });
    if (own != cells.end()) {
        // The gap opens where the item was, counted without the carried items. With cells A, B, C,
        // D and A and C carried from a press on C, only B counts, so the placeholder is 1. An item
        // without a cell leaves it unset.
        drag.placeholder = std::count_if(
            cells.begin(), own, [&](const HitCell& cell) { return !drag.carries(cell.item); });
    }
    drag_ = std::move(drag);

    const auto& layout = host_.mainLayout();
    visuals_.installProxy(drag_->item, point,
                          layout ? layout->profile.iconSize : visuals_.sourceProfile().iconSize);
    if (drag_->members.size() >= 2) {
        host_.sampleFrames("stackGather");
        visuals_.gatherStack(drag_->members, drag_->item, point, drag_->onFolder);
    }
    noteDrag("began", point,
             (drag_->onFolder ? "folder" : "main") + stackSuffix(drag_->members.size()));
    host_.render(false);
}

// The hover.

void DragController::updateHover(base::Point point) {
    if (!drag_) {
        return;
    }
    drag_->lastPoint = point;
    const auto& geometry = services_.folders.geometry();
    // The negative inset widens the plate by 8 on each side: a plate from x 100 to 500 is left
    // only beyond 92 or 508.
    if (drag_->onFolder && geometry &&
        !geometry->plateFrame.insetBy(-kFolderExitMargin, -kFolderExitMargin).contains(point)) {
        // A wait already running is kept, so moving about outside the plate does not postpone the
        // exit. Coming back inside cancels it.
        if (!folderExitTimer_.isActive()) {
            folderExitTimer_ = after(kFolderExitDelay, &DragController::carryOutOfFolder);
        }
    } else {
        folderExitTimer_.cancel();
        folderExitTimer_ = {};
    }

    const auto context = this->context();
    if (!context) {
        visuals_.moveProxy(point, false);
        if (drag_->target) {
            // Nothing is hovered where there is no grid: the old highlight goes.
            drag_->target = std::nullopt;
            noteDrag("target", point, "none");
            host_.render(false);
        }
        return;
    }
    const Hover hover = DragDropResolver::hover(drag_->item, point, *context);
    const std::optional<core::LayoutItem> target = targetOf(hover);
    const std::optional<base::Rect> square =
        target ? targetIconFrame(*target, *context) : std::nullopt;
    if (square) {
        // The proxy is moved onto the target's icon once, when the target changes, and then rests
        // there. The comparison needs the old drag_->target, so it must come before the assignment
        // below.
        if (target != drag_->target) {
            visuals_.moveProxy({square->midX(), square->midY()}, true);
        }
    } else {
        visuals_.moveProxy(point, false);
    }
    updateDwell(hover, point);

    const bool changed = target != drag_->target;
    drag_->target = target;
    if (changed) {
        noteDrag("target", point, !target ? "none" : target->isApp() ? "app" : "folder");
        host_.render(false);
    }
    // The render above may have ended the drag.
    if (drag_) {
        updateEdgePaging(point, drag_->onFolder);
    }
}

void DragController::updateDwell(const Hover& hover, base::Point point) {
    const auto* insertion = std::get_if<Hover::Insertion>(&hover.value());
    // Hovering the slot where the gap already is, or anything other than an insertion, ends the
    // wait.
    if (!insertion || insertion->index == drag_->placeholder) {
        drag_->pendingInsertion = std::nullopt;
        drag_->pendingAnchor = std::nullopt;
        dwellTimer_.cancel();
        dwellTimer_ = {};
        return;
    }
    const auto& anchor = drag_->pendingAnchor;
    // Small movements keep the wait running: from an anchor at (100, 100), the point (103, 104) is
    // 5 away and changes nothing, while (106, 104) is about 7.2 away and starts the wait afresh
    // from there.
    const bool moved = !anchor || std::hypot(anchor->x - point.x, anchor->y - point.y) > kDwellSlop;
    if (!drag_->pendingInsertion || *drag_->pendingInsertion != insertion->index || moved) {
        drag_->pendingInsertion = insertion->index;
        drag_->pendingAnchor = point;
        dwellTimer_.cancel();
        dwellTimer_ = after(kDwell, &DragController::applyPendingInsertion);
    }
}

void DragController::applyPendingInsertion() {
    dwellTimer_ = {};
    // A page turn or leaving the folder clears the pending slot without cancelling this timer, so
    // a late firing must find nothing to apply.
    if (!drag_ || !drag_->pendingInsertion) {
        return;
    }
    drag_->placeholder = drag_->pendingInsertion;
    drag_->pendingInsertion = std::nullopt;
    drag_->pendingAnchor = std::nullopt;
    noteDrag("placeholder", drag_->lastPoint, std::to_string(*drag_->placeholder));
    host_.render(true);
}

void DragController::carryOutOfFolder() {
    folderExitTimer_ = {};
    if (!drag_ || !drag_->onFolder) {
        return;
    }
    drag_->onFolder = false;
    // The slots and the target belonged to the folder; kept, the same numbers would point at
    // unrelated places on the main page.
    drag_->placeholder = std::nullopt;
    drag_->pendingInsertion = std::nullopt;
    drag_->target = std::nullopt;
    LauncherSceneReducer scene = host_.scene();
    scene.openFolderID = std::nullopt;
    scene.folderPage = 0;
    scene.focusIndex = std::nullopt;
    host_.setScene(std::move(scene));
    noteDrag("leftFolder", drag_->lastPoint, "");
    host_.render(false);
    if (drag_) {
        // Resolves the resting pointer against the main page at once, without waiting for its next
        // move. With onFolder now false, this cannot start the exit wait again.
        updateHover(drag_->lastPoint);
    }
}

// Edge paging.

void DragController::updateEdgePaging(base::Point point, bool onFolder) {
    const auto& geometry = services_.folders.geometry();
    // Inside a folder the edges are those of its plate, otherwise those of the whole grid view.
    const base::Rect zone =
        onFolder && geometry ? geometry->plateFrame : services_.gridView.bounds();
    const std::optional<int> direction = edgeDirection(point, zone);
    if (!direction) {
        edgeTimer_.cancel();
        edgeTimer_ = {};
        edgeDirection_ = std::nullopt;
        return;
    }
    // This also keeps the longer wait set by edgeDwellFired. A pointer held at one edge turns
    // pages after about 0.5, 1.4 and 2.3 seconds, however much it moves within the zone.
    if (edgeTimer_.isActive() && edgeDirection_ == direction) {
        return; // the running wait keeps its time
    }
    edgeTimer_.cancel();
    edgeDirection_ = direction;
    edgeTimer_ = services_.mainScheduler.schedule(kEdgeFirstTurn,
                                                  [weak = weakFactory_.weak(), d = *direction] {
                                                      if (weak) {
                                                          weak->edgeDwellFired(d);
                                                      }
                                                  });
}

void DragController::edgeDwellFired(int direction) {
    if (!drag_) {
        return;
    }
    if (drag_->onFolder) {
        host_.setScene(host_.scene().turnPage(direction, services_.content.content()));
    } else {
        // The count is read before any page is added. With 3 pages and the last one, index 2,
        // shown, a turn forward fails 3 < 3 but meets count == page + 1, so an empty page may be
        // offered.
        const std::int64_t count = host_.surfacePageCount();
        const std::int64_t page = host_.scene().page;
        const bool onlyApps =
            std::all_of(drag_->members.begin(), drag_->members.end(),
                        [](const core::LayoutItem& item) { return item.isApp(); });
        if (page + direction >= 0 && page + direction < count) {
            host_.slidePage(direction, 0);
        } else if (direction == 1 && count == page + 1 && !drag_->newPage &&
                   host_.scene().query.empty() &&
                   host_.displayOptions().sort == core::SortMode::custom && onlyApps) {
            // Set before the render, because extraPageID answers with the new page only once this
            // is true, and the slide needs that page to exist.
            drag_->newPage = true;
            host_.render(false); // the empty page joins the end
            host_.slidePage(1, 0);
        }
    }
    if (!drag_) {
        return;
    }
    // The slots and the target refer to the page just left.
    drag_->placeholder = std::nullopt;
    drag_->pendingInsertion = std::nullopt;
    drag_->target = std::nullopt;
    noteDrag("edgePage", drag_->lastPoint, std::to_string(direction));
    host_.render(false);
    if (drag_) {
        // Set again even if no page could turn. updateEdgePaging stops the repeat when the pointer
        // leaves the edge or changes direction.
        edgeTimer_ =
            services_.mainScheduler.schedule(kEdgeRepeat, [weak = weakFactory_.weak(), direction] {
                if (weak) {
                    weak->edgeDwellFired(direction);
                }
            });
    }
}

// The drop.

void DragController::finishDrag(base::Point point) {
    if (!drag_) {
        // Clears whatever is left on screen even when the drag has already ended.
        cleanupVisuals();
        return;
    }
    // Ended before the context is built, so that the drop is decided on the settled page. Ending
    // the slide may also end the drag, hence the second test.
    host_.finishSlideNow();
    if (!drag_) {
        return;
    }
    drag_->lastPoint = point;
    const DropDecision decision =
        decideDrop(*drag_, point, context(),
                   [this](const std::string& appID) { return visuals_.mainViewFrame(appID); });
    const std::size_t count = drag_->members.size();
    noteDrag("drop", point, DropActionNames::evidenceKind(decision.action) + stackSuffix(count));
    host_.diagnostic(base::DiagnosticLine("dragDrop")
                         .add("action", DropActionNames::diagnosticKind(decision.action))
                         .add("count", count)
                         .add("surface", drag_->onFolder ? "folder" : "main")
                         .text());

    // Read before the cleanup and passed on with the drop, so that the committer knows it too.
    const bool implicitSession = host_.isEditSessionImplicit();
    if (std::holds_alternative<DragDropResolver::DropAction::Cancel>(decision.action.value())) {
        cleanupVisuals();
        if (implicitSession) {
            host_.discardEditSession();
            host_.setEditing(false);
        }
        host_.render(false);
        return;
    }

    DropCommitter::Drop drop;
    drop.action = decision.action;
    // Copied, because cleanupState clears drag_ before the committer starts.
    drop.carried = *drag_;
    drop.implicitSession = implicitSession;
    drop.onNewPage = drag_->newPage;
    // The members are held while their landing runs; the single landing below and fly release them
    // when they finish.
    visuals_.holdLanding(drag_->members);
    services_.selection.clear(false);
    // The proxy goes one of three ways. A drop into a folder and a stack of two or more hand it to
    // the committer, while a single item is landed here and the committer is told so.
    if (decision.folderLanding) {
        drop.landing = DropCommitter::IntoFolder{*decision.folderLanding};
        drop.proxy = visuals_.takeProxy();
    } else if (count < 2) {
        visuals_.landProxy(visuals_.takeProxy(), decision.landingPoint, false,
                           [weak = weakFactory_.weak(), members = drag_->members] {
                               // The members were copied into this closure, since drag_ is gone by
                               // the time the landing ends.
                               if (weak) {
                                   weak->visuals_.releaseLanding(members);
                                   weak->host_.render(false);
                               }
                           });
        drop.landing = DropCommitter::Landed{};
    } else {
        drop.landing = DropCommitter::Scatter{point};
        drop.proxy = visuals_.takeProxy();
    }
    // Only the state is cleared, not the visuals: the proxy has been handed on and must stay on
    // screen for its landing.
    cleanupState();
    committer_.start(std::move(drop));
}

void DragController::cancel(std::string_view reason) {
    if (!drag_) {
        return;
    }
    host_.diagnostic(base::DiagnosticLine("dragCancelled").add("reason", reason).text());
    // Asked before the cleanup; an explicit edit session stays open after a cancelled drag, an
    // implicit one is discarded.
    const bool implicitSession = host_.isEditSessionImplicit();
    cleanupVisuals();
    if (implicitSession) {
        host_.discardEditSession();
        host_.setEditing(false);
    }
    host_.render(false);
}

// Once the flights end, all landings are cleared together and one render shows the items in their
// places again.
void DragController::fly(std::vector<DragVisuals::Flight> flights, double iconSide) {
    ItemMotion::fly(std::move(flights), iconSide, [weak = weakFactory_.weak()] {
        if (weak) {
            weak->visuals_.clearLandings();
            weak->host_.render(false);
        }
    });
}

// Ends the drag and its three waits but leaves the visuals, which is what finishDrag needs after
// handing the proxy on. Calling it without a drag is harmless, as the destructor may do.
void DragController::cleanupState() {
    drag_ = std::nullopt;
    for (base::TimerHandle* timer : {&dwellTimer_, &edgeTimer_, &folderExitTimer_}) {
        timer->cancel();
        *timer = {};
    }
    edgeDirection_ = std::nullopt;
}

void DragController::cleanupVisuals() {
    cleanupState();
    visuals_.removeProxy();
}

} // namespace velmora::presentation
