/*
 * Turns keys, scrolls and mouse events into calls on the host and the slide controller. A press
 * runs from handleMouseDown through handleMouseDragged to handleMouseUp, with press_ carrying what
 * it may still become, such as a gesture, a background click, or an item's click or drag. Scrolls
 * go to the main or the folder swipe tracker by whether a folder is open, and to neither while a
 * drag runs. Where a key or click changes the scene, the new scene is set first and its effect or
 * render follows, so that the effect works on the new state.
 */
#include "presentation/launcher/InputController.h"

#include "base/Unicode.h"
#include "input/TouchActivity.h"
#include "platform/ui/Menu.h"
#include "presentation/launcher/InputHost.h"
#include "presentation/launcher/KeyCommand.h"
#include "presentation/launcher/PageSlideController.h"
#include "presentation/launcher/PointerEvidence.h"
#include "presentation/launcher/PressTargets.h"

#include <cmath>
#include <utility>
#include <variant>

namespace velmora::presentation {
namespace {

using Effect = LauncherSceneReducer::Effect;
using Output = PageSwipeTracker::Output;

// How far a press may wander and still be a click.
constexpr double kClickSlop = 5;

double distance(base::Point a, base::Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

ScrollPagingReducer::ScrollEvent::Phase phaseOf(ui::ScrollEvent::Phase phase) {
    using Paging = ScrollPagingReducer::ScrollEvent::Phase;
    switch (phase) {
    case ui::ScrollEvent::Phase::began:
        return Paging::began;
    case ui::ScrollEvent::Phase::changed:
        return Paging::changed;
    case ui::ScrollEvent::Phase::ended:
        return Paging::ended;
    case ui::ScrollEvent::Phase::cancelled:
        return Paging::cancelled;
    case ui::ScrollEvent::Phase::none:
    case ui::ScrollEvent::Phase::mayBegin:
    case ui::ScrollEvent::Phase::stationary:
        return Paging::none;
    }
    return Paging::none;
}

// Runs at the end of a scope, however it is left.
template <typename F> class AtExit {
public:
    explicit AtExit(F f) : f_(std::move(f)) {}
    ~AtExit() { f_(); }
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

private:
    F f_;
};

} // namespace

InputController::InputController(InputHost& host, PageSlideController& slides,
                                 PointerEvidence& evidence)
    : host_(host), slides_(slides), evidence_(evidence) {}

PageSwipeTracker::Tuning InputController::tuning() {
    return PageSwipeTracker::Tuning{6.0, 0.5, 350.0, 16.0, 0.08, 0.3};
}

void InputController::resetFolderSwipe() {
    folderSwipe_ = PageSwipeTracker(tuning());
}

bool InputController::handleKeyDown(const ui::KeyEvent& event) {
    const KeyCommand command = KeyCommand::of(event);
    switch (command.kind) {
    case KeyCommand::Kind::unhandled:
        return false;
    case KeyCommand::Kind::turnPage:
        slides_.turnPageFromKeyboard(command.pageDelta);
        return true;
    case KeyCommand::Kind::moveFocus:
        host_.moveFocus(command.direction);
        return true;
    case KeyCommand::Kind::returnKey: {
        auto step = host_.scene().returnKey(host_.content());
        host_.setScene(std::move(step.scene));
        host_.perform(step.effect);
        return true;
    }
    case KeyCommand::Kind::escape:
        // One press undoes one thing: a drag first, then a selection, and the scene's own escape
        // when there is neither.
        if (host_.hasDrag()) {
            host_.cancelInFlightDrag("escape");
        } else if (host_.hasSelection()) {
            host_.clearSelection(true);
        } else {
            auto step = host_.scene().escape();
            host_.setScene(std::move(step.scene));
            host_.perform(step.effect);
        }
        return true;
    case KeyCommand::Kind::deleteBackward:
        // Removes a whole grapheme, so an e followed by a combining accent goes in one press. With
        // an empty query the key still counts as handled and nothing is rendered.
        if (const std::string& query = host_.scene().query; !query.empty()) {
            host_.setScene(host_.scene().setQuery(base::unicode::droppingLastGrapheme(query)));
            host_.render(false);
        }
        return true;
    case KeyCommand::Kind::tab:
        host_.focusSearchField();
        return true;
    case KeyCommand::Kind::type:
        if (!host_.hasDrag()) { // typing never starts a search in the middle of a drag
            host_.typeIntoSearch(event, command.text);
        }
        return true;
    }
    return false;
}

void InputController::handleScroll(const ui::ScrollEvent& event) {
    const Phase phase = phaseOf(event.phase);
    const bool isMomentum = event.momentumPhase != ui::ScrollEvent::Phase::none;
    if (host_.hasDrag()) {
        // The drag turns pages at the edges; scrolling only keeps its sums.
        scrollReducer_ =
            scrollReducer_.handle({phase, event.scrollingDeltaX, event.scrollingDeltaY, isMomentum})
                .reducer;
        evidence_.noteScroll(event, phase, isMomentum, "drag");
        return;
    }
    if (host_.scene().openFolderID) {
        scrollFolderPages(event, phase, isMomentum);
    } else {
        scrollMainPages(event, phase, isMomentum);
    }
}

void InputController::scrollMainPages(const ui::ScrollEvent& event, Phase phase, bool isMomentum) {
    // A slide still running is brought to its end before the tracker is given the scene's page
    // below, so the new swipe starts from a settled page.
    if (phase == Phase::began) {
        slides_.finishSlideNow();
    }
    const double dx = event.scrollingDeltaX;
    const double dy = event.scrollingDeltaY;
    // Momentum after the fingers lift must not drive the pages further, and a NaN or infinite
    // delta would spoil the tracker's sums; neither reaches the tracker.
    if (isMomentum || !std::isfinite(dx) || !std::isfinite(dy)) {
        evidence_.noteScroll(event, phase, isMomentum, "none");
        return;
    }
    auto step = swipe_.handle(phase, dx, dy, event.timestamp, host_.scene().page,
                              host_.surfacePageCount(), host_.surfaceWidth());
    swipe_ = std::move(step.tracker);
    std::string decision = "none";
    if (std::holds_alternative<Output::Began>(step.output.value())) {
        slides_.beginSwipe();
        host_.render(false);
        decision = "began";
    } else if (const auto* moved = std::get_if<Output::Moved>(&step.output.value())) {
        slides_.followSwipe(moved->offset);
        // The cast drops the fraction for the evidence alone: an offset of -37.8 is noted as -37,
        // while the slide gets the full value.
        decision = "moved " + std::to_string(static_cast<long long>(moved->offset));
    } else if (const auto* turn = std::get_if<Output::Turn>(&step.output.value())) {
        decision = "ended turn=" + std::to_string(turn->by);
        slides_.slidePage(turn->by, turn->fromOffset);
    }
    evidence_.noteScroll(event, phase, isMomentum, decision);
}

void InputController::scrollFolderPages(const ui::ScrollEvent& event, Phase phase,
                                        bool isMomentum) {
    if (phase == Phase::began) {
        slides_.finishFolderSlideNow();
    }
    const double dx = event.scrollingDeltaX;
    const double dy = event.scrollingDeltaY;
    if (!isMomentum && std::isfinite(dx) && std::isfinite(dy)) {
        auto step = folderSwipe_.handle(phase, dx, dy, event.timestamp, host_.scene().folderPage,
                                        host_.openFolderPageCount(), host_.folderPageWidth());
        // Stored before slides_ is called, so that a resetFolderSwipe made during that call would
        // not be overwritten by this tracker.
        folderSwipe_ = std::move(step.tracker);
        if (std::holds_alternative<Output::Began>(step.output.value())) {
            slides_.beginFolderSwipe();
        } else if (const auto* moved = std::get_if<Output::Moved>(&step.output.value())) {
            slides_.followFolderSwipe(moved->offset);
        } else if (const auto* turn = std::get_if<Output::Turn>(&step.output.value())) {
            slides_.slideFolderPage(turn->by, turn->fromOffset);
        }
    }
    evidence_.noteScroll(event, phase, isMomentum, "folder");
}

void InputController::handleFlagsChanged(const ui::KeyEvent& event) {
    const LauncherSceneReducer& scene = host_.scene();
    if (event.modifiers.option) {
        // The isEditing test keeps a change of another modifier, with Option still down, from
        // starting the edit twice.
        if (!scene.isEditing && scene.query.empty() && !host_.hasDrag() &&
            host_.displayOptions().sort == core::SortMode::custom) {
            host_.beginOptionDrivenEdit();
        }
    } else if (host_.isOptionDrivenEdit() && scene.isEditing && !host_.hasDrag()) {
        // An edit begun in another way outlives Option. If Option is let go during a drag, nothing
        // ends here; the next modifier change after the drag, with Option up, ends the edit.
        host_.endOptionDrivenEdit();
    }
}

bool InputController::isGesture(const ui::MouseEvent& event) const {
    return PressTracking::isGesture(host_.trackpadTouches(),
                                    press_.pointerDownTime().value_or(event.timestamp));
}

void InputController::handleMouseDown(const ui::MouseEvent& event) {
    const base::Point p = host_.gridPoint(event);
    // Comes before isGesture, which asks press_ for the down time.
    press_.beginPress(event.timestamp);
    if (isGesture(event)) {
        press_.setGestureMade(true);
        note(event, p, "down", "gestureMade");
        return;
    }
    press_.setGestureMade(false);
    const std::optional<base::Rect> plate = host_.folderPlate();
    const std::vector<HitCell>& cells = plate ? host_.folderCells() : host_.mainCells();
    if (host_.scene().isEditing) {
        // Badges are tested before cells, so a press where the two overlap asks for deletion
        // rather than starting a drag. A folder's badge is passed over and the press goes on as an
        // ordinary one.
        if (const HitCell* badged = badgeCellAt(cells, p); badged && badged->item.isApp()) {
            press_.clearCandidate();
            note(event, p, "down", "deleteBadge");
            host_.requestDeletion(badged->item.appID());
            return;
        }
    }
    // A toggle left from an earlier press must not be taken by this one's release.
    press_.setCommandToggle(std::nullopt);
    if (event.modifiers.command && host_.selectionAllowed()) {
        host_.handleCommandPress(p);
        note(event, p, "down", "commandPress");
        return;
    }
    const HitCell* cell = nullptr;
    if (plate && !plate->contains(p)) {
        press_.clearCandidate();
        press_.setBackgroundPress(p);
        note(event, p, "down", "backgroundPress");
        return;
    }
    cell = cellAt(cells, p);
    if (cell == nullptr) {
        press_.clearCandidate();
        // On the plate but off its cells the press is swallowed: with no background press
        // recorded, its release is not a background click.
        if (plate) {
            note(event, p, "down", "panelSwallowed");
        } else {
            press_.setBackgroundPress(p);
            note(event, p, "down", "backgroundPress");
        }
        return;
    }
    const DragCandidate candidate{cell->item, p, plate.has_value()};
    // Nothing is opened yet: the release, the long press timer or a move past the slop settles
    // what the press becomes.
    press_.beginCandidate(candidate, host_.startLongPress(candidate));
    note(event, p, "down", "candidate");
}

void InputController::handleMouseDragged(const ui::MouseEvent& event) {
    // Once marked as a gesture, the press stays one until its release, even if the touches change.
    if (press_.isGestureMade()) {
        return;
    }
    const base::Point p = host_.gridPoint(event);
    if (host_.hasSelectionBand()) {
        host_.updateSelectionBand(p);
        return;
    }
    // Crossing the slop once is final; coming back does not make it a click again. From (100,
    // 100), a move to (103, 104) is exactly 5 away and still a click, while (104, 104) is about
    // 5.66 away and is not.
    if (const auto& start = press_.backgroundPressPoint();
        start && distance(p, *start) > kClickSlop) {
        press_.clearBackgroundPress();
        note(event, p, "dragged", "backgroundDragNotClick");
    }
    // Asked again here, since the touches may show a gesture only after the press began; a drag
    // already under way is then cancelled.
    if (isGesture(event)) {
        press_.setGestureMade(true);
        press_.clearBackgroundPress();
        host_.cancelInFlightDrag("gestureMade");
        note(event, p, "dragged", "gestureMade");
        return;
    }
    if (host_.hasDrag()) {
        host_.updateDragHover(p);
        return;
    }
    // A copy, because the candidate is cleared before beginDrag uses it.
    const std::optional<DragCandidate> candidate = press_.candidate();
    if (!candidate || distance(p, candidate->downPoint) <= kClickSlop) {
        return;
    }
    // With the candidate cleared, the release opens nothing either, and the sort notice shows once
    // per press rather than on each further move.
    if (!host_.scene().query.empty() || host_.isLayoutReadOnly()) {
        press_.clearCandidate();
    } else if (host_.displayOptions().sort != core::SortMode::custom) {
        press_.clearCandidate();
        host_.showSortNotice();
    } else {
        // The drag takes the candidate over: its release is a drop, not a click.
        press_.clearCandidate();
        host_.beginDrag(*candidate, p);
        note(event, p, "dragged", "dragBegan");
        host_.updateDragHover(p);
    }
}

void InputController::handleMouseUp(const ui::MouseEvent& event) {
    // Stopped first, so that the long press cannot fire for a press that is being settled.
    press_.cancelLongPress();
    const base::Point p = host_.gridPoint(event);
    std::string decision = "none";
    // Whatever the release decides, the press ends with it.
    const AtExit ending([&] {
        press_.reset();
        note(event, p, "up", decision);
    });
    if (press_.isGestureMade() || isGesture(event)) {
        host_.cancelInFlightDrag("gestureMade");
        decision = "gestureMade";
        return;
    }
    decision = releaseAt(p);
}

// The first match settles the release, so a drop or the end of a band is not also taken as a
// click.
std::string InputController::releaseAt(base::Point p) {
    if (host_.hasDrag()) {
        host_.finishDrag(p);
        return "drop";
    }
    if (host_.hasSelectionBand()) {
        host_.endSelectionBand();
        return "selectionBand";
    }
    if (const auto appID = press_.takeCommandToggle()) {
        host_.toggleSelection(*appID);
        return "commandToggle";
    }
    if (const auto& start = press_.backgroundPressPoint();
        start && distance(p, *start) <= kClickSlop) {
        // With a selection, a background click only clears it; it takes another click to reach the
        // scene.
        if (host_.hasSelection()) {
            host_.clearSelection(true);
            return "clearSelection";
        }
        auto step = host_.scene().clickBackground();
        host_.setScene(std::move(step.scene));
        host_.perform(step.effect);
        return "backgroundClick";
    }
    // No distance is tested here, since handleMouseDragged clears a candidate that goes past the
    // slop.
    const std::optional<DragCandidate> candidate = press_.candidate();
    if (!candidate) {
        return "none";
    }
    // The long press has already used this candidate up, so letting go must not open the item too.
    if (press_.candidateConsumedByLongPress()) {
        return "longPressRelease";
    }
    host_.clearSelection(false);
    if (candidate->item.isFolder()) {
        LauncherSceneReducer scene = host_.scene();
        scene.openFolderID = candidate->item.folderID();
        // Without these two resets, the page and focus from before would carry over into the newly
        // opened folder.
        scene.folderPage = 0;
        scene.focusIndex = std::nullopt;
        host_.setScene(std::move(scene));
        host_.perform(Effect::render());
    } else {
        host_.perform(Effect::openApp(candidate->item.appID()));
    }
    return "itemClick";
}

std::shared_ptr<const ui::Menu> InputController::contextMenu(const ui::MouseEvent& event) {
    if (host_.folderPlate() || host_.hasDrag() || !host_.scene().query.empty()) {
        return nullptr;
    }
    const base::Point p = host_.gridPoint(event);
    // An app's cell blocks the menu; a folder's cell gets the background menu just as empty space
    // does.
    if (const HitCell* cell = cellAt(host_.mainCells(), p); cell && cell->item.isApp()) {
        return nullptr;
    }
    note(event, p, "rightDown", "backgroundMenu");
    return host_.backgroundMenu();
}

void InputController::note(const ui::MouseEvent& event, base::Point point, const char* type,
                           const std::string& decision) {
    // Without a touch source the count is left out, which keeps it distinct from a count of zero.
    const input::TouchActivity* touches = host_.trackpadTouches();
    evidence_.notePointer(event, point, type, decision,
                          touches != nullptr ? std::optional(touches->touchingCount)
                                             : std::nullopt);
}

} // namespace velmora::presentation
