/*
 * Pins the exact text that the date functions write for logs, exports, backups and the trash, and
 * what the two parsers accept. Most cases start from one fixed instant and a named zone, so each
 * expected string can be worked out by adding the zone's offset to UTC. The parsers answer nothing
 * for text that is malformed, names no real date or lies outside the range of WallTime.
 */
#include "base/DateFormat.h"

#include <gtest/gtest.h>

namespace velmora::base::dateFormat {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// An unknown name is recorded as a failure and UTC stands in, so the test goes on to its other
// checks instead of reading an empty optional.
TimeZone zone(std::string_view identifier) {
    std::optional<TimeZone> named = TimeZone::named(identifier);
    EXPECT_TRUE(named) << identifier;
    return named.value_or(TimeZone::utc());
}

// 2026-12-25T19:05:09.123456Z
const WallTime kChristmas = WallTime(sys_days(2026y / 12 / 25) + 19h + 5min + 9s) + 123456us;

TEST(DateFormatTest, LogLineTimeHasMillisecondsAndTheZoneOffset) {
    // 19:05:09 UTC plus one hour is 20:05:09. The 123456 microseconds are cut to 123 milliseconds.
    EXPECT_EQ(logLineTime(kChristmas, zone("Europe/Berlin")), "2026-12-25T20:05:09.123+01:00");
    EXPECT_EQ(logLineTime(kChristmas, TimeZone::utc()), "2026-12-25T19:05:09.123Z");
    // London has no offset in winter, and a zero offset is written as Z whatever the zone.
    EXPECT_EQ(logLineTime(kChristmas, zone("Europe/London")), "2026-12-25T19:05:09.123Z");
    EXPECT_EQ(logLineTime(kChristmas, zone("America/St_Johns")), "2026-12-25T15:35:09.123-03:30");
    // 19:05 plus 5:45 is 00:50, so the date moves on to the 26th with the time.
    EXPECT_EQ(logLineTime(kChristmas, zone("Asia/Kathmandu")), "2026-12-26T00:50:09.123+05:45");
    EXPECT_EQ(logLineTime(WallTime(sys_days(2026y / 1 / 1)), TimeZone::utc()),
              "2026-01-01T00:00:00.000Z");
    // Local mean time before 1883 had an offset with seconds: New York's was -04:56:02.
    EXPECT_EQ(logLineTime(WallTime(sys_days(1800y / 1 / 1)), zone("America/New_York")),
              "1799-12-31T19:03:58.000-04:56:02");
}

TEST(DateFormatTest, DayTextAndExportStampUseTheZonesCalendar) {
    EXPECT_EQ(logDayText(kChristmas, TimeZone::utc()), "2026-12-25");
    EXPECT_EQ(logDayText(kChristmas, zone("Asia/Tokyo")), "2026-12-26");
    const WallTime lateUtc = WallTime(sys_days(2026y / 12 / 24) + 23h + 30min);
    // 23:30 on the 24th is 00:30 on the 25th one hour further east, so the day must be taken after
    // the offset is applied.
    EXPECT_EQ(logDayText(lateUtc, zone("GMT+01:00")), "2026-12-25");
    EXPECT_EQ(logDayText(WallTime(sys_days(2026y / 3 / 4)), TimeZone::utc()), "2026-03-04");

    EXPECT_EQ(exportStamp(kChristmas, zone("Europe/Berlin")), "20261225-200509");
    EXPECT_EQ(exportStamp(WallTime(sys_days(2026y / 1 / 2) + 3h + 4min + 5s), TimeZone::utc()),
              "20260102-030405");
}

TEST(DateFormatTest, ParseLogDayTextReadsOnlyRealDates) {
    EXPECT_EQ(parseLogDayText("2026-12-25"), (TimeZone::CivilDate{2026, 12, 25}));
    // 2028 is a leap year and 2026 is not, which is why the same day is refused in the list below.
    EXPECT_EQ(parseLogDayText("2028-02-29"), (TimeZone::CivilDate{2028, 2, 29}));
    for (const std::string_view text :
         {"2026-02-31", "2026-02-29", "2026-13-01", "2026-00-10", "2026-12-00", "2026-1-25",
          "2026/12/25", "2026-12-25 ", "２026-12-25", ""}) {
        // The list mixes impossible dates with wrong forms: a missing leading zero, other
        // separators, a trailing blank and a full-width digit.
        EXPECT_EQ(parseLogDayText(text), std::nullopt) << text;
    }
}

TEST(DateFormatTest, TrashDeletionDateIsLocalTimeWithoutAnOffset) {
    EXPECT_EQ(trashDeletionDate(kChristmas, zone("Europe/Berlin")), "2026-12-25T20:05:09");
    EXPECT_EQ(trashDeletionDate(kChristmas, zone("Asia/Kathmandu")), "2026-12-26T00:50:09");
    // Berlin is two hours ahead in July, not one as in December, so 08:00 becomes 10:00: the
    // offset belongs to the instant, not just to the zone.
    EXPECT_EQ(trashDeletionDate(WallTime(sys_days(2026y / 7 / 1) + 8h), zone("Europe/Berlin")),
              "2026-07-01T10:00:00"); // summer time
}

TEST(DateFormatTest, UtcStampsCutFractionsOfASecond) {
    // 999 ms would round up to second 06; the stamps must keep 05.
    const WallTime march = WallTime(sys_days(2026y / 3 / 14) + 9h + 30min + 5s) + 999ms;
    EXPECT_EQ(backupFileStamp(march), "20260314T093005Z");
    EXPECT_EQ(isoTime(march), "2026-03-14T09:30:05Z");
    EXPECT_EQ(isoTime(WallTime()), "1970-01-01T00:00:00Z");
    // Half a second before the epoch is a negative count. Cutting towards zero would give
    // 1970-01-01T00:00:00Z, so the fraction has to be cut downwards, to second 59.
    EXPECT_EQ(isoTime(WallTime(sys_days(1969y / 12 / 31) + 23h + 59min + 59s) + 500ms),
              "1969-12-31T23:59:59Z");
}

TEST(DateFormatTest, ParseIsoTimeReadsZuluAndOffsetForms) {
    const WallTime march = WallTime(sys_days(2026y / 3 / 14) + 9h + 30min + 5s);
    EXPECT_EQ(parseIsoTime("2026-03-14T09:30:05Z"), march);
    EXPECT_EQ(parseIsoTime("2026-03-14T10:30:05+01:00"), march);
    EXPECT_EQ(parseIsoTime("2026-03-14T04:00:05-05:30"), march);
    EXPECT_EQ(parseIsoTime("2028-02-29T00:00:00Z"), WallTime(sys_days(2028y / 2 / 29)));
    // A round trip loses the fraction, so the result equals the instant floored to whole seconds.
    EXPECT_EQ(parseIsoTime(isoTime(kChristmas)), floor<seconds>(kChristmas));
}

TEST(DateFormatTest, ParseIsoTimeRejectsEverythingElse) {
    // Most entries break one rule of an otherwise good text. The last two are well formed and real
    // dates, so only a range check can refuse them before the conversion overflows.
    for (const char* text : {
             "",
             "2026-03-14",
             "2026-03-14T09:30:05",       // no zone
             "2026-03-14T09:30:05.123Z",  // fractional seconds
             "2026-03-14 09:30:05Z",      // blank for T
             "2026-03-14t09:30:05z",      // lower case
             "2026-03-14T09:30:05+0100",  // offset without colon
             "2026-03-14T09:30:05+01",    // offset without minutes
             "2026-03-14T09:30:05Z ",     // trailing blank
             "2026-02-29T00:00:00Z",      // not a leap year
             "2026-04-31T00:00:00Z",      // April has 30 days
             "2026-13-01T00:00:00Z",      // month
             "2026-00-10T00:00:00Z",      // month
             "2026-03-00T00:00:00Z",      // day
             "2026-03-14T24:00:00Z",      // hour
             "2026-03-14T09:60:00Z",      // minute
             "2026-03-14T09:30:60Z",      // leap second
             "2026-03-14T09:30:05+24:00", // offset hour
             "+026-03-14T09:30:05Z",      // sign in the year
             "2026-03-1xT09:30:05Z",      // not a digit
             "9999-12-31T23:59:59Z",      // beyond what WallTime holds
             "1000-01-01T00:00:00Z",      // before what WallTime holds
         }) {
        EXPECT_EQ(parseIsoTime(text), std::nullopt) << text;
    }
}

} // namespace
} // namespace velmora::base::dateFormat
