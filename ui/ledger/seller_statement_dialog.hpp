// The seller's statement window (售粮人对账单): a period chosen, the seller picked from the names
// recorded in it (as recorded, matched exactly), the statement shown as the table that is
// printed through the preview and exported to a workbook.
#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include "ledger/seller_statement.hpp"

class QComboBox;
class QDateEdit;
class QTableWidget;

namespace velmora {

class LedgerSession;
struct ExportEnvironment;
struct TextTable;

class SellerStatementDialog : public QDialog {
    Q_OBJECT
  public:
    // Opens with `first` to `last` chosen; showPeriod reads the sellers of the period.
    SellerStatementDialog(LedgerSession& ledger, QDate first, QDate last,
                          QWidget* parent = nullptr);

    // The sellers recorded from the start of `first` to the end of `last` into the seller box,
    // the one chosen before kept when it is among them, and the statement of the one chosen.
    // False, with the cause shown in a box, when the ledger cannot be read.
    bool showPeriod(QDate first, QDate last);
    // The statement of `seller` for the period shown; false as above.
    bool showStatement(const QString& seller);
    void printStatement();
    void exportStatement();
    void exportStatement(const ExportEnvironment& environment);

    const ledger::SellerStatement& statement() const { return statement_; }
    QComboBox* sellers() const { return sellers_; }
    QTableWidget* view() const { return view_; }

  private:
    TextTable statementTable() const;
    // Whether a statement is shown; if not, says so in a box.
    bool hasStatement();

    LedgerSession& ledger_;
    ledger::SellerStatement statement_;
    bool shown_ = false;
    QDate first_;
    QDate last_;
    QDateEdit* from_;
    QDateEdit* to_;
    QComboBox* sellers_;
    QTableWidget* view_;
};

// "对账单…" in the ledger window: the statement window for `first` to `last`, the sellers of the
// period found, modal over `parent`; nothing but the error box when the ledger cannot be read.
void ShowSellerStatement(LedgerSession& ledger, QDate first, QDate last, QWidget* parent);

}  // namespace velmora
