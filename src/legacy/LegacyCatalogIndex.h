#pragma once

#include "core/model/AppRecord.h"
#include "core/model/CatalogSnapshot.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace velmora::legacy {

// The installed applications by bundle identifier, letter case ignored: what the earlier
// layout's identifiers are looked up in.
class LegacyCatalogIndex {
public:
    // Indexes the records of `catalog` that have a bundle identifier; of two with the same key
    // the first in catalog order wins.
    explicit LegacyCatalogIndex(const core::CatalogSnapshot& catalog);

    // The installed application carrying `bundleID` in any letter case, or nullptr.
    const core::AppRecord* find(std::string_view bundleID) const;
    // Whether an installed application carries `bundleID` in any letter case.
    bool contains(std::string_view bundleID) const { return find(bundleID) != nullptr; }

    // The key of `bundleID`: its NFC form in lower case.
    static std::string key(std::string_view bundleID);

private:
    std::unordered_map<std::string, core::AppRecord> records_ = {};
};

} // namespace velmora::legacy
