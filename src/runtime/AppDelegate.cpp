/*
 * Drives the application's run from launch to termination. The two launch notifications prepare
 * the foreground context, the menu, signal handling and the runtime, in that order, and then start
 * the bootstrap as a task on the main executor. Its success toggles the launcher, except after an
 * update's relaunch. Menu commands, reopens and signals can arrive before the runtime exists or is
 * bootstrapped, so they check for that, and deferred closures hold the delegate weakly.
 */
#include "runtime/AppDelegate.h"

#include "base/Localized.h"
#include "core/model/LauncherError.h"
#include "update/UpdateRelaunchMarker.h"
#include "update/UpdateService.h"

#include <chrono>

#include <exception>
#include <utility>

namespace velmora::runtime {
namespace {

// What the system log says of a failed bootstrap: the error's user-facing description.
std::string localizedDescription(const std::exception_ptr& error) {
    // An exception_ptr has to be rethrown to learn its type. The launcher's own errors are tried
    // first so that their localized message is used.
    try {
        std::rethrow_exception(error);
    } catch (const core::LauncherError& launcherError) {
        return launcherError.localizedMessage();
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
    }
    return "unknown error";
}

} // namespace

AppDelegate::AppDelegate(Host host, ScheduleReopen scheduleReopen,
                         std::function<void()> reopenOverride)
    : host_(std::move(host)), scheduleReopen_(std::move(scheduleReopen)),
      reopenOverride_(std::move(reopenOverride)) {
    // The default captures the executor pointer rather than this, so the closure does not depend
    // on the delegate's address.
    if (!scheduleReopen_) {
        base::Executor* const mainExecutor = host_.mainExecutor;
        scheduleReopen_ = [mainExecutor](std::function<void()> work) {
            mainExecutor->post(std::move(work));
        };
    }
}

AppDelegate::~AppDelegate() {
    bootstrap_.cancel();
}

LaunchMode AppDelegate::resolveLaunchMode() const {
    return LaunchMode::resolve(host_.environment, host_.arguments, host_.bundle, host_.systemLog);
}

void AppDelegate::applicationWillFinishLaunching() {
    if (resolveLaunchMode().kind() == LaunchMode::Kind::testHost) {
        return;
    }
    foregroundContext_ = std::make_unique<presentation::ForegroundContext>(host_.liveForeground());
    foregroundContext_->start();
}

void AppDelegate::applicationDidFinishLaunching() {
    const LaunchMode mode = resolveLaunchMode();
    if (mode.kind() == LaunchMode::Kind::testHost) {
        return;
    }
    installMenu();
    installTerminationSignalHandler();
    // No context exists here if applicationWillFinishLaunching() did not run before; the runtime
    // is built over a reference to one, so an inert context fills in.
    if (!foregroundContext_) {
        foregroundContext_ =
            std::make_unique<presentation::ForegroundContext>(host_.inertForeground());
    }
    runtime_ = std::make_unique<AppRuntime>(host_.runtimePlatform(*foregroundContext_));
    bootstrap_ = base::startTask(*host_.mainExecutor, runBootstrap(weakFactory_.weak(), mode));
}

// Static with a weak pointer, because the delegate can be destroyed while the bootstrap is
// suspended; self has to be tested after the co_await before it is used again.
base::Task<void> AppDelegate::runBootstrap(base::WeakPtr<AppDelegate> self, LaunchMode mode) {
    std::exception_ptr failure;
    try {
        co_await self->runtime_->bootstrap(mode);
    } catch (...) {
        // Kept for later so that the single test of self below covers success and failure alike.
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        // The process keeps running, idle, with its menu.
        self->host_.systemLog(std::string(bootstrapFailedPrefix) + localizedDescription(failure));
        co_return;
    }
    self->bootstrapSucceeded();
}

void AppDelegate::bootstrapSucceeded() {
    // The product shell starts here once it is built.
    if (wasRelaunchedByUpdate()) {
        runtime_->logDiagnostic(diagnostics::DiagnosticCategory::update,
                                "relaunched after an update: staying hidden");
        if (update::UpdateService* updates = runtime_->updates()) {
            updates->noteRelaunchedAfterUpdate();
        }
        // Returning here skips the toggle, so a start caused by an update does not put the
        // launcher in front of the user.
        return;
    }
    if (runtime_->isBootstrapped()) {
        runtime_->rearmInputAndToggle(); // shown once at start
    }
}

bool AppDelegate::wasRelaunchedByUpdate() const {
    storage::UserDefaults* defaults = runtime_->standardDefaults();
    if (defaults == nullptr) {
        return false; // nothing carries a marker from the process before
    }
    // Seconds since the epoch as a double, fractions included, which is the form consume() is
    // given.
    const double now =
        std::chrono::duration<double>(runtime_->wallClock().now().time_since_epoch()).count();
    // A LauncherError alone is turned into false; another exception would leave through
    // bootstrapSucceeded() and end the bootstrap task with it.
    try {
        return update::UpdateRelaunchMarker(*defaults).consume(now);
    } catch (const core::LauncherError&) {
        return false; // a marker that cannot be removed counts as none
    }
}

void AppDelegate::installMenu() {
    // The menu is a member of the delegate, and its commands hold only this weak pointer, so they
    // do nothing once the delegate is gone.
    const base::WeakPtr<AppDelegate> self = weakFactory_.weak();
    mainMenu_ = MainMenu::make(MainMenu::Commands{
        .showPalisor =
            [self] {
                if (self) {
                    self->showPalisor();
                }
            },
        .showSettings =
            [self] {
                if (self) {
                    self->showSettings();
                }
            },
        .showGestureStatus =
            [self] {
                if (self) {
                    self->showGestureStatus();
                }
            },
        .quit =
            [self] {
                if (self) {
                    self->host_.terminate();
                }
            },
    });
}

void AppDelegate::installTerminationSignalHandler() {
    if (!host_.handleTerminationSignal) {
        return;
    }
    terminationSignal_ = host_.handleTerminationSignal([self = weakFactory_.weak()] {
        if (!self) {
            return;
        }
        // The handler is installed before the runtime is built, so a signal may find none. The
        // name is set before terminate(), because the shutdown that follows runs on this same
        // runtime.
        if (self->runtime_) {
            self->runtime_->terminationSignalName = "TERM";
        }
        self->host_.terminate();
    });
}

bool AppDelegate::applicationShouldHandleReopen(bool) {
    scheduleReopen_([self = weakFactory_.weak()] {
        if (!self) {
            return;
        }
        // The override comes before the bootstrap check, so it also runs while the runtime is
        // missing or not ready.
        if (self->reopenOverride_) {
            self->reopenOverride_();
            return;
        }
        if (self->runtime_ && self->runtime_->isBootstrapped()) {
            self->runtime_->rearmInputAndToggle();
        }
    });
    return false;
}

void AppDelegate::applicationWillTerminate() {
    if (runtime_) {
        runtime_->shutdown();
    }
}

void AppDelegate::showPalisor() {
    if (runtime_ && runtime_->isBootstrapped()) {
        runtime_->rearmInputAndToggle();
    }
}

void AppDelegate::showSettings() {
    // The settings panel belongs to the product shell, which is not built yet.
}

void AppDelegate::showGestureStatus() {
    // Three cases: no runtime yet reads as starting, a status text from the runtime is shown as it
    // is, and a runtime without one reads as observing.
    std::string text = !runtime_ ? base::localized("Velmora is starting.")
                                 : runtime_->inputStatusText().value_or(
                                       base::localized("Gesture input is observing."));
    if (host_.showAlert) {
        host_.showAlert(base::localized("Gesture Status"), text, base::localized("OK"));
    }
}

} // namespace velmora::runtime
