/*
 * Folds display names into an immutable table that callers hold through shared pointers. The first
 * request fills the shared slot; later ones compare their records with that table, so reuse costs
 * string comparisons but no folding.
 */
#include "core/model/CatalogNames.h"

#include "base/Unicode.h"

#include <algorithm>

namespace velmora::core {

CatalogNames::Table::Table(const std::vector<AppRecord>& apps) {
    source_.reserve(apps.size());
    folded_.reserve(apps.size());
    ids_.reserve(apps.size());
    for (const AppRecord& record : apps) {
        source_.emplace_back(record.id, record.displayName);
        // Repeated ids are folded once but stay in source_, which must match the list entry by
        // entry.
        if (ids_.insert(record.id).second) {
            folded_.emplace(record.id, base::unicode::folded(record.displayName));
        }
    }
}

const std::string* CatalogNames::Table::folded(const std::string& appID) const {
    const auto found = folded_.find(appID);
    return found == folded_.end() ? nullptr : &found->second;
}

bool CatalogNames::Table::describes(const std::vector<AppRecord>& apps) const {
    return std::equal(source_.begin(), source_.end(), apps.begin(), apps.end(),
                      [](const std::pair<std::string, std::string>& name, const AppRecord& record) {
                          return name.first == record.id && name.second == record.displayName;
                      });
}

std::shared_ptr<const CatalogNames::Table>
CatalogNames::of(const std::vector<AppRecord>& apps) const {
    if (!shared_) {
        return std::make_shared<const Table>(apps);
    }
    // Held while the table is built, so simultaneous first callers wait and share one result.
    std::lock_guard lock(shared_->mutex);
    if (!shared_->table) {
        shared_->table = std::make_shared<const Table>(apps);
        return shared_->table;
    }
    if (shared_->table->describes(apps)) {
        return shared_->table;
    }
    // The stored table is not replaced, since other copies may still match it.
    return std::make_shared<const Table>(apps);
}

} // namespace velmora::core
