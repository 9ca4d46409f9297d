// The day's report: its sums checked against the test's own integer sums (kilograms and 分),
// voided lots left out of every sum, the groups by variety and by grade, and its rows of texts.
#include "ledger/day_report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/decimal_sum.hpp"

namespace velmora::ledger {
namespace {

// A lot's figures as whole kilograms and whole 分, kept by the test beside the texts it makes.
struct Made {
    LotRecord lot;
    // Indexed by ReportFigure, so the order must stay that of the enumeration.
    std::array<std::int64_t, kReportFigures> units;  // kilograms, the payment in 分
};

// The sign is taken off first because -5 / 100 is 0 and would lose it: -5 gives "-0.05", 231946
// gives "2319.46".
std::string Cents(std::int64_t fen) {
    const std::string sign = fen < 0 ? "-" : "";
    const std::int64_t magnitude = fen < 0 ? -fen : fen;
    const std::int64_t part = magnitude % 100;
    return sign + std::to_string(magnitude / 100) + "." + (part < 10 ? "0" : "") +
           std::to_string(part);
}

// The i-th lot of the test's day: its figures follow from i.
Made MakeLot(int i, std::string variety, std::string grade, std::string gradeFound,
             bool withImpurity, LotState state = LotState::Recorded) {
    // For i = 1: gross 1037, tare 51, net before 986, deduction -1, net after 987, payment 987 *
    // 235 + 1 = 231946 分, written "2319.46". Whole numbers keep the test's own sums exact.
    const std::int64_t gross = 1000 + 37 * i;
    const std::int64_t tare = 50 + i;
    const std::int64_t netBefore = gross - tare;
    const std::int64_t deduction = 3 * i - 4;  // the first lot's is negative: drier than safe
    // Not taken off the net weight below: the deduction alone leads from net before to net after,
    // and the impurity is only summed in its own column.
    const std::int64_t impurity = withImpurity ? i : 0;
    const std::int64_t netAfter = netBefore - deduction;
    const std::int64_t fen = netAfter * 235 + i;
    Made made;
    // The padding gives six digits for i from 1 to 99; the minutes below stay valid only up to 59.
    made.lot.number = "2026-" + std::string(i < 10 ? "00000" : "0000") + std::to_string(i);
    made.lot.recordedAt =
        "2026-12-16 08:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ":00";
    made.lot.seller = "售粮人" + std::to_string(i);
    made.lot.variety = std::move(variety);
    made.lot.grade = std::move(grade);
    made.lot.gradeFound = std::move(gradeFound);
    made.lot.gross = std::to_string(gross);
    made.lot.tare = std::to_string(tare);
    made.lot.netBefore = std::to_string(netBefore);
    made.lot.deduction = std::to_string(deduction);
    // A lot without impurity holds an empty text while its unit is 0, so the report must pass over
    // the empty text and still reach the same sum.
    made.lot.impurityDeduction = withImpurity ? std::to_string(impurity) : "";
    made.lot.netAfter = std::to_string(netAfter);
    made.lot.payment = Cents(fen);
    made.lot.state = state;
    // Only a voided lot gets a reason and a time of voiding; the reason ends in i so that the row
    // of texts can be told apart.
    if (state == LotState::Voided) {
        made.lot.voidReason = "称重有误 " + std::to_string(i);
        made.lot.voidedAt = "2026-12-16 18:00:00";
    }
    // Same order as ReportFigure, which ExpectSums relies on when it casts the index to a figure.
    made.units = {gross, tare, netBefore, deduction, impurity, netAfter, fen};
    return made;
}

// The day: three varieties, grades found under a rule, chosen ones, none; two lots voided.
std::vector<Made> TheDay() {
    // Lot i stands at index i - 1, so day[4] is lot 5. Lot 8 is the only one of its variety and is
    // voided, which tests that a voided lot makes no group.
    return {
        MakeLot(1, "玉米", "二等", "三等", true),
        MakeLot(2, "玉米", "二等", "", false),
        MakeLot(3, "小麦", "", "一等", true),
        MakeLot(4, "稻谷", "", "", false),
        MakeLot(5, "玉米", "二等", "等外", true, LotState::Voided),
        MakeLot(6, "小麦", "", "等外", true),
        MakeLot(7, "稻谷", "特等", "", false),
        MakeLot(8, "新品种", "", "", false, LotState::Voided),
        MakeLot(9, "小麦", "一等", "", false),
    };
}

std::vector<LotRecord> Records(const std::vector<Made>& made) {
    std::vector<LotRecord> lots;
    for (const Made& m : made)
        lots.push_back(m.lot);
    return lots;
}

// The test's own sums of the lots not voided that `in` admits.
template <class In>
std::array<std::int64_t, kReportFigures> OwnSums(const std::vector<Made>& made, In in, int* count) {
    // Starts every figure at 0, so a filter that admits no lot gives zeros and a count of 0.
    std::array<std::int64_t, kReportFigures> sums{};
    *count = 0;
    for (const Made& m : made) {
        // Voided lots are dropped here for every caller, so the filters passed in need only look
        // at the variety or the seller.
        if (m.lot.state == LotState::Voided || !in(m.lot))
            continue;
        ++*count;
        for (std::size_t f = 0; f < kReportFigures; ++f)
            sums[f] += m.units[f];
    }
    return sums;
}

// Compares through texts: the payment's 分 become yuan with two decimals, the weights stay whole
// kilograms.
void ExpectSums(const ReportSums& sums, const std::array<std::int64_t, kReportFigures>& own,
                int count, const std::string& what) {
    EXPECT_EQ(sums.lotCount, count) << what;
    for (std::size_t f = 0; f < kReportFigures; ++f) {
        const auto figure = static_cast<ReportFigure>(f);
        // An incomplete sum has no text worth comparing, so the check stops here. ASSERT leaves
        // only this helper; the calling test goes on with its next group.
        ASSERT_TRUE(sums.complete(figure)) << what << " figure " << f;
        const std::string expected =
            figure == ReportFigure::Payment ? Cents(own[f]) : std::to_string(own[f]);
        EXPECT_EQ(DecimalText(sums.sum(figure), false), expected) << what << " figure " << f;
    }
}

TEST(DayReport, TotalsAreTheExactSumsOfTheLotsNotVoided) {
    const std::vector<Made> day = TheDay();
    const DayReport report = MakeDayReport(Records(day));
    int count = 0;
    const auto own = OwnSums(
        day, [](const LotRecord&) { return true; }, &count);
    // Nine lots less the two voided. Pinning the number also guards OwnSums, whose count is
    // compared with the report's below.
    EXPECT_EQ(count, 7);
    ExpectSums(report.total, own, count, "total");
    EXPECT_TRUE(report.faultyLots.empty());
    // The size is asserted before the indexes are used, and the voided lots keep the order they
    // were given in.
    ASSERT_EQ(report.voided.size(), 2U);
    EXPECT_EQ(report.voided[0].number, "2026-000005");
    EXPECT_EQ(report.voided[1].number, "2026-000008");
}

TEST(DayReport, GroupsByVarietyByName) {
    const std::vector<Made> day = TheDay();
    const DayReport report = MakeDayReport(Records(day));
    // The voided lot of 新品种 makes no group.
    std::vector<std::string> names;
    // Each group is checked against the lots of that name, and the list of names afterwards, so
    // neither a wrong sum nor a missing group can pass.
    for (const ReportGroup& group : report.byVariety) {
        names.push_back(group.name);
        int count = 0;
        const auto own = OwnSums(
            day, [&group](const LotRecord& lot) { return lot.variety == group.name; }, &count);
        ExpectSums(group.sums, own, count, group.name);
    }
    // Sorted by std::string's own comparison, that is by bytes, so the expected order is not a
    // matter of pronunciation or locale.
    std::vector<std::string> sorted = {"玉米", "小麦", "稻谷"};
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
}

// Lot 1 was chosen as 二等 but found to be 三等, and counts under 三等 only; lot 2 has no grade found
// and falls back to the chosen 二等; lot 4 has neither and goes to 未定等.
TEST(DayReport, GroupsByTheGradeFoundElseTheGradeChosenElseUngraded) {
    const std::vector<Made> day = TheDay();
    const DayReport report = MakeDayReport(Records(day));
    std::vector<std::string> names;
    for (const ReportGroup& group : report.byGrade)
        names.push_back(group.name);
    // The grades in their order, another grade after them, the lots without one last; 等外 only
    // from a lot not voided (lot 6).
    EXPECT_EQ(names, (std::vector<std::string>{"一等", "二等", "三等", "等外", "特等", "未定等"}));
    // The numbers are the i of MakeLot. Lots 5 and 8 appear nowhere because they are voided.
    const std::map<std::string, std::vector<int>> members = {{"一等", {3, 9}}, {"二等", {2}},
                                                             {"三等", {1}},    {"等外", {6}},
                                                             {"特等", {7}},    {"未定等", {4}}};
    for (const ReportGroup& group : report.byGrade) {
        // at() throws for a name not in the map, so an unexpected group fails the test rather than
        // being compared with an empty one.
        const std::vector<int>& lots = members.at(group.name);
        int count = 0;
        const auto own = OwnSums(
            day,
            [&lots](const LotRecord& lot) {
                for (int i : lots) {
                    // The seller's name ends in i and is unique in the day, which lets it identify
                    // the lot.
                    if (lot.seller == "售粮人" + std::to_string(i))
                        return true;
                }
                return false;
            },
            &count);
        ExpectSums(group.sums, own, count, group.name);
    }
}

TEST(DayReport, AFigureThatIsNoNumberLeavesItsSumIncompleteAndNamesTheLot) {
    std::vector<Made> day = TheDay();
    // Index 1 is lot 2. Its bad payment spoils the payment sum alone: gross stays complete, and
    // the lot is named once among the faulty ones.
    day[1].lot.payment = "1.#INF";
    day[4].lot.gross = "x";  // voided: never read
    const DayReport report = MakeDayReport(Records(day));
    EXPECT_FALSE(report.total.complete(ReportFigure::Payment));
    EXPECT_TRUE(report.total.complete(ReportFigure::Gross));
    EXPECT_EQ(report.faultyLots, std::vector<std::string>{"2026-000002"});
    // The text replaces the sum in the row, so a partial amount is never shown as if it were the
    // total.
    EXPECT_EQ(ReportSumText(report.total, ReportFigure::Payment), "无法合计");
}

TEST(DayReport, RowsOfTexts) {
    const std::vector<Made> day = TheDay();
    const DayReport report = MakeDayReport(Records(day));
    const std::vector<ReportRow> rows = DayReportRows(report);
    // Rows with little to say, such as a section, must still have the full number of cells, or
    // reading them by column would run past the end.
    for (const ReportRow& row : rows)
        EXPECT_EQ(row.cells.size(), kDayReportColumns);
    std::vector<ReportRowKind> kinds;
    for (const ReportRow& row : rows)
        kinds.push_back(row.kind);
    using K = ReportRowKind;
    // Rows 0 and 1 are the heading and the total, 2 to 5 the varieties, 6 to 12 the grades, 13 to
    // 16 the voided lots. The fixed indexes below depend on this layout.
    EXPECT_EQ(kinds,
              (std::vector<K>{K::Heading, K::Total, K::Section, K::Group, K::Group, K::Group,
                              K::Section, K::Group, K::Group, K::Group, K::Group, K::Group,
                              K::Group, K::Section, K::VoidedHeading, K::Voided, K::Voided}));
    EXPECT_EQ(rows[0].cells[0], "项目");
    EXPECT_EQ(rows[0].cells[8], "金额(元)");
    int count = 0;
    const auto own = OwnSums(
        day, [](const LotRecord&) { return true; }, &count);
    EXPECT_EQ(rows[1].cells[0], "合计");
    EXPECT_EQ(rows[1].cells[1], std::to_string(count));
    // The figures start at column 2, after the name and the count, so own[0] is in cell 2 and
    // own[6], the payment, in cell 8.
    EXPECT_EQ(rows[1].cells[2], DecimalText(ReadDecimalText(std::to_string(own[0])).value, false));
    // The amount grouped in threes, as the ledger shows it.
    EXPECT_EQ(rows[1].cells[8], DecimalText(ReadDecimalText(Cents(own[6])).value, true));
    // Guards the comparison above, which would also hold if grouping did nothing; each lot's
    // payment is over 2,000 yuan, so a comma must appear.
    EXPECT_NE(rows[1].cells[8].find(','), std::string::npos);
    EXPECT_EQ(rows[13].cells[0], "作废 2 批（不计入合计）");
    EXPECT_EQ(rows[15].cells[0], "2026-000005");
    EXPECT_EQ(rows[15].cells[6], "称重有误 5");
    // Voided rows have their own columns: the payment is in cell 5 and the reason in cell 6, where
    // a total row holds weights.
    EXPECT_EQ(rows[15].cells[5], DecimalText(ReadDecimalText(day[4].lot.payment).value, true));
    EXPECT_TRUE(IsReportNumberCell(K::Voided, 5));
    EXPECT_FALSE(IsReportNumberCell(K::Voided, 6));
    // Column 0 is left out because it holds the row's name, which is no number even in the total
    // row; it is checked after the loop.
    for (std::size_t c = 1; c < kDayReportColumns; ++c) {
        EXPECT_TRUE(IsReportNumberCell(K::Total, c));
        EXPECT_FALSE(IsReportNumberCell(K::Section, c));
    }
    EXPECT_FALSE(IsReportNumberCell(K::Total, 0));
}

// With nothing to add the payment still shows two decimals, "0.00", and the voided section has no
// heading row of its own below it.
TEST(DayReport, ADayWithoutLots) {
    const DayReport report = MakeDayReport({});
    const std::vector<ReportRow> rows = DayReportRows(report);
    ASSERT_EQ(rows.size(), 5U);  // heading, total, two sections without groups, voided: none
    EXPECT_EQ(rows[1].cells[1], "0");
    EXPECT_EQ(rows[1].cells[8], "0.00");
    EXPECT_EQ(rows[4].cells[0], "作废 0 批（不计入合计）");
}

}  // namespace
}  // namespace velmora::ledger
