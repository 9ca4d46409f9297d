/*
 * Checks how a day number becomes a Chinese date text, what the local clock yields, truncating
 * division with its remainder, and the text made from a character code. Date and At build the
 * expected text and the input value, so a table row shows calendar date and time of day apart.
 * Expected texts are GBK and are compared byte for byte. Division by zero ends the process, so
 * those cases run as death tests in a child process.
 */
#include "core/date_time.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <iomanip>
#include <limits>
#include <ostream>
#include <string>

#include "tests/core/exit_code.hpp"
#include "tests/core/gbk_test_support.hpp"

namespace velmora {
namespace {

// GBK: 年 C4EA, 月 D4C2, 日 C8D5, 时 CAB1, 分 B7D6, 秒 C3EB.
const std::string kYear = "\xC4\xEA", kMonth = "\xD4\xC2", kDay = "\xC8\xD5";
const std::string kHour = "\xCA\xB1", kMinute = "\xB7\xD6", kSecond = "\xC3\xEB";

std::string Date(int year, int month, int day) {
    return std::to_string(year) + kYear + std::to_string(month) + kMonth + std::to_string(day) +
           kDay;
}

constexpr double kMay3Of2024 = 45415;  // days since 1899-12-30

// Turns a time of day into a fraction of a day: 14:05:22 is 50722 seconds, so 50722 / 86400 is
// added. This fits days from 0 on; below 0 the fraction counts away from zero, so those cases give
// their value directly.
double At(double day, double hour, double minute, double second) {
    return day + (hour * 3600 + minute * 60 + second) / 86400;
}

struct DateTimeCase {
    double value;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const DateTimeCase& c) {
    return out << std::setprecision(17) << c.value;
}

class DateTimeToTextTable : public ::testing::TestWithParam<DateTimeCase> {};

TEST_P(DateTimeToTextTable, GregorianDateAndShortestTime) {
    EXPECT_EQ(DateTimeToText(GetParam().value).bytes(), GetParam().expected) << GetParam().value;
}

// Zero units at the end are dropped, but a zero before a shown unit stays: 14:00:00 gives the hour
// alone, 0:00:07 gives all three. Day 61 is 1 March 1900 because February 1900 has 28 days (33 is
// 1 February, 33 + 28 = 61). Clamping at the top also loses the time: 2958465.75 gives the bare
// date.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeToTextTable,
    ::testing::Values(
        DateTimeCase{At(kMay3Of2024, 14, 5, 22),
                     Date(2024, 5, 3) + "14" + kHour + "5" + kMinute + "22" + kSecond},
        DateTimeCase{At(kMay3Of2024, 14, 5, 0), Date(2024, 5, 3) + "14" + kHour + "5" + kMinute},
        DateTimeCase{At(kMay3Of2024, 14, 0, 0), Date(2024, 5, 3) + "14" + kHour},
        DateTimeCase{kMay3Of2024, Date(2024, 5, 3)},
        DateTimeCase{At(kMay3Of2024, 0, 0, 7),
                     Date(2024, 5, 3) + "0" + kHour + "0" + kMinute + "7" + kSecond},
        DateTimeCase{At(kMay3Of2024, 9, 0, 30),
                     Date(2024, 5, 3) + "9" + kHour + "0" + kMinute + "30" + kSecond},
        // Rounded to the nearest second, across midnight too.
        DateTimeCase{At(kMay3Of2024, 14, 5, 21.6),
                     Date(2024, 5, 3) + "14" + kHour + "5" + kMinute + "22" + kSecond},
        DateTimeCase{At(kMay3Of2024, 14, 5, 21.4),
                     Date(2024, 5, 3) + "14" + kHour + "5" + kMinute + "21" + kSecond},
        DateTimeCase{At(kMay3Of2024, 23, 59, 59.7), Date(2024, 5, 4)},
        DateTimeCase{0, Date(1899, 12, 30)}, DateTimeCase{61, Date(1900, 3, 1)},
        DateTimeCase{36585, Date(2000, 2, 29)},
        // Before day 0 the whole days count toward zero and the fraction is the time of day.
        DateTimeCase{-1, Date(1899, 12, 29)}, DateTimeCase{-1.25, Date(1899, 12, 29) + "6" + kHour},
        DateTimeCase{-0.5, Date(1899, 12, 30) + "12" + kHour},
        DateTimeCase{-115858, Date(1582, 10, 15)},
        // Clamped to 100-01-01 .. 9999-12-31; NaN counts as below the range.
        DateTimeCase{-657434, Date(100, 1, 1)}, DateTimeCase{-1e300, Date(100, 1, 1)},
        DateTimeCase{2958465, Date(9999, 12, 31)}, DateTimeCase{2958465.75, Date(9999, 12, 31)},
        DateTimeCase{std::numeric_limits<double>::infinity(), Date(9999, 12, 31)},
        DateTimeCase{std::numeric_limits<double>::quiet_NaN(), Date(100, 1, 1)}));

TEST(CurrentDateTime, WholeSecondsOfTheLocalClock) {
    // Read the clock on both sides; retry when a second boundary fell between the readings.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        const double now = CurrentDateTime();
        if (std::time(nullptr) != before)
            continue;
        const std::tm* converted =
            std::localtime(&before);  // one thread: the shared result is fine
        ASSERT_NE(converted, nullptr);
        // Copied because a later call may overwrite the storage that localtime returns.
        const std::tm local = *converted;
        const double seconds = (now - std::floor(now)) * 86400;
        // Near day 45000 neighbouring doubles lie about 6e-7 seconds apart, so 1e-4 allows for
        // rounding yet still catches a fraction of a second left in the value.
        EXPECT_NEAR(seconds, local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec, 1e-4);
        const std::string text = DateTimeToText(now).bytes();
        const std::string date = Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        EXPECT_EQ(text.substr(0, date.size()), date);
        return;
    }
    FAIL() << "the clock kept moving between readings";
}

// -7 / 2 is -3.5 and gives -3, where rounding down would give -4. A quotient too large for a
// double, 1e310 here, becomes infinity and is not an error.
TEST(IntegerDivide, QuotientTruncatedTowardZero) {
    EXPECT_EQ(IntegerDivide(27, 26), 1);
    EXPECT_EQ(IntegerDivide(52, 26), 2);
    EXPECT_EQ(IntegerDivide(-7, 2), -3);
    EXPECT_EQ(IntegerDivide(1, 3), 0);
    EXPECT_EQ(IntegerDivide(1e300, 1e-10), std::numeric_limits<double>::infinity());
}

TEST(Remainder, ExactWithTheSignOfTheDividend) {
    EXPECT_EQ(Remainder(27, 26), 1);
    EXPECT_EQ(Remainder(52, 26), 0);
    EXPECT_EQ(Remainder(-7, 2), -1);
    EXPECT_EQ(Remainder(7.5, 2), 1.5);
    EXPECT_EQ(Remainder(1e300, 3), std::fmod(1e300, 3));  // exact, not 1e300 - 3 * q rounded
    // 0 and -0 compare equal, so only signbit shows that the zero kept the dividend's sign.
    EXPECT_TRUE(std::signbit(Remainder(-52, 26)));
}

TEST(DivisionDeathTest, ZeroDivisorIsTheFatalError) {
    // "不能整除于零", "不能求余数于零"
    EXPECT_EXIT(IntegerDivide(1, 0), ::testing::ExitedWithCode(kExitCodeMinusOneAsSeen),
                "\xB2\xBB\xC4\xDC\xD5\xFB\xB3\xFD\xD3\xDA\xC1\xE3");
    // -0.0 equals 0, so it has to end the process as a plain zero does.
    EXPECT_EXIT(Remainder(1, -0.0), ::testing::ExitedWithCode(kExitCodeMinusOneAsSeen),
                "\xB2\xBB\xC4\xDC\xC7\xF3\xD3\xE0\xCA\xFD\xD3\xDA\xC1\xE3");
}

// 321 is 256 + 65 and gives the same letter as 65; 256 leaves 0 and so matches code 0.
TEST(CharFromCode, LowEightBits) {
    EXPECT_EQ(CharFromCode(65), "A"_gbk);
    EXPECT_EQ(CharFromCode(72), "H"_gbk);
    EXPECT_EQ(CharFromCode(321), "A"_gbk);
    EXPECT_EQ(CharFromCode(0), ""_gbk);
    EXPECT_EQ(CharFromCode(256), ""_gbk);
    EXPECT_EQ(CharFromCode(-191), "A"_gbk);  // 0x...FF41
    EXPECT_EQ(CharFromCode(0xB0), "\xB0"_gbk);
}

}  // namespace
}  // namespace velmora
