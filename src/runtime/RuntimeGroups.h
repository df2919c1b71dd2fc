#pragma once

#include "base/Executor.h"
#include "catalog/AppActivityStore.h"
#include "catalog/AppDistributionService.h"
#include "catalog/CatalogService.h"
#include "catalog/SystemAppDateProvider.h"
#include "coordinator/AppServices.h"
#include "coordinator/LayoutCoordinator.h"
#include "features/launching/ApplicationLauncher.h"
#include "features/recycling/WorkspaceApplicationRecycler.h"
#include "legacy/LegacyLaunchpadReader.h"
#include "live/AdministratorTrash.h"
#include "live/FreedesktopTrash.h"
#include "presentation/launcher/LauncherViewController.h"
#include "presentation/views/DesktopBackground.h"
#include "presentation/views/IconCache.h"
#include "presentation/window/LauncherWindowController.h"
#include "presentation/window/SystemScreenProvider.h"
#include "runtime/DeletionConfirmer.h"
#include "runtime/LauncherViewHost.h"
#include "storage/LayoutStore.h"
#include "storage/PreferencesStore.h"
#include "storage/UserDefaults.h"

#include <memory>

namespace velmora::runtime {

// The groups of parts the runtime's bootstrap builds, one after another. Each group only uses
// the groups built before it, and every member is declared after what it works on, so that
// destroying a group in reverse never leaves a member pointing at a part that is gone.

// The executors the actors work on: one each for the stores, the activity record and the
// catalog, one for background loading (bundle checks, dates, icons), one that makes the
// backdrop, and one that waits for the privileged move to the Trash.
struct RuntimeWorkers {
    std::unique_ptr<base::Executor> layoutStore = nullptr;
    std::unique_ptr<base::Executor> preferencesStore = nullptr;
    std::unique_ptr<base::Executor> activityStore = nullptr;
    std::unique_ptr<base::Executor> catalog = nullptr;
    std::unique_ptr<base::Executor> background = nullptr;
    std::unique_ptr<base::Executor> backdrop = nullptr;
    std::unique_ptr<base::Executor> privileged = nullptr;
};

// The documents: their stores, the services loaded from them and the layout's one writer.
struct RuntimeDocuments {
    std::unique_ptr<storage::UserDefaults> standardDefaults = nullptr;
    std::unique_ptr<storage::LayoutStore> layoutStore = nullptr;
    std::unique_ptr<storage::PreferencesStore> preferencesStore = nullptr;
    std::unique_ptr<coordinator::AppServices> services = nullptr;
    std::unique_ptr<coordinator::LayoutCoordinator> coordinator = nullptr;
};

// The installed applications: the catalog service, the record of their activity, and the
// reader of the earlier launcher's layout of them.
struct RuntimeCatalog {
    std::unique_ptr<catalog::AppDistributionService> distribution = nullptr;
    std::unique_ptr<catalog::CatalogService> service = nullptr;
    std::unique_ptr<catalog::AppActivityStore> activityStore = nullptr;
    std::unique_ptr<catalog::SystemAppDateProvider> dateProvider = nullptr;
    std::unique_ptr<legacy::LegacyLaunchpadReader> legacyReader = nullptr;
};

// The launcher's grid and what acts on the applications it shows: the icons, the view
// controller and the window's handle on it, the Trash route with the confirmation asked before
// it, and the application launcher.
struct RuntimeLauncher {
    std::unique_ptr<presentation::IconCache> iconCache = nullptr;
    std::unique_ptr<presentation::LauncherViewController> viewController = nullptr;
    std::unique_ptr<LauncherViewHost> viewHost = nullptr;
    std::unique_ptr<live::FreedesktopTrash> trash = nullptr;
    std::unique_ptr<live::AdministratorTrash> administratorTrash = nullptr;
    std::unique_ptr<recycling::WorkspaceApplicationRecycler> recycler = nullptr;
    std::unique_ptr<DeletionConfirmer> deletionConfirmer = nullptr;
    std::unique_ptr<launching::ApplicationLauncher> launcher = nullptr;
};

// The launcher window: the screens it chooses from (when the platform gives none), the
// backdrop behind the grid, and the controller that turns the display state into windows.
struct RuntimeWindow {
    std::unique_ptr<presentation::SystemScreenProvider> systemScreens = nullptr;
    std::unique_ptr<presentation::DesktopBackground> desktopBackground = nullptr;
    std::unique_ptr<presentation::LauncherWindowController> controller = nullptr;
};

} // namespace velmora::runtime
