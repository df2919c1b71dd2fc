#pragma once

#include <optional>
#include <string_view>

namespace velmora::legacy {

// Why the earlier launcher's layout cannot be offered. The reader gives the first three, the
// probe the last two.
enum class LegacyUnavailableReason {
    notFound,
    unreadable,
    unknownFormat,
    empty,
    belowMatchThreshold,
};

// The raw value of `reason`: its case name ("notFound").
std::string_view toString(LegacyUnavailableReason reason);
// The reason whose raw value is `text` (exact, case-sensitive), or nothing.
std::optional<LegacyUnavailableReason> legacyUnavailableReasonFromString(std::string_view text);

} // namespace velmora::legacy
