#pragma once

#include "core/model/AppRecord.h"
#include "core/model/CatalogNames.h"

#include <cstdint>
#include <vector>

namespace velmora::core {

// One complete listing of the installed applications. `generation` rises whenever the list of
// records changes.
struct CatalogSnapshot {
    std::uint64_t generation = 0;
    std::vector<AppRecord> apps;
    // The records' folded names, worked out on first use (see CatalogNames).
    CatalogNames names = {};

    friend bool operator==(const CatalogSnapshot&, const CatalogSnapshot&) = default;
};

} // namespace velmora::core
