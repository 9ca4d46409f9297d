// The day's report and the seller's statement as tables of texts: what their windows show, what
// printing lays out on pages and what the export writes into a workbook, all made once from the
// rows that ledger/day_report and ledger/seller_statement give.
#pragma once

#include <QDate>
#include <QFont>
#include <QString>

#include "ledger/day_report.hpp"
#include "ledger/seller_statement.hpp"
#include "ui/table/text_table.hpp"

class QTableWidget;

namespace velmora {

// "2026-12-16", or "2026-12-01 至 2026-12-16" for a range.
QString ReportPeriodText(QDate first, QDate last);

// "收购日报 2026-12-16"; its sheet is "收购日报".
QString DayReportTitle(QDate first, QDate last);
TextTable DayReportTable(const ledger::DayReport& report, QDate first, QDate last);

// "售粮人对账单 张三 2026-12-01 至 2026-12-16"; its sheet is "售粮人对账单".
QString SellerStatementTitle(const ledger::SellerStatement& statement, QDate first, QDate last);
TextTable SellerStatementTable(const ledger::SellerStatement& statement, QDate first, QDate last);

// A name proposed for the exported file: the title, its blanks and the characters no file name
// may hold (\ / : * ? " < > |) made "_".
QString ProposedFileName(const QString& title);

// Shows `table` in `view`: the header row as the headings, the cells read-only, aligned as the
// table aligns them, the columns as wide as the table's.
void ShowTableIn(QTableWidget& view, const TextTable& table);

}  // namespace velmora
