/*
 * Connects the running launcher to its surrounding surfaces: the status item, the settings and
 * onboarding panels, the background menu, the updater and the legacy restore offer. start()
 * installs the callbacks once; afterwards preference, launcher and update events arrive through
 * them, and preferencesChanged() is the common point that brings the surfaces up to date. User
 * commands are mostly passed on to the actions object, which reaches back through the environment
 * built here. Callbacks hold weak references to the shell, so one that fires after its destruction
 * does nothing. The settings panel can follow the launcher's fade, which the shell tracks in
 * settingsFollowLauncher_.
 */
#include "runtime/ProductShell.h"

#include "base/Executor.h"
#include "base/Scheduler.h"
#include "coordinator/AppServices.h"
#include "presentation/window/ActiveSpaceObserving.h"
#include "runtime/InputWiring.h"
#include "shell/BackgroundMenuBuilder.h"
#include "update/UpdateService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace velmora::runtime {
namespace {

using diagnostics::DiagnosticCategory;

const char* flag(bool value) {
    return value ? "true" : "false";
}

} // namespace

// The environment plays no part in the answer; the launch mode's kind decides alone.
bool ProductShell::isEnabled(const LaunchMode& mode, const LaunchMode::Environment&) {
    return mode.kind() == LaunchMode::Kind::normal;
}

// The panels and the main executor are dereferenced here and must be present. The actions are
// built in the body because actionsEnvironment() reads members that have to be initialised first.
ProductShell::ProductShell(AppRuntime& runtime, LaunchMode mode, ProductShellPlatform platform)
    : runtime_(runtime), mode_(std::move(mode)), platform_(std::move(platform)),
      legacyRestore_(runtime) {
    legacyOffer_ = std::make_unique<shell::LegacyRestoreOffer>(
        legacyRestore_, static_cast<shell::LegacyRestoreHost&>(*this), *platform_.panels,
        *runtime_.platform().mainExecutor);
    actions_ = std::make_unique<ProductShellActions>(actionsEnvironment(),
                                                     *runtime_.platform().mainExecutor);
}

ProductShell::~ProductShell() {
    if (stopObservingSpaces_) {
        // Ends the subscription made in start(); it is empty when there was no observer.
        stopObservingSpaces_();
    }
}

// The callbacks hold the runtime by reference, so it must outlive the actions, while the shell is
// reached through a weak reference.
ProductShellActions::Environment ProductShell::actionsEnvironment() {
    AppRuntime& runtime = runtime_;
    ProductShellActions::Environment environment;
    environment.services = platform_.services;
    environment.diagnosticsLog = [&runtime] { return runtime.diagnosticsLog(); };
    environment.logDiagnostic = [&runtime](DiagnosticCategory category, std::string line) {
        runtime.logDiagnostic(category, std::move(line));
    };
    environment.diagnosticsSummary = [&runtime] { return runtime.diagnosticsSummary(); };
    // The log takes each line in order on its own executor, ahead of the export.
    environment.pendingDiagnosticWrites = {};
    // Without an update service checkForUpdatesNow stays unset; checkForUpdates() tests for the
    // service before it turns to the actions.
    if (update::UpdateService* updates = runtime.updates()) {
        environment.checkForUpdatesNow = [updates] { return checkNow(updates); };
    }
    environment.updatePreferences = [&runtime](PreferencesChange change) {
        return runtime.updatePreferences(std::move(change));
    };
    environment.temporaryRoot = runtime.platform().temporaryRoot;
    if (platform_.actions) {
        // The fields assigned after this call have the last word over anything the platform puts
        // in them.
        platform_.actions(environment, runtime.input().accessibility());
    }
    environment.isPermissionGranted = [&runtime] { return runtime.input().accessibilityTrusted(); };
    environment.terminateApplication = platform_.terminate;
    const Weak self = weakFactory_.weak();
    // Stores the message without redrawing; `refresh` below is what brings it to the surfaces.
    environment.setLastMessage = [self](std::optional<std::string> message) {
        if (self) {
            self->lastMessage_ = std::move(message);
        }
    };
    environment.refresh = [self] {
        if (self) {
            self->preferencesChanged();
        }
    };
    return environment;
}

// A function of its own, not a coroutine lambda: the parameter lives in the coroutine's frame,
// whereas a lambda's captures would go with the lambda. The service must last until the check
// ends.
base::Task<void> ProductShell::checkNow(update::UpdateService* service) {
    co_await service->checkNow();
}

void ProductShell::start() {
    // A second call returns here, so handlers and observers are not installed twice.
    if (std::exchange(started_, true)) {
        return;
    }
    const Weak self = weakFactory_.weak();
    base::Executor& mainExecutor = *runtime_.platform().mainExecutor;
    runtime_.preferences().onPreferencesChanged = [self] {
        if (self) {
            self->preferencesChanged();
        }
    };
    // After the handlers the window controller and the runtime put there during bootstrap.
    runtime_.display().onPresentationChanged.add([self](double, bool isPresented) {
        if (self) {
            self->followLauncher(isPresented);
        }
    });
    if (presentation::ActiveSpaceObserving* spaces = runtime_.platform().activeSpaces) {
        // The returned function undoes the subscription and is kept for the destructor.
        stopObservingSpaces_ = spaces->observeActiveSpaceChanges([self] {
            if (self) {
                self->activeSpaceChanged();
            }
        });
    }
    if (presentation::LauncherViewController* view = runtime_.viewController()) {
        view->backgroundMenuProvider = [self]() -> std::shared_ptr<const ui::Menu> {
            if (!self) {
                return nullptr;
            }
            // Built anew on each request, so the menu reflects the settings at the moment it
            // opens.
            return shell::BackgroundMenuBuilder::make(self->settingsSnapshot(), self);
        };
    }
    if (update::UpdateService* updates = runtime_.updates()) {
        updates->setPanelVisible([self] { return self && self->hasVisiblePanel(); });
        updates->setOnActivityChanged([self] {
            if (self) {
                self->preferencesChanged();
            }
        });
    }
    // The icon is brought in line first; the handlers above are already in place for whatever the
    // steps below set off.
    applyStatusItem();
    base::startTask(mainExecutor, runtime_.registerLoginItemIfNeeded(platform_.services));
    const coordinator::AppServices* services = runtime_.services();
    // The flag is written when the onboarding panel closes, so a run that ends with the panel
    // still open shows it again next time.
    if (services != nullptr && !services->effectivePreferences().onboardingShown) {
        showOnboarding();
    }
    legacyOffer_->offerOnFirstOpen();
}

bool ProductShell::showsMenuBarIcon() const {
    const coordinator::AppServices* services = runtime_.services();
    // Without services there are no preferences to consult, and the icon is shown.
    return services == nullptr || services->effectivePreferences().showMenuBarIcon;
}

// Shared by saved changes, failed saves, updater activity and new messages. It may create the
// settings controller, but refreshes the model only while that has a host.
void ProductShell::preferencesChanged() {
    applyStatusItem();
    shell::SettingsModel& model = settingsController().model();
    if (model.host() != nullptr) {
        model.refresh();
    }
    if (onboarding_) {
        onboarding_->refresh();
    }
}

shell::SettingsPanelController& ProductShell::settingsController() {
    // Created on first use and kept, so later openings show the same panel and model.
    if (!settingsController_) {
        settingsController_ = std::make_unique<shell::SettingsPanelController>(
            *platform_.panels, *runtime_.platform().mainScheduler, weakFactory_.weak());
        settingsController_->onClose = [self = weakFactory_.weak()] {
            if (self) {
                // Looked up at closing time, so the updater is told only if there is one then.
                if (update::UpdateService* updates = self->runtime_.updates()) {
                    updates->settingsClosed();
                }
            }
        };
    }
    return *settingsController_;
}

// Null when the platform has no status bar. Once created the controller stays, and apply() is
// given the wish to show or hide the icon.
shell::StatusItemController* ProductShell::statusItem() {
    if (!statusItem_ && platform_.statusBar != nullptr) {
        statusItem_ = std::make_unique<shell::StatusItemController>(
            *platform_.statusBar, weakFactory_.weak(), platform_.applicationCommands);
    }
    return statusItem_.get();
}

void ProductShell::applyStatusItem() {
    if (shell::StatusItemController* item = statusItem()) {
        item->apply(showsMenuBarIcon());
    }
}

bool ProductShell::hasVisiblePanel() const {
    // Tests the pointer directly instead of calling settingsController(), so asking the question
    // creates no panel.
    const bool settings = settingsController_ && settingsController_->panel().isVisible();
    const bool onboarding = onboarding_ && onboarding_->panel().isVisible();
    shell::LegacyRestorePromptController* prompt = legacyOffer_->prompt();
    return settings || onboarding || (prompt != nullptr && prompt->panel().isVisible());
}

double ProductShell::clampedProgress() const {
    const double progress = runtime_.display().state().progress();
    // Handled before the clamp, because std::clamp would hand a NaN straight through. Otherwise
    // 1.3 becomes 1 and -0.2 becomes 0.
    if (!std::isfinite(progress)) {
        return 1;
    }
    return std::clamp(progress, 0.0, 1.0);
}

void ProductShell::showSettings() {
    legacyOffer_->refreshRestorable();
    shell::SettingsPanelController& controller = settingsController();
    // followLauncher() may have left the panel partly transparent; an explicit opening starts
    // opaque.
    controller.panel().setAlpha(1);
    // Decided anew at each opening: a panel opened over the fully shown launcher fades and closes
    // with it, while one opened at other times starts out independent.
    settingsFollowLauncher_ = isLauncherFullyShown();
    controller.show(isLauncherOnScreen());
    // The starting point from which activeSpaceChanged() measures.
    settingsShownAt_ = runtime_.platform().uptimeClock->now();
    // The line is written after a delay and reads the panel's state at that time, not at the
    // moment of opening.
    runtime_.platform().mainScheduler->schedule(settingsShownLineDelay,
                                                [self = weakFactory_.weak()] {
                                                    if (self) {
                                                        self->logSettingsShown();
                                                    }
                                                });
}

void ProductShell::logSettingsShown() {
    const shell::PanelWindow& panel = settingsController().panel();
    runtime_.logDiagnostic(
        DiagnosticCategory::system,
        std::string("settings shown onActiveSpace=") + flag(panel.isOnActiveSpace()) +
            " visible=" + flag(panel.isVisible()) + " launcherShown=" + flag(isLauncherOnScreen()));
}

// Called on each presentation change. A following panel takes the launcher's progress as its
// opacity, so 0.4 gives 0.4, and closes when the launcher goes. An independent panel is raised
// above the launcher and returns to the normal level afterwards.
void ProductShell::followLauncher(bool isPresented) {
    shell::PanelWindow& panel = settingsController().panel();
    if (!panel.isVisible()) {
        // A hidden panel forgets the link, so it cannot carry over to a later opening.
        settingsFollowLauncher_ = false;
        return;
    }
    if (isPresented) {
        // An independent panel joins once the launcher is fully shown, and from then on fades out
        // with it.
        if (isLauncherFullyShown()) {
            settingsFollowLauncher_ = true;
        }
        if (settingsFollowLauncher_) {
            panel.setAlpha(clampedProgress());
        } else {
            panel.setLevel(shell::PanelLevel::aboveLauncher);
        }
        return;
    }
    if (settingsFollowLauncher_) {
        panel.close();
        // Restored after closing, since the fade may have ended near 0.
        panel.setAlpha(1);
        settingsFollowLauncher_ = false;
    } else {
        panel.setLevel(shell::PanelLevel::normal);
    }
}

// Logs a space change that comes soon after settings were opened; one at exactly spaceSwitchWindow
// or later is ignored, as is one before the first opening.
void ProductShell::activeSpaceChanged() {
    if (!settingsShownAt_) {
        return;
    }
    const double elapsed = runtime_.platform().uptimeClock->now() - *settingsShownAt_;
    if (elapsed >= spaceSwitchWindow) {
        return;
    }
    char line[96];
    // Two decimals: 0.3 prints as "0.30". snprintf keeps the text within the buffer.
    std::snprintf(line, sizeof line, "active space changed %.2f s after opening settings", elapsed);
    runtime_.logDiagnostic(DiagnosticCategory::system, line);
}

void ProductShell::changePreferences(shell::PreferencesChange change) {
    actions_->changePreferences(std::move(change));
}

void ProductShell::checkForUpdates() {
    shell::SettingsPanelController& controller = settingsController();
    // Read before showSettings(), which makes the panel visible and would hide the difference.
    const bool wasVisible = controller.panel().isVisible();
    showSettings();
    // The update row is brought into view only for a panel that was not open, leaving an open one
    // where the user has it.
    if (!wasVisible) {
        controller.model().requestUpdateRowReveal();
    }
    if (runtime_.updates() == nullptr) {
        // With no updater the check ends here: the state is recorded as unavailable and the
        // surfaces are refreshed to show it.
        updateWithoutUpdater_ = update::UpdateActivity::unavailable();
        preferencesChanged();
        return;
    }
    actions_->checkForUpdates();
}

void ProductShell::restartProduct() {
    actions_->restartProduct();
}

void ProductShell::quit() {
    actions_->quit();
}

bool ProductShell::requestAccessibility() {
    return actions_->requestAccessibility();
}

void ProductShell::addToDock() {
    actions_->addToDock();
}

void ProductShell::exportDiagnostics() {
    actions_->exportDiagnostics();
}

void ProductShell::restoreLegacyLayout() {
    legacyOffer_->restoreFromSettings();
}

// Builds a new controller each time, replacing an earlier one, and shows it once its close handler
// is set.
void ProductShell::showOnboarding() {
    onboarding_ = std::make_unique<shell::OnboardingPanelController>(
        *platform_.panels, *runtime_.platform().mainScheduler, weakFactory_.weak());
    onboarding_->onClose = [self = weakFactory_.weak()] {
        if (self) {
            self->onboardingClosed();
        }
    };
    onboarding_->show();
}

void ProductShell::onboardingClosed() {
    // Goes the same way as a change made in settings, so the flag is saved through the actions.
    changePreferences(shell::settingField(shell::preferenceFields::onboardingShown, true));
    // The controller is inside its own close; it asks for nothing after this.
    onboarding_.reset();
    // Comes after the reset, when the onboarding panel no longer exists.
    legacyOffer_->showPendingPrompt();
}

void ProductShell::showMessage(std::string message) {
    // Set before the refresh, so that the surfaces can pick the new message up.
    lastMessage_ = std::move(message);
    preferencesChanged();
}

void ProductShell::noteFailure(const core::LauncherError& error) {
    // Without a launcher view there is nowhere to show the failure, and it is dropped here.
    if (presentation::LauncherViewController* view = runtime_.viewController()) {
        view->noteFailure(error);
    }
}

void ProductShell::logLegacy(std::string line) {
    runtime_.logDiagnostic(DiagnosticCategory::legacy, std::move(line));
}

} // namespace velmora::runtime
