// The day's report.
#include "ledger/day_report.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "ledger/lot_fields.hpp"

namespace velmora::ledger {
namespace {

// The grades in the order a report lists them; others follow by name, kUngraded last.
constexpr std::array<std::string_view, 6> kGradeOrder = {"一等", "二等", "三等",
                                                         "四等", "五等", "等外"};

// The lot's text of each figure, in the order of ReportFigure.
constexpr std::array<std::string LotEntry::*, kReportFigures> kFigureTexts = {
    &LotEntry::gross,
    &LotEntry::tare,
    &LotEntry::netBefore,
    &LotEntry::deduction,
    &LotEntry::impurityDeduction,
    &LotEntry::netAfter,
    &LotEntry::payment};

}  // namespace

// Counts the lot even when a figure cannot be read, and returns false then. The other figures of
// that lot are still added.
bool AddToReportSums(ReportSums& sums, const LotEntry& lot) {
    ++sums.lotCount;
    bool read = true;
    for (std::size_t i = 0; i < kReportFigures; ++i) {
        // The index serves both the member pointers and the sums, so kFigureTexts and ReportFigure
        // must keep the same order.
        const std::string& text = lot.*kFigureTexts[i];
        if (text.empty() && static_cast<ReportFigure>(i) == ReportFigure::ImpurityDeduction)
            continue;  // no impurity deduction: the designed rule, or a lot from before the rules
        const DecimalReading reading = ReadDecimalText(text);
        if (reading.ok()) {
            sums.sums[i] += reading.value;
        } else {
            // Marks only this figure's total; nothing here clears the mark again, so later lots
            // cannot make the total look whole.
            sums.incomplete[i] = true;
            read = false;
        }
    }
    return read;
}

namespace {

// Known grades rank 0 to 5 by their place in the list, other names share 6, and kUngraded gets 7
// so that it comes last.
std::size_t GradeRank(std::string_view grade) {
    if (grade == kUngraded)
        return kGradeOrder.size() + 1;
    const auto* found = std::find(kGradeOrder.begin(), kGradeOrder.end(), grade);
    return static_cast<std::size_t>(found - kGradeOrder.begin());  // size() for other grades
}

// The list follows the map's key order, which is by the bytes of the name.
std::vector<ReportGroup> Groups(std::map<std::string, ReportSums> groups) {
    std::vector<ReportGroup> list;
    list.reserve(groups.size());
    // The key of a map entry is const, so the name is copied while the sums are moved out.
    for (auto& [name, sums] : groups)
        list.push_back({name, std::move(sums)});
    return list;
}

// Puts the label in column 0, the lot count in column 1 and the figures from column 2 on, the
// order the heading row of DayReportRows must match.
std::vector<std::string> FigureCells(std::string label, const ReportSums& sums) {
    std::vector<std::string> cells;
    cells.reserve(kDayReportColumns);
    cells.push_back(std::move(label));
    cells.push_back(std::to_string(sums.lotCount));
    for (std::size_t i = 0; i < kReportFigures; ++i)
        cells.push_back(ReportSumText(sums, static_cast<ReportFigure>(i)));
    return cells;
}

// The other cells stay empty, so a section row is as wide as the figure rows.
std::vector<std::string> SectionCells(std::string label) {
    std::vector<std::string> cells(kDayReportColumns);
    cells[0] = std::move(label);
    return cells;
}

}  // namespace

std::string ReportGrade(const LotEntry& lot) {
    // The found grade takes precedence; the lot's other grade counts only when none was found.
    if (!lot.gradeFound.empty())
        return lot.gradeFound;
    if (!lot.grade.empty())
        return lot.grade;
    return std::string(kUngraded);
}

DayReport MakeDayReport(std::span<const LotRecord> lots) {
    DayReport report;
    std::map<std::string, ReportSums> varieties;
    std::map<std::string, ReportSums> grades;
    for (const LotRecord& lot : lots) {
        // Voided lots leave the loop here, before any sum or lot count is touched.
        if (lot.state == LotState::Voided) {
            report.voided.push_back(lot);
            continue;
        }
        // The same lot goes into three sets of sums. All three calls read the same texts, so the
        // first result is enough to tell a faulty lot, and its number is listed once.
        const bool read = AddToReportSums(report.total, lot);
        // The first lot of a variety creates its entry, with sums starting from their defaults.
        AddToReportSums(varieties[lot.variety], lot);
        AddToReportSums(grades[ReportGrade(lot)], lot);
        if (!read)
            report.faultyLots.push_back(lot.number);
    }
    report.byVariety = Groups(std::move(varieties));
    report.byGrade = Groups(std::move(grades));
    // Grades outside the fixed list tie in rank; the stable sort leaves them in the name order
    // that Groups gave.
    std::stable_sort(report.byGrade.begin(), report.byGrade.end(),
                     [](const ReportGroup& a, const ReportGroup& b) {
                         return GradeRank(a.name) < GradeRank(b.name);
                     });
    return report;
}

std::string ReportSumText(const ReportSums& sums, ReportFigure figure) {
    // One unreadable text replaces the whole total with words, so a partial sum is not shown as a
    // total.
    if (!sums.complete(figure))
        return "无法合计";
    ExactDecimal value = sums.sum(figure);
    if (figure == ReportFigure::Payment)
        value = value.withAtLeastDecimals(2);
    return DecimalText(value, figure == ReportFigure::Payment);
}

std::vector<ReportRow> DayReportRows(const DayReport& report) {
    std::vector<ReportRow> rows;
    rows.push_back({ReportRowKind::Heading,
                    {"项目", "批数", ColumnHeading(LotField::Gross), ColumnHeading(LotField::Tare),
                     ColumnHeading(LotField::NetBefore), "扣量(公斤)", "其中杂质(公斤)",
                     ColumnHeading(LotField::NetAfter), ColumnHeading(LotField::Payment)}});
    rows.push_back({ReportRowKind::Total, FigureCells("合计", report.total)});
    rows.push_back({ReportRowKind::Section, SectionCells("按品种")});
    for (const ReportGroup& group : report.byVariety)
        rows.push_back({ReportRowKind::Group, FigureCells(group.name, group.sums)});
    rows.push_back({ReportRowKind::Section, SectionCells("按等级")});
    for (const ReportGroup& group : report.byGrade)
        rows.push_back({ReportRowKind::Group, FigureCells(group.name, group.sums)});
    // This row appears even with no voided lots and then says 0; the heading and the lot rows
    // below it need at least one.
    rows.push_back(
        {ReportRowKind::Section,
         SectionCells("作废 " + std::to_string(report.voided.size()) + " 批（不计入合计）")});
    if (report.voided.empty())
        return rows;
    // These rows use the same columns for other contents: figures stand in columns 3 to 5 only,
    // which IsReportNumberCell must match.
    rows.push_back({ReportRowKind::VoidedHeading,
                    {"编号", std::string(FieldInfo(LotField::Variety).caption),
                     std::string(FieldInfo(LotField::Seller).caption),
                     ColumnHeading(LotField::Gross), ColumnHeading(LotField::NetAfter),
                     ColumnHeading(LotField::Payment), "作废原因", "入账时间", "作废时间"}});
    for (const LotRecord& lot : report.voided) {
        rows.push_back(
            {ReportRowKind::Voided,
             {lot.number, lot.variety, lot.seller, ShownFigure(LotField::Gross, lot.gross),
              ShownFigure(LotField::NetAfter, lot.netAfter),
              ShownFigure(LotField::Payment, lot.payment), lot.voidReason, lot.recordedAt,
              lot.voidedAt}});
    }
    return rows;
}

// Column 0 of a total or group row is its label, so numbers start at 1 with the lot count. Heading
// and section rows fall to the default, even above columns of numbers.
bool IsReportNumberCell(ReportRowKind kind, std::size_t column) {
    switch (kind) {
        case ReportRowKind::Total:
        case ReportRowKind::Group:
            return column >= 1 && column < kDayReportColumns;
        case ReportRowKind::Voided:
            return column >= 3 && column <= 5;
        default:
            return false;
    }
}

}  // namespace velmora::ledger
