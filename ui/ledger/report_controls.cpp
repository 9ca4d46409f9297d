/*
 * Builds the controls that report windows have in common and names them for lookup and for screen
 * readers. LayOutReport() creates the table and the buttons, wires only the close button and hands
 * the others back for the window to connect; DayStartText() and ShowReportError() serve the ledger
 * queries behind those windows.
 */
#include "ui/ledger/report_controls.hpp"

#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/platform/gbk.hpp"

namespace velmora {

QPushButton* ReportButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(text);
    button->setAccessibleName(text);
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter in another
    // control could then press it.
    button->setAutoDefault(false);
    return button;
}

// The dialog must have no layout yet and `top` no parent layout, since both are joined here. The
// widgets belong to the dialog; the returned pointers only refer to them.
ReportBody LayOutReport(QDialog* dialog, QLayout* top, const QString& viewName,
                        const QString& printText, const QString& exportText) {
    auto* view = new QTableWidget(dialog);
    view->setObjectName(viewName);
    view->setAccessibleName(viewName);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);

    QPushButton* print = ReportButton(printText, dialog);
    QPushButton* exportButton = ReportButton(exportText, dialog);
    QPushButton* close = ReportButton(QStringLiteral("关闭"), dialog);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(print);
    bottom->addWidget(exportButton);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(top);
    // The table alone has a stretch factor, so it takes the spare height when the window grows.
    layout->addWidget(view, 1);
    layout->addLayout(bottom);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    return {view, print, exportButton};
}

QDateEdit* ReportDateEdit(QDate date, const QString& name, QWidget* parent) {
    auto* edit = new QDateEdit(date, parent);
    edit->setObjectName(name);
    edit->setAccessibleName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

std::string DayStartText(QDate day) {
    return ToUtf8(day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
}

void ShowReportError(QWidget* parent, const QString& what, const ledger::LedgerError& error) {
    QMessageBox::critical(parent, QStringLiteral("错误"),
                          what + QStringLiteral("\n") + FromUtf8(error.reason));
}

}  // namespace velmora
