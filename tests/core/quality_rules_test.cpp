/*
 * Checks how a moisture or impurity reading, set against a standard, turns into a percentage of
 * weight under the two national rules, the station rule and the designed rule. Rules builds a rule
 * set for one kind, tables of cases feed it readings, and the results are compared as texts,
 * positive for readings above the standard and negative below it. A grid of readings then repeats
 * the national moisture rules against a separate count in whole numbers. Moisture results carry a
 * refusal flag beside the percentage, which has to be looked at before the percentage means
 * anything.
 */
#include "core/quality_rules.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include "tests/core/fixed_decimal_print.hpp"

namespace velmora {
namespace {

// Returns a fresh rule set by value, with the example station table filled in whatever the kind.
// Station tests change their own copy, so no test affects another.
RuleSet Rules(RuleKind kind) {
    RuleSet rules;
    rules.kind = kind;
    rules.station = ExampleStationTable();
    return rules;
}

// One reading under a rule: the percentage as a text, "+" for added weight written as "-".
struct PercentCase {
    RuleKind kind;
    bool impurity;  // false: moisture
    FixedDecimal standard;
    FixedDecimal reading;
    // The station cases also use the word "refused" here, for a reading the rule turns down
    // instead of giving a percentage.
    std::string percent;
};

// GoogleTest uses this to show the failing case. For station cases the word "impurity" in the
// output only means that the part-in-band reach was chosen.
std::ostream& operator<<(std::ostream& out, const PercentCase& c) {
    return out << RuleName(c.kind) << (c.impurity ? " impurity " : " moisture ")
               << FixedDecimalText(c.reading) << " over " << FixedDecimalText(c.standard);
}

class NationalPercentTable : public ::testing::TestWithParam<PercentCase> {};

// Only MoisturePercent can refuse a reading, so its outcome is unpacked here, while
// ImpurityPercent gives the percentage itself.
TEST_P(NationalPercentTable, FullStepsOnly) {
    const PercentCase& c = GetParam();
    const RuleSet rules = Rules(c.kind);
    if (c.impurity) {
        EXPECT_EQ(RulePercentText(ImpurityPercent(rules, c.standard, c.reading)), c.percent);
    } else {
        const MoisturePercentOutcome outcome = MoisturePercent(rules, c.standard, c.reading);
        EXPECT_FALSE(outcome.refused);
        EXPECT_EQ(RulePercentText(outcome.percent), c.percent);
    }
}

constexpr RuleKind k24 = RuleKind::National2024;
constexpr RuleKind k10 = RuleKind::National2010;

// Each full 0.5 point counts 0.65 in either direction and a part step counts nothing. 15.6 over
// 12.5 is 3.1 points, so 6 steps and 3.9; 11.6 is 2.4 below 14, so 4 steps and -2.6.
INSTANTIATE_TEST_SUITE_P(
    Moisture2024, NationalPercentTable,
    ::testing::Values(PercentCase{k24, false, 14_fd, 14_fd, "0"},
                      PercentCase{k24, false, 14_fd, 14.4_fd, "0"},
                      PercentCase{k24, false, 14_fd, 14.5_fd, "0.65"},
                      PercentCase{k24, false, 14_fd, 14.9_fd, "0.65"},
                      PercentCase{k24, false, 14_fd, 15_fd, "1.3"},
                      PercentCase{k24, false, 12.5_fd, 15.6_fd, "3.9"},
                      PercentCase{k24, false, 14_fd, 13.6_fd, "0"},
                      PercentCase{k24, false, 14_fd, 13.5_fd, "-0.65"},
                      PercentCase{k24, false, 14_fd, 11.6_fd, "-2.6"},
                      // The cap: 2.5 points or more below add 5 steps, no more.
                      PercentCase{k24, false, 14_fd, 11.5_fd, "-3.25"},
                      PercentCase{k24, false, 14_fd, 11_fd, "-3.25"},
                      PercentCase{k24, false, 14_fd, 0_fd, "-3.25"}));

// Steps are 0.3 wide and count 0.3 each way. A difference of 0.29 gives nothing, and a reading of
// 0 lies a whole point below, which holds three full steps and so gives -0.9.
INSTANTIATE_TEST_SUITE_P(Impurity2024, NationalPercentTable,
                         ::testing::Values(PercentCase{k24, true, 1_fd, 1.29_fd, "0"},
                                           PercentCase{k24, true, 1_fd, 1.3_fd, "0.3"},
                                           PercentCase{k24, true, 1_fd, 1.9_fd, "0.9"},
                                           PercentCase{k24, true, 1_fd, 0.71_fd, "0"},
                                           PercentCase{k24, true, 1_fd, 0.7_fd, "-0.3"},
                                           PercentCase{k24, true, 1_fd, 0_fd, "-0.9"}));

INSTANTIATE_TEST_SUITE_P(
    Rule2010, NationalPercentTable,
    ::testing::Values(
        PercentCase{k10, false, 14_fd, 14.5_fd, "1"}, PercentCase{k10, false, 14_fd, 15.5_fd, "3"},
        PercentCase{k10, false, 14_fd, 13.5_fd, "-0.75"},
        PercentCase{k10, false, 14_fd, 11.5_fd, "-3.75"},
        PercentCase{k10, false, 14_fd, 10_fd, "-3.75"}, PercentCase{k10, true, 1_fd, 1.5_fd, "1.5"},
        PercentCase{k10, true, 1_fd, 1.4_fd, "0"}, PercentCase{k10, true, 1_fd, 0.5_fd, "-0.75"},
        // The floating-point trap: 0.7 over 0.2 is one full step of 0.5.
        PercentCase{k10, true, 0.2_fd, 0.7_fd, "1.5"}));

// Every reading on the 0.1 grid under both national rules and every variety's standard,
// against the test's own count in whole tenths and hundredths of a percent.
TEST(NationalPercent, TenthGridAgainstWholeTenths) {
    struct Rule {
        RuleKind kind;
        // Hundredths of a percent for one full step, above and below the standard: 65 stands for
        // 0.65.
        int aboveHundredths, belowHundredths;
    };
    for (const Rule rule : {Rule{k24, 65, 65}, Rule{k10, 100, 75}}) {
        for (const VarietyStandard& variety : NationalVarietyStandards()) {
            // A FixedDecimal holds 10000 units to the point, so dividing by 1000 gives tenths:
            // 12.5 is 125000 units and 125 tenths.
            const int standardTenths = static_cast<int>(variety.moisture.units() / 1000);
            for (int readingTenths = 0; readingTenths <= 400; ++readingTenths) {
                const int difference = readingTenths - standardTenths;
                // Integer division drops the part step. The lower side is negated first so that
                // the cap of 5 works on a positive count: 115 against 140 is -25, which gives 5
                // steps and then -5.
                const int steps = difference >= 0 ? difference / 5 : -std::min(-difference / 5, 5);
                // Needs 64 bits for the scaling below: 40.0 over 12.5 under the 2010 rule is 55
                // steps, 5500 hundredths, and 5500 times 1000000 no longer fits in 32 bits.
                const std::int64_t hundredths =
                    steps * (steps >= 0 ? rule.aboveHundredths : rule.belowHundredths);
                const MoisturePercentOutcome outcome =
                    MoisturePercent(Rules(rule.kind), variety.moisture,
                                    FixedDecimal::fromUnits(readingTenths * 1000));
                // Percentages are held at 100000000 units to one percent, so a hundredth is
                // 1000000 units. Comparing units rather than texts leaves no room for rounding in
                // the printing.
                ASSERT_EQ(outcome.percent.units, hundredths * 1000000)
                    << RuleName(rule.kind) << " " << variety.variety << " " << readingTenths;
            }
        }
    }
}

class StationPercentTable : public ::testing::TestWithParam<PercentCase> {};

// kind Station with the example table (14–20 at 1, 20–30 at 1.2, 30–35 at 1.5, refused above
// 35); `impurity` here picks the part-in-band reach instead of the whole excess.
TEST_P(StationPercentTable, BandsAndReach) {
    const PercentCase& c = GetParam();
    RuleSet rules = Rules(RuleKind::Station);
    rules.station.reach = c.impurity ? BandReach::PartInBand : BandReach::WholeExcess;
    const MoisturePercentOutcome outcome = MoisturePercent(rules, c.standard, c.reading);
    // The flag is checked in both directions, so a reading refused by mistake fails as well as one
    // let through. The percentage is compared only when there is no refusal.
    EXPECT_EQ(outcome.refused, c.percent == "refused");
    if (!outcome.refused) {
        EXPECT_EQ(RulePercentText(outcome.percent), c.percent);
    }
}

constexpr RuleKind kSt = RuleKind::Station;

// A band's upper end belongs to it: 20 still counts at 1, giving 6. At 20.1 the whole excess of
// 6.1 takes the next ratio, 1.2, giving 7.32, while part in band gives 6 + 0.1 x 1.2 = 6.12. With
// a standard of 12.5, 13.9 lies below the first band and gives 0; at 15 the whole excess is 2.5,
// but only the point above 14 lies in the band.
INSTANTIATE_TEST_SUITE_P(Station, StationPercentTable,
                         ::testing::Values(PercentCase{kSt, false, 14_fd, 13_fd, "0"},
                                           PercentCase{kSt, false, 14_fd, 14_fd, "0"},
                                           PercentCase{kSt, false, 14_fd, 14.1_fd, "0.1"},
                                           PercentCase{kSt, false, 14_fd, 20_fd, "6"},
                                           PercentCase{kSt, false, 14_fd, 20.1_fd, "7.32"},
                                           PercentCase{kSt, false, 14_fd, 30_fd, "19.2"},
                                           PercentCase{kSt, false, 14_fd, 30.1_fd, "24.15"},
                                           PercentCase{kSt, false, 14_fd, 35_fd, "31.5"},
                                           PercentCase{kSt, false, 14_fd, 35.1_fd, "refused"},
                                           PercentCase{kSt, false, 12.5_fd, 13.9_fd, "0"},
                                           PercentCase{kSt, false, 12.5_fd, 15_fd, "2.5"},
                                           PercentCase{kSt, true, 14_fd, 20_fd, "6"},
                                           PercentCase{kSt, true, 14_fd, 20.1_fd, "6.12"},
                                           PercentCase{kSt, true, 14_fd, 30_fd, "18"},
                                           PercentCase{kSt, true, 14_fd, 35_fd, "25.5"},
                                           PercentCase{kSt, true, 14_fd, 35.1_fd, "refused"},
                                           PercentCase{kSt, true, 12.5_fd, 15_fd, "1"}));

TEST(StationImpurity, FlatCountsPartPointsAndAddsNothing) {
    RuleSet rules = Rules(RuleKind::Station);
    // The mode stays as the example table sets it, and the ratio applies to the exact excess: 0.3
    // x 1.5 is 0.45, with no steps. Readings under the standard give 0.
    rules.station.impurity.flatRatio = 1.5_fd;
    EXPECT_EQ(RulePercentText(ImpurityPercent(rules, 1_fd, 1.3_fd)), "0.45");
    EXPECT_EQ(RulePercentText(ImpurityPercent(rules, 1_fd, 0.5_fd)), "0");
    rules.station.impurity.mode = ImpurityMode::Steps;
    // In order: step width, percent for each step above, percent for each step below, and the most
    // steps counted below. 1.9 over 1 holds one full step and gives 1; 0 under 3 holds six, cut to
    // two, and gives -1.
    rules.station.impurity.steps = {0.5_fd, 1_fd, 0.5_fd, 2};
    EXPECT_EQ(RulePercentText(ImpurityPercent(rules, 1_fd, 1.9_fd)), "1");
    EXPECT_EQ(RulePercentText(ImpurityPercent(rules, 3_fd, 0_fd)), "-1");
}

// Readings well above the standard still give zero units here, so a caller cannot get a designed
// rule's deduction from these two functions.
TEST(DesignedRule, HasNoPercentOfItsOwn) {
    const RuleSet rules = Rules(RuleKind::Designed);
    EXPECT_EQ(MoisturePercent(rules, 14_fd, 20_fd).percent.units, 0);
    EXPECT_EQ(ImpurityPercent(rules, 1_fd, 3_fd).units, 0);
}

TEST(VarietyStandards, ThePresets) {
    const auto presets = NationalVarietyStandards();
    // Columns are the variety, its moisture standard and its impurity standard. The numbers are
    // compared as printed texts, where a whole value has no decimal point: 14, not 14.0.
    const std::string expected[5][3] = {{"小麦", "12.5", "1"},
                                        {"玉米", "14", "1"},
                                        {"籼稻", "13.5", "1"},
                                        {"粳稻", "14.5", "1"},
                                        {"大豆", "13", "1"}};
    for (std::size_t i = 0; i < presets.size(); ++i) {
        EXPECT_EQ(presets[i].variety, expected[i][0]);
        EXPECT_EQ(FixedDecimalText(presets[i].moisture), expected[i][1]);
        EXPECT_EQ(FixedDecimalText(presets[i].impurity), expected[i][2]);
    }
}

}  // namespace
}  // namespace velmora
