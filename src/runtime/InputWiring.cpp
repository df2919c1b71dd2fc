/*
 * Builds the run's input and carries gesture samples to the launcher's display. The constructor
 * makes the shortcut and hot-corner entries over the platform's parts or inert ones; wireInput()
 * then makes the provider, supervisor, conflict monitor, lifecycle and takeover, in an order that
 * lets later steps use earlier ones. Samples pass through the supervisor into consumeMeasured(),
 * while session events, conflicts and permission changes go by way of the lifecycle controller,
 * with applyEntries() deciding what may fire. Callbacks hold the wiring weakly, and isStopped_
 * keeps late work from switching entries on again after stopEntriesAndTakeover().
 */
#include "runtime/InputWiring.h"

#include "input/NullGestureInputProvider.h"
#include "input/StdoutDiagnosticsRecorder.h"
#include "platform/ui/WindowServer.h"
#include "presentation/launcher/LauncherViewController.h"
#include "presentation/window/LauncherWindowController.h"
#include "presentation/window/ScreenProviding.h"
#include "runtime/AppRuntime.h"
#include "runtime/ApplicationResignation.h"
#include "runtime/RuntimePlatform.h"

#include <cmath>

namespace velmora::runtime {

using diagnostics::DiagnosticCategory;
using input::GesturePhase;

namespace {

// A permission that is always given or never.
class FixedPermission final : public input::PermissionProbe {
public:
    explicit FixedPermission(bool granted) : granted_(granted) {}
    bool isGranted() const override { return granted_; }
    // Asks nobody: a request answers the same fixed value as isGranted().
    bool request() override { return granted_; }
    // Empty, so gestureRequirement() has nothing to tell when the platform gave no gesture
    // permission.
    std::string requirement() const override { return {}; }

private:
    bool granted_;
};

// A shortcut component with nothing to grab: names are kept, nothing ever fires.
class InertShortcuts final : public input::GlobalShortcutCenter {
public:
    // The handler is dropped, so an entry can register and switch itself as usual and simply never
    // hears a key.
    void onKeyDown(std::string_view, std::function<void()>) override {}
    void enable(std::string_view) override {}
    void disable(std::string_view) override {}
    std::optional<input::KeyboardShortcut> shortcut(std::string_view) const override {
        return std::nullopt;
    }
    void setShortcut(std::string_view, std::optional<input::KeyboardShortcut>) override {}
};

// Running applications of which none is ever seen.
class InertWorkspace final : public input::WorkspaceApplicationObserving {
public:
    std::unique_ptr<input::WorkspaceObservation> add(const std::string&, bool,
                                                     std::function<void()>) override {
        // An observation object rather than null, so that the caller holds one as it would from a
        // real workspace; the change callback is not kept.
        return std::make_unique<input::WorkspaceObservation>();
    }
    std::vector<std::int32_t> runningPIDs(const std::string&) const override { return {}; }
};

// The screen provider wins over the window server when both are present, and with neither the list
// is empty. The hot corner calls this through its environment, so the frames are read anew instead
// of being stored here.
std::vector<base::Rect> screenFrames(const RuntimePlatform& platform) {
    std::vector<base::Rect> frames;
    if (platform.screenProvider != nullptr) {
        for (const presentation::ScreenInfo& screen : platform.screenProvider->screens()) {
            frames.push_back(screen.frame);
        }
    } else if (platform.windowServer != nullptr) {
        for (const ui::Screen& screen : platform.windowServer->screens()) {
            frames.push_back(screen.frame);
        }
    }
    return frames;
}

} // namespace

// A permission the platform leaves out becomes one that is always granted, so a missing probe
// never blocks input.
InputWiring::InputWiring(AppRuntime& runtime, const RuntimePlatform& platform)
    : runtime_(runtime), platform_(platform),
      gesturePermission_(platform.input.gesturePermission
                             ? platform.input.gesturePermission
                             : std::make_shared<FixedPermission>(true)),
      accessibility_(platform.input.accessibility ? platform.input.accessibility
                                                  : std::make_shared<FixedPermission>(true)),
      facts_(std::make_unique<input::InputDiagnostics>(platform.inputDiagnostics)) {
    // shortcuts_ only points: at the platform's component, or at the inert one that
    // inertShortcuts_ owns. workspace_ follows the same pattern. Both must be set before anything
    // below or in wireInput() dereferences them.
    if (platform.input.shortcuts != nullptr) {
        shortcuts_ = platform.input.shortcuts;
    } else {
        inertShortcuts_ = std::make_unique<InertShortcuts>();
        shortcuts_ = inertShortcuts_.get();
    }
    if (platform.input.workspace != nullptr) {
        workspace_ = platform.input.workspace;
    } else {
        inertWorkspace_ = std::make_unique<InertWorkspace>();
        workspace_ = inertWorkspace_.get();
    }
    hotkeyEntry_ = std::make_unique<input::HotkeyEntry>(*shortcuts_);
    // The two queries below capture the platform, not this object, and so need no weak pointer:
    // the platform outlives the wiring.
    const RuntimePlatform* const source = &platform_;
    hotCornerEntry_ = std::make_unique<input::HotCornerEntry>(input::HotCornerEntry::Environment{
        .makeMonitors = platform.input.makePointerMonitors,
        .pointerLocation = [source] {
            return source->windowServer != nullptr ? source->windowServer->mouseLocation()
                                                   : base::Point{};
        },
        .screens = [source] { return screenFrames(*source); },
    });
}

// Covers a wiring destroyed without stopEntriesAndTakeover(); after that call both timers are
// already cancelled.
InputWiring::~InputWiring() {
    accessibilityWatch_.cancel();
    takeoverRebuild_.cancel();
}

// Static, so that a lifecycle callback can still answer with it when the wiring it held weakly is
// gone.
core::PreferencesDocument InputWiring::fallbackPreferences() {
    core::PreferencesDocument fallback;
    fallback.entries = {false, false, false, false};
    fallback.hotCorner = std::nullopt;
    return fallback;
}

// Reads the services at each call, so a preference changed during the run is seen at the next
// question.
core::PreferencesDocument InputWiring::inputPreferences() const {
    const coordinator::AppServices* services = runtime_.services();
    return services != nullptr ? services->effectivePreferences() : fallbackPreferences();
}

bool InputWiring::accessibilityTrusted() const {
    return accessibility_->isGranted();
}

int InputWiring::systemMajorVersion() const {
    return platform_.input.systemMajorVersion;
}

void InputWiring::logInput(std::string line) const {
    runtime_.logDiagnostic(DiagnosticCategory::input, std::move(line));
}

// The order matters: the conflict monitor needs the workspace, the lifecycle needs supervisor and
// monitor, and the conflict callback is installed before the monitor starts so that its first
// change is not lost. Preferences are applied after the monitor has started, and the session
// events come last, when the lifecycle can take them.
void InputWiring::wireInput() {
    if (isWired_) {
        return;
    }
    isWired_ = true;
    makeProvider();
    const base::WeakPtr<InputWiring> self = weakFactory_.weak();
    supervisor_ = std::make_unique<input::InputSupervisor>(
        provider_, [self](const input::GestureSample& sample) {
            if (!self) {
                return;
            }
            // The display gets the sample before the record is written. Only the closing phases
            // are recorded: a pinch of one began, forty changed and one ended sample gives
            // forty-two display calls and one "sessionEnded" record.
            self->consumeMeasured(sample);
            if (sample.phase == GesturePhase::ended || sample.phase == GesturePhase::cancelled) {
                self->recordDiagnostics("sessionEnded",
                                        std::string(input::toString(sample.phase)));
            }
        });
    recorder_ = platform_.input.recorder ? platform_.input.recorder
                                         : std::make_shared<input::StdoutDiagnosticsRecorder>();
    wireAdapterHooks();
    conflictMonitor_ = std::make_unique<input::LauncherConflictMonitor>(
        *workspace_, platform_.input.conflictingLauncher);
    makeLifecycle();
    wireTakeover();
    wireConflictChanges();
    conflictMonitor_->start();
    lifecycle_->applyCurrentPreferences();
    wireEntryTriggers();
    applyEntries();
    recordDiagnostics("providerStart",
                      "reduceMotion read-only: true maps scale to 1, show/hide unchanged");
    startLifecycleMonitor();
}

// The preference is read only here, so switching the preferred input later does not replace the
// provider of this run.
void InputWiring::makeProvider() {
    if (inputPreferences().preferredInput == core::PreferredInput::multitouch) {
        provider_ =
            std::make_shared<input::NullGestureInputProvider>(std::string(multitouchGatedReason));
        return;
    }
    auto adapter = std::make_shared<input::SystemGestureAdapter>(
        input::SystemGestureAdapter::Environment{gesturePermission_,
                                                 platform_.input.makeGestureTap},
        *platform_.uptimeClock, *platform_.wallClock);
    // adapter_ is a plain pointer into the object that provider_ owns, taken before the move
    // empties the local. It stays null for the gated provider, and code that reads it checks for
    // that.
    adapter_ = adapter.get();
    provider_ = std::move(adapter);
}

// The touch record is handed over as a shared_ptr with an empty owner: it points at the runtime's
// object but never deletes it, so only the runtime's longer life keeps it valid.
void InputWiring::wireAdapterHooks() {
    if (adapter_ == nullptr) {
        return;
    }
    // The runtime's record of the fingers, which the grid reads too; the runtime outlives it.
    adapter_->touchActivity =
        std::shared_ptr<input::TouchActivity>(std::shared_ptr<void>(), &runtime_.touchActivity());
    const base::WeakPtr<InputWiring> self = weakFactory_.weak();
    adapter_->onSystemPinchPhase = [self](GesturePhase phase) {
        if (self) {
            self->logInput("system pinch " + std::string(input::toString(phase)) +
                           " settle=" + self->settleStateWord());
        }
    };
    adapter_->onSessionShape = [self](const input::GestureShapeSummary& summary) {
        if (self) {
            self->logInput(summary.logLine() + " settle=" + self->settleStateWord());
        }
    };
    adapter_->onReadinessChanged = [self](const input::InputReadiness& readiness) {
        if (self) {
            self->recordDiagnostics("readinessChanged", input::InputDiagnostics::describe(readiness));
        }
    };
}

void InputWiring::makeLifecycle() {
    lifecycle_ = std::make_unique<input::InputLifecycleController>(
        *supervisor_, runtime_.display(), *conflictMonitor_, *platform_.mainScheduler);
    const base::WeakPtr<InputWiring> self = weakFactory_.weak();
    lifecycle_->preferences = [self] {
        return self ? self->inputPreferences() : fallbackPreferences();
    };
    // Answers whether losing the active state should hide the launcher. Without a wiring or a
    // window the answer is yes; a window held through a system dialog says no before the menu is
    // asked; otherwise the menu interaction decides.
    lifecycle_->shouldDismissOnResignActive = [self] {
        presentation::LauncherWindowController* window =
            self ? self->runtime_.windowController() : nullptr;
        if (window == nullptr) {
            return true;
        }
        if (window->holdsThroughSystemDialog()) {
            return false;
        }
        return window->menuInteraction().shouldDismissOnResign();
    };
    lifecycle_->onDidWake = [self] {
        if (self) {
            base::startTask(*self->platform_.mainExecutor, self->runtime_.refreshCatalogOnce(false));
        }
    };
    lifecycle_->onEvent = [self](const input::LifecycleEvent& event) {
        if (!self) {
            return;
        }
        // The record is written at once, but the entries are re-applied in a posted task, because
        // applyEntries() reads the lifecycle's lock state, which is settled only when the
        // controller is done.
        self->recordDiagnostics("lifecycle", event.printed());
        // After the controller has finished with the event.
        self->platform_.mainExecutor->post([self] {
            // Checked again, as the wiring may be gone by the time the posted task runs.
            if (self) {
                self->applyEntries();
            }
        });
    };
}

void InputWiring::wireConflictChanges() {
    const base::WeakPtr<InputWiring> self = weakFactory_.weak();
    conflictMonitor_->onChange = [self](bool isConflicting,
                                        const std::vector<std::int32_t>& claimants) {
        if (!self || !self->lifecycle_) {
            return;
        }
        // The lifecycle hears of the conflict before the view is drawn again, so the drawing
        // follows the new state.
        self->lifecycle_->handle(isConflicting ? input::LifecycleEvent::conflictBegan(claimants)
                                               : input::LifecycleEvent::conflictResolved());
        if (presentation::LauncherViewController* view = self->runtime_.viewController()) {
            view->render(false);
        }
    };
}

// Both triggers take the same path, re-arming input before the toggle; they differ only in the
// logged word.
void InputWiring::wireEntryTriggers() {
    const base::WeakPtr<InputWiring> self = weakFactory_.weak();
    hotkeyEntry_->onTrigger = [self] {
        if (self) {
            self->runtime_.logDiagnostic(DiagnosticCategory::entry, "custom shortcut");
            self->runtime_.rearmInputAndToggle();
        }
    };
    hotCornerEntry_->onTrigger = [self] {
        if (self) {
            self->runtime_.logDiagnostic(DiagnosticCategory::entry, "hot corner");
            self->runtime_.rearmInputAndToggle();
        }
    };
}

void InputWiring::startLifecycleMonitor() {
    std::vector<std::unique_ptr<input::LifecycleEventSource>> sources;
    if (platform_.input.makeLifecycleSources) {
        sources = platform_.input.makeLifecycleSources();
    }
    // The resignation source needs a window server; without one, only the platform's own sources
    // are watched.
    if (platform_.windowServer != nullptr) {
        sources.push_back(std::make_unique<ApplicationResignation>(*platform_.windowServer));
    }
    const base::WeakPtr<InputWiring> self = weakFactory_.weak();
    lifecycleMonitor_ = std::make_unique<input::LifecycleMonitor>(
        std::move(sources), [self](const input::LifecycleEvent& event) {
            if (self && self->lifecycle_) {
                self->lifecycle_->handle(event);
            }
        });
    lifecycleMonitor_->start();
}

// Passes the sample on unchanged; the phase alone picks the handler.
void InputWiring::consumeMeasured(const input::GestureSample& sample) {
    presentation::DisplayCoordinator& display = runtime_.display();
    switch (sample.phase) {
    case GesturePhase::began:
        display.handleBegan(sample);
        break;
    case GesturePhase::changed:
        display.handleChanged(sample);
        break;
    case GesturePhase::ended:
        display.handleEnded(sample);
        break;
    case GesturePhase::cancelled:
        display.handleCancelled(sample);
        break;
    }
}

void InputWiring::applyEntries() {
    const coordinator::AppServices* services = runtime_.services();
    // Before the services or the lifecycle exist there is nothing to decide from. After the stop
    // this return keeps a task posted earlier from switching the entries on again.
    if (services == nullptr || !lifecycle_ || isStopped_) {
        return;
    }
    const core::PreferencesDocument& preferences = services->effectivePreferences();
    // A locked session, a conflicting launcher or a missing accessibility permission each pause
    // both entries, whatever the preferences say.
    const bool paused = lifecycle_->isLocked() || conflictMonitor_->isConflicting() ||
                        !lifecycle_->accessibilityTrusted();
    const bool shortcut = !paused && preferences.entries.hotkey;
    // The stored corner counts only while its entry is on: unpaused, with hotCorner false and a
    // corner still stored, the result is none and the corner is switched off.
    const std::optional<core::ScreenCorner> corner =
        !paused && preferences.entries.hotCorner ? preferences.hotCorner : std::nullopt;
    hotkeyEntry_->apply(shortcut);
    hotCornerEntry_->apply(corner);
}

void InputWiring::rearm() {
    if (!lifecycle_) {
        return;
    }
    // Obstacles go first, so that the preferences applied below are not held back by them. A
    // running supervisor with its takeover tap installed, or with no takeover at all, is left
    // undisturbed. supervisor_ needs no check, since wireInput() makes it before lifecycle_.
    lifecycle_->clearObstacles();
    if (!supervisor_->isRunning() || (takeover_ && !takeover_->isTapInstalled())) {
        lifecycle_->applyCurrentPreferences();
    }
}

void InputWiring::presentedScreenLost() {
    if (lifecycle_) {
        lifecycle_->handle(input::LifecycleEvent::presentedScreenLost());
    }
}

void InputWiring::startAccessibilityWatch() {
    // The starting value is taken before the first tick, so that only a later change is logged and
    // acted on.
    lastAccessibilityTrusted_ = accessibilityTrusted();
    const base::WeakPtr<InputWiring> self = weakFactory_.weak();
    accessibilityWatch_ = platform_.mainScheduler->schedule(accessibilityWatchInterval, [self] {
        if (self) {
            self->accessibilityTick();
        }
    });
}

void InputWiring::accessibilityTick() {
    const bool trusted = accessibilityTrusted();
    // Acts on a change only. If the permission goes from false to true between two ticks, the next
    // one logs "accessibility granted; entries re-applied", and the ticks after it stay silent
    // until it changes again.
    if (trusted != lastAccessibilityTrusted_) {
        lastAccessibilityTrusted_ = trusted;
        runtime_.logDiagnostic(DiagnosticCategory::permission,
                               std::string("accessibility ") + (trusted ? "granted" : "revoked") +
                                   "; entries re-applied");
        if (lifecycle_) {
            lifecycle_->applyCurrentPreferences();
        }
        applyEntries();
    }
    // Keeps a tick from scheduling its successor once the run has stopped, which would undo the
    // cancelled watch.
    if (isStopped_) {
        return;
    }
    const base::WeakPtr<InputWiring> self = weakFactory_.weak();
    accessibilityWatch_ = platform_.mainScheduler->schedule(accessibilityWatchInterval, [self] {
        if (self) {
            self->accessibilityTick();
        }
    });
}

std::string InputWiring::settleStateWord() const {
    const presentation::DisplayState& state = runtime_.display().state();
    if (state.tracking() != nullptr) {
        return "tracking";
    }
    // While settling, the word names the goal and not the present picture: a launcher on its way
    // out already reads "hidden". Tracking is tested first, so fingers still in control win over
    // both.
    if (const auto* settling = state.settling()) {
        return settling->targetVisible ? "shown" : "hidden";
    }
    return state.isVisible() ? "shown" : "hidden";
}

void InputWiring::stopEntriesAndTakeover() {
    // Set before anything is stopped, so that a callback fired by the steps below finds
    // applyEntries() already closed.
    isStopped_ = true;
    if (lifecycleMonitor_) {
        lifecycleMonitor_->stop();
    }
    // The two entries exist since the constructor and need no check; the parts made by wireInput()
    // do, as the shutdown may come without it.
    hotCornerEntry_->stop();
    hotkeyEntry_->apply(false);
    if (takeover_) {
        takeover_->stop("application terminating");
    }
    // Nothing of input starts again after the run: no permission poll, no rebuild, no restart.
    accessibilityWatch_.cancel();
    takeoverRebuild_.cancel();
    takeoverRebuildPending_ = false;
    if (lifecycle_) {
        lifecycle_->cancelPendingRestart();
    }
    if (conflictMonitor_) {
        conflictMonitor_->stop();
    }
}

bool InputWiring::stopProvider() {
    // Also false before wireInput(), so the caller can ask without knowing how far the start came.
    if (!supervisor_ || !supervisor_->isRunning()) {
        return false;
    }
    supervisor_->stop();
    return true;
}

} // namespace velmora::runtime
