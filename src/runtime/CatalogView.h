#pragma once

#include "core/model/AppDates.h"
#include "core/model/CatalogSnapshot.h"
#include "core/model/LauncherError.h"

namespace velmora::runtime {

// What the catalog refresh hands the launcher's grid: the catalog, a failure to show, and the
// dates of the date orders. Main thread.
class CatalogView {
public:
    virtual ~CatalogView() = default;

    // Shows `snapshot`; unless `immediately`, one arriving during an edit waits for its end.
    virtual void updateCatalog(core::CatalogSnapshot snapshot, bool immediately) = 0;
    // Shows `error` to the user.
    virtual void noteFailure(const core::LauncherError& error) = 0;
    // Takes the added and last-opened dates.
    virtual void updateAppDates(core::AppDatesByID dates) = 0;
};

} // namespace velmora::runtime
