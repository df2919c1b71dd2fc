#include "base/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace velmora::base::numberFormat {

std::string shortest(double value) {
    // The longest shortest form is about 24 characters ("-2.2250738585072014e-308").
    char buffer[32] = {};
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string fixed(double value, int decimals) {
    const int precision = std::max(decimals, 0);
    // Room for the 309 integer digits of the largest double, the sign, the point and the
    // fraction.
    std::string text(static_cast<std::size_t>(precision) + 320, '\0');
    const std::to_chars_result result = std::to_chars(text.data(), text.data() + text.size(), value,
                                                      std::chars_format::fixed, precision);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    return text;
}

double roundedHalfAwayFromZero(double value) {
    return std::round(value);
}

} // namespace velmora::base::numberFormat
