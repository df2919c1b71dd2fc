/*
 * Decides whether a preferences document may be used. Only the current schema number can pass, and
 * then only if the grid and hot corner rules hold; everything else leaves through a LauncherError.
 */
#include "core/model/PreferencesDocument.h"

#include "core/model/LauncherError.h"

#include <string>

namespace velmora::core {
namespace {

bool inRange(std::int64_t value, std::int64_t low, std::int64_t high) {
    return value >= low && value <= high;
}

} // namespace

void PreferencesDocument::validated() const {
    if (schemaVersion == currentSchemaVersion) {
        if (!inRange(gridColumns, 4, 12) || !inRange(gridRows, 3, 8)) {
            throw LauncherError::storageFailure("preferences grid " + std::to_string(gridColumns) +
                                                "x" + std::to_string(gridRows) +
                                                " is out of range");
        }
        // The reverse is allowed: a corner may stay stored while its entry is off.
        if (entries.hotCorner && !hotCorner) {
            throw LauncherError::storageFailure("hot corner entry is on without a corner");
        }
        return;
    }
    // Larger numbers are told apart from smaller ones: with a current version of 2, a 3 throws
    // unsupportedVersion, while a 1 falls through to the storage failure.
    if (schemaVersion > currentSchemaVersion) {
        throw LauncherError::unsupportedVersion(schemaVersion);
    }
    throw LauncherError::storageFailure("preferences schemaVersion " +
                                        std::to_string(schemaVersion) + " is not supported");
}

} // namespace velmora::core
