/*
 * Builds date and time texts from a zone's civil time and parses two of the forms back. The
 * formatters extend one string through shared padding helpers, so each form is just a sequence of
 * fields and separators, independent of the locale. The parsers check length and separators first,
 * then digits and ranges, then the calendar, and return nullopt at the first mismatch.
 */
#include "base/DateFormat.h"

#include <charconv>
#include <chrono>
#include <cstdlib>

namespace velmora::base::dateFormat {
namespace {

namespace chrono = std::chrono;

// `value` in decimal, zero-padded to `width` digits like "%0*d" ("-005" for -5 at width 4).
void appendPadded(std::string& text, int value, int width) {
    if (value < 0) {
        text.push_back('-');
        --width;
    }
    // An int has at most ten digits, so to_chars cannot run out of room. It writes no terminator;
    // result.ptr marks the end of the digits.
    char digits[16] = {};
    const std::to_chars_result result =
        std::to_chars(digits, digits + sizeof digits, std::abs(static_cast<long>(value)));
    // This only pads and never cuts: 12345 at width 4 keeps its five digits.
    for (auto length = result.ptr - digits; length < width; ++length) {
        text.push_back('0');
    }
    text.append(digits, result.ptr);
}

// "2026-12-25"
void appendDate(std::string& text, const TimeZone::CivilDate& date) {
    appendPadded(text, date.year, 4);
    text.push_back('-');
    appendPadded(text, date.month, 2);
    text.push_back('-');
    appendPadded(text, date.day, 2);
}

// "20:05:09"
void appendClock(std::string& text, const TimeZone::CivilTime& civil) {
    appendPadded(text, civil.hour, 2);
    text.push_back(':');
    appendPadded(text, civil.minute, 2);
    text.push_back(':');
    appendPadded(text, civil.second, 2);
}

// "2026-12-25T20:05:09"
std::string dateAndClock(const TimeZone::CivilTime& civil) {
    std::string text;
    appendDate(text, civil.date);
    text.push_back('T');
    appendClock(text, civil);
    return text;
}

// "Z", "+01:00", "-05:30"; seconds only for the odd historical offset that has them.
void appendOffset(std::string& text, int offsetSeconds) {
    if (offsetSeconds == 0) {
        text.push_back('Z');
        return;
    }
    // The sign is written apart from the magnitude because dividing would lose it: -1800 / 3600 is
    // 0, yet the text has to be "-00:30".
    text.push_back(offsetSeconds < 0 ? '-' : '+');
    const int magnitude = std::abs(offsetSeconds);
    appendPadded(text, magnitude / 3600, 2);
    text.push_back(':');
    // For 19800 seconds, 19800 / 60 is 330 minutes, and 330 % 60 leaves 30, giving "+05:30".
    appendPadded(text, magnitude / 60 % 60, 2);
    if (magnitude % 60 != 0) {
        text.push_back(':');
        appendPadded(text, magnitude % 60, 2);
    }
}

// "yyyyMMdd" then `separator` then "HHmmss".
std::string compactStamp(const TimeZone::CivilTime& civil, char separator) {
    std::string text;
    appendPadded(text, civil.date.year, 4);
    appendPadded(text, civil.date.month, 2);
    appendPadded(text, civil.date.day, 2);
    text.push_back(separator);
    appendPadded(text, civil.hour, 2);
    appendPadded(text, civil.minute, 2);
    appendPadded(text, civil.second, 2);
    return text;
}

// The number written in exactly text[offset, offset + length), all ASCII digits; -1 otherwise.
int digitsAt(std::string_view text, std::size_t offset, std::size_t length) {
    // Does no bounds check, so callers must verify the text's length first. They ask for at most
    // four digits, which cannot overflow, and -1 cannot be confused with a parsed number.
    int value = 0;
    for (std::size_t i = offset; i < offset + length; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

// The clock fields and the offset come from one civilTime result, so they describe the same moment
// even next to a change of offset. Example: "2026-12-25T20:05:09.042+01:00".
std::string logLineTime(WallTime time, const TimeZone& zone) {
    const TimeZone::CivilTime civil = zone.civilTime(time);
    std::string text = dateAndClock(civil);
    text.push_back('.');
    appendPadded(text, civil.millisecond, 3);
    appendOffset(text, civil.utcOffsetSeconds);
    return text;
}

std::string logDayText(WallTime time, const TimeZone& zone) {
    std::string text;
    appendDate(text, zone.civilTime(time).date);
    return text;
}

std::optional<TimeZone::CivilDate> parseLogDayText(std::string_view text) {
    // The length is tested first, which keeps the fixed positions read here and by digitsAt in
    // range.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0) {
        return std::nullopt;
    }
    // Any two digits can be stored in a chrono month or day, so month 13 or 2026-02-29 gets this
    // far and is refused by ok().
    const chrono::year_month_day date{chrono::year(year),
                                      chrono::month(static_cast<unsigned>(month)),
                                      chrono::day(static_cast<unsigned>(day))};
    if (!date.ok()) {
        return std::nullopt;
    }
    return TimeZone::CivilDate{year, month, day};
}

std::string exportStamp(WallTime time, const TimeZone& zone) {
    return compactStamp(zone.civilTime(time), '-');
}

// Fixed-width fields in UTC make these stamps sort as text in time order, whatever the local zone:
// "20261225T200509Z".
std::string backupFileStamp(WallTime time) {
    return compactStamp(TimeZone::utc().civilTime(time), 'T') + "Z";
}

std::string trashDeletionDate(WallTime time, const TimeZone& zone) {
    return dateAndClock(zone.civilTime(time));
}

// Fractions of a second are not written, so parseIsoTime gives back the time only to the whole
// second.
std::string isoTime(WallTime time) {
    return dateAndClock(TimeZone::utc().civilTime(time)) + "Z";
}

std::optional<WallTime> parseIsoTime(std::string_view text) {
    // "2026-03-14T09:30:05" and then "Z" or "+01:00".
    constexpr std::size_t kClockEnd = 19;
    // Accepts 20 characters for "Z" or 25 for a numeric offset, so each index used below exists.
    // An offset without its colon, such as "+0100", fails here.
    if (text.size() != kClockEnd + 1 && text.size() != kClockEnd + 6) {
        return std::nullopt;
    }
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    // The hour stops at 23 and the second at 59, so "24:00:00" and a leap second written as 60 are
    // both refused.
    if (year < 0 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        return std::nullopt;
    }
    const chrono::year_month_day date{chrono::year(year),
                                      chrono::month(static_cast<unsigned>(month)),
                                      chrono::day(static_cast<unsigned>(day))};
    if (!date.ok()) {
        return std::nullopt;
    }

    int offsetSeconds = 0;
    if (text.size() == kClockEnd + 1) {
        if (text[kClockEnd] != 'Z') {
            return std::nullopt;
        }
    } else {
        // The sign is kept as a character and applied to the whole offset at the end, so "-00:30"
        // correctly becomes -1800.
        const char sign = text[kClockEnd];
        const int offsetHours = digitsAt(text, kClockEnd + 1, 2);
        const int offsetMinutes = digitsAt(text, kClockEnd + 4, 2);
        if ((sign != '+' && sign != '-') || text[kClockEnd + 3] != ':' || offsetHours < 0 ||
            offsetHours > 23 || offsetMinutes < 0 || offsetMinutes > 59) {
            return std::nullopt;
        }
        offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (sign == '-' ? -1 : 1);
    }

    // The text holds local time, so the offset is subtracted to reach UTC: 09:30:05+01:00 becomes
    // 08:30:05. Counting in whole seconds leaves ample room for year 9999.
    const chrono::sys_seconds instant = chrono::sys_days(date) + chrono::hours(hour) +
                                        chrono::minutes(minute) + chrono::seconds(second) -
                                        chrono::seconds(offsetSeconds);
    // WallTime counts nanoseconds and ends around the year 2262; a stored "9999-12-31T..."
    // must be rejected, not overflow.
    constexpr auto kLimit = chrono::floor<chrono::seconds>(WallTime::duration::max()).count();
    // This comparison in seconds has to precede the conversion below, which multiplies up to
    // WallTime's finer unit. The bounds themselves are refused too, so the remaining fraction of a
    // second at either end never matters.
    if (instant.time_since_epoch().count() >= kLimit ||
        instant.time_since_epoch().count() <= -kLimit) {
        return std::nullopt;
    }
    return WallTime(instant);
}

} // namespace velmora::base::dateFormat
