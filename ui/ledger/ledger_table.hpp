// The ledger as a table of texts: one row a lot, and the totals row. The ledger window shows
// it, and its print and workbook are made from it.
#pragma once

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

#include "ledger/ledger_totals.hpp"
#include "ledger/lot_record.hpp"

namespace velmora {

enum class LedgerColumn {
    Number,
    Time,
    Seller,
    Grain,
    Moisture,
    Gross,
    Tare,
    NetBefore,
    Deduction,
    NetAfter,
    Price,
    Payment,
    State,
    // The rule's texts, the weights' sources and the weigh ticket: a list shows each only when
    // some lot of it has one (LedgerColumnsFor).
    RuleName,
    MeasuredImpurity,
    StandardImpurity,
    ImpurityDeduction,
    GradingReading,
    GradeFound,
    PriceUsed,
    GrossSource,
    TareSource,
    TicketNumber,
};
// The columns every list shows, Number .. State, at the places of their values.
inline constexpr int kLedgerColumns = 13;
inline constexpr int kAllLedgerColumns = 23;

// The columns of a list of lots: the thirteen every list shows, then, in the order of
// LedgerColumn, each of the others that some lot of the list has (voided lots included). A
// list of lots without a rule or a weight's source has exactly the thirteen.
std::vector<LedgerColumn> LedgerColumnsFor(std::span<const ledger::LotRecord> lots);

// The column headings: "编号", "时间", ... "金额(元)", "状态"; a lot's field headed as the
// table of fields heads it (ledger::ColumnHeading). Where the columns include the impurity
// deduction, the deduction's column, which then holds moisture and impurity together, is
// headed "扣量合计(公斤)". Without columns: the thirteen every list shows.
QStringList LedgerHeadings();
QStringList LedgerHeadings(std::span<const LedgerColumn> columns);

// True for the columns that hold numbers (kept as numbers in a workbook).
bool IsNumberColumn(LedgerColumn column);

// The row of one lot as shown: the figures as the windows show them (ledger::ShownFigure, the
// payment grouped, without its unit), the state "作废" for a voided lot and empty otherwise.
QStringList LedgerRowTexts(const ledger::LotRecord& lot);
// Of the given columns; a text the lot does not have is empty, never "0".
QStringList LedgerRowTexts(const ledger::LotRecord& lot, std::span<const LedgerColumn> columns);
// One cell of that row.
QString LedgerCellText(const ledger::LotRecord& lot, LedgerColumn column);

// The totals row: "合计" and the count of lots counted (and voided) in the first columns, the
// sums of the weights and of the amount under their columns, and of the impurity deduction
// under its column where the columns have it. A sum that could not be made exactly reads
// "无法合计", never a wrong figure.
QStringList LedgerTotalsTexts(const ledger::LedgerTotals& totals);
QStringList LedgerTotalsTexts(const ledger::LedgerTotals& totals,
                              std::span<const LedgerColumn> columns);

}  // namespace velmora
