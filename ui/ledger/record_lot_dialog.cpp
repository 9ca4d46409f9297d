/*
 * Builds the form from the fields ledger::DialogFields() gives, as fixed labels except for the
 * seller's box, and stores the lot when "记录" is pressed. The constructor copies the lot into lot_;
 * record() completes a second copy, brings it into stored form and hands it to the session. On
 * success the result goes into recorded_ and the dialog accepts, after which the caller reads
 * recorded(), printSlip() and paper(). Nothing is printed here.
 */
#include "ui/ledger/record_lot_dialog.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>
#include <utility>
#include <vector>

#include "ledger/lot_fields.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/station/ledger_session.hpp"

namespace velmora {

namespace {

QString Text(std::string_view utf8) {
    return FromUtf8(utf8);
}

QLabel* FigureLabel(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAccessibleName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

RecordLotDialog::RecordLotDialog(const ledger::LotEntry& lot, LedgerSession& ledger,
                                 QWidget* parent)
    : QDialog(parent), lot_(lot), ledger_(ledger) {
    setWindowTitle(QStringLiteral("记录本批"));
    setObjectName(QStringLiteral("记录本批"));

    auto* figures = new QFormLayout;
    // The rows in the order of the table of fields; the seller's is the box to fill in.
    for (const ledger::LotField field : ledger::DialogFields()) {
        // A field without a row for this lot is left out of the form. Seller must give one, since
        // setFocus() below and record() use seller_.
        const std::optional<ledger::FieldRow> row = ledger::DialogRow(lot, field);
        if (!row)
            continue;
        const QString rowCaption = Text(row->caption);
        if (field != ledger::LotField::Seller) {
            figures->addRow(rowCaption + QStringLiteral("："),
                            FigureLabel(Text(row->text), rowCaption, this));
            continue;
        }
        seller_ = new QLineEdit(this);
        seller_->setObjectName(QStringLiteral("售粮人编辑框"));
        seller_->setAccessibleName(rowCaption);
        seller_->setPlaceholderText(QStringLiteral("可不填"));
        // Counted in UTF-16 units, not in stored bytes: 60 Chinese characters of three bytes each
        // make 180 bytes of UTF-8.
        seller_->setMaxLength(60);
        figures->addRow(rowCaption + QStringLiteral("："), seller_);
    }

    paper_ = new QComboBox(this);
    paper_->setObjectName(QStringLiteral("纸张组合框"));
    paper_->setAccessibleName(QStringLiteral("结算单纸张"));
    // The enum value travels as the item's data, so paper() does not depend on the order or
    // wording of the items.
    for (SlipPaper paper : kSlipPapers)
        paper_->addItem(SlipPaperName(paper), static_cast<int>(paper));
    printSlip_ = new QCheckBox(QStringLiteral("打印结算单"), this);
    printSlip_->setObjectName(QStringLiteral("打印结算单"));
    printSlip_->setAccessibleName(QStringLiteral("打印结算单"));
    printSlip_->setChecked(true);
    connect(printSlip_, &QCheckBox::toggled, paper_, &QWidget::setEnabled);
    figures->addRow(printSlip_, paper_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* record = buttons->addButton(QStringLiteral("记录"), QDialogButtonBox::AcceptRole);
    record->setObjectName(QStringLiteral("记录"));
    record->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("取消"));
    // Leads to record() rather than accept(), so a failed write leaves the dialog open. The local
    // button `record` hides the method of that name, hence this->.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { this->record(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(figures);
    layout->addWidget(buttons);
    seller_->setFocus();
}

bool RecordLotDialog::printSlip() const {
    return printSlip_->isChecked();
}

SlipPaper RecordLotDialog::paper() const {
    return static_cast<SlipPaper>(paper_->currentData().toInt());
}

void RecordLotDialog::record() {
    // A fresh copy on each press: a retry after a failure takes the seller and the time anew, and
    // lot_ stays as it was given.
    ledger::LotEntry entry = lot_;
    entry.seller = ToUtf8(seller_->text().trimmed());
    entry.recordedAt = ToUtf8(LedgerTimeNow());
    ledger::LedgerResult<ledger::LotEntry> stored = ledger::StoredEntry(entry);
    // recordLot() runs only on an entry that StoredEntry() accepted; otherwise that error is
    // carried into this result, so the one branch below reports both failures.
    ledger::LedgerResult<ledger::LotRecord> recorded =
        stored ? ledger_.recordLot(stored.value())
               : ledger::LedgerResult<ledger::LotRecord>(stored.error());
    if (!recorded) {
        QMessageBox::critical(
            this, QStringLiteral("错误"),
            QStringLiteral("本批没有记录。\n") + FromUtf8(recorded.error().reason));
        return;
    }
    recorded_ = std::move(recorded.value());
    accept();
}

}  // namespace velmora
