#include "core/rule_price_list.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

struct PriceCellCase {
    RuleKind kind;
    FixedDecimal moisture;
    int decimals;
    std::string text;  // "refused" when not bought
};

std::ostream& operator<<(std::ostream& out, const PriceCellCase& c) {
    return out << RuleName(c.kind) << " " << FixedDecimalText(c.moisture);
}

class RulePriceTable : public ::testing::TestWithParam<PriceCellCase> {};

// 2.40 元/kg at standard moisture 14: half of it a 市斤, less the rule's percentage.
TEST_P(RulePriceTable, PriceOfOneJin) {
    const PriceCellCase& c = GetParam();
    RuleSet rules;
    rules.kind = c.kind;
    rules.station = ExampleStationTable();
    const RulePriceCell cell = RulePriceAtMoisture(rules, 2.4_fd, 14_fd, c.moisture, c.decimals);
    EXPECT_EQ(cell.refused ? std::string("refused") : cell.text.bytes(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RulePriceTable,
    ::testing::Values(
        // 1.2 * (1 - 0.0065) = 1.1922; at two places 1.19.
        PriceCellCase{RuleKind::National2024, 14.5_fd, 4, "1.1922"},
        PriceCellCase{RuleKind::National2024, 14.5_fd, 2, "1.19"},
        PriceCellCase{RuleKind::National2024, 14.4_fd, 4, "1.2000"},
        // The cap: 1.2 * 1.0325 = 1.239 at 11.5 and below.
        PriceCellCase{RuleKind::National2024, 11.5_fd, 4, "1.2390"},
        PriceCellCase{RuleKind::National2024, 10_fd, 3, "1.239"},
        // 2010: 3 steps of 1 % at 15.5: 1.2 * 0.97 = 1.164.
        PriceCellCase{RuleKind::National2010, 15.5_fd, 3, "1.164"},
        // Station: 20.1 at 7.32 %: 1.2 * 0.9268 = 1.11216, half away at 4 places 1.1122.
        PriceCellCase{RuleKind::Station, 20.1_fd, 4, "1.1122"},
        PriceCellCase{RuleKind::Station, 35_fd, 0, "1"},
        PriceCellCase{RuleKind::Station, 35.1_fd, 2, "refused"}));

TEST(RulePriceAtLevel, ReadsTheLevelAsTheCellShowsIt) {
    RuleSet rules;
    rules.kind = RuleKind::National2024;
    // 14.0 + 5 * 0.1 in binary floating point is 14.499999999999998: the cell shows 14.5.
    double level = 14.0;
    for (int i = 0; i < 5; ++i)
        level += 0.1;
    ASSERT_LT(level, 14.5);
    EXPECT_EQ(RulePriceAtLevel(rules, 2.4_fd, 14_fd, level, 4).text.bytes(), "1.1922");
}

}  // namespace
}  // namespace velmora
