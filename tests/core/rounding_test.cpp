/*
 * Checks RoundNumber and FormatNumber against tables of fixed results, then FormatNumber against
 * FormatReference, a plain string version, on half a million random values. FormatReference takes
 * its digits from RoundNumber and NumberToText, so the random tests compare padding, grouping and
 * the 199-character limit; the rounding itself is pinned by the tables. RoundNumber is also swept
 * over places to show that finite values stay finite. The random engines have fixed seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "core/conversions.hpp"

namespace velmora {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct RoundCase {
    double value;
    std::int32_t places;
    double expected;
};

// With 17 significant digits two different doubles never print alike, so a failing row can be told
// from its neighbours. The precision stays set on the stream and also covers what is written after
// it.
std::ostream& operator<<(std::ostream& out, const RoundCase& c) {
    return out << std::setprecision(17) << c.value << " to " << c.places << " places";
}

class RoundNumberTable : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundNumberTable, HalfAwayFromZeroWithNudge) {
    const auto& c = GetParam();
    const double got = RoundNumber(c.value, c.places);
    EXPECT_EQ(got, c.expected) << c.value << " to " << c.places << " places";
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so only this line tells them apart. -0.0001 at 2
    // places must give -0.0, not 0.0.
    EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << c.value << " to " << c.places;
}

// 1.005 is stored slightly below its decimal value, yet 1.01 is expected, so the rounding must
// lift near ties. At 0 places the lift is bracketed by two rows: 0.4999999999995 lies 5e-13 under
// the tie and goes to 1, 0.499999999998 lies 2e-12 under it and goes to 0. Negative places round
// left of the point: 1250 at -2 is 12.5 hundreds, so 1300. 1.7e308 at -308 would round to 2e308,
// beyond a double, and comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundNumberTable,
    ::testing::Values(
        RoundCase{2.5, 0, 3}, RoundCase{-2.5, 0, -3}, RoundCase{1.005, 2, 1.01},
        RoundCase{2.675, 2, 2.68}, RoundCase{0.15, 1, 0.2}, RoundCase{0.25, 1, 0.3},
        RoundCase{14.45, 1, 14.5}, RoundCase{8.345, 2, 8.35}, RoundCase{0.4999999999995, 0, 1},
        RoundCase{0.499999999998, 0, 0}, RoundCase{1234.5, -2, 1200}, RoundCase{1250, -2, 1300},
        RoundCase{-0.0001, 2, -0.0}, RoundCase{0.0, 3, 0.0}, RoundCase{-0.0, 3, -0.0},
        RoundCase{28.5, 0, 29}, RoundCase{-7.5, 0, -8}, RoundCase{32.775, 0, 33},
        RoundCase{2.4, 0, 2}, RoundCase{999.995, 2, 1000}, RoundCase{-1234.5, 0, -1235},
        RoundCase{123456789012.34, 2, 123456789012.34}, RoundCase{0.3, -1, 0}, RoundCase{5, -1, 10},
        RoundCase{-0.3, -1, -0.0}, RoundCase{kInf, 2, kInf}, RoundCase{-kInf, -2, -kInf},
        // Bounds of the places count: nothing to round there, or no finite rounded value.
        RoundCase{1.5, std::numeric_limits<std::int32_t>::max(), 1.5}, RoundCase{1e300, 20, 1e300},
        RoundCase{1.7e308, -308, 1.7e308}, RoundCase{1e308, -308, 1e308}, RoundCase{1e308, -309, 0},
        RoundCase{-1.5, std::numeric_limits<std::int32_t>::min(), -0.0}, RoundCase{1.5, -5000, 0},
        RoundCase{5e-324, 400, 5e-324}, RoundCase{5e-324, 5000, 5e-324},
        RoundCase{5e-324, 323, 0}));

TEST(RoundNumber, NaNStaysNaN) {
    EXPECT_TRUE(std::isnan(RoundNumber(std::nan(""), 2)));
}

TEST(RoundNumber, NoFiniteValueBecomesNaNOrInfiniteForAnyPlaces) {
    // Among these are the smallest subnormal, the smallest normal and the largest finite double,
    // where scaling by a power of ten underflows or overflows first. Zero is left out.
    const double values[] = {5e-324,  2.2250738585072014e-308, 1e-300, 0.5,    1.5, 12345.678,
                             9.5e307, 1.7976931348623157e308,  -3.25,  -1e-200};
    for (const double value : values) {
        // The counter is 64 bits wide because the last step goes past the int32 maximum, which
        // would overflow an int32. Steps of 1,037,389 give about 4,140 places for each value over
        // the whole int32 range.
        for (std::int64_t places = std::numeric_limits<std::int32_t>::min();
             places <= std::numeric_limits<std::int32_t>::max(); places += 7919 * 131) {
            const double got = RoundNumber(value, static_cast<std::int32_t>(places));
            ASSERT_TRUE(std::isfinite(got)) << value << " to " << places;
        }
        // Near zero each places count is tried, well past the powers of ten a double can hold on
        // both sides. The sign must survive even when the value rounds away: -3.25 at -5 places is
        // -0.0.
        for (std::int32_t places = -5000; places <= 5000; ++places) {
            const double got = RoundNumber(value, places);
            ASSERT_TRUE(std::isfinite(got)) << value << " to " << places;
            ASSERT_EQ(std::signbit(got), std::signbit(value)) << value << " to " << places;
        }
    }
}

struct FormatCase {
    double value;
    std::int32_t places;
    bool group;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const FormatCase& c) {
    return out << std::setprecision(17) << c.value << ", " << c.places << ", " << c.group;
}

class FormatNumberTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTable, RoundsPadsAndGroups) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatNumber(c.value, c.places, c.group).bytes(), c.expected)
        << c.value << ", " << c.places << ", " << c.group;
}

// Grouping has to work on the rounded digits: -999999.999 at 2 places carries into a seventh digit
// and needs two commas. -0.001 shows as "0.00" without a minus, although RoundNumber keeps the
// sign of a negative zero. 123456789012.34 has 14 digits, of which the text keeps 13 and pads the
// last place with a zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatNumberTable,
    ::testing::Values(
        FormatCase{1234567.891, 2, true, "1,234,567.89"}, FormatCase{0.5, 2, false, "0.50"},
        FormatCase{3, 2, false, "3.00"}, FormatCase{14, 1, false, "14.0"},
        FormatCase{2.675, 2, false, "2.68"}, FormatCase{999.995, 2, true, "1,000.00"},
        FormatCase{-999999.999, 2, true, "-1,000,000.00"}, FormatCase{2.5, 0, false, "3"},
        FormatCase{-1234.5, 0, true, "-1,235"}, FormatCase{-0.001, 2, false, "0.00"},
        FormatCase{1234.5, -2, true, "1,200"}, FormatCase{12345.678, 3, true, "12,345.678"},
        FormatCase{123456789012.34, 2, false, "123456789012.30"},
        FormatCase{123456789012.34, 2, true, "123,456,789,012.30"},
        FormatCase{kInf, 2, true, "1.#INF"}, FormatCase{-kInf, 5, true, "-1.#INF"},
        FormatCase{std::nan(""), 2, true, "1.#QNAN"}, FormatCase{123, 0, true, "123"},
        FormatCase{-123, 0, true, "-123"}, FormatCase{1234, 0, false, "1234"},
        FormatCase{0.125, 5, false, "0.12500"}, FormatCase{100000, 1, true, "100,000.0"},
        // Exponent forms are left as they are: no point and zeros after the exponent.
        FormatCase{1e20, 2, true, "1e+020"}, FormatCase{1.2e-5, 6, false, "1.2e-005"},
        FormatCase{1.2e-5, 7, false, "1.2e-005"}));

TEST(FormatNumber, NeverLongerThan199Characters) {
    // The counts lie on both sides of the limit, so some texts are padded in full and others are
    // cut off at 199 characters.
    const std::int32_t placesList[] = {
        150, 184, 185, 190, 199, 200, 1000, 5000, std::numeric_limits<std::int32_t>::max()};
    const double values[] = {0.5, -1234567890123.0, 1e-3, -0.25, 7};
    for (const double value : values) {
        for (const std::int32_t places : placesList) {
            for (const bool group : {false, true}) {
                const std::string text = FormatNumber(value, places, group).bytes();
                EXPECT_LE(text.size(), 199u) << value << ", " << places;
                // Finding no other character shows that the long texts hold no exponent form and
                // no stray bytes.
                EXPECT_EQ(text.find_first_not_of("-0123456789.,"), std::string::npos) << text;
            }
        }
    }
    // Up to the bound every zero is there.
    EXPECT_EQ(FormatNumber(0.5, 150, false).bytes(),
              "0." + std::string(1, '5') + std::string(149, '0'));
    // The 19 characters before the zeros are the minus, 13 digits, 4 commas and the point, which
    // leaves room for 180 zeros out of the 300 asked for.
    EXPECT_EQ(FormatNumber(-1234567890123.0, 300, true).bytes(),
              "-1,234,567,890,123." + std::string(199 - 19, '0'));
}

// The padding and grouping steps written plainly on std::string, character by character.
std::string FormatReference(double value, std::int32_t places, bool group) {
    std::string s = NumberToText(RoundNumber(value, places)).bytes();
    const std::size_t sign = s[0] == '-' ? 1 : 0;
    // Infinity, NaN and exponent forms contain other characters than digits and a point, and are
    // returned before padding or commas could spoil them.
    if (s.find_first_not_of("0123456789.", sign) != std::string::npos || s.size() == sign)
        return s;
    if (places > 0) {
        if (s.find('.') == std::string::npos)
            s += '.';
        const std::size_t wholeEnd = s.find('.');
        // Commas go in after the padding, so their number is reserved beforehand to keep the final
        // text within 199 characters. For "-1234567890123." wholeEnd is 14 and sign is 1, so (14 -
        // 1 - 1) / 3 gives 4.
        const std::size_t separators = group ? (wholeEnd - sign - 1) / 3 : 0;
        while (s.size() - wholeEnd - 1 < static_cast<std::size_t>(places) &&
               s.size() + separators < 199)
            s += '0';
    }
    if (group) {
        // Without a point, find returns npos and min turns it into the end of the text.
        const std::size_t wholeEnd = std::min(s.find('.'), s.size());
        // Going from right to left keeps the positions still to be visited valid after each
        // insert. The bound prevents a comma before the first digit: "-123" has i = 4 and sign + 3
        // = 4, so nothing is inserted.
        for (std::size_t i = wholeEnd; i > sign + 3; i -= 3)
            s.insert(i - 3, 1, ',');
    }
    return s;
}

TEST(FormatNumber, AgreesWithThePlainStepsOnRandomValues) {
    std::mt19937_64 random(21);
    std::uniform_int_distribution<int> exponent(-8, 16);
    std::uniform_int_distribution<int> placesPick(-4, 12);
    for (int i = 0; i < 200'000; ++i) {
        const double mantissa = static_cast<double>(random() % 100'000'000) / 1e7;
        double value = mantissa * std::pow(10.0, exponent(random));
        if (i % 2)
            value = -value;
        // Every thousandth round asks for 186 to 202 places, around the point where padding meets
        // the length limit.
        const std::int32_t places = i % 1000 == 0 ? 190 + placesPick(random) : placesPick(random);
        const bool group = i % 3 != 0;
        ASSERT_EQ(FormatNumber(value, places, group).bytes(), FormatReference(value, places, group))
            << value << ", " << places << ", " << group;
    }
}

// Any magnitudes from 1e-26 to 1e17 at 0 to 24 places, where FormatNumber mostly writes the
// rounded whole number directly, and decimals of up to 13 digits (ties at every place among
// them) with their neighbours.
TEST(FormatNumber, AgreesWithThePlainStepsAtZeroToTwentyFourPlaces) {
    std::mt19937_64 random(22);
    std::uniform_real_distribution<double> logMagnitude(-26, 17);
    std::uniform_int_distribution<int> placesPick(0, 24);
    for (int i = 0; i < 300'000; ++i) {
        double value = std::pow(10.0, logMagnitude(random));
        if (i % 2 == 0) {
            // A decimal of up to 13 digits at a random place, or a neighbour of it.
            const std::uint64_t digits = random() % 10'000'000'000'000;
            value = static_cast<double>(digits) / std::pow(10.0, placesPick(random));
            // Half of these decimals move by one representable step, down or up, so that values
            // just beside a tie are tried as well as the nearest double to it.
            if (i % 4 == 0)
                value = std::nextafter(value, random() % 2 ? 0.0 : 1e300);
        }
        // The sign follows a cycle of 3 and the kind of value a cycle of 4, so each kind occurs
        // with both signs.
        if (i % 3 == 0)
            value = -value;
        const std::int32_t places = placesPick(random);
        const bool group = random() % 2;
        ASSERT_EQ(FormatNumber(value, places, group).bytes(), FormatReference(value, places, group))
            << std::setprecision(17) << value << ", " << places << ", " << group;
    }
}

}  // namespace
}  // namespace velmora
