#pragma once

#include "base/Executor.h"
#include "base/Task.h"
#include "core/model/AppRecord.h"
#include "core/model/CatalogSnapshot.h"
#include "core/model/LauncherError.h"
#include "features/launching/ApplicationOpening.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velmora::launching {

// Opens applications by their identifier in the current catalog and reports the outcome
// through the callbacks the runtime sets. Main thread; openings may overlap.
class ApplicationLauncher {
public:
    using CatalogProvider = std::function<std::optional<core::CatalogSnapshot>()>;
    using AppIDCallback = std::function<void(const std::string& appID)>;
    using UnavailableCallback = std::function<void(const core::LauncherError& error)>;
    using LaunchFailedCallback =
        std::function<void(const core::AppRecord& record, const core::LauncherError& error)>;

    // A launcher whose openings run on `mainExecutor`.
    ApplicationLauncher(base::Executor& mainExecutor, CatalogProvider catalogProvider,
                        std::shared_ptr<ApplicationOpening> opener, AppIDCallback onRequested,
                        AppIDCallback onSuccess, UnavailableCallback onUnavailable,
                        LaunchFailedCallback onLaunchFailed);

    ApplicationLauncher(const ApplicationLauncher&) = delete;
    ApplicationLauncher& operator=(const ApplicationLauncher&) = delete;

    // Opens the application `appID`: reports onRequested at once and starts the opening, whose
    // handle it returns. Without a catalog, or when `appID` is not in it, reports onUnavailable
    // with missingApplication and returns nothing.
    std::optional<base::TaskHandle<void>> open(const std::string& appID);

private:
    base::Executor& mainExecutor_; // not owned; outlives the launcher
    CatalogProvider catalogProvider_;
    std::shared_ptr<ApplicationOpening> opener_; // shared with the openings in flight
    AppIDCallback onRequested_;
    AppIDCallback onSuccess_;
    UnavailableCallback onUnavailable_;
    LaunchFailedCallback onLaunchFailed_;
};

} // namespace velmora::launching
