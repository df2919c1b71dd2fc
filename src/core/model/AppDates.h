#pragma once

#include "base/WallTime.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace velmora::core {

// When an application was added and when it was last opened, as far as either is known.
struct AppDates {
    std::optional<base::WallTime> added = std::nullopt;
    std::optional<base::WallTime> lastOpened = std::nullopt;

    friend bool operator==(const AppDates&, const AppDates&) = default;
};

// The dates of applications by `AppRecord::id`.
using AppDatesByID = std::unordered_map<std::string, AppDates>;

} // namespace velmora::core
