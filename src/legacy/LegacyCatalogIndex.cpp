/*
 * Stores and looks up records through the same key(), so "com.Example.App" and "com.example.app"
 * meet in one entry.
 */
#include "legacy/LegacyCatalogIndex.h"

#include "base/Unicode.h"

namespace velmora::legacy {

LegacyCatalogIndex::LegacyCatalogIndex(const core::CatalogSnapshot& catalog) {
    for (const core::AppRecord& record : catalog.apps) {
        if (record.bundleID && !record.bundleID->empty()) {
            // try_emplace leaves an existing entry alone, which keeps the first record.
            records_.try_emplace(key(*record.bundleID), record);
        }
    }
}

const core::AppRecord* LegacyCatalogIndex::find(std::string_view bundleID) const {
    const auto found = records_.find(key(bundleID));
    // The pointer refers into the map and is valid only while this index lives.
    return found == records_.end() ? nullptr : &found->second;
}

std::string LegacyCatalogIndex::key(std::string_view bundleID) {
    return base::unicode::lowercased(bundleID);
}

} // namespace velmora::legacy
