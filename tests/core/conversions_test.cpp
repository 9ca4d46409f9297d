#include "core/conversions.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/core/gbk_test_support.hpp"

namespace velmora {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct TextNumberCase {
    std::string text;
    double expected;
};

// Test names show a text's first bytes, with bytes outside printable ASCII as \xNN.
std::string Printable(const std::string& text) {
    std::string out;
    for (const char c : text.substr(0, 24)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return text.size() > 24 ? out + "..." : out;
}

std::ostream& operator<<(std::ostream& out, const TextNumberCase& c) {
    return out << "[" << Printable(c.text) << "]";
}

class TextToNumberTable : public ::testing::TestWithParam<TextNumberCase> {};

TEST_P(TextToNumberTable, ReadsTheLeadingNumber) {
    const auto& c = GetParam();
    const double got = TextToNumber(GbkView(c.text));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(c.expected))
        << "text [" << c.text << "] gave " << got << ", expected " << c.expected;
}

// Full-width GBK forms: "１" = A3 B1, "２" = A3 B2, "．" = A3 AE, "５" = A3 B5, "－" = A3 AD,
// "＋" = A3 AB, "ｅ" = A3 E5, "３" = A3 B3, ideographic space = A1 A1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToNumberTable,
    ::testing::Values(
        TextNumberCase{" 12.5abc", 12.5}, TextNumberCase{"\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5", 12.5},
        TextNumberCase{"\xA1\xA1\xA3\xAD\xA3\xB3", -3},
        TextNumberCase{"\xA3\xAB\xA3\xB1\xA3\xE5\xA3\xB2", 100}, TextNumberCase{"1,234", 1},
        TextNumberCase{"", 0}, TextNumberCase{"abc", 0}, TextNumberCase{"+", 0},
        TextNumberCase{"-", 0}, TextNumberCase{".", 0}, TextNumberCase{"-.", 0},
        TextNumberCase{"0x10", 0}, TextNumberCase{".5", 0.5}, TextNumberCase{"5.", 5},
        TextNumberCase{"-0.25", -0.25}, TextNumberCase{"1e3", 1000}, TextNumberCase{"1d3", 1000},
        TextNumberCase{"1E3", 1000}, TextNumberCase{"1D-3", 0.001}, TextNumberCase{"12e", 12},
        TextNumberCase{"12e+", 12}, TextNumberCase{"12d-x", 12}, TextNumberCase{"1e400", kInf},
        TextNumberCase{"-1e400", -kInf}, TextNumberCase{"1e-400", 0},
        TextNumberCase{"-1e-400", -0.0}, TextNumberCase{"-0", -0.0},
        TextNumberCase{"-0.000e5", -0.0}, TextNumberCase{"\t\n\v\f\r 7", 7},
        TextNumberCase{"1..5", 1}, TextNumberCase{"1.5.5", 1.5}, TextNumberCase{"+-1", 0},
        TextNumberCase{"- 1", 0}, TextNumberCase{"inf", 0}, TextNumberCase{"nan", 0},
        TextNumberCase{"1.#INF", 1}, TextNumberCase{"0012.50", 12.5},
        TextNumberCase{"0.000001e6", 1}, TextNumberCase{"123456e-3", 123.456},
        // Boundaries of the double range: largest, overflow, smallest subnormal, below half
        // of it, just above half of it.
        TextNumberCase{"1.7976931348623157e308", 1.7976931348623157e308},
        TextNumberCase{"1.7976931348623159e308", kInf},
        TextNumberCase{"4.9406564584124654e-324", 4.9406564584124654e-324},
        TextNumberCase{"2.4703282292062327e-324", 0},
        TextNumberCase{"2.4703282292062328e-324", 4.9406564584124654e-324},
        TextNumberCase{"2.2250738585072011e-308", 2.2250738585072011e-308},
        // Huge exponents saturate instead of wrapping around.
        TextNumberCase{"1e99999999999999999999999", kInf},
        TextNumberCase{"1e-99999999999999999999999", 0},
        TextNumberCase{"0.0000000000000000000000000000001e31", 1},
        // A double-byte character that does not fold ends the number; so does a zero byte;
        // a lone lead byte at the end is dropped.
        TextNumberCase{"12\xB0\xA1"
                       "3",
                       12},
        TextNumberCase{std::string("12\0"
                                   "3",
                                   4),
                       12},
        TextNumberCase{"\xA3", 0}, TextNumberCase{"7\xA3", 7},
        // The second byte of an unfolded pair is not a digit of the number.
        TextNumberCase{"\x81\x35", 0},
        // The full-width letter e folds to an exponent letter; a full-width comma ends it.
        TextNumberCase{"2\xA3\xE5"
                       "2",
                       200},
        TextNumberCase{"2\xA3\xAC"
                       "5",
                       2}));

TEST(TextToNumber, OverloadsForOtherValues) {
    EXPECT_EQ(TextToNumber(2.5), 2.5);
    EXPECT_EQ(TextToNumber(std::int32_t{-12}), -12.0);
    EXPECT_EQ(TextToNumber(true), 1.0);
    EXPECT_EQ(TextToNumber(false), 0.0);
    // A string literal reads as a text, never through the logical overload.
    EXPECT_EQ(TextToNumber("12"_gbk), 12.0);
    EXPECT_TRUE(std::isnan(TextToNumber(std::nan(""))));
}

TEST(TextToNumber, LongDigitStringsRoundCorrectly) {
    // Ten thousand digits: only the first ones matter, the rest must not overflow anything.
    EXPECT_EQ(TextToNumber(GbkText(std::string(10000, '9'))), kInf);
    EXPECT_EQ(TextToNumber(GbkText("1." + std::string(10000, '0'))), 1.0);
    EXPECT_EQ(TextToNumber(GbkText("0." + std::string(10000, '0') + "1e10002")), 10.0);
    // 2^53 + 1 is the midpoint between 2^53 and 2^53 + 2; a digit far behind decides.
    const std::string midpoint = "9007199254740993";
    EXPECT_EQ(TextToNumber(GbkView(midpoint)), 9007199254740992.0);
    EXPECT_EQ(TextToNumber(GbkText(midpoint + "." + std::string(2000, '0') + "1")),
              9007199254740994.0);
    EXPECT_EQ(TextToNumber(GbkText(midpoint + "." + std::string(2000, '0'))), 9007199254740992.0);
}

// Values whose nearest double a product or quotient formed in the x87's 80-bit registers
// misses by one unit in the last place (rounded twice: to 64 bits of mantissa, then to 53), as
// the standard library of a 32-bit x86 build does. Each is read in its short plain form, with
// an exponent, and through the long way (leading space), and compared bit for bit with strtod.
class TextToNumberDoubleRounding : public ::testing::TestWithParam<std::string> {};

TEST_P(TextToNumberDoubleRounding, NearestDoubleOnEveryTarget) {
    const std::string& text = GetParam();
    const double expected = std::strtod(text.c_str(), nullptr);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(TextToNumber(GbkView(text))),
              std::bit_cast<std::uint64_t>(expected))
        << text;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(TextToNumber(GbkText(" " + text))),
              std::bit_cast<std::uint64_t>(expected))
        << "[ " << text << "]";
}

INSTANTIATE_TEST_SUITE_P(ProductsAndQuotients, TextToNumberDoubleRounding,
                         ::testing::Values("-28466534756E14", "-2846653475600000000000000",
                                           "1414677e19", "14146770000000000000000000", "6542462e20",
                                           "8792823820e22", "939438358250971e12",
                                           "1190539296753579e22", "7194214344e20",
                                           "-64990943856e14", "6499094385600000000000000.000",
                                           "29875820292458e16"));

struct IntegerCase {
    std::string text;
    std::int32_t expected;
};

std::ostream& operator<<(std::ostream& out, const IntegerCase& c) {
    return out << "[" << Printable(c.text) << "]";
}

class ToIntegerTable : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ToIntegerTable, ReadsTheLeadingWholeNumber) {
    EXPECT_EQ(ToInteger(GbkView(GetParam().text)), GetParam().expected)
        << "text [" << GetParam().text << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToIntegerTable,
    ::testing::Values(IntegerCase{"20.7", 20}, IntegerCase{" -5x", -5}, IntegerCase{"1e3", 1},
                      IntegerCase{"", 0}, IntegerCase{"-", 0}, IntegerCase{"+7", 7},
                      IntegerCase{"\xA3\xB2\xA3\xB0", 20},
                      IntegerCase{"\xA1\xA1\xA3\xAD"
                                  "9",
                                  -9},
                      IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"2147483648", std::numeric_limits<std::int32_t>::min()},
                      IntegerCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
                      IntegerCase{"4294967297", 1}, IntegerCase{"3000000000", -1294967296},
                      IntegerCase{std::string(5000, '9'), -1} /* 10^5000 is a multiple of 2^32 */));

struct TruncateCase {
    double value;
    std::int32_t expected;
};

std::ostream& operator<<(std::ostream& out, const TruncateCase& c) {
    return out << c.value;
}

class TruncateTable : public ::testing::TestWithParam<TruncateCase> {};

TEST_P(TruncateTable, DropsTheFractionAndKeepsTheLow32Bits) {
    EXPECT_EQ(TruncateToInteger(GetParam().value), GetParam().expected) << GetParam().value;
    EXPECT_EQ(ToInteger(GetParam().value), GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TruncateTable,
    ::testing::Values(TruncateCase{2.9, 2}, TruncateCase{-2.9, -2}, TruncateCase{0.999, 0},
                      TruncateCase{10.0, 10}, TruncateCase{-0.0, 0}, TruncateCase{3e9, -1294967296},
                      TruncateCase{-3e9, 1294967296}, TruncateCase{4294967296.5, 0},
                      TruncateCase{4294967297.9, 1}, TruncateCase{9223372036854774784.0, -1024},
                      TruncateCase{9223372036854775808.0, 0},
                      TruncateCase{-9223372036854775808.0, 0}, TruncateCase{1e300, 0},
                      TruncateCase{kInf, 0}, TruncateCase{-kInf, 0},
                      TruncateCase{std::numeric_limits<double>::quiet_NaN(), 0},
                      TruncateCase{5e-324, 0}));

struct ToTextCase {
    double value;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const ToTextCase& c) {
    return out << std::setprecision(17) << c.value;
}

class NumberToTextTable : public ::testing::TestWithParam<ToTextCase> {};

TEST_P(NumberToTextTable, ThirteenDigitsAfterTwoRoundings) {
    EXPECT_EQ(NumberToText(GetParam().value).bytes(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberToTextTable,
    ::testing::Values(
        ToTextCase{0.1 + 0.2, "0.3"}, ToTextCase{2.35, "2.35"}, ToTextCase{100, "100"},
        ToTextCase{-7.5, "-7.5"}, ToTextCase{1.0 / 3, "0.3333333333333"},
        ToTextCase{2.0 / 3, "0.6666666666667"}, ToTextCase{1234567890123, "1234567890123"},
        ToTextCase{12345678901234, "1.234567890123e+013"}, ToTextCase{1e13, "1e+013"},
        ToTextCase{9999999999999.5, "1e+013"}, ToTextCase{9999999999999.4, "9999999999999"},
        ToTextCase{1e20, "1e+020"}, ToTextCase{0.0001, "0.0001"}, ToTextCase{0.00001, "1e-005"},
        ToTextCase{0.000015, "1.5e-005"}, ToTextCase{-0.0, "0"}, ToTextCase{0.0, "0"},
        ToTextCase{2.8132524128115, "2.813252412812"}, ToTextCase{-0.00012345, "-0.00012345"},
        ToTextCase{1e100, "1e+100"}, ToTextCase{-1.5e-300, "-1.5e-300"},
        ToTextCase{1.7976931348623157e308, "1.797693134862e+308"},
        ToTextCase{5e-324, "4.940656458412e-324"},
        // The double lies just below a 13-digit tie, but its 17-digit rounding is the tie,
        // which then goes up: one rounding straight to 13 digits would go down.
        ToTextCase{539602.94042755, "539602.9404276"},
        ToTextCase{0.0049882709842235, "0.004988270984224"},
        ToTextCase{-154.32650919275, "-154.3265091928"},
        ToTextCase{127842294.69645, "127842294.6965"},
        ToTextCase{1.0000000000005, "1.000000000001"}, ToTextCase{9.9999999999995, "10"},
        ToTextCase{-99999.999999995, "-99999.99999999"}, ToTextCase{kInf, "1.#INF"},
        ToTextCase{-kInf, "-1.#INF"}));

TEST(NumberToText, NaNTexts) {
    EXPECT_EQ(NumberToText(kInf - kInf), "-1.#IND"_gbk);  // the NaN of an invalid operation
    EXPECT_EQ(NumberToText(std::bit_cast<double>(std::uint64_t{0xFFF8000000000000})),
              "-1.#IND"_gbk);
    EXPECT_EQ(NumberToText(std::bit_cast<double>(std::uint64_t{0x7FF8000000000000})),
              "1.#QNAN"_gbk);
    EXPECT_EQ(NumberToText(std::bit_cast<double>(std::uint64_t{0xFFF8000000000001})),
              "-1.#QNAN"_gbk);
    EXPECT_EQ(NumberToText(std::bit_cast<double>(std::uint64_t{0x7FF0000000000001})),
              "1.#QNAN"_gbk);
    EXPECT_EQ(NumberToText(std::bit_cast<double>(std::uint64_t{0xFFF4000000000000})),
              "-1.#QNAN"_gbk);
}

TEST(NumberToText, OtherValues) {
    EXPECT_EQ(NumberToText(std::int32_t{-12}), "-12"_gbk);
    EXPECT_EQ(NumberToText(std::int32_t{0}), "0"_gbk);
    EXPECT_EQ(NumberToText(std::numeric_limits<std::int32_t>::min()), "-2147483648"_gbk);
    EXPECT_EQ(NumberToText(GbkView("\xC4\xEA x")), "\xC4\xEA x"_gbk);
    const std::vector<std::uint8_t> withZero = {'a', 0xB0, 0xA1, 0, 'b'};
    EXPECT_EQ(NumberToText(std::span<const std::uint8_t>(withZero)), "a\xB0\xA1"_gbk);
    const std::vector<std::uint8_t> noZero = {'x', 'y'};
    EXPECT_EQ(NumberToText(std::span<const std::uint8_t>(noZero)), "xy"_gbk);
    EXPECT_EQ(NumberToText(std::span<const std::uint8_t>()), ""_gbk);
}

TEST(CompareText, ByteWiseUnsigned) {
    EXPECT_EQ(CompareText(""_gbk, ""_gbk), 0);
    EXPECT_GT(CompareText(" "_gbk, ""_gbk), 0);
    EXPECT_LT(CompareText(""_gbk, " "_gbk), 0);
    EXPECT_NE(CompareText("0.10"_gbk, "0.1"_gbk), 0);
    EXPECT_EQ(CompareText("0.1"_gbk, "0.1"_gbk), 0);
    EXPECT_LT(CompareText("abc"_gbk, "abd"_gbk), 0);
    EXPECT_GT(CompareText("\xB0\xA1"_gbk, "z"_gbk), 0);  // bytes compare unsigned
}

TEST(JoinTexts, InOrderEmptiesContributeNothing) {
    EXPECT_EQ(JoinTexts({"a"_gbk, ""_gbk, "bc"_gbk, "\xD4\xAA"_gbk}), "abc\xD4\xAA"_gbk);
    EXPECT_EQ(JoinTexts({""_gbk, ""_gbk}), ""_gbk);
}

}  // namespace
}  // namespace velmora
