#pragma once

#include "base/TimeZone.h"
#include "base/WallTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora::diagnostics {

// The names of the log's day files: "app-2026-12-25.log", one per calendar day.
struct DayFile {
    DayFile() = delete;

    // The name of the file of the day that contains `time` in `zone`.
    static std::string nameFor(base::WallTime time, const base::TimeZone& zone);
    // The day a file of this name holds; nothing for every other name, among them a name of
    // that form whose date does not exist ("app-2026-02-31.log"), which the log never touches.
    static std::optional<base::TimeZone::CivilDate> dateOf(std::string_view fileName);

    static constexpr std::string_view prefix = "app-";
    static constexpr std::string_view suffix = ".log";
};

} // namespace velmora::diagnostics
