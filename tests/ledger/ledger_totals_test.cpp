/*
 * Checks the totals SumLots makes from lots whose figures are stored as decimal texts. Two tables
 * drive it: the first covers the six figures every lot has, the second adds the impurity
 * deduction, which a lot may leave empty. Each case builds its lots from shared sets of figures,
 * sums them, and compares the totals as grouped texts together with the counts and the numbers of
 * the faulty lots. A "?" in a case stands for a total that must be reported incomplete, and then
 * no text is compared.
 */
#include "ledger/ledger_totals.hpp"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "core/decimal_sum.hpp"

namespace velmora::ledger {
namespace {

// gross, tare, net before, deduction, net after, payment
using Figures = std::array<std::string, 6>;

// The six texts are assigned by position, so a case must list them in the order of Figures. Fields
// not set here keep their defaults; the impurity deduction is among them, which makes this a lot
// without a rule.
LotRecord Lot(const std::string& number, const Figures& figures,
              LotState state = LotState::Recorded) {
    LotRecord lot;
    lot.number = number;
    lot.gross = figures[0];
    lot.tare = figures[1];
    lot.netBefore = figures[2];
    lot.deduction = figures[3];
    lot.netAfter = figures[4];
    lot.payment = figures[5];
    lot.state = state;
    return lot;
}

struct TotalsCase {
    const char* name;
    std::vector<LotRecord> lots;
    Figures totals;  // grouped texts; "?" for a sum that must be reported incomplete
    // Counts lots with a bad figure as well: the lot is still recorded, only its sum is
    // incomplete.
    int lotCount;
    int voidedCount;
    std::vector<std::string> faultyLots;  // numbers, in the order of the faults
};

std::ostream& operator<<(std::ostream& out, const TotalsCase& c) {
    return out << c.name;
}

// Named for the suite; each TotalsCase becomes one test in it.
class SumLotsTable : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(SumLotsTable, ExactTotalsOfTheCountedLots) {
    const TotalsCase& c = GetParam();
    const LedgerTotals totals = SumLots(c.lots);
    EXPECT_EQ(totals.lotCount, c.lotCount);
    EXPECT_EQ(totals.voidedCount, c.voidedCount);
    // Must follow the order of Figures, since the index i picks both the field and the expected
    // text.
    const std::array<LotField, 6> figures = {LotField::Gross,     LotField::Tare,
                                             LotField::NetBefore, LotField::Deduction,
                                             LotField::NetAfter,  LotField::Payment};
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (c.totals[i] == "?") {
            EXPECT_FALSE(totals.complete(figures[i])) << i;
        } else {
            EXPECT_TRUE(totals.complete(figures[i])) << i;
            EXPECT_EQ(DecimalText(totals.sum(figures[i]), true), c.totals[i]) << i;
        }
    }
    // There is one fault for each bad figure, not for each lot, so a lot with three bad figures
    // gives its number three times.
    std::vector<std::string> faulty;
    for (const TotalsFault& fault : totals.faults)
        faulty.push_back(fault.number);
    EXPECT_EQ(faulty, c.faultyLots);
    // ok() must be true just when there are no faults; voided lots, whatever they hold, don't
    // affect it.
    EXPECT_EQ(totals.ok(), c.faultyLots.empty());
}

// The sets agree in themselves at a price of 2.35: 1000 - 50 = 950, 950 - 29 = 921, 921 * 2.35 =
// 2164.35. In kSecond 793.25 * 2.35 = 1864.1375, rounded to 1864.14. SumLots adds the stored
// payments, so the total is 4028.49 and is not worked out again from the weights.
const Figures kFirst = {"1000", "50", "950", "29", "921", "2164.35"};
const Figures kSecond = {"850.5", "20.25", "830.25", "37", "793.25", "1864.14"};
const Figures kWetter = {"12345.6", "345.6", "12000", "720", "11280", "26508.00"};
// A negative deduction adds weight: 1000 - (-8) = 1008. Beside kWetter it gives 720 - 8 = 712, so
// the sign has to survive the addition.
const Figures kDrier = {"1000", "0", "1000", "-8", "1008", "2368.80"};
const Figures kHuge = {"99999", "1", "99998", "6000", "93998", "220895.30"};

// With no lots the payment is "0.00" while the weights are "0". In "figure_not_a_number" the
// second lot's good weights still count, 1000 + 1000 + 850.5 = 2850.5, while its three bad figures
// each spoil their own total. The last case shows that "1e+013" is refused even though it could be
// read as a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, SumLotsTable,
    ::testing::Values(
        TotalsCase{"none", {}, {"0", "0", "0", "0", "0", "0.00"}, 0, 0, {}},
        TotalsCase{"one",
                   {Lot("2026-000001", kFirst)},
                   {"1,000", "50", "950", "29", "921", "2,164.35"},
                   1,
                   0,
                   {}},
        // Each total at the largest number of decimals of its figures.
        TotalsCase{"decimals_mixed",
                   {Lot("2026-000001", kFirst), Lot("2026-000002", kSecond)},
                   {"1,850.5", "70.25", "1,780.25", "66", "1,714.25", "4,028.49"},
                   2,
                   0,
                   {}},
        TotalsCase{"deduction_negative",
                   {Lot("2026-000001", kWetter), Lot("2026-000002", kDrier)},
                   {"13,345.6", "345.6", "13,000", "712", "12,288", "28,876.80"},
                   2,
                   0,
                   {}},
        // A voided lot is counted apart and added to nothing, whatever its figures hold.
        TotalsCase{
            "voided_left_out",
            {Lot("2026-000001", kFirst), Lot("2026-000002", kHuge, LotState::Voided),
             Lot("2026-000003", kSecond),
             Lot("2026-000004", {"x", "", "1.#INF", "1e+013", "?", "-1.#IND"}, LotState::Voided)},
            {"1,850.5", "70.25", "1,780.25", "66", "1,714.25", "4,028.49"},
            2,
            2,
            {}},
        // A figure that is no number makes its total incomplete and names the lot; the other
        // totals still add every lot.
        TotalsCase{"figure_not_a_number",
                   {Lot("2026-000001", kFirst),
                    Lot("2026-000002", {"1000", "50", "950", "1.#INF", "-1.#INF", "-1.#INF"}),
                    Lot("2026-000003", kSecond)},
                   {"2,850.5", "120.25", "2,730.25", "?", "?", "?"},
                   3,
                   0,
                   {"2026-000002", "2026-000002", "2026-000002"}},
        TotalsCase{"payment_in_exponent_form",
                   {Lot("2026-000001", {"1000", "50", "950", "29", "921", "2164.35"}),
                    Lot("2026-000002", {"1000", "50", "950", "29", "921", "1e+013"})},
                   {"2,000", "100", "1,900", "58", "1,842", "?"},
                   2,
                   0,
                   {"2026-000002"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lots under a rule among lots without one: the impurity deduction is added over the counted
// lots that have it, an empty one is neither a fault nor 0, and the six figures every lot has
// add up exactly as they would without the rule's lots' impurity.
struct ImpurityCase {
    const char* name;
    std::vector<LotRecord> lots;
    const char* impurity;  // the grouped total; "?" when it must be reported incomplete
    // Counted lots whose impurity text is not empty, including one whose text is no number.
    int impurityLots;
    Figures totals;
    std::vector<std::string> faultyLots;
};

std::ostream& operator<<(std::ostream& out, const ImpurityCase& c) {
    return out << c.name;
}

// Fills the rule's fields on top of Lot, so both kinds differ only in these. An impurity of "-3"
// or "1.#INF" is taken as it stands, to let a case set up a credit or a fault.
LotRecord RuleLot(const std::string& number, const Figures& figures, const char* impurity,
                  LotState state = LotState::Recorded) {
    LotRecord lot = Lot(number, figures, state);
    lot.ruleName = "国家标准 2024";
    lot.measuredImpurity = "2.5";
    lot.impurityDeduction = impurity;
    return lot;
}

class ImpurityTotalsTable : public ::testing::TestWithParam<ImpurityCase> {};

TEST_P(ImpurityTotalsTable, AddedWherePresent) {
    const ImpurityCase& c = GetParam();
    const LedgerTotals totals = SumLots(c.lots);
    EXPECT_EQ(totals.impurityLotCount, c.impurityLots);
    // Compared as a std::string because == on two const char pointers would compare addresses.
    if (std::string(c.impurity) == "?") {
        EXPECT_FALSE(totals.complete(LotField::ImpurityDeduction));
    } else {
        EXPECT_TRUE(totals.complete(LotField::ImpurityDeduction));
        EXPECT_EQ(DecimalText(totals.sum(LotField::ImpurityDeduction), true), c.impurity);
    }
    // SummedFields() must list the six fields in the order of Figures. No complete() check is
    // needed here: the cases keep these six figures readable, so a bad impurity text must leave
    // them whole.
    for (std::size_t i = 0; i < SummedFields().size(); ++i)
        EXPECT_EQ(DecimalText(totals.sum(SummedFields()[i]), true), c.totals[i]) << i;
    std::vector<std::string> faulty;
    for (const TotalsFault& fault : totals.faults) {
        faulty.push_back(fault.number);
        // Since the other figures are all numbers, a fault naming another field would mean the
        // impurity's failure had spread.
        EXPECT_EQ(fault.figure, LotField::ImpurityDeduction);
    }
    EXPECT_EQ(faulty, c.faultyLots);
}

// The impurity deduction lies within the deduction: 30000 - 1350 = 28650 and 28650 * 2.35 =
// 67327.50, with the 450 not taken off a second time. The second set gains weight, 1000 + 6 =
// 1006.
const Figures kRuleLot = {"30000", "0", "30000", "1350", "28650", "67327.50"};
const Figures kCleanRuleLot = {"1000", "0", "1000", "-6", "1006", "2364.10"};

// In "old_and_rule_lots" the impurity is 450 - 3 = 447 over two lots, while the deduction adds all
// four: 29 + 1350 + 37 - 6 = 1410. When no counted lot has an impurity the total is a complete
// "0", not an incomplete one. In the last case both rule lots are counted, though one of them
// can't be read.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImpurityTotalsTable,
    ::testing::Values(
        ImpurityCase{"old_lots_only",
                     {Lot("2026-000001", kFirst), Lot("2026-000002", kSecond)},
                     "0",
                     0,
                     {"1,850.5", "70.25", "1,780.25", "66", "1,714.25", "4,028.49"},
                     {}},
        ImpurityCase{"old_and_rule_lots",
                     {Lot("2026-000001", kFirst), RuleLot("2026-000002", kRuleLot, "450"),
                      Lot("2026-000003", kSecond), RuleLot("2026-000004", kCleanRuleLot, "-3")},
                     "447",
                     2,
                     {"32,850.5", "70.25", "32,780.25", "1,410", "31,370.25", "73,720.09"},
                     {}},
        ImpurityCase{
            "rule_lot_voided",
            {Lot("2026-000001", kFirst), RuleLot("2026-000002", kRuleLot, "450", LotState::Voided)},
            "0",
            0,
            {"1,000", "50", "950", "29", "921", "2,164.35"},
            {}},
        ImpurityCase{
            "impurity_with_decimals",
            {RuleLot("2026-000001", kRuleLot, "450"), RuleLot("2026-000002", kRuleLot, "0.5")},
            "450.5",
            2,
            {"60,000", "0", "60,000", "2,700", "57,300", "134,655.00"},
            {}},
        ImpurityCase{"impurity_not_a_number",
                     {RuleLot("2026-000001", kRuleLot, "450"),
                      RuleLot("2026-000002", kRuleLot, "1.#INF"), Lot("2026-000003", kFirst)},
                     "?",
                     2,
                     {"61,000", "50", "60,950", "2,729", "58,221", "136,819.35"},
                     {"2026-000002"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::ledger
