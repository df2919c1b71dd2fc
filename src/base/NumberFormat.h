#pragma once

#include <charconv>
#include <concepts>
#include <string>

// Numbers as text without the C or C++ locale: a decimal point is always ".", and there is no
// digit grouping, whatever locale the process runs in.
namespace velmora::base::numberFormat {

// The decimal digits of an integer, with "-" in front of a negative one ("-42",
// "18446744073709551615").
template <std::integral Integer>
requires(!std::same_as<Integer, bool>) std::string decimal(Integer value) {
    char buffer[24] = {};
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The shortest text that reads back as exactly `value`: "0.1", "100", "1e+20", "-0"; "nan",
// "inf" and "-inf" for the values that are not finite.
std::string shortest(double value);

// `value` with exactly `decimals` digits after the point (none for 0 or less), rounded as
// printf's "%.*f" does: "3.14", "-0.0", "1234".
std::string fixed(double value, int decimals);

// The nearest integer, halves away from zero: 2.5 gives 3, -2.5 gives -3, 0.49999999999999994 gives
// 0.
double roundedHalfAwayFromZero(double value);

} // namespace velmora::base::numberFormat
