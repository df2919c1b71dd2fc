#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace velmora::core {

// The order in which the launcher shows applications.
enum class SortMode { custom, name, dateAdded, lastOpened };

// Every sort mode, in menu order.
constexpr std::array<SortMode, 4> allSortModes() {
    return {SortMode::custom, SortMode::name, SortMode::dateAdded, SortMode::lastOpened};
}
// The stored text of a sort mode: its case name.
std::string_view toString(SortMode mode);
// The sort mode stored as `text` (exact, case-sensitive), or nothing.
std::optional<SortMode> sortModeFromString(std::string_view text);

} // namespace velmora::core
