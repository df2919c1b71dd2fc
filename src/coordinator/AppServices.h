#pragma once

#include "base/Executor.h"
#include "base/Task.h"
#include "coordinator/LayoutCoordinator.h"
#include "core/model/LauncherError.h"
#include "core/model/LayoutDocument.h"
#include "core/model/PreferencesDocument.h"
#include "storage/LayoutStore.h"
#include "storage/PreferencesLoadResult.h"
#include "storage/PreferencesStore.h"

#include <memory>
#include <vector>

namespace velmora::coordinator {

// The documents of one run and whether anything may be written. If either the layout or the
// preferences could only be loaded read-only, nothing at all is written for the whole run, and
// the reasons are kept in persistenceIssues. Created once per run by bootstrap.
class AppServices {
public:
    // What bootstrap hands the runtime.
    struct Bootstrapped {
        std::unique_ptr<AppServices> services = nullptr;
        std::unique_ptr<LayoutCoordinator> coordinator = nullptr;
    };

    // The services made of the two load outcomes.
    AppServices(storage::LayoutStore::LoadResult layoutLoad,
                storage::PreferencesLoadResult preferencesLoad);
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // Loads the layout, then the preferences, opens both stores for writing only when neither
    // loaded read-only, and builds the layout coordinator on `mainExecutor` (the executor the
    // caller runs on; it must outlive the coordinator). A load that throws counts as a read-only
    // load of the empty layout or the fallback preferences, so there is always a layout to show.
    static base::Task<Bootstrapped> bootstrap(storage::LayoutStore& layoutStore,
                                              storage::PreferencesStore& preferencesStore,
                                              base::Executor& mainExecutor);

    // The loaded layout, of either outcome.
    const core::LayoutDocument& layoutDocument() const { return layoutDocument_; }
    // The preferences in force.
    const core::PreferencesDocument& effectivePreferences() const { return effectivePreferences_; }
    // Replaces the preferences in force once a change has been saved (or the run is read-only).
    void setEffectivePreferences(core::PreferencesDocument preferences) {
        effectivePreferences_ = std::move(preferences);
    }
    // Whether either load ended read-only, so that nothing is written this run.
    bool globalReadOnly() const { return globalReadOnly_; }
    // Why the run is read-only: the layout's reason, then the preferences'.
    const std::vector<core::LauncherError>& persistenceIssues() const { return persistenceIssues_; }

private:
    core::LayoutDocument layoutDocument_ = {};
    core::PreferencesDocument effectivePreferences_ = {};
    bool globalReadOnly_ = false;
    std::vector<core::LauncherError> persistenceIssues_ = {};
};

} // namespace velmora::coordinator
