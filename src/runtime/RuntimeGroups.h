#pragma once

#include "base/Executor.h"
#include "catalog/AppActivityStore.h"
#include "catalog/AppDistributionService.h"
#include "catalog/CatalogService.h"
#include "catalog/SystemAppDateProvider.h"
#include "coordinator/AppServices.h"
#include "coordinator/LayoutCoordinator.h"
#include "storage/LayoutStore.h"
#include "storage/PreferencesStore.h"
#include "storage/UserDefaults.h"

#include <memory>

namespace velmora::runtime {

// The groups of parts the runtime's bootstrap builds, one after another. Each group only uses
// the groups built before it, and every member is declared after what it works on, so that
// destroying a group in reverse never leaves a member pointing at a part that is gone.

// The executors the actors work on: one each for the stores, the activity record and the
// catalog, and one for background loading (bundle checks, dates, icons).
struct RuntimeWorkers {
    std::unique_ptr<base::Executor> layoutStore = nullptr;
    std::unique_ptr<base::Executor> preferencesStore = nullptr;
    std::unique_ptr<base::Executor> activityStore = nullptr;
    std::unique_ptr<base::Executor> catalog = nullptr;
    std::unique_ptr<base::Executor> background = nullptr;
};

// The documents: their stores, the services loaded from them and the layout's one writer.
struct RuntimeDocuments {
    std::unique_ptr<storage::UserDefaults> standardDefaults = nullptr;
    std::unique_ptr<storage::LayoutStore> layoutStore = nullptr;
    std::unique_ptr<storage::PreferencesStore> preferencesStore = nullptr;
    std::unique_ptr<coordinator::AppServices> services = nullptr;
    std::unique_ptr<coordinator::LayoutCoordinator> coordinator = nullptr;
};

// The installed applications: the catalog service and the record of their activity.
struct RuntimeCatalog {
    std::unique_ptr<catalog::AppDistributionService> distribution = nullptr;
    std::unique_ptr<catalog::CatalogService> service = nullptr;
    std::unique_ptr<catalog::AppActivityStore> activityStore = nullptr;
    std::unique_ptr<catalog::SystemAppDateProvider> dateProvider = nullptr;
};

} // namespace velmora::runtime
