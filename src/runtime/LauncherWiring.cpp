// The bootstrap's steps that build the launcher: the icons, the grid's view controller, the
// Trash route and the question asked before it, the application launcher and the window, and
// the events that tie them to the rest of the run.
#include "runtime/AppRuntime.h"

#include "catalog/CatalogService.h"
#include "platform/ui/WindowServer.h"
#include "presentation/scene/VisualProfile.h"
#include "presentation/window/DesktopBackdrop.h"

#include <utility>

namespace velmora::runtime {

using diagnostics::DiagnosticCategory;

// Builds the launcher's parts in dependency order: the icon cache before the view controller that
// takes a reference to it, the controller before its host, the recycler before the confirmer,
// which gives up without one. Needs the window server, the document coordinator and the main
// executor and scheduler in place, since they are dereferenced unchecked.
void AppRuntime::makeLauncher() {
    ui::WindowServer& windowServer = *platform_.windowServer;
    launcher_.iconCache =
        std::make_unique<presentation::IconCache>(presentation::IconCache::Services{
            .decoder = platform_.imageDecoder,
            .renderer = &windowServer.imageRenderer(),
            .workspace = platform_.workspaceIcons,
            .loader = workers_.background.get(),
            .mainScreenScale = [&windowServer]() -> std::optional<double> {
                // Looked up again on each call, so a changed main screen is picked up; with no
                // screen the answer is nullopt, not a scale of 1.
                const std::optional<ui::Screen> screen = windowServer.mainScreen();
                return screen ? std::optional(screen->backingScaleFactor) : std::nullopt;
            },
        });
    // The callbacks below hold a weak pointer instead of `this` and test it on each call, so one
    // that fires after the runtime is gone does nothing or returns nullopt.
    const base::WeakPtr<AppRuntime> self = weakFactory_.weak();
    launcher_.viewController = std::make_unique<presentation::LauncherViewController>(
        *documents_.coordinator, display_, *launcher_.iconCache,
        presentation::VisualProfile::defaultProfile(),
        [self]() -> std::optional<std::string> { return self ? self->statusText() : std::nullopt; },
        presentation::LauncherViewController::Services{windowServer, *platform_.mainExecutor,
                                                       *platform_.mainScheduler});
    launcher_.viewHost = std::make_unique<LauncherViewHost>(*launcher_.viewController);
    makeRecycler();
    makeDeletionConfirmer();
    // Raw pointers into launcher_, taken after both builders have run. Either is null when its
    // builder returned early, so these lines must not move above the two calls.
    launcher_.viewController->recycler = launcher_.recycler.get();
    launcher_.viewController->deletionConfirmer = launcher_.deletionConfirmer.get();
    launcher_.viewController->onRecycleSuccess = [self] {
        if (self) {
            base::startTask(*self->platform_.mainExecutor, self->refreshCatalogOnce(true));
        }
    };
    makeApplicationLauncher();
    launcher_.viewController->launcher = launcher_.launcher.get();
    launcher_.viewController->touchActivity = &touchActivity_;
}

// Builds the Trash route and, given a privileged runner, a second route with administrator rights.
// Without a home Trash directory launcher_.trash and launcher_.recycler stay null, and
// makeDeletionConfirmer then builds nothing either.
void AppRuntime::makeRecycler() {
    const std::optional<std::filesystem::path> trashDirectory =
        live::FreedesktopTrash::homeTrashDirectory(
            platform_.applicationSupport.string(),
            platform_.homeDirectory ? std::optional(platform_.homeDirectory->string())
                                    : std::nullopt);
    if (!trashDirectory) {
        return;
    }
    launcher_.trash = std::make_unique<live::FreedesktopTrash>(
        *platform_.fileSystem, *platform_.wallClock, platform_.timeZone, *trashDirectory);
    // The executor captures this raw pointer and is handed to both the administrator route and the
    // recycler, so launcher_.trash must stay alive as long as either can still run it.
    live::FreedesktopTrash* const trash = launcher_.trash.get();
    recycling::WorkspaceApplicationRecycler::TrashExecutor workspaceTrash =
        [trash](std::vector<std::filesystem::path> items)
        -> base::Task<std::map<std::filesystem::path, std::filesystem::path>> {
        co_return trash->trash(items);
    };
    recycling::WorkspaceApplicationRecycler::AdministratorTrash administratorRoute = nullptr;
    if (platform_.privilegedRunner) {
        launcher_.administratorTrash = std::make_unique<live::AdministratorTrash>(
            *platform_.mainExecutor, *workers_.privileged, platform_.privilegedRunner, *trash,
            workspaceTrash, catalog::CatalogService::productionRoots(platform_.homeDirectory),
            platform_.userID, live::AdministratorTrash::defaultHelperPath());
        administratorRoute = [self = weakFactory_.weak()](
                                 std::filesystem::path url) -> base::Task<std::filesystem::path> {
            // The task has to yield a path, so an expired runtime is reported by throwing instead
            // of by an empty result.
            if (!self) {
                throw core::LauncherError::recycleFailed("the launcher is shutting down");
            }
            co_return co_await self->moveToTrashAsAdministrator(std::move(url));
        };
    }
    // administratorRoute is still null here when there is no privileged runner, so the recycler
    // gets the ordinary route alone.
    launcher_.recycler = std::make_unique<recycling::WorkspaceApplicationRecycler>(
        std::move(workspaceTrash), std::move(administratorRoute), platform_.runningApplications,
        platform_.bundle.bundleIdentifier,
        recycling::WorkspaceApplicationRecycler::standardized(platform_.ownBundleURL),
        *platform_.uptimeClock, platform_.userID);
}

// Needs a recycler, so it has to run after makeRecycler. When it returns early,
// launcher_.deletionConfirmer stays null and so does the pointer makeLauncher passes to the view
// controller.
void AppRuntime::makeDeletionConfirmer() {
    if (platform_.deletionAlert == nullptr || !launcher_.recycler) {
        return;
    }
    // The window is built after the launcher: the hold asks for its controller when the
    // question comes.
    launcher_.deletionConfirmer = std::make_unique<DeletionConfirmer>(
        *platform_.deletionAlert, *platform_.foregroundContext,
        [self = weakFactory_.weak()]() -> presentation::SystemDialogHold {
            // A question asked before makeWindow has run, or after the runtime is gone, gets a
            // default-constructed hold instead of dereferencing a null controller.
            if (!self || !self->window_.controller) {
                return {};
            }
            return self->window_.controller->beginSystemDialogHold();
        });
}

// The callbacks look up the runtime's members when they run, not now, so a launch works with the
// snapshot and view controller of that moment.
void AppRuntime::makeApplicationLauncher() {
    const base::WeakPtr<AppRuntime> self = weakFactory_.weak();
    launcher_.launcher = std::make_unique<launching::ApplicationLauncher>(
        *platform_.mainExecutor,
        [self]() -> std::optional<core::CatalogSnapshot> {
            return self ? self->catalogRefresh_.currentSnapshot() : std::nullopt;
        },
        platform_.opener,
        [self](const std::string&) {
            presentation::LauncherViewController* viewController =
                self ? self->launcher_.viewController.get() : nullptr;
            if (viewController == nullptr) {
                return;
            }
            // The view is settled before the editing test: drag cancelled, selection cleared,
            // slide finished. Otherwise the commit or dismissal below would start with a drag or
            // slide still under way.
            viewController->cancelInFlightDrag("escape");
            viewController->clearSelection(false);
            viewController->finishSlideNow();
            // One of two ways out: while editing, edit mode is left and the session is then
            // committed with the reason appOpened, without a call to dismiss here; otherwise
            // display_ is dismissed with that same reason.
            if (viewController->scene().isEditing) {
                viewController->leaveEditMode();
                viewController->commitEditSession(presentation::DismissReason::appOpened, false);
            } else {
                self->display_.dismiss(presentation::DismissReason::appOpened);
            }
        },
        [self](const std::string& appID) {
            if (self) {
                self->recordLaunch(appID);
            }
        },
        [self](const core::LauncherError& error) {
            if (self && self->launcher_.viewController) {
                self->launcher_.viewController->noteFailure(error);
            }
        },
        [self](const core::AppRecord& record, const core::LauncherError& error) {
            if (!self) {
                return;
            }
            self->logDiagnostic(DiagnosticCategory::error,
                                "launchFailed kind=" + std::string(error.diagnosticCode()));
            self->launchFailureNotice_->notifyLaunchFailure(record.displayName, error);
        });
}

// Runs after makeLauncher, whose viewHost is dereferenced here. Optional platform services are
// replaced or skipped first, because the controller takes the screens, sampling and backdrop in
// its constructor; the callbacks are attached afterwards.
void AppRuntime::makeWindow() {
    ui::WindowServer& windowServer = *platform_.windowServer;
    const presentation::ScreenProviding* screens = platform_.screenProvider;
    if (screens == nullptr) {
        window_.systemScreens = std::make_unique<presentation::SystemScreenProvider>(windowServer);
        screens = window_.systemScreens.get();
    }
    presentation::MenuSampling sampling = platform_.menuSampling;
    // Both halves are replaced together: with a pointer but no schedule set, the given pointer is
    // dropped too and live sampling supplies the pair.
    if (!sampling.pointer || !sampling.schedule) {
        sampling = presentation::MenuSampling::live(windowServer, *platform_.mainScheduler);
    }
    presentation::LauncherWindowController::Options options;
    options.activeSpaces = platform_.activeSpaces;
    // The backdrop needs all three services; if one is missing, options.backgroundImage keeps its
    // default and no DesktopBackground is built.
    if (platform_.desktopPictures != nullptr && platform_.imageDecoder != nullptr &&
        platform_.imageFilter != nullptr) {
        window_.desktopBackground = std::make_unique<presentation::DesktopBackground>(
            presentation::DesktopBackground::Services{
                .decoder = platform_.imageDecoder,
                .filter = platform_.imageFilter,
                .renderer = workers_.backdrop.get(),
            });
        // DesktopBackdrop is a temporary that ends with this statement; what goes on is the
        // operation it returns. The raw background pointer requires window_.desktopBackground to
        // be built first.
        options.backgroundImage =
            presentation::DesktopBackdrop{
                .background = window_.desktopBackground.get(),
                .screens = screens,
                .workspace = platform_.desktopPictures,
                .profile = &presentation::VisualProfile::defaultProfile(),
                .renderer = &windowServer.imageRenderer(),
                .converter = workers_.backdrop.get(),
            }
                .operation();
    }
    window_.controller = std::make_unique<presentation::LauncherWindowController>(
        presentation::LauncherWindowController::Services{
            &windowServer, platform_.mainExecutor, platform_.mainScheduler, platform_.uptimeClock},
        *launcher_.viewHost, display_, *screens, *platform_.foregroundContext, std::move(sampling),
        std::move(options));

    const base::WeakPtr<AppRuntime> self = weakFactory_.weak();
    window_.controller->onSpaceRepair = [self](std::string_view step) {
        if (self) {
            self->logDiagnostic(DiagnosticCategory::system,
                                "launcherSpaceRepair step=" + std::string(step));
        }
    };
    window_.controller->onExternalActivationDecision = [self](std::int32_t pid,
                                                              std::string_view decision) {
        if (self) {
            self->logDiagnostic(DiagnosticCategory::system,
                                "launcherExternalActivation pid=" + std::to_string(pid) +
                                    " decision=" + std::string(decision));
        }
    };
    // input_ is looked up when a screen is lost, so it may be built after the window but must
    // exist before that event.
    window_.controller->onPresentedScreenLost = [self] {
        if (self) {
            self->input_->presentedScreenLost();
        }
    };
}

// Must follow makeLauncher, since the view controller is dereferenced, and makeWindow, for the
// handler order noted below. Handlers passed to add join those already on the event, whereas
// onDiagnostic and onRequestCustomOrder are single slots whose earlier value is replaced.
void AppRuntime::wireLauncherEvents() {
    const base::WeakPtr<AppRuntime> self = weakFactory_.weak();
    // After the window controller's handler, which was installed first.
    display_.onPresentationChanged.add([self](double, bool isPresented) {
        if (self) {
            self->catalogRefresh_.presentationChanged(isPresented);
        }
    });
    launcher_.viewController->onDiagnostic = [self](const std::string& line) {
        if (self) {
            self->logDiagnostic(DiagnosticCategory::system, line);
        }
    };
    display_.onDismissRequested.add([self](presentation::DismissReason reason) {
        if (self) {
            self->logDiagnostic(DiagnosticCategory::system,
                                "dismiss reason=" + std::string(presentation::toString(reason)));
        }
    });
    launcher_.viewController->onRequestCustomOrder = [self] {
        if (self) {
            base::startTask(*self->platform_.mainExecutor,
                            self->updatePreferences([](core::PreferencesDocument& preferences) {
                                preferences.sortMode = core::SortMode::custom;
                            }));
        }
    };
}

void AppRuntime::startIconPrewarm() {
    iconPrewarm_ = base::startTask(*platform_.mainExecutor, prewarmIcons(weakFactory_.weak()));
}

// `self` is a by-value parameter, so the coroutine frame holds its own weak pointer across the
// suspension and can test it again afterwards.
base::Task<void> AppRuntime::prewarmIcons(base::WeakPtr<AppRuntime> self) {
    if (!self || !self->launcher_.iconCache) {
        co_return;
    }
    const std::optional<core::CatalogSnapshot>& snapshot = self->catalogRefresh_.currentSnapshot();
    // The records are copied out before the co_await: the snapshot is a reference into the
    // runtime, which may change or vanish while the task is suspended. Without a snapshot the list
    // is empty and the render below still happens.
    std::vector<core::AppRecord> apps = snapshot ? snapshot->apps : std::vector<core::AppRecord>{};
    co_await self->launcher_.iconCache->prewarm(std::move(apps), std::nullopt);
    if (self && self->launcher_.viewController) {
        self->launcher_.viewController->render(false);
    }
}

} // namespace velmora::runtime
