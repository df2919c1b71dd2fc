#pragma once

#include "base/TimeZone.h"
#include "base/WallTime.h"

#include <optional>
#include <string>
#include <string_view>

// Every date and time text the system writes, and the one it reads back. Digits are ASCII and
// Gregorian whatever the locale; fractions of a second are truncated, never rounded up.
namespace velmora::base::dateFormat {

// The time of a diagnostics log line: ISO 8601 internet date-time with milliseconds and the
// zone's offset, "2026-12-25T20:05:09.123+01:00" ("Z" when the offset is zero).
std::string logLineTime(WallTime time, const TimeZone& zone);

// The date of a diagnostics day file, as in "app-2026-12-25.log": "2026-12-25".
std::string logDayText(WallTime time, const TimeZone& zone);

// The date written by logDayText ("2026-12-25": four, two and two ASCII digits); nothing for any
// other text, including an impossible date such as 2026-02-31.
std::optional<TimeZone::CivilDate> parseLogDayText(std::string_view text);

// The stamp of an exported diagnostics archive and its folder: "20261225-200509".
std::string exportStamp(WallTime time, const TimeZone& zone);

// The stamp of the layout backup written before a restore, always in UTC: "20260314T093005Z".
std::string backupFileStamp(WallTime time);

// The DeletionDate of a freedesktop trash record (".trashinfo"): the zone's local time with
// whole seconds and no offset, "2026-12-25T20:05:09".
std::string trashDeletionDate(WallTime time, const TimeZone& zone);

// ISO 8601 internet date-time in UTC with whole seconds, "2026-03-14T09:30:05Z": the dates of
// the activity document, the export time of the diagnostics summary and the input sampling
// times.
std::string isoTime(WallTime time);

// The instant of an ISO 8601 internet date-time with whole seconds and "Z" or a "+hh:mm" /
// "-hh:mm" offset, as isoTime writes it; nothing for any other text, including an impossible
// date such as 30 February.
std::optional<WallTime> parseIsoTime(std::string_view text);

} // namespace velmora::base::dateFormat
