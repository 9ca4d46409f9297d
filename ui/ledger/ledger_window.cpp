/*
 * Shows the lots of a period as a table with totals, and lets the operator void, reprint, print,
 * export, back up and restore from there. showDays is the centre: it reads the ledger, fills the
 * model, then sets the column widths, totals and title from it, and voiding or restoring ends by
 * calling it again. first_ and last_ hold the period whose lots were last read, which can differ
 * from the dates in the edit fields until a query succeeds. Print and export both work from
 * listTable, which is made from the model and the kept totals, so they give what the screen shows.
 */
#include "ui/ledger/ledger_window.hpp"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "ui/documents/settlement_slip.hpp"
#include "ui/export/excel_export.hpp"
#include "ui/ledger/backup_settings.hpp"
#include "ui/ledger/day_report_dialog.hpp"
#include "ui/ledger/ledger_backups.hpp"
#include "ui/ledger/ledger_table.hpp"
#include "ui/ledger/seller_statement_dialog.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/platform/window_frame.hpp"
#include "ui/printing/printing.hpp"
#include "ui/station/ledger_session.hpp"
#include "ui/table/text_table.hpp"

namespace velmora {

namespace {

// The same form as the times that LedgerTimeNow writes, so the bounds can be compared with stored
// times.
QString DayStart(QDate day) {
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QPushButton* Button(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(text);
    button->setAccessibleName(text);
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter in a date field
    // would then press one of them.
    button->setAutoDefault(false);
    return button;
}

void ShowLedgerError(QWidget* parent, const QString& what, const ledger::LedgerError& error) {
    QMessageBox::critical(parent, QStringLiteral("错误"),
                          what + QStringLiteral("\n") + FromUtf8(error.reason));
}

// A file's name as shown.
QString ShownName(const std::filesystem::path& file) {
    return QString::fromStdU16String(file.filename().u16string());
}

// The width of a ledger's column on screen and, scaled to the paper, in the printed list.
int ColumnWidth(TableColumn column) {
    using enum ledger::LotField;
    switch (column.kind) {
        case TableColumn::Kind::Number:
            return 110;
        case TableColumn::Kind::Time:
            return 150;
        case TableColumn::Kind::State:
            return 50;
        case TableColumn::Kind::Field:
            break;
    }
    // Only a field column gets this far; the other kinds have returned their width above.
    switch (column.field) {
        case NaturalMoisture:
        case GrossSource:
        case TareSource:
            return 60;
        case Tare:
        case MeasuredImpurity:
        case StandardImpurity:
        case GradingReading:
        case GradeFound:
            return 70;
        case StandardPrice:
        case TicketNumber:
            return 90;
        case NetBefore:
        case Deduction:
        case NetAfter:
        case Payment:
        case RuleName:
            return 100;
        case PriceUsed:
            return 110;
        default:
            return 80;  // the seller, the grain, the gross, the impurity deduction
    }
}

}  // namespace

LedgerWindow::LedgerWindow(LedgerSession& ledger, QWidget* parent)
    : QDialog(parent), ledger_(ledger), model_(this) {
    setWindowTitle(QStringLiteral("收购台账"));
    setObjectName(QStringLiteral("收购台账"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    SizeWithinWorkArea(this, QSize(1240, 620));  // smaller on a laptop at 125 % or 150 %

    // Read once, so that both date fields and the initial period agree even if midnight passes
    // while the window is built.
    const QDate today = QDate::currentDate();
    from_ = new QDateEdit(today, this);
    from_->setObjectName(QStringLiteral("起始日期"));
    from_->setAccessibleName(QStringLiteral("起始日期"));
    to_ = new QDateEdit(today, this);
    to_->setObjectName(QStringLiteral("截止日期"));
    to_->setAccessibleName(QStringLiteral("截止日期"));
    for (QDateEdit* edit : {from_, to_}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    QPushButton* show = Button(QStringLiteral("查询"), this);
    QPushButton* todayButton = Button(QStringLiteral("今天"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("日期："), this));
    top->addWidget(from_);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(to_);
    top->addWidget(show);
    top->addWidget(todayButton);
    top->addStretch();

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("台账表格"));
    table_->setAccessibleName(QStringLiteral("台账表格"));
    // The model is a member of the window and is not owned by the table. Setting it here also
    // creates the selection model that selectedLot uses.
    table_->setModel(&model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row at most can be selected, which is why selectedLot may simply take the first.
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(24);
    table_->horizontalHeader()->setStretchLastSection(true);
    // The model already has the base columns before any lot is loaded, so the empty table gets its
    // widths here.
    setColumnWidths();

    totalsLabel_ = new QLabel(this);
    totalsLabel_->setObjectName(QStringLiteral("合计"));
    totalsLabel_->setAccessibleName(QStringLiteral("合计"));
    totalsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    void_ = Button(QStringLiteral("作废"), this);
    reprint_ = Button(QStringLiteral("补打结算单"), this);
    paper_ = new QComboBox(this);
    paper_->setObjectName(QStringLiteral("纸张组合框"));
    paper_->setAccessibleName(QStringLiteral("结算单纸张"));
    // The paper is stored as the item's data, and reprintSelectedSlip reads it back from there.
    // The order and the names of the entries can change without affecting the choice.
    for (SlipPaper paper : kSlipPapers)
        paper_->addItem(SlipPaperName(paper), static_cast<int>(paper));
    QPushButton* print = Button(QStringLiteral("打印台账"), this);
    QPushButton* exportButton = Button(QStringLiteral("导出到EXCEL"), this);
    QPushButton* close = Button(QStringLiteral("关闭"), this);
    QPushButton* backUp = Button(QStringLiteral("立即备份"), this);
    QPushButton* restore = Button(QStringLiteral("从备份恢复…"), this);
    QPushButton* backupSettings = Button(QStringLiteral("备份设置…"), this);
    QPushButton* dayReport = Button(QStringLiteral("收购日报…"), this);
    QPushButton* statement = Button(QStringLiteral("对账单…"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(void_);
    bottom->addWidget(reprint_);
    bottom->addWidget(paper_);
    bottom->addStretch();
    bottom->addWidget(backUp);
    bottom->addWidget(restore);
    bottom->addWidget(backupSettings);
    bottom->addWidget(dayReport);
    bottom->addWidget(statement);
    bottom->addWidget(print);
    bottom->addWidget(exportButton);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // Only the table has a stretch factor, so it takes the extra height when the window grows.
    layout->addWidget(table_, 1);
    layout->addWidget(totalsLabel_);
    layout->addLayout(bottom);

    // Editing a date loads nothing by itself; the list changes only when this button or the one
    // for today is pressed.
    connect(show, &QPushButton::clicked, this, [this] { showDays(from_->date(), to_->date()); });
    connect(todayButton, &QPushButton::clicked, this, [this] {
        from_->setDate(QDate::currentDate());
        to_->setDate(QDate::currentDate());
        showDays(from_->date(), to_->date());
    });
    connect(void_, &QPushButton::clicked, this, [this] { voidSelectedLot(); });
    connect(reprint_, &QPushButton::clicked, this, [this] { reprintSelectedSlip(); });
    connect(print, &QPushButton::clicked, this, [this] { printLedger(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { exportLedger(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(backUp, &QPushButton::clicked, this, [this] { backUpNow(); });
    connect(restore, &QPushButton::clicked, this, [this] { restoreFromBackup(); });
    connect(backupSettings, &QPushButton::clicked, this,
            [this] { EditBackupSettings(this, ledger_); });
    // The report and the statement get the period last loaded, not dates typed since then, so they
    // cover the same days as the list behind them.
    connect(dayReport, &QPushButton::clicked, this,
            [this] { ShowDayReport(ledger_, first_, last_, this); });
    connect(statement, &QPushButton::clicked, this,
            [this] { ShowSellerStatement(ledger_, first_, last_, this); });

    // No lots are read while the window is built. It starts with an empty list for today, and the
    // caller fills it with showDays, as ShowLedger does.
    first_ = today;
    last_ = today;
    updateTotals();
}

bool LedgerWindow::showDays(QDate first, QDate last) {
    // Dates entered the wrong way round are exchanged, and the fields below then show them in
    // order.
    if (last < first)
        std::swap(first, last);
    from_->setDate(first);
    to_->setDate(last);
    // The upper bound is midnight after the last day, so that day is covered in full. For the 5th
    // alone the bounds are 00:00:00 on the 5th and 00:00:00 on the 6th.
    auto lots = ledger_.lotsBetween(ToUtf8(DayStart(first)), ToUtf8(DayStart(last.addDays(1))));
    // After a failed read the model, the totals and first_ and last_ keep their old values, so
    // list and title still belong together. Only the date fields already show the days asked for.
    if (!lots) {
        ShowLedgerError(this, QStringLiteral("无法读取收购台账。"), lots.error());
        return false;
    }
    // Set before updateTotals, which builds the window's title from them.
    first_ = first;
    last_ = last;
    model_.setLots(std::move(lots.value()));
    // Widths belong to positions, and the new lots may have brought or removed columns, so they
    // are assigned again after setLots.
    setColumnWidths();
    updateTotals();
    // Brings the last row of the list into view.
    if (model_.rowCount() > 0)
        table_->scrollToBottom();
    return true;
}

QString LedgerWindow::listTitle() const {
    const QString format = QStringLiteral("yyyy-MM-dd");
    QString title = QStringLiteral("收购台账 ") + first_.toString(format);
    // A single day is named once; a longer period reads "first 至 last". The window title, the
    // printed title and the suggested export name all come from this text.
    if (last_ != first_)
        title += QStringLiteral(" 至 ") + last_.toString(format);
    return title;
}

void LedgerWindow::setColumnWidths() {
    const std::vector<TableColumn>& columns = model_.columns();
    for (std::size_t c = 0; c < columns.size(); ++c)
        table_->setColumnWidth(static_cast<int>(c), ColumnWidth(columns[c]));
}

void LedgerWindow::updateTotals() {
    // Kept as a member because listTable prints these totals later. It must therefore run after
    // each change of the model's lots.
    totals_ = ledger::SumLots(model_.lots());
    const std::vector<TableColumn>& columns = model_.columns();
    const QStringList row = LedgerTotalsTexts(totals_, columns);
    const QStringList headings = LedgerHeadings(columns);
    // The count of lots stands in the time column of the totals row. That column is among the base
    // columns, so the index cannot be -1.
    QString text = QStringLiteral("合计：") + row[ColumnIndex(kTimeColumn, columns)];
    using enum ledger::LotField;
    for (const ledger::LotField field :
         {Gross, Tare, NetBefore, Deduction, ImpurityDeduction, NetAfter, Payment}) {
        const int c = ColumnIndex(FieldColumn(field), columns);
        if (c < 0)
            continue;  // the impurity deduction where no lot shown has one
        // Headings and totals were made from the same columns, so one index fits both.
        text += QStringLiteral("　") + headings[c] + QStringLiteral(" ") + row[c];
    }
    totalsLabel_->setText(text);
    setWindowTitle(listTitle());
}

// Returns a pointer into the model's own list, or null when no row is selected. It is valid only
// until the next setLots, so callers copy what they need before anything that may reload the list.
const ledger::LotRecord* LedgerWindow::selectedLot() const {
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    // The view sits directly on the model without a sorting layer, so the row number is also the
    // index of the lot.
    return &model_.lots().at(static_cast<std::size_t>(rows.first().row()));
}

void LedgerWindow::voidSelectedLot() {
    const ledger::LotRecord* lot = selectedLot();
    if (lot == nullptr) {
        QMessageBox::information(this, QStringLiteral("信息："),
                                 QStringLiteral("请先选中要作废的一批。"));
        return;
    }
    if (lot->state == ledger::LotState::Voided) {
        QMessageBox::information(this, QStringLiteral("信息："),
                                 QStringLiteral("这一批已经作废。"));
        return;
    }
    // Copied because the input dialog runs its own event loop, and the number is still needed
    // after it closes.
    const std::string number = lot->number;
    bool accepted = false;
    const QString reason = QInputDialog::getText(
        this, QStringLiteral("作废"),
        QStringLiteral("作废第 %1 号，请填写原因（作废后仍保留在台账中，不计入合计）：")
            .arg(FromUtf8(number)),
        QLineEdit::Normal, QString(), &accepted);
    // Cancelling ends quietly, while a blank reason that was confirmed gets a message below. The
    // text alone could not tell the two apart.
    if (!accepted)
        return;
    // A reason of nothing but spaces counts as none, and the one stored is trimmed the same way.
    if (reason.trimmed().isEmpty()) {
        QMessageBox::information(this, QStringLiteral("信息："),
                                 QStringLiteral("没有填写作废原因，未作废。"));
        return;
    }
    auto voided = ledger_.voidLot(number, ToUtf8(reason.trimmed()));
    if (!voided) {
        ShowLedgerError(this, QStringLiteral("没有作废。"), voided.error());
        return;
    }
    // Reads the period again instead of changing the row in place, so the voided lot's state,
    // colour and tool tip and the totals all come from the ledger.
    showDays(first_, last_);
}

void LedgerWindow::reprintSelectedSlip() {
    const ledger::LotRecord* lot = selectedLot();
    if (lot == nullptr) {
        QMessageBox::information(this, QStringLiteral("信息："),
                                 QStringLiteral("请先选中要补打结算单的一批。"));
        return;
    }
    // The slip is printed from a copy, so it does not depend on the model's list while printing
    // goes on. The true passed below marks a reprint; RecordShownLot passes false for the first
    // slip.
    const ledger::LotRecord copy = *lot;
    PrintSettlementSlip(copy, static_cast<SlipPaper>(paper_->currentData().toInt()), true, this);
}

// Builds the whole list as one table: headings in row 0, then a row for each lot, then the totals.
// It relies on totals_ matching the model, which updateTotals ensures after each load.
TextTable LedgerWindow::listTable() const {
    const std::vector<ledger::LotRecord>& lots = model_.lots();
    const std::vector<TableColumn>& columns = model_.columns();
    std::vector<QStringList> rows;
    // Two more than the lots, for the headings and the totals.
    rows.reserve(lots.size() + 2);
    rows.push_back(LedgerHeadings(columns));
    for (const ledger::LotRecord& lot : lots)
        rows.push_back(LedgerRowTexts(lot, columns));
    rows.push_back(LedgerTotalsTexts(totals_, columns));

    TextTable list;
    list.title.text = listTitle();
    list.title.pixelSize = 22;
    list.title.bold = true;
    list.sheetName = QStringLiteral("收购台账");
    HoldTexts(list, std::move(rows));
    // Centred, the numbers at the right under their headings; numbers stay numbers in the
    // workbook.
    list.format = [columns](std::int32_t row, std::int32_t column) {
        CellFormat format;
        format.alignment = CellAlignment::Centred;
        // Row 0 holds the headings and stays centred. The totals row is formatted like the lots,
        // and the bounds check keeps an index outside the columns from reaching the vector.
        if (row > 0 && column >= 0 && static_cast<std::size_t>(column) < columns.size() &&
            IsNumberColumn(columns[static_cast<std::size_t>(column)])) {
            format.alignment = CellAlignment::Right;
            format.number = true;
        }
        return format;
    };
    // Emptied first, so that there is exactly one width for each column, in the same order.
    list.columnWidths.clear();
    for (const TableColumn column : columns)
        list.columnWidths.push_back(ColumnWidth(column));
    // The widths above are meant for the screen, so the screen's font and resolution go with them.
    list.font = table_->font();
    list.dotsPerInch = logicalDpiY();
    return list;
}

void LedgerWindow::printLedger() {
    // Landscape, because the list has more than a dozen columns.
    ShowPrintPreview(listTable(), this, QPageLayout::Landscape);
}

void LedgerWindow::exportLedger() {
    // The button's way in, with a default environment; the overload below takes one from its
    // caller.
    exportLedger(ExportEnvironment{});
}

void LedgerWindow::exportLedger(const ExportEnvironment& environment) {
    // The suggested name is the title with its spaces replaced, so a list of two days becomes
    // "收购台账_first_至_last".
    ExportTableWithDialogs(listTable(), listTitle().replace(u' ', u'_'), this, environment);
}

// Reports two results in one box: the backup in the ledger's own folder, and the copy in the
// second folder if there is one. Either can fail by itself, so the text on the second folder is
// prepared first and added to whichever message is shown.
void LedgerWindow::backUpNow() {
    // Filled by the call below only when the second folder failed; empty means there is nothing to
    // report about it.
    std::optional<ledger::LedgerError> second;
    const auto backup = ledger_.backUpNow(&second);
    QString secondText;
    if (second) {
        secondText =
            QStringLiteral("\n\n备份到第二备份文件夹未能完成：\n") + FromUtf8(second->reason);
    } else if (!ledger_.secondBackupFolder().isEmpty() && backup) {
        // The second copy is named only when a second folder is set and the first backup
        // succeeded, since the file name is taken from that backup.
        secondText = QStringLiteral("\n\n第二备份文件夹：\n") +
                     QDir::toNativeSeparators(
                         QDir(ledger_.secondBackupFolder()).filePath(ShownName(backup->file)));
    }
    if (!backup) {
        QMessageBox::critical(this, QStringLiteral("错误"),
                              FromUtf8(backup.error().reason) + secondText);
        return;
    }
    const QString text = QStringLiteral("备份完成：\n%1")
                             .arg(QDir::toNativeSeparators(
                                 QDir(ledger_.backupFolder()).filePath(ShownName(backup->file)))) +
                         secondText;
    // The main backup exists here, so trouble with the second folder is a warning rather than an
    // error.
    if (second)
        QMessageBox::warning(this, QStringLiteral("备份"), text);
    else
        QMessageBox::information(this, QStringLiteral("信息："), text);
}

void LedgerWindow::restoreFromBackup() {
    const QString backup =
        QFileDialog::getOpenFileName(this, QStringLiteral("从备份恢复"), ledger_.backupFolder(),
                                     QStringLiteral("账本备份 (*.sqlite3)"));
    // The path is empty when the operator cancels the file dialog.
    if (!backup.isEmpty())
        restoreFromBackup(backup);
}

// Goes from reading to asking to replacing. Nothing is changed until the operator has seen what
// the backup holds and confirmed, and a backup that cannot be read ends here before any question.
void LedgerWindow::restoreFromBackup(const QString& backup) {
    const auto contents = ledger_.readBackup(backup);
    if (!contents) {
        ShowLedgerError(this, QStringLiteral("这个备份不能用来恢复。"), contents.error());
        return;
    }
    QMessageBox ask(
        QMessageBox::Question, QStringLiteral("从备份恢复"),
        BackupSummary(contents.value()) +
            QStringLiteral("\n\n恢复后，账本将与这个备份完全相同：备份之后记录或作废的批次都不在"
                           "其中，不作合并。当前账本会先另存为一个备份。\n确定要恢复吗？"),
        QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName(QStringLiteral("恢复确认"));
    // Enter or a hasty key press then leaves the ledger as it is; replacing it takes a deliberate
    // Yes.
    ask.setDefaultButton(QMessageBox::No);
    if (ask.exec() != QMessageBox::Yes)
        return;
    // The session closes and reopens the ledger within this call, so no lot read before it should
    // be relied on afterwards.
    const auto kept = ledger_.restoreBackup(backup);
    if (!kept) {
        QMessageBox::critical(this, QStringLiteral("错误"), FromUtf8(kept.error().reason));
        return;
    }
    QString message = QStringLiteral("已从备份恢复账本。");
    // The copy of the former ledger is mentioned only when the result names a file.
    if (!kept->file.empty()) {
        message +=
            QStringLiteral("\n恢复前的账本已另存为：\n") +
            QDir::toNativeSeparators(QDir(ledger_.backupFolder()).filePath(ShownName(kept->file)));
    }
    QMessageBox::information(this, QStringLiteral("信息："), message);
    // The rows on screen still come from the ledger before the restore, so the same period is read
    // again.
    showDays(first_, last_);
}

}  // namespace velmora
