/*
 * Runs a lot row through the deduction rules and checks the texts, the grade and the price that
 * come out, or the reason why nothing was computed. A row of plain strings becomes a rule input
 * through one helper, while each test builds the rule set and grading settings itself and then
 * makes a single call to the calculation. One table holds rows that succeed, another rows that are
 * refused. The splitting of the deduction into moisture and impurity is tested directly, where the
 * rounding shows best. The last table compares a default rule set with the plain lot calculation
 * on the same texts.
 */
#include "core/lot_under_rule.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/fixed_decimal_print.hpp"
#include "tests/core/gbk_test_support.hpp"

namespace velmora {
namespace {

const std::string kYuan(kYuanGbk.bytes());

// The texts of a lot row under a rule.
struct Row {
    // Lets a case list just the first seven texts in braces: the grading reading and variety
    // default to empty, which suits rows without grading. All parameters are strings, so their
    // order is the one thing that tells them apart.
    Row(std::string moistureText, std::string grossText, std::string tareText,
        std::string standardMoistureText, std::string priceText, std::string impurityText,
        std::string standardImpurityText, std::string gradingText = "",
        std::string varietyName = "")
        : moisture(std::move(moistureText)),
          gross(std::move(grossText)),
          tare(std::move(tareText)),
          standardMoisture(std::move(standardMoistureText)),
          price(std::move(priceText)),
          impurity(std::move(impurityText)),
          standardImpurity(std::move(standardImpurityText)),
          grading(std::move(gradingText)),
          variety(std::move(varietyName)) {}
    std::string moisture, gross, tare, standardMoisture, price, impurity, standardImpurity;
    std::string grading;  // the grading reading
    std::string variety;  // the grade table's variety
};

// The tables must stay alive until the calculation is done, because the input receives a pointer
// from the lookup. That is why the tests keep them in a local of their own instead of passing a
// temporary.
RuleLotInput Input(const Row& row, const std::vector<GradeTable>& tables) {
    RuleLotInput input;
    // The two texts "9" fill the ratio and the step, which the rules tested with this helper do
    // not take from the row. In the first case 1.5 points are less than one step of 9 and would
    // give no moisture deduction, yet 900 kg is expected.
    input.lot = {
        GbkText(row.moisture), GbkText(row.gross), GbkText(row.tare), GbkText(row.standardMoisture),
        GbkText("9"),          GbkText("9"),       GbkText(row.price)};
    input.impurityText = GbkText(row.impurity);
    input.standardImpurityText = GbkText(row.standardImpurity);
    input.gradingText = GbkText(row.grading);
    // A variety without a table, such as 高粱, leaves a null pointer here, and the calculation must
    // cope with it: with grading on it answers NoGradeTable.
    input.gradeTable = FindGradeTable(tables, row.variety);
    return input;
}

// The weights and the payment are expected as shown, after rounding, while the two percentages are
// the unrounded basis of the deduction. An empty grade means that no grade may be reported at all.
struct Expected {
    std::string netBefore, deduction, moistureKg, impurityKg, netAfter, payment;  // no "元"
    std::string moisturePercent, impurityPercent;
    std::optional<int> grade;
    std::string price;
};

// The name also becomes the last part of the test's name, so it must be unique in the table and
// fit an identifier. A case that needs more than the common settings changes them in setUp, which
// does nothing by default.
struct RuleLotCase {
    std::string name;
    RuleKind kind;
    TotalsMode totals;
    Row row;
    Expected expected;
    bool grading = false;
    std::function<void(RuleSet&, GradingSettings&)> setUp = [](RuleSet&, GradingSettings&) {};
};

std::ostream& operator<<(std::ostream& out, const RuleLotCase& c) {
    return out << c.name;
}

class LotUnderRuleTable : public ::testing::TestWithParam<RuleLotCase> {};

// Runs one row that must succeed. The station table is filled in for the national rules too; it
// matters to the station cases alone.
TEST_P(LotUnderRuleTable, TextsAsShown) {
    const RuleLotCase& c = GetParam();
    RuleSet rules;
    rules.kind = c.kind;
    rules.totals = c.totals;
    rules.station = ExampleStationTable();
    GradingSettings grading;
    grading.enabled = c.grading;
    // Runs after the common settings so that a case can override them: setting the station table
    // later would undo a changed reach.
    c.setUp(rules, grading);
    const std::vector<GradeTable> tables = StandardGradeTables();
    const RuleLotResult result = CalculateLotUnderRule(Input(c.row, tables), rules, grading);
    // Stops here on a refusal and prints its message, instead of reporting every empty text below
    // as a failure of its own.
    ASSERT_TRUE(result.calculated()) << result.message;
    const Expected& e = c.expected;
    EXPECT_EQ(result.lot.netBeforeText.bytes(), e.netBefore);
    EXPECT_EQ(result.lot.deductionText.bytes(), e.deduction);
    EXPECT_EQ(result.moistureDeductionText.bytes(), e.moistureKg);
    EXPECT_EQ(result.impurityDeductionText.bytes(), e.impurityKg);
    EXPECT_EQ(result.lot.netAfterText.bytes(), e.netAfter);
    EXPECT_EQ(result.lot.paymentText.bytes(), e.payment + kYuan);
    // The percentages are plain strings, so they compare directly; the weights, payment and price
    // are GBK texts and need bytes().
    EXPECT_EQ(result.moisturePercentText, e.moisturePercent);
    EXPECT_EQ(result.impurityPercentText, e.impurityPercent);
    EXPECT_EQ(result.grade, e.grade);
    EXPECT_EQ(result.priceText.bytes(), e.price);
}

constexpr TotalsMode kAdd = TotalsMode::Additive;
constexpr TotalsMode kSeq = TotalsMode::Sequential;

// The graded case in kilograms: 25000 - 5000 = 20000, of which 1.3 % is 260 and 0.6 % is 120, so
// 19620 remain, and 19620 * 2.39 = 46,891.80. In the decimals case 0.65 % of 950.5 is 6.17825,
// shown 6, and 944.5 * 2.35 = 2,219.575 rounds to 2,219.58. For the part in band, the 6 points up
// to 20 count 6 % and the 0.1 point above counts 0.12 %, together 6.12 %, where the whole excess
// at 1.2 gives 7.32 %.
INSTANTIATE_TEST_SUITE_P(
    Cases, LotUnderRuleTable,
    ::testing::Values(
        // 30,000 kg with 3 % for moisture and 1.5 % for impurity (2010: three steps of 1.0 %,
        // one of 1.5 %): 1,350 kg together; in sequence 900 + 436.5 = 1,336.5, shown 1,337.
        RuleLotCase{"additive_30000",
                    RuleKind::National2010,
                    kAdd,
                    {"15.5", "30000", "0", "14", "2.35", "1.5", "1"},
                    {"30000", "1350", "900", "450", "28650", "67,327.50", "3", "1.5", {}, "2.35"}},
        RuleLotCase{"sequential_30000",
                    RuleKind::National2010,
                    kSeq,
                    {"15.5", "30000", "0", "14", "2.35", "1.5", "1"},
                    {"30000", "1337", "900", "437", "28663", "67,358.05", "3", "1.5", {}, "2.35"}},
        // 2024 with impurity and grade: 小麦 13.6 over 12.5 (two steps, 1.3 %), impurity 1.7
        // over 1.0 (two steps, 0.6 %), 容重 775 is grade 2: 2.35 + 0.04.
        RuleLotCase{"rule2024_graded",
                    RuleKind::National2024,
                    kAdd,
                    {"13.6", "25000", "5000", "12.5", "2.35", "1.7", "1", "775", "小麦"},
                    {"20000", "380", "260", "120", "19620", "46,891.80", "1.3", "0.6", 2, "2.39"},
                    true},
        // The cap: 3 points below adds 5 steps only, 3.25 %.
        RuleLotCase{"rule2024_cap",
                    RuleKind::National2024,
                    kAdd,
                    {"11", "10000", "0", "14", "2.35", "1", "1"},
                    {"10000", "-325", "-325", "0", "10325", "24,263.75", "-3.25", "0", {}, "2.35"}},
        // Added weight rounds half away from zero like a deduction: -6.5 kg is -7.
        RuleLotCase{"rule2024_half_added",
                    RuleKind::National2024,
                    kAdd,
                    {"13.5", "1000", "0", "14", "1", "1", "1"},
                    {"1000", "-7", "-7", "0", "1007", "1,007.00", "-0.65", "0", {}, "1"}},
        // Decimals of the weights and money rounded half away from zero to fen.
        RuleLotCase{"rule2024_decimals",
                    RuleKind::National2024,
                    kAdd,
                    {"14.5", "950.75", "0.25", "14", "2.35", "1", "1"},
                    {"950.5", "6", "6", "0", "944.5", "2,219.58", "0.65", "0", {}, "2.35"}},
        // The station's example table: 20.1 over 14 in the band 20–30 at 1 : 1.2, whole excess
        // 7.32 % (73.2 kg); impurity 0.5 point at 1 : 1 (5 kg); 78.2 kg in all.
        RuleLotCase{"station_whole_excess",
                    RuleKind::Station,
                    kAdd,
                    {"20.1", "1000.5", "0.5", "14", "2", "1.5", "1"},
                    {"1000", "78", "73", "5", "922", "1,844.00", "7.32", "0.5", {}, "2"}},
        RuleLotCase{
            "station_part_in_band",
            RuleKind::Station,
            kAdd,
            {"20.1", "1000.5", "0.5", "14", "2", "1.5", "1"},
            {"1000", "66", "61", "5", "934", "1,868.00", "6.12", "0.5", {}, "2"},
            false,
            [](RuleSet& rules, GradingSettings&) { rules.station.reach = BandReach::PartInBand; }},
        // 等外 priced by hand: the typed price, grade 等外.
        RuleLotCase{"off_grade_by_hand",
                    RuleKind::National2024,
                    kAdd,
                    {"14", "1000", "0", "14", "1.8", "1", "1", "599", "玉米"},
                    {"1000", "0", "0", "0", "1000", "1,800.00", "0", "0", kOffGrade, "1.8"},
                    true,
                    [](RuleSet&, GradingSettings& grading) { grading.offGradeByHand = true; }},
        // 玉米 600 is grade 5: 2.35 - 2 * 0.04.
        RuleLotCase{"grade_five",
                    RuleKind::National2024,
                    kAdd,
                    {"14", "1000", "0", "14", "2.35", "1", "1", "600", "玉米"},
                    {"1000", "0", "0", "0", "1000", "2,270.00", "0", "0", 5, "2.27"},
                    true}),
    [](const ::testing::TestParamInfo<RuleLotCase>& info) { return info.param.name; });

// Two kinds of refusal share this table. One comes from the lot itself, such as a missing gross
// weight: refusal is None, the message is empty and the outcome tells the reason. The other comes
// from the rule or the grading and carries a message in plain UTF-8.
struct RefusalCase {
    std::string name;
    RuleKind kind;
    Row row;
    RuleRefusal refusal;
    LotOutcome outcome;  // when refusal is None
    std::string message;
    bool grading = false;
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c) {
    return out << c.name;
}

class LotUnderRuleRefusals : public ::testing::TestWithParam<RefusalCase> {};

// Checks that a refused row leaves no weight, deduction or payment behind that could be taken for
// a result.
TEST_P(LotUnderRuleRefusals, NothingComputed) {
    const RefusalCase& c = GetParam();
    RuleSet rules;
    rules.kind = c.kind;
    rules.station = ExampleStationTable();
    // Raises the ratio of the last band so that a moisture of 35, which the reject limit still
    // accepts, deducts more than the whole net weight. Without this the station table would not
    // reach BeyondNetWeight with that row.
    rules.station.bands[2].ratio = 5_fd;
    GradingSettings grading;
    grading.enabled = c.grading;
    const std::vector<GradeTable> tables = StandardGradeTables();
    const RuleLotResult result = CalculateLotUnderRule(Input(c.row, tables), rules, grading);
    // calculated() must be false for both kinds of refusal, so a caller can ask it first and look
    // for the reason afterwards.
    EXPECT_FALSE(result.calculated());
    EXPECT_EQ(result.refusal, c.refusal);
    EXPECT_EQ(result.message, c.message);
    // When the rule refused, the lot's outcome is not compared, so whatever such a case lists
    // there has no effect.
    if (c.refusal == RuleRefusal::None) {
        EXPECT_EQ(result.lot.outcome, c.outcome);
    }
    EXPECT_TRUE(result.lot.netBeforeText.empty());
    EXPECT_TRUE(result.lot.deductionText.empty());
    EXPECT_TRUE(result.lot.paymentText.empty());
}

constexpr RuleKind k24 = RuleKind::National2024;
constexpr RuleKind kSt = RuleKind::Station;
constexpr RuleRefusal kNone = RuleRefusal::None;
// Fills the outcome of the cases refused by the rule or the grading, where it is not compared. It
// does not mean that those lots were calculated.
constexpr LotOutcome kDone = LotOutcome::Calculated;

// Several rows sit right at a limit: 35.1 is refused as too moist, while 35 passes that check and
// fails on the size of the deduction instead. "14.12345" is a number, but its five decimals are
// one more than the rules accept, and it is refused rather than rounded. The reading 599 for 玉米 is
// the one that passes in the table above, where off-grade lots are priced by hand; here that
// setting is left alone and the lot is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, LotUnderRuleRefusals,
    ::testing::Values(RefusalCase{"moisture_missing",
                                  k24,
                                  {"", "1000", "0", "14", "2", "1", "1"},
                                  kNone,
                                  LotOutcome::MoistureMissing,
                                  ""},
                      RefusalCase{"gross_missing",
                                  k24,
                                  {"14", "", "0", "14", "2", "1", "1"},
                                  kNone,
                                  LotOutcome::GrossMissing,
                                  ""},
                      RefusalCase{"tare_missing",
                                  k24,
                                  {"14", "1000", "", "14", "2", "1", "1"},
                                  kNone,
                                  LotOutcome::TareMissing,
                                  ""},
                      RefusalCase{"tare_above_gross",
                                  k24,
                                  {"14", "100", "200", "14", "2", "1", "1"},
                                  kNone,
                                  LotOutcome::TareAboveGross,
                                  ""},
                      RefusalCase{"no_net_weight",
                                  k24,
                                  {"14", "100", "100", "14", "2", "1", "1"},
                                  kNone,
                                  LotOutcome::NoNetWeight,
                                  ""},
                      RefusalCase{"impurity_missing",
                                  k24,
                                  {"14", "1000", "0", "14", "2", "", "1"},
                                  RuleRefusal::ImpurityMissing,
                                  kDone,
                                  "请输入实测杂质"},
                      RefusalCase{"unreadable",
                                  k24,
                                  {"14.12345", "1000", "0", "14", "2", "1", "1"},
                                  RuleRefusal::Unreadable,
                                  kDone,
                                  "“水分”的数值不能按扣量规则计算（至多四位小数）"},
                      RefusalCase{"above_reject_limit",
                                  kSt,
                                  {"35.1", "1000", "0", "14", "2", "1", "1"},
                                  RuleRefusal::AboveRejectLimit,
                                  kDone,
                                  "水分 35.1% 超过本站拒收水分 35%，本批不收购"},
                      // 35 over 14 at 1 : 5 in the last band: 175.5 %.
                      RefusalCase{"beyond_net_weight",
                                  kSt,
                                  {"35", "1000", "0", "14", "2", "1", "1"},
                                  RuleRefusal::BeyondNetWeight,
                                  kDone,
                                  "扣量超过净重或数值过大，无法计算"},
                      RefusalCase{"grading_missing",
                                  k24,
                                  {"14", "1000", "0", "14", "2", "1", "1", "", "小麦"},
                                  RuleRefusal::GradingMissing,
                                  kDone,
                                  "请输入容重",
                                  true},
                      RefusalCase{"no_grade_table",
                                  k24,
                                  {"14", "1000", "0", "14", "2", "1", "1", "700", "高粱"},
                                  RuleRefusal::NoGradeTable,
                                  kDone,
                                  "所选品种没有定等表，无法定等",
                                  true},
                      RefusalCase{"off_grade",
                                  k24,
                                  {"14", "1000", "0", "14", "2", "1", "1", "599", "玉米"},
                                  RuleRefusal::OffGrade,
                                  kDone,
                                  "容重 599g/L 低于五等的 600g/L，为等外粮，本站不按等级收购",
                                  true}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Computes the expected totals independently in whole numbers, so that no floating-point rounding
// enters the comparison.
TEST(SplitDeduction, AdditiveAgainstSequential) {
    const RulePercent moisture = PercentOf(3_fd);
    const RulePercent impurity = PercentOf(1.5_fd);
    // The test's own arithmetic in tenths of a kilogram, percentages in tenths of a point:
    // 30000 * (3 + 1.5) / 100, and 30000 * 3 / 100 + (30000 - 900) * 1.5 / 100.
    const std::int64_t additiveTenths = 30000 * (30 + 15) / 100;
    // In tenths of a kilogram this is 9000 + 4365 = 13365, or 1336.5 kg. The impurity share is
    // taken from the 29100 kg left after moisture, hence 13.5 kg less than the additive 1350. Both
    // divisions by 100 leave no remainder.
    const std::int64_t sequentialTenths = 30000 * 30 / 100 + (30000 - 900) * 15 / 100;
    const auto together = SplitDeduction(30000_fd, moisture, impurity, TotalsMode::Additive);
    const auto inSequence = SplitDeduction(30000_fd, moisture, impurity, TotalsMode::Sequential);
    // Each result can be empty, so both are tested before the arrows below read them.
    ASSERT_TRUE(together && inSequence);
    // A FixedDecimal unit is a ten-thousandth, so a tenth of a kilogram is 1000 units: 13500
    // tenths become 13,500,000 units, which is 1350.
    EXPECT_EQ(together->exactTotal, FixedDecimal::fromUnits(additiveTenths * 1000));
    EXPECT_EQ(together->exactTotal, 1350_fd);
    EXPECT_EQ(inSequence->exactTotal, FixedDecimal::fromUnits(sequentialTenths * 1000));
    EXPECT_EQ(inSequence->exactTotal, 1336.5_fd);
    EXPECT_EQ(inSequence->total, 1337);
    // 1336.5 rounds to 1337, of which moisture takes 900 and impurity the remaining 437.
    EXPECT_EQ(inSequence->moisture + inSequence->impurity, inSequence->total);
}

// The total is rounded first, then moisture, and impurity gets the difference. Rounding both parts
// on their own would show 0 + 0 beside a total of 1.
TEST(SplitDeduction, PartsAlwaysAddUpToTheRoundedTotal) {
    // 0.4 kg and 0.4 kg: the total 0.8 shows 1, moisture 0, impurity the rest.
    const auto split =
        SplitDeduction(40_fd, PercentOf(1_fd), PercentOf(1_fd), TotalsMode::Additive);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->total, 1);
    EXPECT_EQ(split->moisture, 0);
    EXPECT_EQ(split->impurity, 1);
}

// Guards against rounding twice. The total has to come from the unrounded product: taken from the
// stored 0.5 it would become 1.
TEST(SplitDeduction, ASumJustBelowAHalfKilogramRoundsDown) {
    // 1 kg at 49.996 %: 0.49996 kg, written 0.5 to 10^-4 kg but rounded to 0 whole kilograms.
    const auto split = SplitDeduction(1_fd, RulePercent{4999600000}, {}, TotalsMode::Additive);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->exactTotal, 0.5_fd);
    EXPECT_EQ(split->total, 0);
    // Exactly 50 % of 1 kg is a true half and rounds up to 1, which shows that the 0 above came
    // from the missing 0.00004 kg.
    const auto half = SplitDeduction(1_fd, RulePercent{5000000000}, {}, TotalsMode::Additive);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->total, 1);
}

// The designed rule is CalculateLot itself: every text the same, bit for bit, whatever the
// impurity and grading fields hold.
class DesignedRuleIsCalculateLot : public ::testing::TestWithParam<std::array<std::string, 7>> {};

// Compares the two calculations on one input, so the expected texts come from CalculateLot and are
// not written out. Refused inputs are covered as well: their outcome must match and their texts
// must be equally empty.
TEST_P(DesignedRuleIsCalculateLot, SameTexts) {
    const auto& t = GetParam();
    RuleLotInput input;
    input.lot = {GbkText(t[0]), GbkText(t[1]), GbkText(t[2]), GbkText(t[3]),
                 GbkText(t[4]), GbkText(t[5]), GbkText(t[6])};
    input.impurityText = GbkText("3");
    input.standardImpurityText = GbkText("1");
    // A reading of 500 is far below 710, the lowest minimum of 小麦. If grading took part, the lot
    // would be off-grade, so the None expected below shows that it is skipped.
    input.gradingText = GbkText("500");
    const std::vector<GradeTable> tables = StandardGradeTables();
    input.gradeTable = FindGradeTable(tables, "小麦");
    GradingSettings grading;
    grading.enabled = true;
    // The kind is not set: the default of RuleSet is the designed rule. Sequential totals are
    // chosen to show that they make no difference here.
    RuleSet rules;
    rules.totals = TotalsMode::Sequential;
    const LotResult expected = CalculateLot(input.lot);
    const RuleLotResult result = CalculateLotUnderRule(input, rules, grading);
    EXPECT_EQ(result.refusal, RuleRefusal::None);
    EXPECT_EQ(result.lot.outcome, expected.outcome);
    EXPECT_EQ(result.lot.netBeforeText, expected.netBeforeText);
    EXPECT_EQ(result.lot.deductionText, expected.deductionText);
    EXPECT_EQ(result.lot.netAfterText, expected.netAfterText);
    EXPECT_EQ(result.lot.paymentText, expected.paymentText);
    // The designed rule deducts for moisture alone, so its whole deduction appears as the moisture
    // part. The impurity part and the price stay empty instead of showing "0" or the typed price.
    EXPECT_EQ(result.moistureDeductionText, expected.deductionText);
    EXPECT_TRUE(result.impurityDeductionText.empty());
    EXPECT_TRUE(result.priceText.empty());
    EXPECT_FALSE(result.grade.has_value());
}

// Includes inputs on which a separate calculation would easily drift. In binary 0.7 - 0.2 comes
// out just under 0.5, so whether it counts as a full step depends on the exact arithmetic.
// "14.12345" has too many decimals for the national rule tested above but must pass here. The last
// six are refusals or near them: empty texts, a tare above or equal to the gross weight, and
// letters in place of weights.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DesignedRuleIsCalculateLot,
    ::testing::Values(std::array<std::string, 7>{"16", "1000", "50", "14", "0.75", "0.5", "2.35"},
                      std::array<std::string, 7>{"16.3", "1000", "50", "14", "0.75", "0.5", "2.35"},
                      std::array<std::string, 7>{"17", "850.5", "20.25", "14", "0.15", "0.1",
                                                 "2.35"},
                      std::array<std::string, 7>{"12", "1000", "0", "14", "0.75", "0.5", "2.35"},
                      std::array<std::string, 7>{"0.7", "1000", "0", "0.2", "1", "0.5", "1"},
                      std::array<std::string, 7>{"14.12345", "1e20", "1", "14", "1", "0.5", "3"},
                      std::array<std::string, 7>{"40", "99999.99", "0.01", "14", "-1", "0", "-2"},
                      std::array<std::string, 7>{"", "1000", "50", "14", "0.75", "0.5", "2.35"},
                      std::array<std::string, 7>{"16", "", "50", "14", "0.75", "0.5", "2.35"},
                      std::array<std::string, 7>{"16", "1000", "", "14", "0.75", "0.5", "2.35"},
                      std::array<std::string, 7>{"16", "50", "1000", "14", "0.75", "0.5", "2.35"},
                      std::array<std::string, 7>{"16", "50", "50", "14", "0.75", "0.5", "2.35"},
                      std::array<std::string, 7>{"16", "abc", "x", "14", "0.75", "0.5", "2.35"}));

}  // namespace
}  // namespace velmora
