/*
 * Checks how numbers become text and how they are rounded, without any shared state. The functions
 * treat halves differently: fixed works on the exact stored value and sends a half to the even
 * digit, as printf does, while roundedHalfAwayFromZero sends it outwards. Expected values are
 * literals, except where reading the text back or the C library's printf serves as the reference.
 */
#include "base/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

namespace velmora::base::numberFormat {
namespace {

TEST(NumberFormatTest, DecimalWritesEveryIntegerTypeInFull) {
    EXPECT_EQ(decimal(0), "0");
    EXPECT_EQ(decimal(-42), "-42");
    EXPECT_EQ(decimal(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(decimal(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(decimal(std::int16_t{-7}), "-7");
    EXPECT_EQ(decimal(std::uint8_t{200}), "200"); // a number, not a character
    EXPECT_EQ(decimal(1234567u), "1234567");      // no grouping
}

TEST(NumberFormatTest, ShortestReadsBackExactly) {
    EXPECT_EQ(shortest(0.1), "0.1");
    EXPECT_EQ(shortest(100.0), "100");
    EXPECT_EQ(shortest(-2.5), "-2.5");
    // The shorter notation wins: 1e+20 takes 5 characters against 21 digits, while 100 above beats
    // 1e+02.
    EXPECT_EQ(shortest(1e20), "1e+20");
    EXPECT_EQ(shortest(0.0), "0");
    EXPECT_EQ(shortest(-0.0), "-0");
    EXPECT_EQ(shortest(std::numeric_limits<double>::quiet_NaN()), "nan");
    EXPECT_EQ(shortest(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(shortest(std::numeric_limits<double>::lowest()), "-1.7976931348623157e+308");

    // The fixed seed yields the same bit patterns in each run. Patterns for NaN and infinity are
    // skipped below, since NaN is unequal even to itself.
    std::mt19937_64 random(7);
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = shortest(value);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, value) << text;
    }
}

TEST(NumberFormatTest, FixedRoundsLikePrintf) {
    // In the last case a negative digit count acts like 0, and 7.5 goes to the even 8.
    const struct {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {3.14159, 2, "3.14"}, {1234.5678, 1, "1234.6"}, {2.0, 3, "2.000"},
        {1.005, 2, "1.00"}, // 1.005 is stored as 1.00499999...
        {0.125, 2, "0.12"}, // an exact half goes to the even digit, as in printf
        {-0.04, 1, "-0.0"},   {1234.0, 0, "1234"},      {7.5, -3, "8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
    }
    // Values far beyond the fraction digits, against the C library's own exact printf.
    for (const double large : {1e300, std::numeric_limits<double>::max(), -123456789.987654321}) {
        // The largest double has 309 digits before the point, so 400 bytes hold it with two
        // decimals and the terminator.
        char expected[400] = {};
        std::snprintf(expected, sizeof expected, "%.2f", large);
        EXPECT_EQ(fixed(large, 2), expected);
    }
}

TEST(NumberFormatTest, RoundingGoesHalfAwayFromZero) {
    // The last value is 2^52 + 1, where doubles have no fraction left. Adding 0.5 to it would
    // round to the even neighbour ending in 498.
    const std::pair<double, double> cases[] = {
        {2.5, 3.0},
        {-2.5, -3.0},
        {0.5, 1.0},
        {-0.5, -1.0},
        {1.4999, 1.0},
        {2.4, 2.0},
        {-2.6, -3.0},
        {0.49999999999999994, 0.0}, // floor(x + 0.5) would give 1
        {4503599627370497.0, 4503599627370497.0},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(roundedHalfAwayFromZero(value), expected) << value;
    }
    EXPECT_TRUE(std::isnan(roundedHalfAwayFromZero(std::nan(""))));
}

} // namespace
} // namespace velmora::base::numberFormat
