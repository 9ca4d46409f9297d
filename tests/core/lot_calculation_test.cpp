/*
 * Checks how seven typed texts become a lot's net weight, moisture deduction, net weight after
 * deduction and payment, or an outcome that says why nothing was calculated. A table of fixed
 * cases compares the shown texts byte for byte, and a second test draws odd texts at random and
 * checks that the shown results follow from one another. The deduction formula and the text made
 * from its result are also tested alone, with infinities, NaN and values beyond 64 bits. The
 * expected texts are GBK bytes, so the currency sign is appended from its GBK form and not from a
 * literal.
 */
#include "core/lot_calculation.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "core/conversions.hpp"
#include "tests/core/gbk_test_support.hpp"

namespace velmora {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const std::string kYuan(kYuanGbk.bytes());  // "元"

// The seven input texts as bytes: moisture, gross, tare, safe moisture, ratio, step, price.
using InputTexts = std::array<std::string, 7>;

// The order of the array is the order of the LotInput fields; two texts swapped in a case would
// still compile, since all are strings.
LotInput Input(const InputTexts& t) {
    return {GbkText(t[0]), GbkText(t[1]), GbkText(t[2]), GbkText(t[3]),
            GbkText(t[4]), GbkText(t[5]), GbkText(t[6])};
}

struct LotCase {
    LotInput input;  // moisture, gross, tare, safe moisture, ratio, step, price
    LotOutcome outcome;
    std::string netBefore, deduction, netAfter, payment;  // payment without "元"
};

// Prints the seven texts as "[16|1000|...|2.35]". GBK bytes outside ASCII would garble the test
// log, so they are written as hex: a full-width 1 appears as \xA3\xB1.
std::ostream& operator<<(std::ostream& out, const LotCase& c) {
    const LotInput& i = c.input;
    out << "[";
    for (const GbkText* text : {&i.moistureText, &i.grossText, &i.tareText, &i.safeMoistureText,
                                &i.ratioText, &i.stepText, &i.priceText}) {
        for (const char ch : text->bytes()) {
            // Where char is signed, a byte such as 0xA3 is negative. Without the cast to unsigned
            // char it would count as below 0x80, and below it would print as FFFFFFA3.
            if (static_cast<unsigned char>(ch) < 0x80)
                out << ch;
            else
                out << "\\x" << std::hex << std::uppercase
                    << static_cast<unsigned>(static_cast<unsigned char>(ch)) << std::dec;
        }
        // Addresses are compared, not contents, so a price text equal to another field does not
        // close the bracket early.
        out << (text == &i.priceText ? "]" : "|");
    }
    return out;
}

LotCase Calculated(const InputTexts& input, std::string netBefore, std::string deduction,
                   std::string netAfter, std::string payment) {
    return {Input(input),         LotOutcome::Calculated, std::move(netBefore),
            std::move(deduction), std::move(netAfter),    std::move(payment)};
}

// A refused lot shows nothing, so the four expected texts are empty.
LotCase Refused(const InputTexts& input, LotOutcome outcome) {
    return {Input(input), outcome, "", "", "", ""};
}

class CalculateLotTable : public ::testing::TestWithParam<LotCase> {};

TEST_P(CalculateLotTable, OutcomeAndTexts) {
    const LotCase& c = GetParam();
    const LotResult result = CalculateLot(c.input);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.netBeforeText.bytes(), c.netBefore);
    EXPECT_EQ(result.deductionText.bytes(), c.deduction);
    EXPECT_EQ(result.netAfterText.bytes(), c.netAfter);
    // The sign is added for calculated lots alone; for a refused lot the payment must be entirely
    // empty, without even the sign.
    EXPECT_EQ(result.paymentText.bytes(),
              c.outcome == LotOutcome::Calculated ? c.payment + kYuan : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalculateLotTable,
    ::testing::Values(
        Calculated({"16", "1000", "50", "14", "0.75", "0.5", "2.35"}, "950", "29", "921",
                   "2,164.35"),
        Calculated({"16.3", "1000", "50", "14", "0.75", "0.5", "2.35"}, "950", "29", "921",
                   "2,164.35"),
        Calculated({"16.3", "1000", "50", "14", "0.15", "0.1", "2.35"}, "950", "33", "917",
                   "2,154.95"),
        Calculated({"14", "1000", "50", "14", "0.75", "0.5", "2.35"}, "950", "0", "950",
                   "2,232.50"),
        Calculated({"14.15", "1000", "0", "14", "0.15", "0.1", "2.35"}, "1000", "2", "998",
                   "2,345.30"),
        Calculated({"14.15", "1000", "0", "14", "0.75", "0.5", "2.35"}, "1000", "0", "1000",
                   "2,350.00"),
        Calculated({"15.9", "1000", "0", "14", "0.75", "0.5", "2.35"}, "1000", "23", "977",
                   "2,295.95"),
        Calculated({"13.2", "1000", "0", "14", "0.75", "0.5", "2.35"}, "1000", "-8", "1008",
                   "2,368.80"),
        Calculated({"13.5", "1000", "0", "14", "0.15", "0.1", "2.35"}, "1000", "-8", "1008",
                   "2,368.80"),
        Calculated({"13.99999995", "1000", "0", "14", "0.75", "0.5", "2.35"}, "1000", "0", "1000",
                   "2,350.00"),
        Calculated({"17", "850.5", "20.25", "14", "0.75", "0.5", "2.35"}, "830.25", "37", "793.25",
                   "1,864.14"),
        Calculated({"16", "1000.1", "200.05", "14", "0.75", "0.5", "2.35"}, "800.05", "24",
                   "776.05", "1,823.72"),
        Calculated({"18", "12345.6", "345.6", "14", "0.75", "0.5", "2.35"}, "12000", "720", "11280",
                   "26,508.00"),
        Calculated({"20", "1000", "0", "14", "0.75", "0", "2.35"}, "1000", "0", "1000", "2,350.00"),
        Calculated({"20", "1000", "0", "14", "0.75", "", "2.35"}, "1000", "0", "1000", "2,350.00"),
        Calculated({"20", "1000", "0", "14", "50", "0.5", "2.35"}, "1000", "6000", "-5000",
                   "-11,750.00"),
        Calculated({"16", "1000", "50", "14", "0.75", "0.5", ""}, "950", "29", "921", "0.00"),
        Calculated({" ", "1000", "50", "14", "0.75", "0.5", "2.35"}, "950", "-200", "1150",
                   "2,702.50"),
        Refused({"16", "", "50", "14", "0.75", "0.5", "2.35"}, LotOutcome::GrossMissing),
        Refused({"", "", "", "14", "0.75", "0.5", "2.35"}, LotOutcome::MoistureMissing),
        Refused({"16", "1000", "", "14", "0.75", "0.5", "2.35"}, LotOutcome::TareMissing),
        Refused({"18", "100", "150", "14", "0.75", "0.5", "2.35"}, LotOutcome::TareAboveGross),
        Refused({"18", "100", "100", "14", "0.75", "0.5", "2.35"}, LotOutcome::NoNetWeight),
        Refused({"16", "1000", "999.9999999", "14", "0.75", "0.5", "2.35"},
                LotOutcome::NoNetWeight),
        Refused({"16", "1000", "1000.0000002", "14", "0.75", "0.5", "2.35"},
                LotOutcome::TareAboveGross),
        // A step typed as 0.1 in another way is still the 0.1 step.
        Calculated({"16.3", "1000", "50", "14", "0.15", "0.10000001", "2.35"}, "950", "33", "917",
                   "2,154.95"),
        // Full-width digits read like ASCII ones ("１６" = A3 B1 A3 B6).
        Calculated({"\xA3\xB1\xA3\xB6", "1000", "50", "14", "0.75", "0.5", "2.35"}, "950", "29",
                   "921", "2,164.35"),
        // The net weight is the one shown: 13 digits, then the rest from that text.
        Calculated({"16", "1234567.8901234", "0", "14", "0.75", "0.5", "1"}, "1234567.890123",
                   "37037", "1197530.890123", "1,197,530.89"),
        // Deductions beyond 32 bits are shown whole, not wrapped; beyond 2^63 in exponent form
        // and read back from that text.
        Calculated({"1e9", "1000", "0", "0", "1", "1", "1"}, "1000", "10000000000", "-9999999000",
                   "-9,999,999,000.00"),
        Calculated({"1e9", "1e9", "0", "0", "1e4", "1", "0"}, "1000000000", "1e+020",
                   "-9.9999999999e+019", "0.00"),
        // Infinities pass through instead of reading "1.#INF" back as 1.
        Calculated({"1e400", "1000", "0", "14", "0.75", "0.5", "2"}, "1000", "1.#INF", "-1.#INF",
                   "-1.#INF"),
        Calculated({"16", "1e400", "0", "14", "0.75", "0.5", "2"}, "1.#INF", "1.#INF", "-1.#IND",
                   "-1.#IND"),
        Refused({"16", "1e400", "1e400", "14", "0.75", "0.5", "2"}, LotOutcome::NoNetWeight),
        Refused({"16", "-1e400", "5", "14", "0.75", "0.5", "2"}, LotOutcome::TareAboveGross)));

// Any combination of odd texts gives a defined outcome, and the shown results agree with one
// another: the net weight after deduction is the shown net weight minus the shown deduction,
// and the payment is the shown price times it.
TEST(CalculateLot, OddTextsGiveAgreeingResults) {
    // Mixes blanks, overflowing and tiny numbers, negative zero, letters, and a lone GBK lead byte
    // with no second byte. The 22 texts in seven fields allow about 2.5 billion combinations, of
    // which the loop samples 20,000.
    const std::string pool[] = {"",
                                " ",
                                "0",
                                "-5",
                                "1e400",
                                "-1e400",
                                "1e308",
                                "1e-320",
                                "0.1",
                                "0.5",
                                "14",
                                "1000",
                                "abc",
                                "\xA3",
                                "9e18",
                                "3000000000",
                                "16.3",
                                "1d2",
                                "\xA3\xB1\xA3\xB6",
                                "999.9999999",
                                "2.35",
                                "-0"};
    // The fixed seed makes each run draw the same texts, so a failure can be repeated.
    std::mt19937 random(4);
    for (int i = 0; i < 20000; ++i) {
        auto pick = [&] { return pool[random() % std::size(pool)]; };
        // Elements in braces are evaluated from left to right, so the draws fall on the fields in
        // a fixed order. As arguments of an ordinary call their order would be up to the compiler.
        const LotInput input = Input({pick(), pick(), pick(), pick(), pick(), pick(), pick()});
        const LotResult result = CalculateLot(input);
        if (result.outcome != LotOutcome::Calculated) {
            EXPECT_TRUE(result.netBeforeText.empty() && result.deductionText.empty() &&
                        result.netAfterText.empty() && result.paymentText.empty());
            continue;
        }
        // The sign takes two bytes in GBK and at least one character must precede it. The check
        // has to stop the test, because on a shorter text size() - 2 below could wrap around to a
        // huge position.
        ASSERT_GE(result.paymentText.size(), 3u);
        EXPECT_EQ(result.paymentText.bytes().substr(result.paymentText.size() - 2), kYuan);
        // The numbers are read back from the shown texts, so the checks below use the rounded
        // values a reader would see.
        const double netBefore = TextToNumber(result.netBeforeText);
        const double deduction = TextToNumber(result.deductionText);
        // A '#' marks the text of an infinity or NaN, such as "1.#INF". Read back, it would give
        // 1, and the subtraction would prove nothing.
        if (result.netBeforeText.bytes().find('#') == std::string::npos &&
            result.deductionText.bytes().find('#') == std::string::npos) {
            EXPECT_EQ(result.netAfterText, NumberToText(netBefore - deduction))
                << result.netBeforeText.bytes() << " - " << result.deductionText.bytes();
        }
        // The net weight after deduction must be a real number here, but the price may still be
        // infinite: both sides then format the same product.
        if (result.netAfterText.bytes().find('#') == std::string::npos) {
            EXPECT_EQ(result.paymentText, FormatNumber(TextToNumber(input.priceText) *
                                                           TextToNumber(result.netAfterText),
                                                       2, true) +
                                              kYuanGbk);
        }
    }
}

// An expected value may be NaN, which the test has to treat apart.
struct DeductionCase {
    double netWeight, moisture, safeMoisture, ratioAbove, ratioBelow, step;
    double expected;
};

std::ostream& operator<<(std::ostream& out, const DeductionCase& c) {
    return out << c.netWeight << ", " << c.moisture << ", " << c.safeMoisture << ", "
               << c.ratioAbove << ", " << c.ratioBelow << ", " << c.step;
}

class MoistureDeductionTable : public ::testing::TestWithParam<DeductionCase> {};

TEST_P(MoistureDeductionTable, WholeKilograms) {
    const auto& c = GetParam();
    const double got = MoistureDeduction(c.netWeight, c.moisture, c.safeMoisture, c.ratioAbove,
                                         c.ratioBelow, c.step);
    // NaN equals nothing, itself included, so EXPECT_EQ would fail even on the right result. The
    // other values are compared exactly, without a tolerance.
    if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(got)) << got;
    else
        EXPECT_EQ(got, c.expected);
}

// The first two cases show which ratio applies: 16 is four steps above 14 at 0.75, 3 % of 1000, so
// 30; 12 is four steps below at 0.25, so -10. With a ratio of 0 below the safe level no weight is
// added. A step of -0.5 would otherwise turn 6 points into -12 steps and add 90 kg. In the last
// case infinity minus infinity has no value, so the result is NaN.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoistureDeductionTable,
    ::testing::Values(
        // The ratio above or below the safe level; the tolerance counts as at or above.
        DeductionCase{1000, 16, 14, 0.75, 0.25, 0.5, 30},
        DeductionCase{1000, 12, 14, 0.75, 0.25, 0.5, -10},
        DeductionCase{1000, 14 - 0.5e-7, 14, 0.75, 0, 0.5, 0},
        DeductionCase{1000, 12, 14, 0.75, 0, 0.5, 0},
        // Both branches for the same excess of 0.15 point.
        DeductionCase{1000, 14.15, 14, 0.15, 0.15, 0.1, 2},
        DeductionCase{1000, 14.15, 14, 0.75, 0.75, 0.5, 0},
        // Step and ratio at the tolerance do nothing; a negative step neither.
        DeductionCase{1000, 20, 14, 0.75, 0.75, 1e-7, 0},
        DeductionCase{1000, 20, 14, 1e-7, 1e-7, 0.5, 0},
        DeductionCase{1000, 20, 14, 0.75, 0.75, -0.5, 0},
        // Whole-step counts and deductions far beyond 32 bits.
        DeductionCase{1000, 1e10, 0, 1, 1, 1, 1e11}, DeductionCase{1, 5e9, 0, 100, 100, 1, 5e9},
        DeductionCase{1e300, 1e300, 0, 1, 1, 1, kInf},
        DeductionCase{1000, -kInf, 0, 1, 1, 0.5, -kInf},
        DeductionCase{kInf, 20, 14, 0.75, 0.75, 0.5, kInf},
        DeductionCase{1000, kInf, kInf, 0.75, 0.75, 0.5, std::nan("")}));

TEST(DeductionText, DigitsWhileExactOtherwiseNumberText) {
    EXPECT_EQ(DeductionText(29), "29"_gbk);
    EXPECT_EQ(DeductionText(0), "0"_gbk);
    EXPECT_EQ(DeductionText(-0.0), "0"_gbk);
    EXPECT_EQ(DeductionText(-8), "-8"_gbk);
    EXPECT_EQ(DeductionText(3e9), "3000000000"_gbk);
    // 9223372036854774784 is the largest double below 2^63, as doubles there lie 1024 apart, and
    // it still fits a signed 64-bit integer. 2^63 itself does not, so two lines on it appears with
    // 13 significant digits and an exponent.
    EXPECT_EQ(DeductionText(9223372036854774784.0), "9223372036854774784"_gbk);
    EXPECT_EQ(DeductionText(-9223372036854774784.0), "-9223372036854774784"_gbk);
    EXPECT_EQ(DeductionText(9223372036854775808.0), "9.223372036855e+018"_gbk);
    EXPECT_EQ(DeductionText(kInf), "1.#INF"_gbk);
    EXPECT_EQ(DeductionText(-kInf), "-1.#INF"_gbk);
    // Infinity minus infinity is a way to make a NaN at run time.
    EXPECT_EQ(DeductionText(kInf - kInf), "-1.#IND"_gbk);
}

}  // namespace
}  // namespace velmora
