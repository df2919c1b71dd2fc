#pragma once

#include "base/WallTime.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::base {

// A time zone with its full history of offsets (ICU's zone data), as a small value. It answers
// the civil date and time of an instant and where calendar days begin, which is all the dates
// the system writes need. Copies share the immutable rules; safe to use from any thread.
class TimeZone {
public:
    // A day of the proleptic Gregorian calendar.
    struct CivilDate {
        int year = 1970;
        int month = 1; // 1 to 12
        int day = 1;   // 1 to 31

        friend bool operator==(const CivilDate&, const CivilDate&) = default;
    };

    // The wall-clock reading of an instant in a zone.
    struct CivilTime {
        CivilDate date;
        int hour = 0;
        int minute = 0;
        int second = 0;
        int millisecond = 0;      // truncated, never rounded up into the next second
        int utcOffsetSeconds = 0; // local time minus UTC

        friend bool operator==(const CivilTime&, const CivilTime&) = default;
    };

    // Coordinated Universal Time, identifier "UTC".
    static TimeZone utc();
    // The zone of this machine: $TZ, else /etc/localtime; UTC when neither names a known zone.
    static TimeZone current();
    // The zone with an IANA identifier ("Europe/Berlin") or a fixed offset ("GMT+01:00");
    // nothing for an unknown identifier.
    static std::optional<TimeZone> named(std::string_view identifier);

    // The identifier the zone was made from ("Europe/Berlin", "UTC", "GMT+01:00").
    const std::string& identifier() const { return identifier_; }
    // Local time minus UTC at `time`, in seconds.
    int utcOffsetSeconds(WallTime time) const;
    // The date and time a clock in this zone shows at `time`.
    CivilTime civilTime(WallTime time) const;
    // The first instant of the calendar day that contains `time`.
    WallTime startOfDay(WallTime time) const;
    // The first instant of `date`. Out-of-range days and months carry over as a lenient
    // calendar does: 31 February is 3 March (2 March in a leap year), month 13 is next January.
    WallTime startOfDay(CivilDate date) const;
    // The first instant of the calendar day `days` days before the day of `time` (after it for
    // a negative count). Counts calendar days, so a day of 23 or 25 hours counts once.
    WallTime startOfDayBefore(WallTime time, int days) const;

    friend bool operator==(const TimeZone& a, const TimeZone& b) {
        return a.identifier_ == b.identifier_;
    }

private:
    class Rules;

    TimeZone(std::shared_ptr<const Rules> rules, std::string identifier);

    std::shared_ptr<const Rules> rules_; // never null
    std::string identifier_;
};

} // namespace velmora::base
