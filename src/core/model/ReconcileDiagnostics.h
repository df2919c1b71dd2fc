#pragma once

#include <cstdint>

namespace velmora::core {

// What one reconciliation with the catalog placed and kept.
struct ReconcileDiagnostics {
    std::int64_t appendedRegular = 0;  // applications placed on main pages
    std::int64_t appendedGames = 0;    // applications placed in the games folder
    std::int64_t unconfirmedGames = 0; // game-category applications placed on main pages
    std::int64_t missingRetained = 0;  // stored applications the catalog lacks, kept in place

    friend bool operator==(const ReconcileDiagnostics&, const ReconcileDiagnostics&) = default;
};

} // namespace velmora::core
