/*
 * Shows the report of a range of days and passes the same table to the print preview and the
 * export. showDays reads the lots, builds report_ and records its range in first_ and last_;
 * reportTable makes a fresh table from these three. Printing and exporting thus follow the last
 * report read, not dates changed in the boxes since.
 */
#include "ui/ledger/day_report_dialog.hpp"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "ui/export/excel_export.hpp"
#include "ui/ledger/report_controls.hpp"
#include "ui/ledger/report_tables.hpp"
#include "ui/platform/window_frame.hpp"
#include "ui/printing/printing.hpp"
#include "ui/station/ledger_session.hpp"
#include "ui/table/text_table.hpp"

namespace velmora {

DayReportDialog::DayReportDialog(LedgerSession& ledger, QDate first, QDate last, QWidget* parent)
    : QDialog(parent), ledger_(ledger) {
    setWindowTitle(QStringLiteral("收购日报"));
    setObjectName(QStringLiteral("收购日报"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    SizeWithinWorkArea(this, QSize(960, 560));

    from_ = ReportDateEdit(first, QStringLiteral("日报起始日期"), this);
    to_ = ReportDateEdit(last, QStringLiteral("日报截止日期"), this);
    QPushButton* show = ReportButton(QStringLiteral("统计"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("日期："), this));
    top->addWidget(from_);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(to_);
    top->addWidget(show);
    top->addStretch();

    const ReportBody body = LayOutReport(this, top, QStringLiteral("日报表格"),
                                         QStringLiteral("打印日报"), QStringLiteral("导出日报"));
    view_ = body.view;

    connect(show, &QPushButton::clicked, this, [this] { showDays(from_->date(), to_->date()); });
    connect(body.print, &QPushButton::clicked, this, [this] { printReport(); });
    connect(body.exportButton, &QPushButton::clicked, this, [this] { exportReport(); });

    // reportTable reads first_, last_ and view_, so they are set before it is called. The report
    // is still empty here; the ledger is not read until showDays.
    first_ = first;
    last_ = last;
    ShowTableIn(*view_, reportTable());
}

bool DayReportDialog::showDays(QDate first, QDate last) {
    // A reversed range is put in order, and the boxes are then set to match what is read.
    if (last < first)
        std::swap(first, last);
    from_->setDate(first);
    to_->setDate(last);
    // The upper bound is the start of the day after the last one: 3 to 5 May asks for the start of
    // 3 May up to the start of 6 May, which takes in the whole of 5 May.
    auto lots = ledger_.lotsBetween(DayStartText(first), DayStartText(last.addDays(1)));
    if (!lots) {
        ShowReportError(this, QStringLiteral("无法读取收购台账。"), lots.error());
        return false;
    }
    // Changed only after a successful read, so after an error the table, its dates and the window
    // title still belong together.
    first_ = first;
    last_ = last;
    report_ = ledger::MakeDayReport(lots.value());
    ShowTableIn(*view_, reportTable());
    setWindowTitle(DayReportTitle(first_, last_));
    return true;
}

TextTable DayReportDialog::reportTable() const {
    TextTable table = DayReportTable(report_, first_, last_);
    // Taken from the view and the dialog at each call, so a later change of font or screen
    // resolution reaches the next table.
    table.font = view_->font();
    table.dotsPerInch = logicalDpiY();
    return table;
}

void DayReportDialog::printReport() {
    ShowPrintPreview(reportTable(), this, QPageLayout::Landscape);
}

void DayReportDialog::exportReport() {
    exportReport(ExportEnvironment{});
}

void DayReportDialog::exportReport(const ExportEnvironment& environment) {
    ExportTableWithDialogs(reportTable(), ProposedFileName(DayReportTitle(first_, last_)), this,
                           environment);
}

void ShowDayReport(LedgerSession& ledger, QDate first, QDate last, QWidget* parent) {
    DayReportDialog dialog(ledger, first, last, parent);
    // A failed read has already shown its error box, so the empty window is never opened.
    if (dialog.showDays(first, last))
        dialog.exec();
}

}  // namespace velmora
