#pragma once

#include "base/Uuid.h"
#include "core/model/AppDates.h"
#include "core/model/AppIDSet.h"
#include "core/model/CatalogSnapshot.h"
#include "core/model/GridSize.h"
#include "core/model/LayoutDocument.h"
#include "core/model/ProjectedScreen.h"
#include "core/model/SortMode.h"

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

namespace velmora::core {

// What the launcher shows of a layout: its visible items cut into screens of columns × rows, in
// the user's arrangement or sorted. Only installed applications and folders holding one are
// shown; the document itself is never changed.
struct LayoutProjection {
    LayoutProjection() = delete;

    // The screens to page through; never empty (one empty screen when nothing is visible).
    static std::vector<ProjectedScreen> screens(const LayoutDocument& document,
                                                const CatalogSnapshot& catalog, GridSize grid,
                                                SortMode sort, const AppDatesByID& dates);
    // The same, with no catalog meaning an empty one.
    static std::vector<ProjectedScreen> screens(const LayoutDocument& document,
                                                const std::optional<CatalogSnapshot>& catalog,
                                                GridSize grid, SortMode sort,
                                                const AppDatesByID& dates);
    // The folders of `document` that hold at least one installed application.
    static std::unordered_set<base::Uuid> visibleFolderIDs(const LayoutDocument& document,
                                                           const AppIDSet& installed);
    // How many items one screen of `grid` holds: columns × rows, at least 1, saturating instead
    // of overflowing.
    static std::int64_t capacity(GridSize grid);
};

} // namespace velmora::core
