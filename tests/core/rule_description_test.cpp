/*
 * Pins the Chinese text that DescribeRule builds from a RuleSet and the standard moisture and
 * impurity. For the national and station rules the order matters too: name, moisture, impurity,
 * then how the two percentages combine. Where lines are read by index, the count is asserted
 * first, so a short result ends the test before the vector is overrun.
 */
#include "core/rule_description.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(DescribeRule, National2024ShowsTheCap) {
    RuleSet rules;
    rules.kind = RuleKind::National2024;
    const std::vector<std::string> lines = DescribeRule(rules, 14_fd, 1_fd);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "国家标准 2024（国粮标〔2024〕198号）");
    EXPECT_EQ(lines[1],
              "水分：以标准水分 14% 为基数，每高 0.5 个百分点扣量 0.65%，每低 0.5 个百分点增量 "
              "0.65%，不足 0.5 个百分点不计；低于标准 2.5 个百分点及以上不再增量（最多 5 步，共增 "
              "3.25%）");
    EXPECT_EQ(lines[2],
              "杂质：以标准杂质 1% 为基数，每高 0.3 个百分点扣量 0.3%，每低 0.3 个百分点增量 "
              "0.3%，不足 0.3 个百分点不计");
    EXPECT_EQ(lines[3], "水分与杂质的增扣量百分比相加，按净重计算");
}

// Gains and deductions differ here: a step above the standard costs 1%, while 5 steps below it add
// 3.75%, or 0.75% each. Sequential totals change the last line.
TEST(DescribeRule, National2010CapAddsThreePointSevenFive) {
    RuleSet rules;
    rules.kind = RuleKind::National2010;
    rules.totals = TotalsMode::Sequential;
    const std::vector<std::string> lines = DescribeRule(rules, 12.5_fd, 1_fd);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[1].find("每高 0.5 个百分点扣量 1%"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("（最多 5 步，共增 3.75%）"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[3], "先按净重计算水分增扣量，杂质增扣量按扣除水分后的重量计算");
}

// The band's ratio covers the whole excess, not just the part inside the band: at 20.1% moisture
// the deduction is 6.1 * 1.2 = 7.32%.
TEST(DescribeRule, StationBandsAndRejectLimit) {
    RuleSet rules;
    rules.kind = RuleKind::Station;
    rules.station = ExampleStationTable();
    const std::vector<std::string> lines = DescribeRule(rules, 14_fd, 1_fd);
    const std::vector<std::string> expected = {
        "本站规则",
        "本站水分扣量表：以标准水分 14% 为基数，低于标准不增量",
        "水分 14%–20%：每超 1 个百分点扣量 1%（1 : 1）",
        "水分 20%–30%：每超 1 个百分点扣量 1.2%（1 : 1.2）",
        "水分 30%–35%：每超 1 个百分点扣量 1.5%（1 : 1.5）",
        "水分所在段的比例适用于全部超出部分",
        "水分超过 35% 不收购",
        "杂质：以标准杂质 1% 为基数，每超 1 个百分点扣量 1%，低于标准不增量",
        "水分与杂质的增扣量百分比相加，按净重计算"};
    EXPECT_EQ(lines, expected);
}

TEST(DescribeRule, DesignedRuleNamesItsOwnFields) {
    const std::vector<std::string> lines = DescribeRule(RuleSet{}, 14_fd, 1_fd);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "按设计");
}

}  // namespace
}  // namespace velmora
