/*
 * Builds a day file's name from a time and reads the day back out of a name, using the same prefix
 * and suffix both ways.
 */
#include "diagnostics/DayFile.h"

#include "base/DateFormat.h"

namespace velmora::diagnostics {

std::string DayFile::nameFor(base::WallTime time, const base::TimeZone& zone) {
    std::string name(prefix);
    name.append(base::dateFormat::logDayText(time, zone));
    name.append(suffix);
    return name;
}

std::optional<base::TimeZone::CivilDate> DayFile::dateOf(std::string_view fileName) {
    // The length test keeps the subtraction below from wrapping around if prefix and suffix were
    // ever to overlap.
    if (!fileName.starts_with(prefix) || !fileName.ends_with(suffix) ||
        fileName.size() < prefix.size() + suffix.size()) {
        return std::nullopt;
    }
    return base::dateFormat::parseLogDayText(
        fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size()));
}

} // namespace velmora::diagnostics
