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

#include "ui/ledger/ledger_session.hpp"
#include "ui/platform/gbk.hpp"

namespace velmora {

namespace {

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

RecordLotDialog::RecordLotDialog(const CalculatedLot& lot, LedgerSession& ledger, QWidget* parent)
    : QDialog(parent), lot_(lot), ledger_(ledger) {
    setWindowTitle(QStringLiteral("记录本批"));
    setObjectName(QStringLiteral("记录本批"));

    auto* figures = new QFormLayout;
    const QString kg = QStringLiteral(" 公斤");
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("品种等级"),
         lot.variety + QStringLiteral(" ") + lot.grade + QStringLiteral("等")},
        {QStringLiteral("自然水分"), lot.naturalMoisture + QStringLiteral("%")},
        {QStringLiteral("毛重"), lot.gross + kg},
        {QStringLiteral("皮重"), lot.tare + kg},
        {QStringLiteral("扣前净重"), lot.netBefore + kg},
        {QStringLiteral("水分扣量"), lot.deduction + kg},
        {QStringLiteral("扣后净重"), lot.netAfter + kg},
        {QStringLiteral("标准价格"), lot.standardPrice + QStringLiteral(" 元/公斤")},
        {QStringLiteral("粮食价款"), lot.payment},
    };
    for (const auto& [caption, value] : rows)
        figures->addRow(caption + QStringLiteral("："), FigureLabel(value, caption, this));

    seller_ = new QLineEdit(this);
    seller_->setObjectName(QStringLiteral("售粮人编辑框"));
    seller_->setAccessibleName(QStringLiteral("售粮人"));
    seller_->setPlaceholderText(QStringLiteral("可不填"));
    seller_->setMaxLength(60);
    figures->addRow(QStringLiteral("售粮人："), seller_);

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
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Record(); });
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

void RecordLotDialog::Record() {
    auto stored = ledger_.RecordLot(ToLotEntry(lot_, seller_->text(), LedgerTimeNow()));
    if (!stored) {
        QMessageBox::critical(this, QStringLiteral("错误"),
                              QStringLiteral("本批没有记录。\n") + FromUtf8(stored.error().reason));
        return;
    }
    recorded_ = std::move(stored.value());
    accept();
}

}  // namespace velmora
