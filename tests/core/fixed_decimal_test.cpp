/*
 * Checks decimals held as a whole number of ten-thousandths, and the calculations built on them.
 * The tables set a strict parser beside a lenient reader of field texts; the step tests then show
 * that counting full steps is exact where doubles go wrong. The last tests cover products and sums
 * divided by a power of ten, which are rounded once at the end, with halves going away from zero.
 */
#include "core/fixed_decimal.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "tests/core/fixed_decimal_print.hpp"

namespace velmora {
namespace {

struct ParseCase {
    std::string text;
    std::optional<std::int64_t> units;  // empty: refused
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c) {
    return out << '"' << c.text << '"';
}

class ParseFixedDecimalTable : public ::testing::TestWithParam<ParseCase> {};

// The ASSERT ends the test when only one side holds a value, so c.units is never dereferenced
// while empty.
TEST_P(ParseFixedDecimalTable, UnitsOrRefused) {
    const ParseCase& c = GetParam();
    const std::optional<FixedDecimal> value = ParseFixedDecimal(c.text);
    ASSERT_EQ(value.has_value(), c.units.has_value());
    if (value) {
        EXPECT_EQ(value->units(), *c.units);
    }
}

// 12.5 is 125000 units of 0.0001. The largest accepted value here is 10^14 - 1 units; 10000000000
// would be 10^14 and is refused. A fifth decimal is refused too, not rounded away.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseFixedDecimalTable,
    ::testing::Values(ParseCase{"12.5", 125000}, ParseCase{"0.0001", 1}, ParseCase{"-0.65", -6500},
                      ParseCase{"790", 7900000}, ParseCase{"9999999999.9999", 99999999999999},
                      ParseCase{"10000000000", std::nullopt}, ParseCase{"0.00001", std::nullopt},
                      ParseCase{"", std::nullopt}, ParseCase{"-", std::nullopt},
                      ParseCase{"5.", std::nullopt}, ParseCase{".5", std::nullopt},
                      ParseCase{"1e+020", std::nullopt}, ParseCase{"1,000", std::nullopt},
                      ParseCase{" 1", std::nullopt}, ParseCase{"+1", std::nullopt}));

// The unnamed namespace keeps this type apart from the ReadCase of the decimal sum tests.
struct ReadCase {
    std::string text;  // as a field holds it
    std::optional<std::string> shown;
};

class ReadFixedDecimalTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadFixedDecimalTable, ReadsAsTheCalculatorDoes) {
    const ReadCase& c = GetParam();
    const std::optional<FixedDecimal> value = ReadFixedDecimal(GbkView(c.text));
    ASSERT_EQ(value.has_value(), c.shown.has_value()) << c.text;
    if (value) {
        EXPECT_EQ(FixedDecimalText(*value), *c.shown) << c.text;
    }
}

// Unlike the strict parser, this reader skips leading spaces, ignores what follows the number and
// takes a text without a number as 0. It still gives no value when the number does not fit: 1e20
// is too large, and 14.12345 has a fifth decimal.
INSTANTIATE_TEST_SUITE_P(Cases, ReadFixedDecimalTable,
                         ::testing::Values(ReadCase{"14.3", "14.3"}, ReadCase{"14.30", "14.3"},
                                           ReadCase{"  7", "7"}, ReadCase{"-0.5", "-0.5"},
                                           ReadCase{"abc", "0"}, ReadCase{"2.35元", "2.35"},
                                           ReadCase{"1e20", std::nullopt},
                                           ReadCase{"14.12345", std::nullopt}));

// Zeros at the end of the fraction are dropped, and the point goes with them when nothing is left:
// -0.0650 is -650 units and shows as -0.065.
TEST(FixedDecimalText, ShortestForm) {
    EXPECT_EQ(FixedDecimalText(12.5_fd), "12.5");
    EXPECT_EQ(FixedDecimalText(3_fd), "3");
    EXPECT_EQ(FixedDecimalText(-0.0650_fd), "-0.065");
    EXPECT_EQ(FixedDecimalText(0.0001_fd), "0.0001");
    EXPECT_EQ(FixedDecimalText(FixedDecimal()), "0");
}

// The trap the exact count avoids: in binary floating point, floor((0.7 - 0.2) / 0.5) is 0.
TEST(CountFullSteps, FloatingPointTrapCountsOneStep) {
    // volatile makes the program do the subtraction when it runs instead of using a result
    // computed by the compiler.
    const volatile double reading = 0.7;
    const volatile double standard = 0.2;
    ASSERT_EQ(std::floor((reading - standard) / 0.5), 0.0);
    // In units this is 7000 - 2000 = 5000, and 5000 / 5000 is exactly 1.
    EXPECT_EQ(CountFullSteps(0.7_fd - 0.2_fd, 0.5_fd), 1);
}

// Every tenth from 0.0 to 40.0 against every standard on the same grid and the rules' steps,
// counted by the test in whole tenths; the sweep meets the floating-point traps too.
TEST(CountFullSteps, TenthGridAgainstWholeTenths) {
    int floatingPointWrong = 0;
    for (const int stepTenths : {3, 5}) {
        for (int standardTenths = 0; standardTenths <= 200; ++standardTenths) {
            // Starting at the standard keeps the difference from going negative, so the integer
            // division below rounds down. Each step size meets 60,501 pairs.
            for (int readingTenths = standardTenths; readingTenths <= 400; ++readingTenths) {
                // Tenths become text without passing through a double: 143 gives 14.3.
                const std::string reading =
                    std::to_string(readingTenths / 10) + "." + std::to_string(readingTenths % 10);
                const std::string standard =
                    std::to_string(standardTenths / 10) + "." + std::to_string(standardTenths % 10);
                const std::string step = "0." + std::to_string(stepTenths);
                const std::int64_t expected = (readingTenths - standardTenths) / stepTenths;
                const std::int64_t counted = CountFullSteps(
                    *ReadFixedDecimal(GbkView(reading)) - *ReadFixedDecimal(GbkView(standard)),
                    *ReadFixedDecimal(GbkView(step)));
                ASSERT_EQ(counted, expected) << reading << " over " << standard << " by " << step;
                const double floating = std::floor((readingTenths / 10.0 - standardTenths / 10.0) /
                                                   (stepTenths / 10.0));
                floatingPointWrong += floating != static_cast<double>(expected) ? 1 : 0;
            }
        }
    }
    // Proves that the sweep really covers the hard cases: if doubles were right nearly everywhere,
    // the exact matches above would show little.
    EXPECT_GT(floatingPointWrong, 1000);
}

// 0.4999 is 4999 units, one short of a step, and counts as none. A negative difference gives 0
// instead of a negative count, and a zero step gives 0 instead of a division by zero.
TEST(CountFullSteps, NothingBelowOneStepOrWithoutStep) {
    EXPECT_EQ(CountFullSteps(0.4999_fd, 0.5_fd), 0);
    EXPECT_EQ(CountFullSteps(0.5_fd, 0.5_fd), 1);
    EXPECT_EQ(CountFullSteps(-0.5_fd, 0.5_fd), 0);
    EXPECT_EQ(CountFullSteps(2_fd, FixedDecimal()), 0);
}

// The expected result is a * b * c / 10^power, or empty when it does not fit in 64 bits.
struct ScaledCase {
    std::int64_t a, b, c;
    int power;
    std::optional<std::int64_t> expected;
};

class ScaledProductTable : public ::testing::TestWithParam<ScaledCase> {};

TEST_P(ScaledProductTable, RoundsHalfAwayFromZero) {
    const ScaledCase& c = GetParam();
    EXPECT_EQ(ScaledProduct({c.a, c.b, c.c}, c.power), c.expected);
}

// 15 / 10 is 1.5 and gives 2, -1.5 gives -2, and 1.4 gives 1. In the weight rows 300000000 is
// 30,000 in ten-thousandths and 150000000 is 0.015 times 10^10, hence the power 14. The last two
// rows fail differently: the cube of INT64_MAX exceeds even 128 bits, while INT64_MAX * 2 is only
// too large for the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledProductTable,
    ::testing::Values(ScaledCase{15, 1, 1, 1, 2}, ScaledCase{-15, 1, 1, 1, -2},
                      ScaledCase{14, 1, 1, 1, 1}, ScaledCase{-14, 1, 1, 1, -1},
                      // 30,000 kg at 1.5 %: 450 kg; 29,100 kg at 1.5 %: 436.5, rounded 437.
                      ScaledCase{300000000, 150000000, 1, 14, 450},
                      ScaledCase{291000000, 150000000, 1, 14, 437},
                      // 10^14 * 10^10 * 10^10 / 10^24 = 10^10: a product beyond 64 bits.
                      ScaledCase{100000000000000, 10000000000, 10000000000, 24, 10000000000},
                      ScaledCase{INT64_MAX, INT64_MAX, INT64_MAX, 0, std::nullopt},
                      ScaledCase{INT64_MAX, 2, 1, 0, std::nullopt}));

TEST(ScaledSum, SignedTermsMeetExactlyBeforeRounding) {
    // 0.6 - 0.1 = 0.5 rounds to 1; rounding each first would give 1 - 0 = 1 too, but
    // 0.4 + 0.4 = 0.8 rounds to 1 where each alone gives 0.
    EXPECT_EQ(ScaledSum({{4}, {4}}, 1), 1);
    EXPECT_EQ(ScaledSum({{6}, {-1}}, 1), 1);
    // (1 - 6) / 10 is -0.5 and goes to -1, the mirror image of the line above.
    EXPECT_EQ(ScaledSum({{1}, {-6}}, 1), -1);
    EXPECT_EQ(ScaledSum({{1}, {-1}}, 0), 0);
}

}  // namespace
}  // namespace velmora
