#include "core/capital_amount.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/decimal_sum.hpp"

namespace velmora {
namespace {

struct CapitalCase {
    std::string amount;    // as shown, without the unit
    std::string expected;  // UTF-8
};

std::ostream& operator<<(std::ostream& out, const CapitalCase& c) {
    return out << c.amount;
}

class CapitalAmountTable : public ::testing::TestWithParam<CapitalCase> {};

TEST_P(CapitalAmountTable, WrittenAsBanksWriteIt) {
    const CapitalCase& c = GetParam();
    const CapitalAmount fromText = CapitalAmountText(c.amount + std::string(kYuanUtf8));
    ASSERT_TRUE(fromText.ok()) << static_cast<int>(fromText.fault);
    EXPECT_EQ(fromText.text, c.expected);
    // The same from the exact decimal, and from the text without its unit.
    const DecimalReading reading = ReadDecimalText(c.amount);
    ASSERT_TRUE(reading.ok());
    EXPECT_EQ(CapitalAmountText(reading.value).text, fromText.text);
    EXPECT_EQ(CapitalAmountText(c.amount).text, fromText.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CapitalAmountTable,
    ::testing::Values(
        // Zero, and amounts below one 元: no 零元 in front.
        CapitalCase{"0", "零元整"}, CapitalCase{"0.00", "零元整"}, CapitalCase{"-0.00", "零元整"},
        CapitalCase{"0.05", "伍分"}, CapitalCase{"0.50", "伍角整"}, CapitalCase{"0.5", "伍角整"},
        CapitalCase{"0.55", "伍角伍分"},
        // 角, 分 and 整.
        CapitalCase{"1", "壹元整"}, CapitalCase{"1.00", "壹元整"}, CapitalCase{"10", "壹拾元整"},
        CapitalCase{"10.05", "壹拾元零伍分"}, CapitalCase{"15.10", "壹拾伍元壹角整"},
        CapitalCase{"325.04", "叁佰贰拾伍元零肆分"},
        CapitalCase{"1,680.32", "壹仟陆佰捌拾元叁角贰分"},
        CapitalCase{"27,142.50", "贰万柒仟壹佰肆拾贰元伍角整"},
        CapitalCase{"2,164.35", "贰仟壹佰陆拾肆元叁角伍分"},
        // Zeros inside a section: one 零 for a run, none at its end.
        CapitalCase{"100", "壹佰元整"}, CapitalCase{"101", "壹佰零壹元整"},
        CapitalCase{"110", "壹佰壹拾元整"}, CapitalCase{"1,005.00", "壹仟零伍元整"},
        CapitalCase{"1,050", "壹仟零伍拾元整"}, CapitalCase{"1,409.50", "壹仟肆佰零玖元伍角整"},
        CapitalCase{"6,007.14", "陆仟零柒元壹角肆分"},
        CapitalCase{"16,409.02", "壹万陆仟肆佰零玖元零贰分"},
        // Zeros across 万 and 亿.
        CapitalCase{"10,005", "壹万零伍元整"}, CapitalCase{"10,500", "壹万零伍佰元整"},
        CapitalCase{"100,000", "壹拾万元整"}, CapitalCase{"100,100", "壹拾万零壹佰元整"},
        CapitalCase{"107,000.53", "壹拾万柒仟元伍角叁分"}, CapitalCase{"150,000", "壹拾伍万元整"},
        CapitalCase{"1,000,001", "壹佰万零壹元整"}, CapitalCase{"1,050,000", "壹佰零伍万元整"},
        CapitalCase{"10,000,000", "壹仟万元整"}, CapitalCase{"10,001,000", "壹仟万壹仟元整"},
        CapitalCase{"100,000,000", "壹亿元整"}, CapitalCase{"100,000,000.01", "壹亿元零壹分"},
        CapitalCase{"100,000,001", "壹亿零壹元整"}, CapitalCase{"100,010,000", "壹亿零壹万元整"},
        CapitalCase{"110,000,000", "壹亿壹仟万元整"},
        CapitalCase{"1,010,000,000", "壹拾亿壹仟万元整"},
        CapitalCase{"20,100,000,000", "贰佰零壹亿元整"},
        CapitalCase{"200,000,050,000", "贰仟亿零伍万元整"},
        // Up to 万亿: the part above 亿 is itself counted in 万.
        CapitalCase{"1,000,000,000,000", "壹万亿元整"},
        CapitalCase{"1,000,100,000,000", "壹万零壹亿元整"},
        CapitalCase{"1,000,000,010,000", "壹万亿零壹万元整"},
        CapitalCase{"1,000,000,000,001", "壹万亿零壹元整"},
        CapitalCase{"1,234,500,000,000", "壹万贰仟叁佰肆拾伍亿元整"},
        CapitalCase{"9,999,999,999,999,999.99",
                    "玖仟玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        // Negative amounts.
        CapitalCase{"-15", "负壹拾伍元整"}, CapitalCase{"-11,750.00", "负壹万壹仟柒佰伍拾元整"},
        CapitalCase{"-0.05", "负伍分"},
        // More than two decimals, all zeros beyond 分.
        CapitalCase{"12.500", "壹拾贰元伍角整"}, CapitalCase{"0.0500", "伍分"}));

struct RefusedCase {
    std::string text;  // with the unit (UTF-8) where shown so
    CapitalAmountFault fault;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c) {
    return out << c.text;
}

class CapitalAmountRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CapitalAmountRefused, NoTextAndTheReason) {
    const CapitalAmount result = CapitalAmountText(GetParam().text);
    EXPECT_EQ(result.fault, GetParam().fault);
    EXPECT_TRUE(result.text.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CapitalAmountRefused,
    ::testing::Values(
        // Finer than 1 分 is never rounded away.
        RefusedCase{"12.505", CapitalAmountFault::FinerThanFen},
        RefusedCase{"0.001", CapitalAmountFault::FinerThanFen},
        RefusedCase{"-27,142.5001\xE5\x85\x83", CapitalAmountFault::FinerThanFen},
        RefusedCase{"10,000,000,000,000,000", CapitalAmountFault::TooLarge},
        RefusedCase{"10000000000000000.00", CapitalAmountFault::TooLarge},
        RefusedCase{"1.#INF\xE5\x85\x83", CapitalAmountFault::NotADecimal},
        RefusedCase{"1.234567890123e+013\xE5\x85\x83", CapitalAmountFault::NotADecimal},
        RefusedCase{"", CapitalAmountFault::NotADecimal},
        RefusedCase{"abc", CapitalAmountFault::NotADecimal}));

}  // namespace
}  // namespace velmora
