/*
 * Checks the conversion between instants and local calendar time, with expected values written as
 * UTC instants so that they do not depend on the machine's own zone. Named zones turn an instant
 * into a civil time, and the start of a local day turns back into an instant. The cases sit where
 * simple arithmetic goes wrong: days of 23 hours, a midnight that does not exist, dates before
 * 1970 and dates out of range.
 */
#include "base/TimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velmora::base {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// 2026-12-25 at the given UTC time.
WallTime utcTime(sys_days day, hours h, minutes m = 0min, seconds s = 0s, milliseconds ms = 0ms) {
    // sys_days counts from 1970-01-01 in UTC, so adding the parts needs no zone lookup and cannot
    // repeat a mistake of the code under test.
    return WallTime(day + h + m + s + ms);
}

TimeZone zone(std::string_view identifier) {
    std::optional<TimeZone> named = TimeZone::named(identifier);
    EXPECT_TRUE(named) << identifier;
    // Falls back to UTC after recording the failure, so the test goes on without touching an empty
    // optional.
    return named.value_or(TimeZone::utc());
}

TEST(TimeZoneTest, NamedZonesAndUnknownIdentifiers) {
    EXPECT_EQ(zone("Europe/Berlin").identifier(), "Europe/Berlin");
    EXPECT_EQ(zone("GMT+01:00").utcOffsetSeconds(utcTime(2026y / 1 / 1, 0h)), 3600);
    EXPECT_EQ(TimeZone::utc().identifier(), "UTC");
    EXPECT_EQ(TimeZone::utc().utcOffsetSeconds(utcTime(2026y / 7 / 1, 0h)), 0);
    // The last identifier ends in a space: names are matched as given and not trimmed.
    for (const char* unknown : {"", "Mars/Olympus_Mons", "Etc/Unknown", "Europe/Berlin "}) {
        EXPECT_FALSE(TimeZone::named(unknown)) << unknown;
    }
    EXPECT_EQ(zone("Europe/Berlin"), zone("Europe/Berlin"));
    EXPECT_FALSE(zone("Europe/Berlin") == TimeZone::utc());
}

TEST(TimeZoneTest, CurrentFollowsTz) {
    const char* previous = std::getenv("TZ");
    // A copy, since the calls to setenv below may invalidate the pointer from getenv.
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("TZ", "Asia/Tokyo", 1);
    EXPECT_EQ(TimeZone::current().identifier(), "Asia/Tokyo");
    ::setenv("TZ", "America/Los_Angeles", 1);
    EXPECT_EQ(TimeZone::current().identifier(), "America/Los_Angeles"); // detected afresh
    if (previous != nullptr) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
}

TEST(TimeZoneTest, CivilTimeFollowsTheOffsetOfTheInstant) {
    const WallTime winter = utcTime(2026y / 12 / 25, 19h, 5min, 9s, 123ms);
    EXPECT_EQ(zone("Europe/Berlin").civilTime(winter),
              (TimeZone::CivilTime{{2026, 12, 25}, 20, 5, 9, 123, 3600}));
    // 19:05 plus 5 hours 30 minutes is 00:35, so the date moves on as well; 19800 is that offset
    // in seconds.
    EXPECT_EQ(zone("Asia/Kolkata").civilTime(winter),
              (TimeZone::CivilTime{{2026, 12, 26}, 0, 35, 9, 123, 19800}));
    EXPECT_EQ(zone("America/New_York").civilTime(winter),
              (TimeZone::CivilTime{{2026, 12, 25}, 14, 5, 9, 123, -18000}));

    const WallTime summer = utcTime(2026y / 7 / 1, 22h, 30min);
    // In July Berlin is two hours ahead, so 22:30 becomes 00:30 on the next day. The offset must
    // come from the instant asked about, not from today.
    EXPECT_EQ(zone("Europe/Berlin").civilTime(summer),
              (TimeZone::CivilTime{{2026, 7, 2}, 0, 30, 0, 0, 7200}));

    // Milliseconds are cut, also before 1970 where the count is negative.
    const WallTime early = WallTime(sys_days(1969y / 12 / 31) + 23h + 59min + 59s) + 999999us;
    // The instant is one microsecond before 1970, a count of -1. Rounding toward zero would give
    // midnight of 1970-01-01; rounding down gives 23:59:59.999 on the day before.
    EXPECT_EQ(TimeZone::utc().civilTime(early),
              (TimeZone::CivilTime{{1969, 12, 31}, 23, 59, 59, 999, 0}));
}

TEST(TimeZoneTest, AZoneAheadOfUtcStartsTheNextDayEarly) {
    const TimeZone plusOne = zone("GMT+01:00");
    const WallTime lateUtc = utcTime(2026y / 12 / 24, 23h, 30min);
    EXPECT_EQ(plusOne.civilTime(lateUtc).date, (TimeZone::CivilDate{2026, 12, 25}));
    // 23:30 UTC is 00:30 on the 25th local time, and that day began at 23:00 UTC on the 24th. The
    // same instant in UTC still belongs to the 24th.
    EXPECT_EQ(plusOne.startOfDay(lateUtc), utcTime(2026y / 12 / 24, 23h));
    EXPECT_EQ(TimeZone::utc().startOfDay(lateUtc), utcTime(2026y / 12 / 24, 0h));
}

TEST(TimeZoneTest, StartOfDayAcrossDaylightSavingChanges) {
    const TimeZone berlin = zone("Europe/Berlin");
    // The spring change happens at 02:00, after midnight; the day is 23 hours long.
    EXPECT_EQ(berlin.startOfDay(TimeZone::CivilDate{2026, 3, 29}), utcTime(2026y / 3 / 28, 23h));
    // The next midnight falls under summer time, two hours ahead, and so comes 23 hours after the
    // one before.
    EXPECT_EQ(berlin.startOfDay(TimeZone::CivilDate{2026, 3, 30}), utcTime(2026y / 3 / 29, 22h));
    // 21:59 UTC is 23:59 local time, the last minute of the short day. Its start must use the
    // winter offset, although the instant itself has the summer one.
    EXPECT_EQ(berlin.startOfDay(utcTime(2026y / 3 / 29, 21h, 59min)), utcTime(2026y / 3 / 28, 23h));
    // In São Paulo in 2018 clocks went from 00:00 straight to 01:00: the day began at 01:00.
    EXPECT_EQ(zone("America/Sao_Paulo").startOfDay(TimeZone::CivilDate{2018, 11, 4}),
              utcTime(2018y / 11 / 4, 3h));
}

TEST(TimeZoneTest, StartOfDayBeforeCountsCalendarDays) {
    const TimeZone berlin = zone("Europe/Berlin");
    const WallTime monday = utcTime(2026y / 3 / 30, 8h);
    EXPECT_EQ(berlin.startOfDayBefore(monday, 0), utcTime(2026y / 3 / 29, 22h));
    // Taking 24 hours from the line above would give 22:00 UTC on the 28th, which is 23:00 local
    // time on the wrong day.
    EXPECT_EQ(berlin.startOfDayBefore(monday, 1), utcTime(2026y / 3 / 28, 23h)); // 23-hour day
    EXPECT_EQ(berlin.startOfDayBefore(monday, 6), utcTime(2026y / 3 / 23, 23h));
    // A negative count goes forward: two days after 30 March is 1 April, which starts at 22:00 UTC
    // on the 31st.
    EXPECT_EQ(berlin.startOfDayBefore(monday, -2), utcTime(2026y / 3 / 31, 22h));

    const TimeZone plusOne = zone("GMT+01:00");
    EXPECT_EQ(plusOne.startOfDayBefore(utcTime(2027y / 1 / 2, 23h, 30min), 6),
              utcTime(2026y / 12 / 27, 23h)); // 2027-01-03 local, six days back over New Year
}

TEST(TimeZoneTest, StartOfDayOfACivilDateIsLenient) {
    const TimeZone utc = TimeZone::utc();
    // Surplus days run on into the next month: February 2026 has 28 days, so the 31st is three
    // days past its end, 3 March.
    EXPECT_EQ(utc.startOfDay(TimeZone::CivilDate{2026, 2, 31}), utcTime(2026y / 3 / 3, 0h));
    // 2028 is a leap year, so the 30th is just one day too many.
    EXPECT_EQ(utc.startOfDay(TimeZone::CivilDate{2028, 2, 30}), utcTime(2028y / 3 / 1, 0h));
    EXPECT_EQ(utc.startOfDay(TimeZone::CivilDate{2026, 13, 1}), utcTime(2027y / 1 / 1, 0h));
    // Month 0 is the month before January, so the year goes back too; in the same way day 0 below
    // is the last day of the previous month.
    EXPECT_EQ(utc.startOfDay(TimeZone::CivilDate{2026, 0, 1}), utcTime(2025y / 12 / 1, 0h));
    EXPECT_EQ(utc.startOfDay(TimeZone::CivilDate{2026, 3, 0}), utcTime(2026y / 2 / 28, 0h));
    // Days beyond WallTime's range saturate instead of overflowing.
    EXPECT_EQ(utc.startOfDay(TimeZone::CivilDate{9999, 12, 31}), WallTime::max());
    // The lower end is clamped as well; an overflow could wrap round to a date far in the future.
    EXPECT_EQ(utc.startOfDay(TimeZone::CivilDate{1, 1, 1}), WallTime::min());
}

} // namespace
} // namespace velmora::base
