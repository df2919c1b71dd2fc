/*
 * Maps sort modes to their stored text and back, with toString as the one source of the spellings.
 */
#include "core/model/SortMode.h"

namespace velmora::core {

std::string_view toString(SortMode mode) {
    switch (mode) {
    case SortMode::custom:
        return "custom";
    case SortMode::name:
        return "name";
    case SortMode::dateAdded:
        return "dateAdded";
    case SortMode::lastOpened:
        return "lastOpened";
    }
    return {};
}

std::optional<SortMode> sortModeFromString(std::string_view text) {
    // A mode absent from allSortModes() could be written but not read back.
    for (const SortMode mode : allSortModes()) {
        if (toString(mode) == text) {
            return mode;
        }
    }
    return std::nullopt;
}

} // namespace velmora::core
