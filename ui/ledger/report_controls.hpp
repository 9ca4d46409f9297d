// Controls the report windows share with the ledger window's ways: named buttons, the date
// range chooser, the ledger's error box.
#pragma once

#include <QDate>
#include <QString>

#include "ledger/ledger_error.hpp"

class QDateEdit;
class QDialog;
class QLayout;
class QPushButton;
class QTableWidget;
class QWidget;

namespace velmora {

// A button whose object and accessible names are its text, never the dialog's default.
QPushButton* ReportButton(const QString& text, QWidget* parent);

// A date box "yyyy-MM-dd" with a calendar, named `name`.
QDateEdit* ReportDateEdit(QDate date, const QString& name, QWidget* parent);

// The body of a report window: the row of choices `top`, the report's table named `viewName`
// (read-only, the last column stretched), and at the bottom right its print, export and close
// buttons, close rejecting the dialog.
struct ReportBody {
    QTableWidget* view;
    QPushButton* print;
    QPushButton* exportButton;
};
ReportBody LayOutReport(QDialog* dialog, QLayout* top, const QString& viewName,
                        const QString& printText, const QString& exportText);

// "2026-12-16 00:00:00": the start of a day as the ledger's time texts write it.
std::string DayStartText(QDate day);

// The "错误" box: what failed, then the ledger's reason.
void ShowReportError(QWidget* parent, const QString& what, const ledger::LedgerError& error);

}  // namespace velmora
