#include "base/TimeZone.h"

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <chrono>
#include <utility>

namespace velmora::base {

namespace chrono = std::chrono;
using Milliseconds = chrono::milliseconds;

// ICU's zone, made once and only read afterwards (ICU's zones are safe to read concurrently).
class TimeZone::Rules {
public:
    explicit Rules(std::unique_ptr<icu::TimeZone> zone) : zone_(std::move(zone)) {}

    // Local time minus UTC at UTC instant `utc`, in milliseconds.
    std::int64_t offsetAt(std::int64_t utc) const {
        std::int32_t raw = 0;
        std::int32_t dst = 0;
        UErrorCode status = U_ZERO_ERROR;
        zone_->getOffset(static_cast<UDate>(utc), false, raw, dst, status);
        return U_SUCCESS(status) ? std::int64_t{raw} + dst : 0;
    }

    // The UTC instant of local wall time `local` (milliseconds). A local time that a forward
    // jump skips is read with the offset before the jump, which lands on the jump itself; a
    // local time that occurs twice is its first occurrence.
    std::int64_t instantOfLocal(std::int64_t local) const {
        if (const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(zone_.get())) {
            std::int32_t raw = 0;
            std::int32_t dst = 0;
            UErrorCode status = U_ZERO_ERROR;
            basic->getOffsetFromLocal(static_cast<UDate>(local), UCAL_TZ_LOCAL_FORMER,
                                      UCAL_TZ_LOCAL_FORMER, raw, dst, status);
            if (U_SUCCESS(status)) {
                return local - raw - dst;
            }
        }
        const std::int64_t guess = local - offsetAt(local);
        return local - offsetAt(guess);
    }

private:
    std::unique_ptr<icu::TimeZone> zone_;
};

namespace {

std::string idOf(const icu::TimeZone& zone) {
    icu::UnicodeString id;
    zone.getID(id);
    std::string text;
    id.toUTF8String(text);
    return text;
}

// ICU answers an unrecognised identifier with its "Etc/Unknown" zone rather than nothing.
bool isUnknown(const icu::TimeZone& zone) {
    return idOf(zone) == "Etc/Unknown";
}

std::int64_t millisecondsOf(WallTime time) {
    return chrono::floor<Milliseconds>(time.time_since_epoch()).count();
}

// Saturates at the ends of WallTime's range (about the years 1678 and 2262): a day named in a
// file, such as 9999-12-31, must not overflow the conversion.
WallTime wallTimeOf(std::int64_t milliseconds) {
    constexpr std::int64_t kLimit = chrono::floor<Milliseconds>(WallTime::duration::max()).count();
    if (milliseconds >= kLimit) {
        return WallTime::max();
    }
    if (milliseconds <= -kLimit) {
        return WallTime::min();
    }
    return WallTime(chrono::duration_cast<WallTime::duration>(Milliseconds(milliseconds)));
}

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

chrono::sys_days daysOf(const TimeZone::CivilDate& date) {
    // Months outside 1...12 carry into the year, days past the month's end into later months.
    const int monthIndex = date.month - 1;
    const int yearCarry = monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
    const int month = monthIndex - yearCarry * 12 + 1;
    const chrono::year_month_day first{chrono::year(date.year + yearCarry),
                                       chrono::month(static_cast<unsigned>(month)), chrono::day(1)};
    return chrono::sys_days(first) + chrono::days(date.day - 1);
}

TimeZone::CivilDate civilDateOf(chrono::sys_days days) {
    const chrono::year_month_day date(days);
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

} // namespace

TimeZone::TimeZone(std::shared_ptr<const Rules> rules, std::string identifier)
    : rules_(std::move(rules)), identifier_(std::move(identifier)) {}

TimeZone TimeZone::utc() {
    // "UTC" is in every ICU data set; the fallback is ICU's built-in GMT.
    if (std::optional<TimeZone> zone = named("UTC")) {
        return *std::move(zone);
    }
    return TimeZone(std::make_shared<const Rules>(
                        std::unique_ptr<icu::TimeZone>(icu::TimeZone::getGMT()->clone())),
                    "UTC");
}

TimeZone TimeZone::current() {
    // Detected afresh each time, unlike ICU's process-wide default zone.
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    if (zone == nullptr || isUnknown(*zone)) {
        return utc();
    }
    std::string identifier = idOf(*zone);
    return TimeZone(std::make_shared<const Rules>(std::move(zone)), std::move(identifier));
}

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
    if (identifier.empty()) {
        return std::nullopt;
    }
    const icu::UnicodeString id = icu::UnicodeString::fromUTF8(
        icu::StringPiece(identifier.data(), static_cast<std::int32_t>(identifier.size())));
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    if (zone == nullptr || isUnknown(*zone)) {
        return std::nullopt;
    }
    return TimeZone(std::make_shared<const Rules>(std::move(zone)), std::string(identifier));
}

int TimeZone::utcOffsetSeconds(WallTime time) const {
    return static_cast<int>(rules_->offsetAt(millisecondsOf(time)) / 1000);
}

TimeZone::CivilTime TimeZone::civilTime(WallTime time) const {
    const std::int64_t utc = millisecondsOf(time);
    const std::int64_t offset = rules_->offsetAt(utc);
    const chrono::sys_time<Milliseconds> local{Milliseconds(utc + offset)};
    const chrono::sys_days day = chrono::floor<chrono::days>(local);
    const chrono::hh_mm_ss<Milliseconds> clock(local - day);

    CivilTime civil;
    civil.date = civilDateOf(day);
    civil.hour = static_cast<int>(clock.hours().count());
    civil.minute = static_cast<int>(clock.minutes().count());
    civil.second = static_cast<int>(clock.seconds().count());
    civil.millisecond = static_cast<int>(clock.subseconds().count());
    civil.utcOffsetSeconds = static_cast<int>(offset / 1000);
    return civil;
}

WallTime TimeZone::startOfDay(WallTime time) const {
    return startOfDay(civilTime(time).date);
}

WallTime TimeZone::startOfDay(CivilDate date) const {
    const std::int64_t localMidnight =
        static_cast<std::int64_t>(daysOf(date).time_since_epoch().count()) * kMillisecondsPerDay;
    return wallTimeOf(rules_->instantOfLocal(localMidnight));
}

WallTime TimeZone::startOfDayBefore(WallTime time, int days) const {
    const chrono::sys_days day = daysOf(civilTime(time).date) - chrono::days(days);
    return startOfDay(civilDateOf(day));
}

} // namespace velmora::base
