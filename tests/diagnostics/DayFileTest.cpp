/*
 * Checks the mapping between a moment and its log file name, and back from a name to a date.
 */
#include "diagnostics/DayFile.h"

#include <gtest/gtest.h>

namespace velmora::diagnostics {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

TEST(DayFileTest, NamesAreTheDayInTheZoneAndOnlyRealDaysCount) {
    // 23:30 UTC is already 00:30 on the 25th at GMT+01:00, so one instant gives two names.
    const base::WallTime lateOnChristmasEve =
        base::WallTime(sys_days(2026y / 12 / 24) + 23h + 30min);
    EXPECT_EQ(DayFile::nameFor(lateOnChristmasEve, base::TimeZone::utc()), "app-2026-12-24.log");
    EXPECT_EQ(DayFile::nameFor(lateOnChristmasEve, *base::TimeZone::named("GMT+01:00")),
              "app-2026-12-25.log");

    EXPECT_EQ(DayFile::dateOf("app-2026-12-25.log"), (base::TimeZone::CivilDate{2026, 12, 25}));
    // The first name has the right shape but no such day exists.
    for (const char* other : {"app-2026-02-31.log", "app-2026-12-18.log.bak", "notes.txt",
                              "app-2026-12-18.txt", "xapp-2026-12-18.log", "app-.log", "app-"}) {
        EXPECT_EQ(DayFile::dateOf(other), std::nullopt) << other;
    }
}

} // namespace
} // namespace velmora::diagnostics
