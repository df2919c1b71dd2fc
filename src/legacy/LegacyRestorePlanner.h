#pragma once

#include "core/model/CatalogSnapshot.h"
#include "core/model/LayoutDocument.h"
#include "legacy/LegacyLayout.h"

#include <cstdint>

namespace velmora::legacy {

// Turns an earlier layout into a complete replacement document: its pages and folders as far
// as their applications are installed, then every other installed application as a first
// layout would place it.
struct LegacyRestorePlanner {
    LegacyRestorePlanner() = delete;

    // The replacement for `layout` over the applications of `catalog`, with main pages of
    // `capacity` items (at least 1); schema 2, revision 0, fresh ids everywhere.
    static core::LayoutDocument document(const LegacyLayout& layout,
                                         const core::CatalogSnapshot& catalog,
                                         std::int64_t capacity);
};

} // namespace velmora::legacy
