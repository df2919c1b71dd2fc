#pragma once

#include "base/WallTime.h"

#include <optional>

namespace velmora::catalog {

// What the launcher knows about one application's activity.
struct AppActivityEntry {
    base::WallTime firstSeenAt{}; // when the launcher first recorded it
    std::optional<base::WallTime> lastLaunchedFromLauncherAt = std::nullopt;

    friend bool operator==(const AppActivityEntry&, const AppActivityEntry&) = default;
};

} // namespace velmora::catalog
