// The buying ledger window (收购台账): the lots of a day (today when it opens) or of a range of
// days, one row each, with the totals of the lots not voided; voiding a lot with a reason,
// reprinting its slip, printing the list and exporting it to a workbook.
#pragma once

#include <QDate>
#include <QDialog>

#include "ledger/ledger_totals.hpp"
#include "ui/ledger/ledger_table_model.hpp"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace velmora {

class LedgerSession;
struct ExportEnvironment;
struct TextTable;

class LedgerWindow : public QDialog {
    Q_OBJECT
  public:
    explicit LedgerWindow(LedgerSession& ledger, QWidget* parent = nullptr);

    // Shows the lots recorded from the start of `first` to the end of `last`. False, with the
    // cause shown in a box, when the ledger cannot be read.
    bool showDays(QDate first, QDate last);

    // Voids the selected lot after asking for the reason; reprints the slip of the selected lot
    // (marked "补打"); prints the list through the preview; exports it to a workbook.
    void voidSelectedLot();
    void reprintSelectedSlip();
    void printLedger();
    void exportLedger();
    void exportLedger(const ExportEnvironment& environment);

    // "立即备份": a backup now into the folder beside the ledger, the outcome shown in a box.
    void backUpNow();
    // "从备份恢复…": a backup chosen in the backup folder, what it holds shown first (its time,
    // its lots, their exact totals), then, when confirmed, the ledger replaced by it, never
    // merged, the current file kept as a backup of its own.
    void restoreFromBackup();
    void restoreFromBackup(const QString& backup);

    const LedgerTableModel& model() const { return model_; }
    const ledger::LedgerTotals& totals() const { return totals_; }
    QTableView* table() const { return table_; }

  private:
    // The title of the shown days: "收购台账 2026-12-16" or "收购台账 2026-12-01 至 2026-12-16".
    QString listTitle() const;
    // The shown list as one table of texts, printed and exported alike: the headings as the
    // header row, the lots, the totals row last.
    TextTable listTable() const;
    const ledger::LotRecord* selectedLot() const;
    // The widths of the columns shown, which follow the lots shown.
    void setColumnWidths();
    void updateTotals();

    LedgerSession& ledger_;
    LedgerTableModel model_;
    ledger::LedgerTotals totals_;
    QDate first_;
    QDate last_;
    QDateEdit* from_;
    QDateEdit* to_;
    QTableView* table_;
    QLabel* totalsLabel_;
    QComboBox* paper_;
    QPushButton* void_;
    QPushButton* reprint_;
};

}  // namespace velmora
