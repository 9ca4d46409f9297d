// The day's report (收购日报): the lots of a day or of a range of days summed up, in all, by
// variety and by grade, with the voided lots listed apart and left out of every sum. The sums
// are exact decimals of the stored figures, as the ledger's totals are; the report's rows come
// out as UTF-8 texts, ready for a table.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/decimal_sum.hpp"
#include "ledger/lot_record.hpp"

namespace velmora::ledger {

// The grade a lot is reported under when it has none.
inline constexpr std::string_view kUngraded = "未定等";

// The figures a report adds, in the order of its columns.
enum class ReportFigure {
    Gross,
    Tare,
    NetBefore,
    Deduction,
    ImpurityDeduction,  // the impurity's share of Deduction; empty counts as none
    NetAfter,
    Payment,
};
inline constexpr std::size_t kReportFigures = 7;

// The sums of one group of lots that are not voided.
struct ReportSums {
    int lotCount = 0;
    std::array<ExactDecimal, kReportFigures> sums;
    // A figure that some lot held as no plain decimal: its sum is incomplete and is shown as
    // "无法合计", never as a figure.
    std::array<bool, kReportFigures> incomplete{};

    const ExactDecimal& sum(ReportFigure figure) const {
        return sums[static_cast<std::size_t>(figure)];
    }
    bool complete(ReportFigure figure) const {
        return !incomplete[static_cast<std::size_t>(figure)];
    }
};

// Adds one lot's figures to `sums` and counts it; false when a figure held no plain decimal
// (its sum is then marked incomplete).
bool AddToReportSums(ReportSums& sums, const LotEntry& lot);

struct ReportGroup {
    std::string name;  // the variety or the grade
    ReportSums sums;
};

struct DayReport {
    ReportSums total;
    std::vector<ReportGroup> byVariety;  // by name
    std::vector<ReportGroup> byGrade;  // 一等 .. 五等, 等外, other grades by name, 未定等 last
    std::vector<LotRecord> voided;  // in the order given
    // The numbers of the lots with a figure that could not be added, each once.
    std::vector<std::string> faultyLots;
};

// The grade a lot is reported under: the grade found under a rule when there is one, else the
// grade chosen when it was recorded, else kUngraded.
std::string ReportGrade(const LotEntry& lot);

// The report of `lots` (as the ledger lists them, voided lots included).
DayReport MakeDayReport(std::span<const LotRecord> lots);

// The report as rows of texts, all of kDayReportColumns cells:
//   Heading        项目, 批数, 毛重(公斤), ..., 金额(元)
//   Total          "合计", its count and sums
//   Section        "按品种" / "按等级" / "作废 2 批（不计入合计）", the other cells empty
//   Group          a variety or a grade, its count and sums
//   VoidedHeading  编号, 品种, 售粮人, 毛重(公斤), 扣后净重(公斤), 金额(元), 作废原因, 入账时间,
//                  作废时间
//   Voided         one voided lot under those headings
// Sums are written as DecimalText writes them (the amount grouped in threes, "27,142.50");
// a sum that is incomplete reads "无法合计".
enum class ReportRowKind { Heading, Total, Section, Group, VoidedHeading, Voided };
inline constexpr std::size_t kDayReportColumns = 9;

struct ReportRow {
    ReportRowKind kind;
    std::vector<std::string> cells;
};

std::vector<ReportRow> DayReportRows(const DayReport& report);

// Whether a cell of a row of that kind holds a number (a count or a figure).
bool IsReportNumberCell(ReportRowKind kind, std::size_t column);

// The sum's text as the report writes it.
std::string ReportSumText(const ReportSums& sums, ReportFigure figure);

}  // namespace velmora::ledger
