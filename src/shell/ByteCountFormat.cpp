/*
 * Works in integers alone: the entry function picks the largest unit the count reaches, turns the
 * count into whole steps of that unit, and has the writer split those into whole part and
 * fraction. Counts below 1000 bypass the unit table.
 */
#include "shell/ByteCountFormat.h"

#include "base/NumberFormat.h"

#include <array>
#include <string_view>

namespace velmora::shell {
namespace {

struct Unit {
    std::string_view name;
    std::uint64_t size;
    int decimals;
};

// Must stay in ascending order for the search in fileStyleByteCount; the first size is also the
// limit below which plain bytes are written.
constexpr std::array<Unit, 6> kUnits = {{
    {"KB", 1'000ULL, 0},
    {"MB", 1'000'000ULL, 1},
    {"GB", 1'000'000'000ULL, 2},
    {"TB", 1'000'000'000'000ULL, 2},
    {"PB", 1'000'000'000'000'000ULL, 2},
    {"EB", 1'000'000'000'000'000'000ULL, 2},
}};

std::uint64_t powerOfTen(int exponent) {
    std::uint64_t value = 1;
    for (int i = 0; i < exponent; ++i) {
        value *= 10;
    }
    return value;
}

// `bytes` in `unit` with its decimals, as an integer count of its smallest step, rounded half
// up; wide enough for the largest count times 100.
std::uint64_t scaledCount(std::uint64_t bytes, const Unit& unit) {
    // Adding half a unit before dividing rounds half up, with both sides doubled to stay whole:
    // 1,250,000 bytes in MB give 26,000,000 / 2,000,000 = 13 tenths, written "1.3 MB".
    const unsigned __int128 numerator =
        static_cast<unsigned __int128>(bytes) * powerOfTen(unit.decimals) * 2 + unit.size;
    return static_cast<std::uint64_t>(numerator / (static_cast<unsigned __int128>(unit.size) * 2));
}

std::string written(std::uint64_t scaled, const Unit& unit) {
    const std::uint64_t step = powerOfTen(unit.decimals);
    std::string text = base::numberFormat::decimal(scaled / step);
    std::uint64_t fraction = scaled % step;
    int digits = unit.decimals;
    while (digits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    if (digits > 0) {
        std::string fractionText = base::numberFormat::decimal(fraction);
        text += '.';
        // Puts back the leading zeros the integer fraction lost: 205 hundredths leave fraction 5
        // with two digits, so the text reads "2.05".
        text.append(static_cast<std::size_t>(digits) - fractionText.size(), '0');
        text += fractionText;
    }
    text += ' ';
    text += unit.name;
    return text;
}

} // namespace

std::string fileStyleByteCount(std::uint64_t bytes) {
    if (bytes == 0) {
        return "Zero KB";
    }
    if (bytes == 1) {
        return "1 byte";
    }
    if (bytes < kUnits.front().size) {
        return base::numberFormat::decimal(bytes) + " bytes";
    }
    std::size_t index = 0;
    while (index + 1 < kUnits.size() && bytes >= kUnits[index + 1].size) {
        ++index;
    }
    std::uint64_t scaled = scaledCount(bytes, kUnits[index]);
    // Rounding may reach a thousand of this unit ("1000 KB"), which is one of the next.
    if (index + 1 < kUnits.size() && scaled >= 1000 * powerOfTen(kUnits[index].decimals)) {
        ++index;
        // Scaled again from the bytes, not from the rounded value: 999,950 bytes round to 1000 KB,
        // then to 10 tenths of a MB, written "1 MB".
        scaled = scaledCount(bytes, kUnits[index]);
    }
    return written(scaled, kUnits[index]);
}

} // namespace velmora::shell
