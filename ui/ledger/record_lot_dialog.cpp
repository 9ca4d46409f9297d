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
#include "ui/station/ledger_session.hpp"
#include "ui/platform/gbk.hpp"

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

    using ledger::LotField;
    auto* figures = new QFormLayout;
    const auto caption = [](LotField field) { return Text(ledger::FieldInfo(field).caption); };
    const auto withUnit = [&lot](LotField field) {
        return Text(ledger::WithUnit(field, ledger::FieldText(lot, field)));
    };
    std::vector<std::pair<QString, QString>> rows = {
        {Text(ledger::kGrainCaption), Text(ledger::GrainText(lot))}};
    // A text of the rule's or of the weighbridge's, where the lot has it.
    const auto addPresent = [&rows, &caption](LotField field, const std::string& value) {
        if (!value.empty())
            rows.emplace_back(caption(field), Text(value));
    };
    addPresent(LotField::RuleName, lot.ruleName);
    rows.emplace_back(caption(LotField::NaturalMoisture), withUnit(LotField::NaturalMoisture));
    addPresent(LotField::MeasuredImpurity, ledger::ImpurityText(lot));
    addPresent(LotField::GradingReading, lot.gradingReading);
    addPresent(LotField::GradeFound, lot.gradeFound);
    rows.emplace_back(caption(LotField::Gross), Text(ledger::WeightText(lot, LotField::Gross)));
    rows.emplace_back(caption(LotField::Tare), Text(ledger::WeightText(lot, LotField::Tare)));
    addPresent(LotField::TicketNumber, lot.ticketNumber);
    rows.emplace_back(caption(LotField::NetBefore), withUnit(LotField::NetBefore));
    rows.emplace_back(Text(ledger::DeductionCaption(lot)), withUnit(LotField::Deduction));
    if (!lot.impurityDeduction.empty())
        rows.emplace_back(caption(LotField::ImpurityDeduction),
                          withUnit(LotField::ImpurityDeduction));
    rows.emplace_back(caption(LotField::NetAfter), withUnit(LotField::NetAfter));
    rows.emplace_back(caption(LotField::StandardPrice), withUnit(LotField::StandardPrice));
    if (!lot.priceUsed.empty())
        rows.emplace_back(caption(LotField::PriceUsed), withUnit(LotField::PriceUsed));
    // The payment as the calculator shows it, its unit included.
    rows.emplace_back(caption(LotField::Payment), Text(lot.payment));
    for (const auto& [rowCaption, value] : rows)
        figures->addRow(rowCaption + QStringLiteral("："), FigureLabel(value, rowCaption, this));

    seller_ = new QLineEdit(this);
    seller_->setObjectName(QStringLiteral("售粮人编辑框"));
    seller_->setAccessibleName(caption(LotField::Seller));
    seller_->setPlaceholderText(QStringLiteral("可不填"));
    seller_->setMaxLength(60);
    figures->addRow(caption(LotField::Seller) + QStringLiteral("："), seller_);

    paper_ = new QComboBox(this);
    paper_->setObjectName(QStringLiteral("纸张组合框"));
    paper_->setAccessibleName(QStringLiteral("结算单纸张"));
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
    ledger::LotEntry entry = lot_;
    entry.seller = ToUtf8(seller_->text().trimmed());
    entry.recordedAt = ToUtf8(LedgerTimeNow());
    ledger::LedgerResult<ledger::LotEntry> stored = ledger::StoredEntry(entry);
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
