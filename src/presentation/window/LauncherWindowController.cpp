/*
 * Drives the launcher window and its menu-bar cover from the display coordinator's signals. The
 * start of a presentation picks the screen, places both windows, loads a backdrop and starts the
 * menu interaction; while it settles, a display link feeds elapsed time back to the coordinator,
 * whose progress sets opacity and scale. wasPresented_ marks a running presentation and is read
 * again after calls that may end it. Late results are turned away by tickets and tokens: one for
 * backdrops, one for system dialog holds. The windows can be rebuilt midway, so code must go
 * through the fields and not keep pointers to them.
 */
#include "presentation/window/LauncherWindowController.h"

#include "base/Clock.h"
#include "base/Executor.h"
#include "core/model/AccessibilityIdentifier.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowServer.h"
#include "presentation/display/DisplayCoordinator.h"
#include "presentation/display/ForegroundContext.h"
#include "presentation/scene/VisualProfile.h"
#include "presentation/window/LauncherMenuBindings.h"
#include "presentation/window/LauncherViewControlling.h"
#include "presentation/window/LauncherWindow.h"
#include "presentation/window/MenuBarCoverPanel.h"
#include "presentation/window/MenuBarInteraction.h"
#include "presentation/window/PresentationMetrics.h"
#include "presentation/window/ScreenSelector.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace velmora::presentation {
namespace {

// In seconds; caps the wait before a second try at activating the application after a system
// dialog.
constexpr double kLongestReactivationDelay = 0.2;

// A transaction whose changes take effect at once, without implicit animation.
class ImmediateChanges {
public:
    ImmediateChanges() { transaction_.setDisableActions(true); }

private:
    ui::Transaction transaction_;
};

// The plain colour the cover's mirror shows while there is no backdrop image.
ui::Color fallbackColor() {
    const VisualProfile& profile = VisualProfile::defaultProfile();
    return ui::Color::white(profile.backgroundFallbackWhite, profile.backgroundFallbackAlpha);
}

} // namespace

LauncherWindowController::LauncherWindowController(Services services,
                                                   LauncherViewControlling& viewController,
                                                   DisplayCoordinator& display,
                                                   const ScreenProviding& screenProvider,
                                                   ForegroundContext& foregroundContext,
                                                   MenuSampling menuSampling, Options options)
    : windowServer_(*services.windowServer), viewController_(viewController), display_(display),
      screenProvider_(screenProvider), foregroundContext_(foregroundContext),
      mainExecutor_(*services.mainExecutor), scheduler_(*services.scheduler),
      uptime_(*services.uptime), backgroundImage_(std::move(options.backgroundImage)),
      spaceCheck_(std::move(options.spaceCheck)), menuSampling_(std::move(menuSampling)) {
    // The windows must exist before they are configured, and both steps come before any callback
    // is registered, since the callbacks use the windows.
    makeWindows();
    configureWindows(std::nullopt);

    // The callbacks hold the controller weakly, so one that arrives after its destruction does
    // nothing.
    const auto weak = weakFactory_.weak();
    foregroundContext_.onExternalActivation = [weak](std::int32_t pid) {
        if (auto* self = weak.get()) {
            self->externalActivation(pid);
        }
    };
    foregroundContext_.onOwnActivation = [weak] {
        if (auto* self = weak.get()) {
            self->ownActivation();
        }
    };
    if (options.activeSpaces != nullptr) {
        spaceObservation_ = options.activeSpaces->observeActiveSpaceChanges([weak] {
            if (auto* self = weak.get()) {
                self->menuInteraction().activeSpaceChanged();
            }
        });
    }
    display_.onPresentationChanged.add([weak](double progress, bool isPresented) {
        if (auto* self = weak.get()) {
            self->presentationChanged(progress, isPresented);
        }
    });
    display_.onSettlingChanged.add([weak](bool settling) {
        if (auto* self = weak.get()) {
            self->settlingChanged(settling);
        }
    });
    screenObservation_ = screenProvider_.observeScreenParameters([weak] {
        if (auto* self = weak.get()) {
            self->screenParametersChanged();
        }
    });
}

LauncherWindowController::LauncherWindowController(Services services,
                                                   LauncherViewControlling& viewController,
                                                   DisplayCoordinator& display,
                                                   const ScreenProviding& screenProvider,
                                                   ForegroundContext& foregroundContext,
                                                   MenuSampling menuSampling)
    : LauncherWindowController(services, viewController, display, screenProvider, foregroundContext,
                               std::move(menuSampling), Options{}) {}

LauncherWindowController::~LauncherWindowController() {
    stopDisplayLink();
    backgroundTask_.cancel();
    for (const auto& timer : holdTimers_) {
        timer.cancel();
    }
    // The exchange empties the field before the closure runs, so an observation is cancelled once
    // at most.
    if (auto cancel = std::exchange(spaceObservation_, nullptr)) {
        cancel();
    }
    if (auto cancel = std::exchange(screenObservation_, nullptr)) {
        cancel();
    }
    foregroundContext_.onExternalActivation = nullptr;
    foregroundContext_.onOwnActivation = nullptr;
}

void LauncherWindowController::makeWindows() {
    coverPanel_ = std::make_unique<MenuBarCoverPanel>(windowServer_);
    window_ = std::make_unique<LauncherWindow>(windowServer_);
}

// Runs at construction without a screen and again from repairSpaceIfNeeded after a rebuild, then
// with the screen in use. bandFrame_ must already belong to that screen, as pickScreenAndPresent
// sees to.
void LauncherWindowController::configureWindows(const std::optional<ScreenInfo>& screen) {
    const std::shared_ptr<ui::View>& content = viewController_.view();
    if (content && window_->contentView() != content) {
        window_->setContentView(content);
    }
    const std::string searchField = core::accessibilityIdentifier("searchField");
    // Only the search field gets the controller's own field editor; null is the answer for other
    // fields. Looking the controller up weakly matters because the window stores this closure.
    window_->setFieldEditorProvider(
        [weak = weakFactory_.weak(), searchField](const ui::TextField& client) -> ui::FieldEditor* {
            auto* self = weak.get();
            if (self == nullptr || client.accessibilityIdentifier() != searchField) {
                return nullptr;
            }
            return &self->fieldEditor_;
        });
    if (screen) {
        window_->setFrame(screen->frame);
        coverPanel_->setFrame(bandFrame_);
        layOutMirror(screen->frame);
    }
    showMirrorBackground();
    window_->setAlphaValue(PresentationMetrics::clampedOpacity(progress()));
    updateCover();
}

void LauncherWindowController::layOutMirror(base::Rect screenFrame) {
    // A whole-screen copy of the backdrop hung from the panel's top edge (layer space runs
    // down from the top), so the panel shows the strip the launcher window shows below it.
    ImmediateChanges immediately;
    ui::Layer& mirror = coverPanel_->mirror();
    // The mirror is as large as the screen, not the panel. A 1440 by 900 screen puts its centre at
    // 720, 450, so its top edge meets the panel's.
    mirror.setBounds(base::Rect::make(0, 0, screenFrame.width(), screenFrame.height()));
    mirror.setPosition(base::Point{screenFrame.width() / 2, screenFrame.height() / 2});
}

void LauncherWindowController::showMirrorBackground() {
    ImmediateChanges immediately;
    ui::Layer& mirror = coverPanel_->mirror();
    mirror.setContents(currentBackground_);
    // The fallback colour is removed once there is an image, so it cannot show through the
    // picture.
    mirror.setBackgroundColor(currentBackground_ ? std::nullopt
                                                 : std::optional<ui::Color>(fallbackColor()));
}

// Called on each change of progress, so wasPresented_ is what tells the first call of a
// presentation from the later ones, and a real ending from a repeated one.
void LauncherWindowController::presentationChanged(double progress, bool isPresented) {
    (void)progress; // read from the coordinator, which is always current
    if (isPresented) {
        if (!wasPresented_) {
            // Set before the windows are placed, because placing them can dismiss the launcher and
            // re-enter this method; endPresentation then clears the flag, which the check below
            // notices.
            wasPresented_ = true;
            pickScreenAndPresent();
            if (!wasPresented_) {
                return; // ended while the windows were being placed
            }
        }
        applyDisplayFrame();
        wasPresented_ = display_.state().isPresented();
        return;
    }
    if (wasPresented_) {
        endPresentation();
    }
}

// Undoes what pickScreenAndPresent set up. The flag is cleared first so that a nested presentation
// change does not run the ending twice.
void LauncherWindowController::endPresentation() {
    wasPresented_ = false;
    stopDisplayLink();
    backgroundTask_.cancel();
    // Without a current ticket, a backdrop that finishes despite the cancel is refused by
    // acceptBackground.
    backgroundGeneration_.current.reset();
    window_->orderOut();
    coverPanel_->orderOut();
    menuInteraction().stop();
    display_.setPresentedScreenID(std::nullopt);
    foregroundContext_.finish(display_.lastHideReason());
}

// Places and shows the windows for a new presentation. With no screen under the mouse, both
// windows keep their earlier frames and no backdrop is requested, but they are still shown.
void LauncherWindowController::pickScreenAndPresent() {
    foregroundContext_.capture();
    const std::optional<ScreenInfo> screen =
        ScreenSelector::screenUnderMouse(screenProvider_, windowServer_.mouseLocation());
    if (screen) {
        const base::Rect frame = screen->frame;
        window_->setFrame(frame);
        display_.setPresentedScreenID(screen->id);
        const std::optional<ui::Screen> described = screenProvider_.display(frame);
        // A screen that cannot be described counts as having no inset and no space taken at its
        // top.
        const double inset = described ? described->safeAreaTopInset : 0;
        const double visibleTop = described ? described->visibleFrame.maxY() : frame.maxY();
        const double band = PresentationMetrics::bandHeight(
            windowServer_.statusBarThickness(), inset, frame.maxY(), visibleTop, frame.height());
        // Screen y runs up, so the band hangs from the top: a 1440 by 900 screen at the origin
        // with a band of 24 gives a strip from y 876 to 900.
        bandFrame_ = base::Rect::make(frame.minX(), frame.maxY() - band, frame.width(), band);
        coverPanel_->setFrame(bandFrame_);
        layOutMirror(frame);
        loadBackground(*screen);
    }
    // Opacity and scale are set before the window is ordered in, so it does not first appear with
    // the values of an earlier presentation.
    applyDisplayFrame();
    makeWindowKeyAndFront();
    viewController_.render(false);
    // Rendering may have ended the presentation; going on would bring the cover back after
    // endPresentation removed it.
    if (!wasPresented_) {
        return;
    }
    orderCoverFront();
    // A failed repair has already dismissed the launcher, and a successful one may still have
    // ended the presentation, so both are checked before the menu interaction starts. The window's
    // frame is read only now because the repair may have replaced the window.
    if (repairSpaceIfNeeded(screen) && wasPresented_) {
        menuInteraction().start(bandFrame_, window_->frame());
    }
}

void LauncherWindowController::makeWindowKeyAndFront() {
    window_->makeKeyAndOrderFront();
    // Repeated on each ordering, since a rebuilt window does not yet have the content view as its
    // first responder.
    window_->makeFirstResponder(viewController_.view().get());
}

void LauncherWindowController::orderCoverFront() {
    // Without a menu bar or a top panel there is no strip to cover.
    if (bandFrame_.isEmpty()) {
        coverPanel_->orderOut();
        return;
    }
    coverPanel_->orderFront();
}

double LauncherWindowController::progress() const {
    return display_.state().progress();
}

void LauncherWindowController::applyDisplayFrame() {
    window_->setAlphaValue(PresentationMetrics::clampedOpacity(progress()));
    ImmediateChanges immediately;
    applyScale(PresentationMetrics::contentScale(progress(), display_.reduceMotion()));
    updateCover();
}

// Scales the content about its centre and the backdrop the opposite way, so only the content seems
// to shrink.
void LauncherWindowController::applyScale(double scale) {
    const std::shared_ptr<ui::View>& content = viewController_.view();
    if (!content) {
        return;
    }
    ImmediateChanges immediately;
    ui::Layer& layer = content->layer();
    const base::Rect bounds = layer.bounds();
    // The anchor and position go together: bounds of 1000 by 800 give the position 500, 400, which
    // keeps the content centred at any scale.
    layer.setAnchorPoint(base::Point{0.5, 0.5});
    layer.setPosition(base::Point{bounds.midX(), bounds.midY()});
    layer.setTransform(ui::Transform3D::makeScale(scale, scale, 1));
    if (ui::Layer* background = viewController_.backgroundLayer()) {
        ImmediateChanges nested;
        // Drawn smaller than the screen, the content keeps a backdrop that still covers it.
        background->setTransform(scale > 0 && scale < 1
                                     ? ui::Transform3D::makeScale(1 / scale, 1 / scale, 1)
                                     : ui::Transform3D::identity());
    }
}

void LauncherWindowController::updateCover() {
    // The cover takes the same opacity as the launcher window, so the two fade as one surface.
    coverPanel_->setAlphaValue(PresentationMetrics::clampedOpacity(progress()));
    const double scale = PresentationMetrics::mirrorScale(progress(), display_.reduceMotion());
    ImmediateChanges immediately;
    coverPanel_->mirror().setTransform(ui::Transform3D::makeScale(scale, scale, 1));
}

// Starts the display link when settling begins and stops it when settling ends. A repeated start
// is ignored, which keeps lastTick_ and so the running time measurement.
void LauncherWindowController::settlingChanged(bool settling) {
    if (!settling) {
        stopDisplayLink();
        return;
    }
    if (isDisplayLinkRunning()) {
        return;
    }
    if (!displayLink_) {
        displayLink_ =
            std::make_unique<ui::DisplayLink>([weak = weakFactory_.weak()](ui::DisplayLink& link) {
                if (auto* self = weak.get()) {
                    self->tick(link);
                }
            });
    }
    // A time from an earlier run would make the first step as long as the pause between the runs.
    lastTick_.reset();
    displayLink_->start();
}

bool LauncherWindowController::isDisplayLinkRunning() const {
    return displayLink_ && displayLink_->isRunning();
}

void LauncherWindowController::stopDisplayLink() {
    // Stopped, not destroyed: this may run inside the link's own callback.
    if (displayLink_) {
        displayLink_->stop();
    }
    lastTick_.reset();
}

void LauncherWindowController::tick(const ui::DisplayLink& link) {
    // The link can still deliver a callback after settling has ended; it then stops itself without
    // advancing anything.
    if (!display_.state().settling()) {
        stopDisplayLink();
        return;
    }
    // The first tick has no predecessor and uses the frame's planned length: 10.000 with a target
    // of 10.016 gives 0.016. Later ticks use the time since the previous one, so a skipped frame
    // is made up for.
    const double elapsed =
        lastTick_ ? link.timestamp() - *lastTick_ : link.targetTimestamp() - link.timestamp();
    // Stored before the coordinator advances, because that step may end the settling, and
    // stopDisplayLink must have the last word on lastTick_.
    lastTick_ = link.timestamp();
    display_.tick(elapsed);
}

// Replaces any running request with one for this screen. A picture already shown for the same
// screen stays until the new result arrives.
void LauncherWindowController::loadBackground(const ScreenInfo& screen) {
    backgroundTask_.cancel();
    // Taking a new ticket makes the tickets of earlier requests stale, which matters when a
    // cancelled task still delivers.
    const PresentationGeneration::Ticket ticket = backgroundGeneration_.next(screen.id);
    // Another screen's picture never stands in while this one's is made.
    if (currentBackground_ && currentBackgroundScreenID_ != screen.id) {
        setBackground(nullptr);
    }
    if (!backgroundImage_) {
        return;
    }
    const ui::ColorSpace space = window_->colorSpace().value_or(ui::ColorSpace::sRGB);
    backgroundTask_ = base::startTask(
        mainExecutor_, backgroundJob(weakFactory_.weak(), backgroundImage_, screen, space, ticket));
}

// Parameters are taken by value because the coroutine outlives the call that starts it. The
// controller is looked up only after the wait, so a slow backdrop does not keep it alive.
base::Task<void> LauncherWindowController::backgroundJob(
    base::WeakPtr<LauncherWindowController> controller, BackgroundImage backgroundImage,
    ScreenInfo screen, ui::ColorSpace space, PresentationGeneration::Ticket ticket) {
    ImagePtr image;
    try {
        image = co_await backgroundImage(std::move(screen), space);
    } catch (...) {
        image = nullptr; // no backdrop: the plain colour shows
    }
    if (auto* self = controller.get()) {
        self->acceptBackground(ticket, std::move(image));
    }
}

void LauncherWindowController::acceptBackground(const PresentationGeneration::Ticket& ticket,
                                                ImagePtr image) {
    // Three things must still hold: the launcher is presented, this is the latest request, and its
    // screen is the one in use. A null image that passes is accepted too and brings up the plain
    // colour.
    if (!wasPresented_ || backgroundGeneration_.current != ticket ||
        display_.presentedScreenID() != ticket.screenID) {
        return;
    }
    currentBackgroundScreenID_ = ticket.screenID;
    setBackground(std::move(image));
}

// The one place that changes the image, so the launcher's backdrop and the cover's mirror stay the
// same picture.
void LauncherWindowController::setBackground(ImagePtr image) {
    currentBackground_ = std::move(image);
    viewController_.setBackgroundImage(currentBackground_);
    showMirrorBackground();
}

bool LauncherWindowController::isOnSpace() const {
    // A check given in the options takes the place of the window's own answer.
    return spaceCheck_ ? spaceCheck_(*window_) : window_->isOnActiveSpace();
}

void LauncherWindowController::reorderWindows() {
    makeWindowKeyAndFront();
    orderCoverFront();
}

// Tries ever stronger measures until the window is on the active space: set the behaviour again,
// then build new windows, then give up and dismiss. Returns true as soon as one works;
// onSpaceRepair is told of each stage before it runs.
bool LauncherWindowController::repairSpaceIfNeeded(const std::optional<ScreenInfo>& screen) {
    if (isOnSpace()) {
        return true;
    }
    if (onSpaceRepair) {
        onSpaceRepair("reassert");
    }
    window_->orderOut();
    coverPanel_->orderOut();
    // The bits are saved and cleared first, so that setting them again is a real change and not a
    // repeat of the present value.
    const std::uint64_t windowBehavior = window_->collectionBehavior();
    const std::uint64_t coverBehavior = coverPanel_->collectionBehavior();
    window_->setCollectionBehavior(0);
    coverPanel_->setCollectionBehavior(0);
    window_->setCollectionBehavior(windowBehavior);
    coverPanel_->setCollectionBehavior(coverBehavior);
    reorderWindows();
    if (isOnSpace()) {
        return true;
    }

    if (onSpaceRepair) {
        onSpaceRepair("recreate");
    }
    window_->orderOut();
    coverPanel_->orderOut();
    // The content leaves the old window before the new one takes it.
    window_->setFieldEditorProvider(nullptr);
    window_->setContentView(std::make_shared<ui::View>());
    // This destroys the old windows, so the new ones need their content, frames and field editor
    // from configureWindows before they are ordered in.
    makeWindows();
    configureWindows(screen);
    reorderWindows();
    if (isOnSpace()) {
        return true;
    }

    if (onSpaceRepair) {
        onSpaceRepair("unresolved");
    }
    display_.dismiss(DismissReason::background);
    return false;
}

// Acts only when the screen in use has gone; when nothing is presented or the screen is still
// listed, it changes nothing.
void LauncherWindowController::screenParametersChanged() {
    const std::optional<std::string>& presented = display_.presentedScreenID();
    if (!presented) {
        return;
    }
    const std::vector<ScreenInfo> screens = screenProvider_.screens();
    const bool attached =
        std::any_of(screens.begin(), screens.end(),
                    [&](const ScreenInfo& screen) { return screen.id == *presented; });
    if (attached) {
        return; // the same screen, perhaps with a new frame
    }
    display_.dismiss(DismissReason::screenLost);
    if (onPresentedScreenLost) {
        onPresentedScreenLost();
    }
}

// From here until the hold is released, externalActivation ignores other applications. The raised
// token disarms timers left by an earlier hold that was ending.
SystemDialogHold LauncherWindowController::beginSystemDialogHold(SystemDialogHold::Ending ending) {
    ++systemDialogHoldToken_;
    dropActivationObservation();
    holdsThroughSystemDialog_ = true;
    return SystemDialogHold(weakFactory_.weak(), std::move(ending));
}

// Does not release the hold at once: it lasts until the application becomes active again or the
// grace period runs out, whichever comes first. A second try at activation is made in between.
void LauncherWindowController::endSystemDialogHold(const SystemDialogHold::Ending& ending) {
    if (window_->isVisible()) {
        activateApplication();
    }
    // Both timers below carry this token, so a newer hold or ending makes them do nothing when
    // they fire.
    const std::uint64_t token = ++systemDialogHoldToken_;
    dropActivationObservation();

    const auto weak = weakFactory_.weak();
    std::function<bool()> isActive = ending.isActive;
    // An ending without its own functions falls back on the foreground context and on
    // activateApplication.
    if (!isActive) {
        isActive = [weak] {
            auto* self = weak.get();
            return self != nullptr && self->foregroundContext_.isActive();
        };
    }
    std::function<void()> reactivate = ending.reactivate;
    if (!reactivate) {
        reactivate = [weak] {
            if (auto* self = weak.get()) {
                self->activateApplication();
            }
        };
    }
    // Drops handles of finished timers so that the list does not grow with each dialog; the
    // destructor cancels the rest.
    std::erase_if(holdTimers_, [](const base::TimerHandle& timer) { return !timer.isActive(); });
    // Half the grace period, but no more than the cap: a grace of 0.3 gives 0.15 and a grace of 1
    // gives 0.2, so the second try comes before the grace ends.
    const double reactivationDelay = std::min(0.5 * ending.grace, kLongestReactivationDelay);
    holdTimers_.push_back(
        scheduler_.schedule(reactivationDelay, [weak, token, isActive, reactivate] {
            auto* self = weak.get();
            if (self != nullptr && self->systemDialogHoldToken_ == token &&
                self->holdsThroughSystemDialog_ && self->window_->isVisible() && !isActive()) {
                reactivate();
            }
        }));
    // From now on ownActivation may release the hold early.
    activationObservationToken_ = token;
    holdTimers_.push_back(scheduler_.schedule(
        ending.grace, [weak, token, isActive, onStillInactive = ending.onStillInactive] {
            auto* self = weak.get();
            if (self == nullptr || self->systemDialogHoldToken_ != token ||
                !self->holdsThroughSystemDialog_) {
                return;
            }
            self->dropActivationObservation();
            // The hold is released before onStillInactive runs, so that callback may begin a new
            // hold without having it cleared here.
            self->holdsThroughSystemDialog_ = false;
            if (!isActive() && onStillInactive) {
                onStillInactive();
            }
        }));
}

void LauncherWindowController::ownActivation() {
    // The stored token exists only after a hold has started ending, so an activation during the
    // dialog itself leaves the hold in place. Once released here, the grace timer finds no hold
    // and skips onStillInactive.
    if (activationObservationToken_ && *activationObservationToken_ == systemDialogHoldToken_) {
        dropActivationObservation();
        holdsThroughSystemDialog_ = false;
    }
}

void LauncherWindowController::dropActivationObservation() {
    activationObservationToken_.reset();
}

void LauncherWindowController::activateApplication() {
    windowServer_.activateApplication();
    // Only a visible window is made key, so a hidden launcher does not take the keyboard.
    if (window_->isVisible()) {
        window_->makeKeyWindow();
    }
}

void LauncherWindowController::externalActivation(std::int32_t pid) {
    if (holdsThroughSystemDialog_) {
        return; // the password dialog's own activation
    }
    menuInteraction().activated(pid);
}

// Built on first use and then kept, also when the windows are rebuilt, because its closures read
// the window fields on each call.
MenuBarInteraction& LauncherWindowController::menuInteraction() {
    if (!menuInteraction_) {
        menuInteraction_ =
            std::make_unique<MenuBarInteraction>(LauncherMenuBindings::environment(*this));
    }
    return *menuInteraction_;
}

// Ends any presentation without reporting a hide reason, and stops the foreground context instead
// of finishing it. With wasPresented_ cleared, a later signal that the launcher is hidden does not
// run endPresentation.
void LauncherWindowController::shutdown() {
    stopDisplayLink();
    backgroundTask_.cancel();
    backgroundGeneration_.current.reset();
    window_->orderOut();
    coverPanel_->orderOut();
    menuInteraction().stop();
    foregroundContext_.stop();
    wasPresented_ = false;
}

} // namespace velmora::presentation
