#pragma once

#include "base/Geometry.h"
#include "platform/ui/KeyEvent.h"
#include "platform/ui/MouseEvent.h"
#include "platform/ui/ScrollEvent.h"
#include "presentation/launcher/PressTracking.h"
#include "presentation/scene/PageSwipeTracker.h"
#include "presentation/scene/ScrollPagingReducer.h"

#include <memory>
#include <string>

namespace velmora::ui {
class Menu;
}

namespace velmora::presentation {

class InputHost;
class PageSlideController;
class PointerEvidence;

// Decides what the launcher's keys, scrolls, modifier changes, presses and context-menu
// requests mean: a focus move, a page turn or swipe, edit mode held by Option, a click on an
// item or on the background, the start of a drag. It hands every decision to the host and
// keeps only the state of the press and of the swipes. Main thread.
class InputController {
public:
    InputController(InputHost& host, PageSlideController& slides, PointerEvidence& evidence);

    InputController(const InputController&) = delete;
    InputController& operator=(const InputController&) = delete;

    // A key for the grid; false when it is not the launcher's (it goes on up the chain).
    bool handleKeyDown(const ui::KeyEvent& event);
    // A scroll of the wheel or the trackpad.
    void handleScroll(const ui::ScrollEvent& event);
    // The held modifiers changed: Option holds edit mode open.
    void handleFlagsChanged(const ui::KeyEvent& event);
    // A press, drag and release of the primary button.
    void handleMouseDown(const ui::MouseEvent& event);
    void handleMouseDragged(const ui::MouseEvent& event);
    void handleMouseUp(const ui::MouseEvent& event);
    // The menu for a secondary press, or none.
    std::shared_ptr<const ui::Menu> contextMenu(const ui::MouseEvent& event);

    // Puts the folder's swipe tracker back to idle, forgetting its samples.
    void resetFolderSwipe();

    // The press under way.
    const PressTracking& press() const { return press_; }
    // The main and folder swipe trackers.
    const PageSwipeTracker& swipe() const { return swipe_; }
    const PageSwipeTracker& folderSwipe() const { return folderSwipe_; }

private:
    using Phase = ScrollPagingReducer::ScrollEvent::Phase;

    // Whether the press is part of a trackpad gesture, judged at the press's time.
    bool isGesture(const ui::MouseEvent& event) const;
    void scrollMainPages(const ui::ScrollEvent& event, Phase phase, bool isMomentum);
    void scrollFolderPages(const ui::ScrollEvent& event, Phase phase, bool isMomentum);
    // The release's decision after the gesture, drag and band cases.
    std::string releaseAt(base::Point point);
    void note(const ui::MouseEvent& event, base::Point point, const char* type,
              const std::string& decision);

    static PageSwipeTracker::Tuning tuning();

    InputHost& host_;             // not owned; the controller
    PageSlideController& slides_; // not owned
    PointerEvidence& evidence_;   // not owned
    PressTracking press_ = {};
    ScrollPagingReducer scrollReducer_{120};
    PageSwipeTracker swipe_{tuning()};
    PageSwipeTracker folderSwipe_{tuning()};
};

} // namespace velmora::presentation
