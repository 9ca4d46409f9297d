/*
 * Checks exact decimal arithmetic on texts: reading an amount with optional grouping and unit,
 * adding a list of amounts, and comparing or padding the values. Tables pin single cases, with a
 * fault code for each refused text. Two randomized tests add breadth: one reads back what
 * FormatNumber shows, the other compares a long sum with the same sum in whole 64-bit integers.
 * Values are turned back into text for most checks, because the text also reveals how many
 * decimals were kept.
 */
#include "core/decimal_sum.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "core/conversions.hpp"

namespace velmora {
namespace {

const std::string kYuan(kYuanUtf8);

// Test names show texts with bytes outside printable ASCII as \xNN.
std::string Printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // A plain char may be signed; without this cast a byte such as 0xE5 could be negative and
        // index kHex out of bounds below.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so a \x in the output can only mean an escaped byte and
        // two different texts never print alike.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            // The high four bits come first: 0xE5 gives E, then 5.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

// --- Reading one text ---------------------------------------------------------------------

struct ReadCase {
    std::string text;
    // The unit the reader is told to accept at the end of the text; empty when none is expected.
    std::string unit;
    DecimalFault fault;
    std::string plain;    // DecimalText without grouping, when read
    std::string grouped;  // and with grouping
    // Kept apart from the texts because trailing zeros count: 0.00 has two decimals although its
    // value is zero.
    int decimals;
};

std::ostream& operator<<(std::ostream& out, const ReadCase& c) {
    return out << "\"" << Printable(c.text) << "\" unit \"" << Printable(c.unit) << "\"";
}

// Builds a case that must be read. The unit comes last, though it is the second field, so that
// cases without one can leave it out.
ReadCase Read(std::string text, std::string plain, std::string grouped, int decimals,
              std::string unit = {}) {
    return {std::move(text),  std::move(unit),    DecimalFault::None,
            std::move(plain), std::move(grouped), decimals};
}

// Builds a case that must be refused. The empty texts and the 0 only fill the fields; the test
// returns before it looks at them.
ReadCase Refused(std::string text, DecimalFault fault, std::string unit = {}) {
    return {std::move(text), std::move(unit), fault, "", "", 0};
}

class ReadDecimalTextTable : public ::testing::TestWithParam<ReadCase> {};

// A refused text must also leave the value at zero, so a caller that misses the fault gets no
// half-read number. An accepted text is written out both ways, which shows that grouping belongs
// to the output and is not remembered from the input.
TEST_P(ReadDecimalTextTable, ValueOrFault) {
    const ReadCase& c = GetParam();
    const DecimalReading reading = ReadDecimalText(c.text, c.unit);
    EXPECT_EQ(reading.fault, c.fault);
    if (c.fault != DecimalFault::None) {
        EXPECT_TRUE(reading.value.isZero());
        return;
    }
    EXPECT_EQ(DecimalText(reading.value, false), c.plain);
    EXPECT_EQ(DecimalText(reading.value, true), c.grouped);
    EXPECT_EQ(reading.value.decimals(), c.decimals);
}

// Grouping commas are all or nothing: 1234567.891 and 1,234,567.891 give the same value. Leading
// zeros vanish (007 is 7) while trailing decimals stay. The last case has 30 digits before the
// point, more than a 64-bit integer or a double can hold exactly.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ReadDecimalTextTable,
    ::testing::Values(Read("1234", "1234", "1,234", 0), Read("-15", "-15", "-15", 0),
                      Read("0.5", "0.5", "0.5", 1), Read("0", "0", "0", 0),
                      Read("0.00", "0.00", "0.00", 2),
                      Read("27,142.50" + kYuan, "27142.50", "27,142.50", 2, kYuan),
                      Read("27,142.50", "27142.50", "27,142.50", 2, kYuan),  // the unit is optional
                      Read("-11,750.00" + kYuan, "-11750.00", "-11,750.00", 2, kYuan),
                      Read("1,234,567.891", "1234567.891", "1,234,567.891", 3),
                      Read("1234567.891", "1234567.891", "1,234,567.891", 3),
                      Read("123", "123", "123", 0), Read("123,456", "123456", "123,456", 0),
                      Read("-1,000,000.00", "-1000000.00", "-1,000,000.00", 2),
                      Read("-0", "0", "0", 0),  // zero is never negative
                      Read("-0.00", "0.00", "0.00", 2), Read("007", "7", "7", 0),
                      Read("0.05", "0.05", "0.05", 2), Read("-0.0001", "-0.0001", "-0.0001", 4),
                      Read("123456789012345678901234567890.5", "123456789012345678901234567890.5",
                           "123,456,789,012,345,678,901,234,567,890.5", 1)));

// The kind of fault matters as much as the refusal. A sign or unit without digits is Empty, the
// 1.# forms that older Microsoft C runtimes print are NotFinite, and a well-formed exponent is
// ExponentForm even with a unit behind it. Wrong grouping is Malformed: 1234,567 has four digits
// before the comma, 1,23 only two after it. Just one unit is taken off the end, so a doubled unit
// or a space before it is refused.
INSTANTIATE_TEST_SUITE_P(
    Refused, ReadDecimalTextTable,
    ::testing::Values(
        Refused("", DecimalFault::Empty), Refused("-", DecimalFault::Empty),
        Refused(kYuan, DecimalFault::Empty, kYuan),
        Refused("-" + kYuan, DecimalFault::Empty, kYuan),
        Refused("1.#INF", DecimalFault::NotFinite), Refused("-1.#INF", DecimalFault::NotFinite),
        Refused("-1.#IND", DecimalFault::NotFinite), Refused("1.#QNAN", DecimalFault::NotFinite),
        Refused("1.#INF" + kYuan, DecimalFault::NotFinite, kYuan),
        Refused("1e+013", DecimalFault::ExponentForm),
        Refused("1.234567890123e+013", DecimalFault::ExponentForm),
        Refused("-1.5e-005", DecimalFault::ExponentForm),
        Refused("1.234567890123e+013" + kYuan, DecimalFault::ExponentForm, kYuan),
        Refused(" 12", DecimalFault::Malformed), Refused("12 ", DecimalFault::Malformed),
        Refused("+12", DecimalFault::Malformed), Refused("--12", DecimalFault::Malformed),
        Refused("1,23", DecimalFault::Malformed), Refused("1,2345", DecimalFault::Malformed),
        Refused("1234,567", DecimalFault::Malformed), Refused(",123", DecimalFault::Malformed),
        Refused("1,", DecimalFault::Malformed), Refused("1,234.5,6", DecimalFault::Malformed),
        Refused("5.", DecimalFault::Malformed), Refused(".5", DecimalFault::Malformed),
        Refused("1.2.3", DecimalFault::Malformed), Refused("12abc", DecimalFault::Malformed),
        Refused("1 234", DecimalFault::Malformed), Refused("0x10", DecimalFault::Malformed),
        Refused("abc", DecimalFault::Malformed),
        Refused("12" + kYuan, DecimalFault::Malformed),  // a unit nobody asked for
        Refused("27,142.50 " + kYuan, DecimalFault::Malformed, kYuan),
        Refused("12" + kYuan + kYuan, DecimalFault::Malformed, kYuan),
        Refused("\xA3\xB1\xA3\xB2", DecimalFault::Malformed)));  // full-width "１２"

// Every fixed-form text that FormatNumber makes reads back to itself, grouped or not.
TEST(ReadDecimalText, ReadsBackWhatFormatNumberShows) {
    // The fixed seed repeats the same values on every run, so a failure can be reproduced.
    std::mt19937_64 random(20260301);
    // The random number is the exponent, which spreads the values evenly over the orders of
    // magnitude from 1e-12 to 1e12 instead of crowding them near the top.
    std::uniform_real_distribution<double> magnitude(-12.0, 12.0);
    std::uniform_int_distribution<int> places(0, 4);
    for (int i = 0; i < 20000; ++i) {
        // Odd rounds are negative. Tiny negatives such as -1e-12 round to zero, and the round trip
        // then holds only if FormatNumber shows no minus sign, since DecimalText writes none for
        // zero.
        const double value = std::pow(10.0, magnitude(random)) * (i % 2 == 0 ? 1 : -1);
        const int decimals = places(random);
        for (const bool grouped : {false, true}) {
            // Digits, "-", "." and ",": the same bytes in GBK and UTF-8.
            const std::string shown = FormatNumber(value, decimals, grouped).bytes();
            const DecimalReading reading = ReadDecimalText(shown + kYuan, kYuan);
            // Stops at the first failure, which keeps one defect from being reported thousands of
            // times.
            ASSERT_TRUE(reading.ok()) << shown;
            ASSERT_EQ(DecimalText(reading.value, grouped), shown) << value;
        }
    }
}

// --- Sums -----------------------------------------------------------------------------------

struct SumCase {
    std::vector<std::string> texts;
    std::string unit;
    std::string total;  // grouped; empty when a fault is expected
    // The defaults let a case that expects a total stop after its third member.
    DecimalFault fault = DecimalFault::None;
    // Counts from 0 and is compared only when a fault is expected.
    std::size_t faultIndex = 0;
};

std::ostream& operator<<(std::ostream& out, const SumCase& c) {
    out << "{";
    for (const std::string& text : c.texts)
        out << "\"" << Printable(text) << "\" ";
    return out << "}";
}

class SumDecimalTextsTable : public ::testing::TestWithParam<SumCase> {};

// With a fault the total must be zero, not the sum of the texts before the faulty one.
TEST_P(SumDecimalTextsTable, TotalOrFirstFault) {
    const SumCase& c = GetParam();
    const DecimalSum sum = SumDecimalTexts(c.texts, c.unit);
    EXPECT_EQ(sum.fault, c.fault);
    if (c.fault == DecimalFault::None) {
        EXPECT_EQ(DecimalText(sum.total, true), c.total);
    } else {
        EXPECT_EQ(sum.faultIndex, c.faultIndex);
        EXPECT_TRUE(sum.total.isZero());
    }
}

// The total keeps the most decimals found even when they are zeros: 0.50 + 0.5 is 1.00, and 0.1 +
// 0.2 - 0.3 is 0.0. 9,007,199,254,740,993 is 2^53 + 1, the first whole number a double cannot
// hold. 9999999999999.99 + 0.01 carries through every digit and adds a new one in front. An empty
// list gives 0 and no fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, SumDecimalTextsTable,
    ::testing::Values(
        SumCase{{}, "", "0"},
        SumCase{
            {"27,142.50" + kYuan, "2,164.35" + kYuan, "-11,750.00" + kYuan}, kYuan, "17,556.85"},
        // The largest number of decimals among the texts.
        SumCase{{"950", "830.25", "0.5"}, "", "1,780.75"}, SumCase{{"950", "0.5"}, "", "950.5"},
        SumCase{{"0.50", "0.5"}, "", "1.00"},
        // Sums that binary floating point gets wrong.
        SumCase{{"0.1", "0.2"}, "", "0.3"}, SumCase{{"0.1", "0.2", "-0.3"}, "", "0.0"},
        SumCase{{"9,007,199,254,740,993", "1"}, "", "9,007,199,254,740,994"},
        SumCase{{"9999999999999.99", "0.01"}, "", "10,000,000,000,000.00"},
        // Signs.
        SumCase{{"29", "-8", "0"}, "", "21"}, SumCase{{"5", "-5"}, "", "0"},
        SumCase{{"-0.50", "0.25"}, "", "-0.25"}, SumCase{{"1", "-1.5"}, "", "-0.5"},
        SumCase{{"-999.99", "-0.01"}, "", "-1,000.00"}, SumCase{{"1000.00", "-999.99"}, "", "0.01"},
        SumCase{{"-1", "-2", "10"}, "", "7"},
        // The first text that holds no number is named.
        SumCase{{"1", "1.#INF", "x"}, "", "", DecimalFault::NotFinite, 1},
        SumCase{{"1,0", "2"}, "", "", DecimalFault::Malformed, 0},
        SumCase{{"27.00" + kYuan, "1e+013" + kYuan}, kYuan, "", DecimalFault::ExponentForm, 1},
        SumCase{{"3", "4", ""}, "", "", DecimalFault::Empty, 2}));

// Amounts in 分 added as whole numbers are the independent answer.
TEST(SumDecimalTexts, AgreesWithWholeFen) {
    std::mt19937_64 random(7);
    // Up to 100,000,000 either way, so 5000 amounts reach at most 5 * 10^11 and cannot overflow
    // the 64-bit sum.
    std::uniform_int_distribution<std::int64_t> fen(-100'000'000, 100'000'000);
    std::vector<std::string> texts;
    std::int64_t expected = 0;
    for (int i = 0; i < 5000; ++i) {
        const std::int64_t amount = fen(random);
        expected += amount;
        // The sign is split off first: -5 / 100 is 0 and would lose it. With llabs, -5 becomes 0
        // and 5, and the text is -0.05.
        const std::int64_t whole = std::llabs(amount) / 100;
        const std::int64_t cents = std::llabs(amount) % 100;
        texts.push_back((amount < 0 ? "-" : "") + std::to_string(whole) + "." +
                        (cents < 10 ? "0" : "") + std::to_string(cents) + kYuan);
    }
    const DecimalSum sum = SumDecimalTexts(texts, kYuan);
    ASSERT_TRUE(sum.ok());
    const std::int64_t whole = std::llabs(expected) / 100;
    const std::int64_t cents = std::llabs(expected) % 100;
    // Each text has two decimals, so the total has two as well and can be written by the same
    // recipe as the amounts.
    EXPECT_EQ(DecimalText(sum.total, false), (expected < 0 ? "-" : "") + std::to_string(whole) +
                                                 "." + (cents < 10 ? "0" : "") +
                                                 std::to_string(cents));
}

// --- The value type --------------------------------------------------------------------------

struct EqualityCase {
    std::string a, b;
    bool equal;
};

class ExactDecimalEquality : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(ExactDecimalEquality, ComparesValuesNotTexts) {
    const EqualityCase& c = GetParam();
    const DecimalReading a = ReadDecimalText(c.a);
    const DecimalReading b = ReadDecimalText(c.b);
    // Both readings must succeed first: refused texts leave zero, so two of them would compare
    // equal for the wrong reason.
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(a.value == b.value, c.equal) << c.a << " vs " << c.b;
    // Asked both ways round, because the operands may have different numbers of decimals and
    // either one may be the longer.
    EXPECT_EQ(b.value == a.value, c.equal) << c.b << " vs " << c.a;
}

// The unequal pairs differ only in sign, in scale or in where a zero stands: 0.1 and 0.01 share
// the digit 1, 10 and 1 differ by a trailing zero that does count.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExactDecimalEquality,
    ::testing::Values(EqualityCase{"1.5", "1.50", true}, EqualityCase{"0", "-0.00", true},
                      EqualityCase{"1,000", "1000.000", true}, EqualityCase{"1.5", "1.05", false},
                      EqualityCase{"-1.5", "1.5", false}, EqualityCase{"10", "1", false},
                      EqualityCase{"0.1", "0.01", false}));

// Asking for fewer decimals than the value has changes nothing, so no digit is lost. Subtracting a
// value from itself keeps its one decimal and gives 0.0 without a sign.
TEST(ExactDecimal, WithAtLeastDecimalsPadsButNeverCuts) {
    const ExactDecimal value = ReadDecimalText("-12.5").value;
    EXPECT_EQ(DecimalText(value.withAtLeastDecimals(3), false), "-12.500");
    EXPECT_EQ(DecimalText(value.withAtLeastDecimals(0), false), "-12.5");
    EXPECT_EQ(DecimalText(ExactDecimal().withAtLeastDecimals(2), true), "0.00");
    EXPECT_EQ(DecimalText(-value, false), "12.5");
    EXPECT_EQ(DecimalText(value - value, false), "0.0");
}

}  // namespace
}  // namespace velmora
