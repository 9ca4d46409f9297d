// The ledger as a table of texts: one row a lot, and the totals row. The ledger window shows
// it, and its print and workbook are made from it.
#pragma once

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

#include "ledger/ledger_totals.hpp"
#include "ledger/lot_fields.hpp"
#include "ledger/lot_record.hpp"

namespace velmora {

// A column of the ledger's table: the lot's number, its time, one of its fields in the order of
// the table of fields (ledger::TableFields; the variety's column shows variety and grade
// together), or its state, after the fields every lot has.
struct TableColumn {
    enum class Kind { Number, Time, Field, State };
    Kind kind = Kind::Field;
    ledger::LotField field = ledger::LotField::Seller;  // the field of a Kind::Field column
    friend bool operator==(const TableColumn&, const TableColumn&) = default;
};
constexpr TableColumn FieldColumn(ledger::LotField field) {
    return {TableColumn::Kind::Field, field};
}
inline constexpr TableColumn kNumberColumn{TableColumn::Kind::Number, ledger::LotField::Seller};
inline constexpr TableColumn kTimeColumn{TableColumn::Kind::Time, ledger::LotField::Seller};
inline constexpr TableColumn kStateColumn{TableColumn::Kind::State, ledger::LotField::Seller};

// The columns every list shows: the number, the time, the fields every lot has, the state.
std::span<const TableColumn> BaseColumns();
// Where `column` stands among `columns` (those every list shows when none are given), or -1.
int ColumnIndex(TableColumn column, std::span<const TableColumn> columns = BaseColumns());

// The columns of a list of lots: those every list shows, then, in the order of the table of
// fields, each field a lot may lack that some lot of the list has (voided lots included). A
// list of lots without a rule or a weight's source has exactly those every list shows.
std::vector<TableColumn> LedgerColumnsFor(std::span<const ledger::LotRecord> lots);

// The column headings: "编号", "时间", ... "金额(元)", "状态"; a lot's field headed as the
// table of fields heads it (ledger::ColumnHeading). Where the columns include the impurity
// deduction, the deduction's column, which then holds moisture and impurity together, is
// headed "扣量合计(公斤)". Without columns: the thirteen every list shows.
QStringList LedgerHeadings();
QStringList LedgerHeadings(std::span<const TableColumn> columns);

// True for the columns that hold numbers (kept as numbers in a workbook).
bool IsNumberColumn(TableColumn column);

// The row of one lot as shown: the figures as the windows show them (ledger::ShownFigure, the
// payment grouped, without its unit), the state "作废" for a voided lot and empty otherwise.
QStringList LedgerRowTexts(const ledger::LotRecord& lot);
// Of the given columns; a text the lot does not have is empty, never "0".
QStringList LedgerRowTexts(const ledger::LotRecord& lot, std::span<const TableColumn> columns);
// One cell of that row.
QString LedgerCellText(const ledger::LotRecord& lot, TableColumn column);

// The totals row: "合计" and the count of lots counted (and voided) in the first columns, the
// sums of the weights and of the amount under their columns, and of the impurity deduction
// under its column where the columns have it. A sum that could not be made exactly reads
// "无法合计", never a wrong figure.
QStringList LedgerTotalsTexts(const ledger::LedgerTotals& totals);
QStringList LedgerTotalsTexts(const ledger::LedgerTotals& totals,
                              std::span<const TableColumn> columns);

}  // namespace velmora
