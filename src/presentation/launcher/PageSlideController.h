#pragma once

#include "base/Executor.h"
#include "base/Scheduler.h"
#include "base/Task.h"
#include "base/WeakPtr.h"
#include "presentation/launcher/SlideState.h"

#include <cstdint>

namespace velmora::presentation {

class FolderPresenter;
class MainSurface;
class SlideHost;

// Turns pages: the main page strip and the open folder's grid follow a swipe, then slide on to
// the next page or back where they were, eased, and the dots follow; without a visible window or
// with reduced motion a turn lands at once. While the launcher stands idle it builds the item
// views of the pages off screen, one view per step. The only writer of the slide state. Main
// thread; slide completions and warm-up steps hold it weakly.
class PageSlideController {
public:
    // Warm-up steps are timed on `scheduler` and run their tasks on `executor`, the main
    // thread's; both outlive the controller.
    PageSlideController(SlideHost& host, MainSurface& surface, FolderPresenter& folders,
                        base::Scheduler& scheduler, base::Executor& executor);

    PageSlideController(const PageSlideController&) = delete;
    PageSlideController& operator=(const PageSlideController&) = delete;

    // Main pages.
    // A swipe over the main pages began: the neighbouring pages are laid out beside the shown one.
    void beginSwipe();
    // The fingers moved the strip to offset `x`: it follows, and so do the dots.
    void followSwipe(double x);
    // Slides `delta` pages (0 settles back) from the strip's offset `fromOffset`.
    void slidePage(std::int64_t delta, double fromOffset);
    // Completes a running slide or swipe at once: its target becomes current, the strip rests.
    void finishSlideNow();
    // Lights the dot of the page the strip shows at offset `x`.
    void highlightDots(double x);
    // A click on main dot `page`: a neighbour slides, a farther page is jumped to; nothing while
    // a folder is open.
    void activateMainDot(std::int64_t page);
    // Asks for a step that builds one more off-screen view once the launcher is idle, 0.03 s
    // from now; nothing when one is already asked for.
    void scheduleNeighbourWarmup();
    // The budget of new off-screen views for this render, now spent.
    std::int64_t takeWarmBudget();

    // Folder pages.
    // A swipe over the folder's pages began.
    void beginFolderSwipe();
    // The fingers moved the folder's grid to offset `x`.
    void followFolderSwipe(double x);
    // Slides the folder's grid `delta` pages (0 settles back) from offset `fromOffset`.
    void slideFolderPage(std::int64_t delta, double fromOffset);
    // Completes a running folder slide at once; nothing unless one runs.
    void finishFolderSlideNow();
    // Stops a folder swipe or slide without turning: the grid goes back to rest.
    void abandonFolderSwipe();
    // Lights the folder dot of the page the grid shows at offset `x`.
    void highlightFolderDots(double x);
    // A click on folder dot `page`.
    void activateFolderDot(std::int64_t page);

    // The Command-arrow page turn: the main pages slide; the open folder's pages and the search
    // result pages turn at once.
    void turnPageFromKeyboard(std::int64_t delta);

    // The slide state.
    const SlideState& state() const { return state_; }

private:
    // The eased move of the strip (the folder's grid) from where it is to `endOffset`; false
    // when it does not run, and the caller finishes at once.
    bool animateSlide(double endOffset, double fraction);
    bool animateFolderSlide(double endOffset, double fraction);
    bool mayAnimate() const;
    // One warm-up step, and whether it may build now.
    void runWarmupStep();
    bool isIdle() const;
    static base::Task<void> warmUp(base::WeakPtr<PageSlideController> self);

    SlideHost& host_;            // not owned; the controller
    MainSurface& surface_;       // not owned
    FolderPresenter& folders_;   // not owned
    base::Scheduler& scheduler_; // not owned
    base::Executor& executor_;   // not owned
    SlideState state_ = {};
    base::WeakPtrFactory<PageSlideController> weakFactory_{this};
};

} // namespace velmora::presentation
