#include "ui/ledger/report_controls.hpp"

#include <QDateEdit>
#include <QMessageBox>
#include <QPushButton>

#include "ui/platform/gbk.hpp"

namespace velmora {

QPushButton* ReportButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(text);
    button->setAccessibleName(text);
    button->setAutoDefault(false);
    return button;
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
