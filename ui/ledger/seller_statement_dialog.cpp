/*
 * Shows one seller's lots over a period and prints or exports them. showPeriod() reads the sellers
 * of the period into the list and passes the current one to showStatement(), which reads the lots
 * into statement_ and fills the table; choosing another seller enters at showStatement() directly.
 * Table, printout and workbook all come from statementTable(), built from statement_, first_ and
 * last_. shown_ tells whether there is a statement to print or export.
 */
#include "ui/ledger/seller_statement_dialog.hpp"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "ui/export/excel_export.hpp"
#include "ui/ledger/report_controls.hpp"
#include "ui/ledger/report_tables.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/platform/window_frame.hpp"
#include "ui/printing/printing.hpp"
#include "ui/station/ledger_session.hpp"
#include "ui/table/text_table.hpp"

namespace velmora {

// Only builds the window and reads nothing from the ledger; showPeriod() has to be called before
// there is anything to see. The ledger is held by reference and must outlive the dialog.
SellerStatementDialog::SellerStatementDialog(LedgerSession& ledger, QDate first, QDate last,
                                             QWidget* parent)
    : QDialog(parent), ledger_(ledger), first_(first), last_(last) {
    setWindowTitle(QStringLiteral("售粮人对账单"));
    setObjectName(QStringLiteral("售粮人对账单"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    SizeWithinWorkArea(this, QSize(1100, 560));

    from_ = ReportDateEdit(first, QStringLiteral("对账起始日期"), this);
    to_ = ReportDateEdit(last, QStringLiteral("对账截止日期"), this);
    QPushButton* find = ReportButton(QStringLiteral("查找售粮人"), this);
    sellers_ = new QComboBox(this);
    sellers_->setObjectName(QStringLiteral("售粮人"));
    sellers_->setAccessibleName(QStringLiteral("售粮人"));
    sellers_->setMinimumContentsLength(12);
    // The list's width follows the 12 characters set above, not its longest name, so a long name
    // does not widen the row.
    sellers_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("日期："), this));
    top->addWidget(from_);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(to_);
    top->addWidget(find);
    top->addWidget(new QLabel(QStringLiteral("售粮人（按入账时的姓名）："), this));
    top->addWidget(sellers_);
    top->addStretch();

    const ReportBody body =
        LayOutReport(this, top, QStringLiteral("对账单表格"), QStringLiteral("打印对账单"),
                     QStringLiteral("导出对账单"));
    view_ = body.view;

    connect(find, &QPushButton::clicked, this, [this] { showPeriod(from_->date(), to_->date()); });
    connect(sellers_, &QComboBox::currentTextChanged, this,
            [this](const QString& seller) { showStatement(seller); });
    connect(body.print, &QPushButton::clicked, this, [this] { printStatement(); });
    connect(body.exportButton, &QPushButton::clicked, this, [this] { exportStatement(); });
}

bool SellerStatementDialog::showPeriod(QDate first, QDate last) {
    // Days entered the wrong way round are swapped, and the date boxes then show them in order.
    if (last < first)
        std::swap(first, last);
    from_->setDate(first);
    to_->setDate(last);
    // The end handed over is the start of the day after `last`, so that the whole last day is
    // covered: for 2026-12-31 it is "2027-01-01 00:00:00".
    auto names = ledger_.sellersBetween(DayStartText(first), DayStartText(last.addDays(1)));
    if (!names) {
        ShowReportError(this, QStringLiteral("无法读取收购台账。"), names.error());
        return false;
    }
    // Set only once the sellers are read. Until then the date boxes may differ from first_ and
    // last_, which is why the statement's title and queries use these two and not the boxes.
    first_ = first;
    last_ = last;
    // Taken before clear() empties the list, so the same seller stays chosen if the new period has
    // them too.
    const QString chosen = sellers_->currentText();
    {
        // Clearing and refilling would emit currentTextChanged and read statements in between.
        // With the signals held back, the single call at the end of the method does the reading.
        const QSignalBlocker quiet(sellers_);
        sellers_->clear();
        for (const std::string& name : names.value())
            sellers_->addItem(FromUtf8(name));
        const int kept = sellers_->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive);
        sellers_->setCurrentIndex(kept >= 0 ? kept : 0);
    }
    // A period without sellers is no failure: the old statement is dropped, the table emptied and
    // true returned, so the window still opens and other days can be tried.
    if (sellers_->count() == 0) {
        shown_ = false;
        statement_ = {};
        view_->clear();
        view_->setRowCount(0);
        setWindowTitle(QStringLiteral("售粮人对账单"));
        return true;
    }
    return showStatement(sellers_->currentText());
}

bool SellerStatementDialog::showStatement(const QString& seller) {
    if (seller.isEmpty())
        return false;
    const std::string name = ToUtf8(seller);
    auto lots =
        ledger_.sellerLotsBetween(name, DayStartText(first_), DayStartText(last_.addDays(1)));
    if (!lots) {
        ShowReportError(this, QStringLiteral("无法读取收购台账。"), lots.error());
        return false;
    }
    // statement_ has to be set before the table and the title are made, since both read it.
    statement_ = ledger::MakeSellerStatement(name, lots.value());
    shown_ = true;
    ShowTableIn(*view_, statementTable());
    setWindowTitle(SellerStatementTitle(statement_, first_, last_));
    return true;
}

// Made afresh on each call, with the font of the view and the resolution of the dialog added to
// what SellerStatementTable() gives.
TextTable SellerStatementDialog::statementTable() const {
    TextTable table = SellerStatementTable(statement_, first_, last_);
    table.font = view_->font();
    table.dotsPerInch = logicalDpiY();
    return table;
}

// The guard of printing and exporting: without a statement it tells the user why nothing happens.
bool SellerStatementDialog::hasStatement() {
    if (shown_)
        return true;
    QMessageBox::information(
        this, QStringLiteral("信息："),
        QStringLiteral("这段日期里没有记录售粮人，请先选择日期并查找售粮人。"));
    return false;
}

void SellerStatementDialog::printStatement() {
    if (hasStatement())
        ShowPrintPreview(statementTable(), this, QPageLayout::Landscape);
}

void SellerStatementDialog::exportStatement() {
    exportStatement(ExportEnvironment{});
}

void SellerStatementDialog::exportStatement(const ExportEnvironment& environment) {
    if (hasStatement()) {
        ExportTableWithDialogs(statementTable(),
                               ProposedFileName(SellerStatementTitle(statement_, first_, last_)),
                               this, environment);
    }
}

// The period is read before the window opens; if that fails, the error box is all the user sees.
// exec() returns when the window is closed, so the local dialog lives long enough.
void ShowSellerStatement(LedgerSession& ledger, QDate first, QDate last, QWidget* parent) {
    SellerStatementDialog dialog(ledger, first, last, parent);
    if (dialog.showPeriod(first, last))
        dialog.exec();
}

}  // namespace velmora
