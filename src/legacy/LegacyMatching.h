#pragma once

#include "core/model/CatalogSnapshot.h"
#include "legacy/LegacyLayout.h"
#include "legacy/LegacyLayoutProbe.h"

namespace velmora::legacy {

// Decides whether enough of an earlier layout is still installed to offer restoring it.
struct LegacyMatching {
    LegacyMatching() = delete;

    // `layout` as available, with its summary, when at least half of its bundle identifiers
    // are installed; otherwise unavailable (empty when it names no application at all).
    static LegacyLayoutProbe probe(const LegacyLayout& layout,
                                   const core::CatalogSnapshot& catalog);
};

} // namespace velmora::legacy
