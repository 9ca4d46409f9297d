// The ledger as a table of texts: one row a lot, and the totals row. The ledger window shows
// it, and its print and workbook are made from it.
#pragma once

#include <QString>
#include <QStringList>
#include <span>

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
};
inline constexpr int kLedgerColumns = 13;

// The column headings: "编号", "时间", ... "金额(元)", "状态"; a lot's field headed as the
// table of fields heads it (ledger::ColumnHeading).
QStringList LedgerHeadings();

// True for the columns that hold numbers (kept as numbers in a workbook).
bool IsNumberColumn(LedgerColumn column);

// The row of one lot as shown: the figures as the windows show them (ledger::ShownFigure, the
// payment grouped, without its unit), the state "作废" for a voided lot and empty otherwise.
QStringList LedgerRowTexts(const ledger::LotRecord& lot);
// One cell of that row.
QString LedgerCellText(const ledger::LotRecord& lot, LedgerColumn column);

// The totals row: "合计" and the count of lots counted (and voided) in the first columns, the
// sums of the weights and of the amount under their columns. A sum that could not be made
// exactly reads "无法合计", never a wrong figure.
QStringList LedgerTotalsTexts(const ledger::LedgerTotals& totals);

}  // namespace velmora
