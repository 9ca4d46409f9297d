// The day's report window (收购日报): a day or a range of days chosen, the report of its lots
// shown as the table that is printed through the preview and exported to a workbook.
#pragma once

#include <QDate>
#include <QDialog>

#include "ledger/day_report.hpp"

class QDateEdit;
class QTableWidget;

namespace velmora {

class LedgerSession;
struct ExportEnvironment;
struct TextTable;

class DayReportDialog : public QDialog {
    Q_OBJECT
  public:
    // Opens with `first` to `last` chosen; showDays reads and shows their report.
    DayReportDialog(LedgerSession& ledger, QDate first, QDate last, QWidget* parent = nullptr);

    // The report of the lots recorded from the start of `first` to the end of `last`. False,
    // with the cause shown in a box, when the ledger cannot be read.
    bool showDays(QDate first, QDate last);
    void printReport();
    void exportReport();
    void exportReport(const ExportEnvironment& environment);

    const ledger::DayReport& report() const { return report_; }
    QTableWidget* view() const { return view_; }

  private:
    TextTable reportTable() const;

    LedgerSession& ledger_;
    ledger::DayReport report_;
    QDate first_;
    QDate last_;
    QDateEdit* from_;
    QDateEdit* to_;
    QTableWidget* view_;
};

// "收购日报…" in the ledger window: the report of `first` to `last` in its window, modal over
// `parent`; nothing but the error box when the ledger cannot be read.
void ShowDayReport(LedgerSession& ledger, QDate first, QDate last, QWidget* parent);

}  // namespace velmora
