#pragma once

#include "core/model/AppIDSet.h"
#include "core/model/AppRecord.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velmora::core {

// What the orders of the launcher need of a catalog's records, worked out once: the identifiers
// and each one's display name folded for case and diacritics. Held by a snapshot and shared by
// its copies, so that a name is folded once per snapshot however often the layout is projected,
// and dropped with the last copy.
class CatalogNames {
public:
    // The names of one list of records.
    class Table {
    public:
        // Folds the display name of the first record of each id.
        explicit Table(const std::vector<AppRecord>& apps);

        // The folded display name of `appID`; null when no record has that id.
        const std::string* folded(const std::string& appID) const;
        // The identifiers of the records.
        const AppIDSet& ids() const { return ids_; }
        // True when `apps` are the records the table was made from (same ids and names, in the
        // same order).
        bool describes(const std::vector<AppRecord>& apps) const;

    private:
        std::vector<std::pair<std::string, std::string>> source_ = {}; // (id, display name)
        std::unordered_map<std::string, std::string> folded_ = {};
        AppIDSet ids_ = {};
    };

    CatalogNames() : shared_(std::make_shared<Shared>()) {}

    // The table of `apps`, the records of the snapshot holding this: made on the first call and
    // kept. A copy of the snapshot whose records changed since gets a table of its own, made
    // for that call. Safe to call from several threads.
    std::shared_ptr<const Table> of(const std::vector<AppRecord>& apps) const;

    // Worked out from the records, so never a difference of its own.
    friend bool operator==(const CatalogNames&, const CatalogNames&) { return true; }

private:
    struct Shared {
        std::mutex mutex;
        std::shared_ptr<const Table> table = nullptr; // guarded by mutex
    };

    std::shared_ptr<Shared> shared_; // null only when moved from
};

} // namespace velmora::core
