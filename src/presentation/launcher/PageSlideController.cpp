/*
 * Drives page turns for the main strip and the folder grid, each with a motion flag, a target page
 * and a token. A turn records its target, then either starts an animation whose completion calls
 * the finishing method or calls that method directly. Finishing commits the target through the
 * host, returns the offset to 0 and renders. The token ties a completion to the slide that started
 * it, so a late one has no effect. Warm-up runs beside this: a timer leads to a task that loads
 * icons, grants a budget of one view and renders.
 */
#include "presentation/launcher/PageSlideController.h"

#include "presentation/launcher/FolderPresenter.h"
#include "platform/ui/MotionSettings.h"
#include "presentation/launcher/MainSurface.h"
#include "presentation/launcher/PageSlideAnimation.h"
#include "presentation/launcher/SlideHost.h"
#include "presentation/views/FolderPanelView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace velmora::presentation {
namespace {

constexpr double kLeastFraction = 0.001;
constexpr double kWarmupDelay = 0.03;

// The page a strip at offset `x` shows, pages `width` wide, from page `page`.
std::int64_t pageAtOffset(std::int64_t page, double x, double width) {
    // Offsets grow negative towards later pages. With pages 400 wide, x = -250 gives 0.625,
    // rounded to 1, the next page; x = -150 gives 0.375 and stays. The lower bound of 1 keeps a
    // width of zero from dividing.
    return page + static_cast<std::int64_t>(std::round(-x / std::max(width, 1.0)));
}

} // namespace

PageSlideController::PageSlideController(SlideHost& host, MainSurface& surface,
                                         FolderPresenter& folders, base::Scheduler& scheduler,
                                         base::Executor& executor)
    : host_(host), surface_(surface), folders_(folders), scheduler_(scheduler),
      executor_(executor) {}

void PageSlideController::beginSwipe() {
    state_.showsNeighbourPages = true;
}

void PageSlideController::followSwipe(double x) {
    surface_.setStripOffset(x);
    highlightDots(x);
}

void PageSlideController::slidePage(std::int64_t delta, double fromOffset) {
    // A slide still running lands first, so the page read below is the one it was heading for and
    // `delta` counts from there.
    finishSlideNow();
    const std::int64_t count = host_.surfacePageCount();
    const std::int64_t page = host_.scene().page;
    const std::int64_t target = page + delta;
    const double width = host_.surfaceWidth();
    const bool valid = delta != 0 && target >= 0 && target < count;
    // A turn past either end, or a `delta` of 0, rests at 0. With a width of 400, one page forward
    // ends at -400.
    const double end = valid ? -width * static_cast<double>(delta) : 0;
    state_.showsNeighbourPages = true;
    // Rendered with the flag set, so the neighbours are laid out before the strip shows any part
    // of them.
    host_.render(false);
    surface_.setStripOffset(fromOffset);
    const double distance = std::abs(end - fromOffset);
    const double fraction = width < 1 ? distance : distance / width;
    // Set before the animation starts, because finishing reads the target from the state.
    state_.slideTarget = valid ? target : page;
    if (fraction > kLeastFraction && animateSlide(end, fraction)) {
        return;
    }
    // Nothing to animate, so the turn lands now; this also lowers the flag raised above.
    finishSlideNow();
}

bool PageSlideController::mayAnimate() const {
    return host_.isWindowVisible() && !ui::MotionSettings::reduceMotion();
}

bool PageSlideController::animateSlide(double endOffset, double fraction) {
    if (!mayAnimate()) {
        return false;
    }
    // A new number makes the completion of any earlier slide stale.
    const std::uint64_t token = ++state_.slideToken;
    // The dots switch to the destination as the slide starts, not when it lands.
    highlightDots(endOffset);
    PageSlideAnimation::run(surface_.pageStrip(), endOffset, fraction,
                            [weak = weakFactory_.weak(), token] {
                                if (weak && weak->state_.slideToken == token) {
                                    weak->finishSlideNow();
                                }
                            });
    return true;
}

void PageSlideController::finishSlideNow() {
    // The flag stands for a swipe or slide in progress, so calling this while at rest does
    // nothing.
    if (!state_.showsNeighbourPages) {
        return;
    }
    // Raised before the animations are removed: removal runs the completion, which would otherwise
    // match the token and enter this method again.
    ++state_.slideToken;
    surface_.pageStrip().layer().removeAllAnimations();
    // A swipe that has not been released has no target, and the scene keeps its page.
    if (state_.slideTarget && *state_.slideTarget != host_.scene().page) {
        host_.goToPage(*state_.slideTarget);
    }
    state_.slideTarget = std::nullopt;
    state_.showsNeighbourPages = false;
    // The offset returns to 0 together with the page change, since offsets are measured from the
    // scene's current page.
    surface_.setStripOffset(0);
    host_.render(false);
}

void PageSlideController::highlightDots(double x) {
    surface_.highlightDots(pageAtOffset(host_.scene().page, x, host_.surfaceWidth()));
}

void PageSlideController::activateMainDot(std::int64_t page) {
    if (host_.scene().openFolderID) {
        return;
    }
    const std::int64_t delta = page - host_.scene().page;
    if (std::llabs(delta) == 1) {
        slidePage(delta, 0);
    } else if (delta != 0) {
        finishSlideNow();
        host_.goToPage(page);
        host_.render(false);
    }
}

void PageSlideController::scheduleNeighbourWarmup() {
    if (state_.neighbourWarmupScheduled) {
        return;
    }
    state_.neighbourWarmupScheduled = true;
    scheduler_.schedule(kWarmupDelay, [weak = weakFactory_.weak()] {
        if (weak) {
            weak->runWarmupStep();
        }
    });
}

bool PageSlideController::isIdle() const {
    return !state_.showsNeighbourPages && !state_.folderMotion && host_.isIdleForWarmup();
}

void PageSlideController::runWarmupStep() {
    // Cleared first; otherwise the request for a later step below would be ignored as a duplicate.
    state_.neighbourWarmupScheduled = false;
    if (!host_.isWindowVisible()) {
        return; // the next render that skips a view asks again
    }
    if (!isIdle()) {
        scheduleNeighbourWarmup();
        return;
    }
    base::startTask(executor_, warmUp(weakFactory_.weak()));
}

// Static and given a weak pointer, because the controller may be destroyed while the task waits.
// The pointer is tested again after the wait, before any member is used.
base::Task<void> PageSlideController::warmUp(base::WeakPtr<PageSlideController> self) {
    if (!self) {
        co_return;
    }
    try {
        co_await self->host_.prewarmIcons();
    } catch (...) {
        // An icon that did not load shows the generic one; the views are built all the same.
    }
    if (!self) {
        co_return;
    }
    // A swipe or folder motion may have begun while the icons loaded; building views is then put
    // off to another step.
    if (!self->isIdle()) {
        self->scheduleNeighbourWarmup();
        co_return;
    }
    // Granted just before the render that is to spend it.
    self->state_.neighbourWarmBudget = 1;
    self->host_.render(false);
}

std::int64_t PageSlideController::takeWarmBudget() {
    // Reading resets the budget to 0, so one grant serves a single render.
    return std::exchange(state_.neighbourWarmBudget, 0);
}

void PageSlideController::beginFolderSwipe() {
    state_.folderMotion = true;
}

void PageSlideController::followFolderSwipe(double x) {
    folders_.setGridOffset(x);
    highlightFolderDots(x);
}

void PageSlideController::slideFolderPage(std::int64_t delta, double fromOffset) {
    // The folder may have closed during the swipe, leaving no grid to slide.
    if (folders_.panel() == nullptr || !host_.scene().openFolderID) {
        abandonFolderSwipe();
        return;
    }
    const double width = folders_.pageWidth();
    const std::int64_t current = host_.scene().folderPage;
    std::int64_t target = current + delta;
    double end = -width * static_cast<double>(delta);
    // On the last of three pages (index 2), a `delta` of 1 gives 3, which is out of range, so the
    // grid settles back on page 2.
    if (delta == 0 || target < 0 || target >= host_.openFolderPageCount()) {
        target = current;
        end = 0;
    }
    // Set here as well as by the swipe, so that every slide can finish.
    state_.folderMotion = true;
    state_.folderSlideTarget = target;
    folders_.setGridOffset(fromOffset);
    const double fraction = std::abs(end - fromOffset) / width;
    if (fraction > kLeastFraction && animateFolderSlide(end, fraction)) {
        return;
    }
    finishFolderSlideNow();
}

bool PageSlideController::animateFolderSlide(double endOffset, double fraction) {
    FolderPanelView* panel = folders_.panel();
    if (panel == nullptr || !mayAnimate()) {
        return false;
    }
    const std::uint64_t token = ++state_.folderSlideToken;
    highlightFolderDots(endOffset);
    PageSlideAnimation::run(panel->gridHost(), endOffset, fraction,
                            [weak = weakFactory_.weak(), token] {
                                if (weak && weak->state_.folderSlideToken == token) {
                                    weak->finishFolderSlideNow();
                                }
                            });
    return true;
}

void PageSlideController::finishFolderSlideNow() {
    if (!state_.folderMotion) {
        return;
    }
    // As for the main strip, the token moves on before the animations stop, so their completion
    // finds itself stale.
    ++state_.folderSlideToken;
    folders_.stopGridAnimations();
    // The target is a folder page, so it is dropped if no folder is open any more.
    if (state_.folderSlideTarget && host_.scene().openFolderID) {
        host_.goToPage(*state_.folderSlideTarget);
    }
    state_.folderSlideTarget = std::nullopt;
    state_.folderMotion = false;
    folders_.setGridOffset(0);
    host_.render(false);
}

void PageSlideController::abandonFolderSwipe() {
    // Unlike finishing, this discards the target and does not render; the dots are set back to the
    // scene's folder page by hand.
    host_.resetFolderSwipe();
    ++state_.folderSlideToken;
    folders_.stopGridAnimations();
    state_.folderSlideTarget = std::nullopt;
    state_.folderMotion = false;
    folders_.setGridOffset(0);
    highlightFolderDots(0);
}

void PageSlideController::highlightFolderDots(double x) {
    folders_.highlightDots(pageAtOffset(host_.scene().folderPage, x, folders_.pageWidth()));
}

void PageSlideController::activateFolderDot(std::int64_t page) {
    // Drops any pending target first, so a slide under way cannot land later and override the
    // clicked page.
    abandonFolderSwipe();
    host_.goToPage(page);
    host_.render(false);
}

void PageSlideController::turnPageFromKeyboard(std::int64_t delta) {
    const LauncherSceneReducer& scene = host_.scene();
    // Only the plain main pages slide. With a folder open or a search query present, the host
    // turns the page and one render shows it.
    if (!scene.openFolderID && scene.query.empty()) {
        slidePage(delta, 0);
        return;
    }
    if (scene.openFolderID) {
        abandonFolderSwipe();
    }
    host_.turnPage(delta);
    host_.render(false);
}

} // namespace velmora::presentation
