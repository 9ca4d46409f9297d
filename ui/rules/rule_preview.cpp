/*
 * Shows a rule in words and works it through for a grid of sample readings. show() takes in new
 * settings or the reasons why there are none, fillReadings() derives sample readings from the
 * chosen variety's standard, and calculate() rewrites the description and the result columns.
 * Edits to the inputs or the grid lead back to calculate(). Since it writes into the same grid
 * whose changes it listens to, writing_ marks the program's own writes so that they do not start
 * another calculation.
 */
#include "ui/rules/rule_preview.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/lot_under_rule.hpp"
#include "core/rule_description.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/rules/card_widgets.hpp"

namespace velmora {

namespace {

// The preview grid's columns: the two readings typed, then what the rule gives.
constexpr int kMoisture = 0;
// The two reading columns stay editable and belong to the operator or fillReadings(); calculate()
// reads them and leaves their text alone.
constexpr int kImpurity = 1;
// Columns from here up to kColumns are results, which calculate() blanks and rewrites in one loop,
// so a new result column must come after this one. The numbers must also match the order of the
// headings in the constructor.
constexpr int kMoisturePercent = 2;
constexpr int kImpurityPercent = 3;
constexpr int kDeduction = 4;
constexpr int kNetAfter = 5;
constexpr int kPayment = 6;
constexpr int kGrade = 7;
constexpr int kColumns = 8;

// "扣 3%", "增 3.25%", "0%" for a percentage the core wrote ("3", "-3.25").
QString PercentWords(const std::string& percent) {
    const QString text = FromUtf8(percent);
    // No percentage gives an empty cell rather than a lone percent sign.
    if (text.isEmpty())
        return {};
    if (text == QStringLiteral("0"))
        return QStringLiteral("0%");
    return text.startsWith(QLatin1Char('-'))
               ? QStringLiteral("增 ") + text.mid(1) + QLatin1Char('%')
               : QStringLiteral("扣 ") + text + QLatin1Char('%');
}

}  // namespace

RulePreview::RulePreview(QWidget* parent)
    : QWidget(parent),
      variety_(Named(new QComboBox(this), QStringLiteral("预览品种"))),
      gross_(Named(new QLineEdit(QStringLiteral("30000"), this), QStringLiteral("预览毛重"))),
      tare_(Named(new QLineEdit(QStringLiteral("0"), this), QStringLiteral("预览皮重"))),
      price_(Named(new QLineEdit(QStringLiteral("2.4"), this), QStringLiteral("预览标准价格"))),
      grading_(Named(new QLineEdit(this), QStringLiteral("预览定等读数"))),
      description_(Named(new QPlainTextEdit(this), QStringLiteral("规则说明"))),
      grid_(MakeTextGrid(
          QStringLiteral("预览表"),
          {QStringLiteral("实测水分 %"), QStringLiteral("实测杂质 %"), QStringLiteral("水分增扣"),
           QStringLiteral("杂质增扣"), QStringLiteral("增扣量 公斤"), QStringLiteral("扣后净重"),
           QStringLiteral("价款"), QStringLiteral("等级与单价")},
          this)) {
    description_->setReadOnly(true);
    description_->setMaximumHeight(110);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(description_);
    auto* inputs = new QHBoxLayout;
    auto* left = new QFormLayout;
    left->addRow(QStringLiteral("品种："), variety_);
    left->addRow(QStringLiteral("定等读数："), grading_);
    auto* right = new QFormLayout;
    right->addRow(QStringLiteral("毛重（公斤）："), gross_);
    right->addRow(QStringLiteral("皮重（公斤）："), tare_);
    right->addRow(QStringLiteral("标准价格（元/公斤）："), price_);
    inputs->addLayout(left);
    inputs->addLayout(right);
    layout->addLayout(inputs);
    layout->addWidget(
        new QLabel(QStringLiteral("实测水分和实测杂质可以改写，结果随之重算："), this));
    layout->addWidget(grid_);
    QPushButton* refill = MakeButton(QStringLiteral("按标准值重填读数"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(refill);
    buttons->addStretch();
    layout->addLayout(buttons);

    // Another variety has other standard values, so the readings are rebuilt around them,
    // replacing what was typed, before the results are worked out.
    connect(variety_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        fillReadings();
        calculate();
    });
    connect(refill, &QPushButton::clicked, this, [this] {
        fillReadings();
        calculate();
    });
    // textEdited fires only for the operator's typing, so the setText on grading_ in
    // fillReadings() does not set off a calculation of its own.
    for (QLineEdit* edit : {gross_, tare_, price_, grading_})
        connect(edit, &QLineEdit::textEdited, this, [this] { calculate(); });
    // The signal also comes for each cell that calculate() or fillReadings() writes; without the
    // flag calculate() would call itself again and again.
    connect(grid_, &QTableWidget::itemChanged, this, [this] {
        if (!writing_)
            calculate();
    });
}

// Looked up afresh by the name shown, so no pointer is kept while show() replaces settings_.
// Callers must expect null.
const VarietyStandard* RulePreview::standard() const {
    if (!settings_)
        return nullptr;
    return FindVarietyStandard(*settings_, ToUtf8(variety_->currentText()));
}

void RulePreview::show(const std::optional<RuleSettings>& settings, const QStringList& problems) {
    // Keeping the empty value matters: edits made while the rule is unusable still reach
    // calculate(), which then returns before it would overwrite the list of problems shown here.
    settings_ = settings;
    if (!settings_) {
        description_->setPlainText(QStringLiteral("规则无法使用：\n") +
                                   problems.join(QLatin1Char('\n')));
        grid_->setEnabled(false);
        return;
    }
    const QString chosen = variety_->currentText();
    {
        // Clearing and refilling the list would otherwise emit currentIndexChanged, and that slot
        // would throw away the typed readings and calculate from a partly filled list.
        const QSignalBlocker blocker(variety_);
        variety_->clear();
        for (const VarietyStandard& standard : settings_->standards)
            variety_->addItem(FromUtf8(standard.variety));
        // The previous choice is found again by name, as its position may have changed; if it is
        // gone, the first variety takes its place.
        const int index = variety_->findText(chosen);
        variety_->setCurrentIndex(index >= 0 ? index : 0);
    }
    // Readings typed by the operator survive a change of rule as long as the variety stays the
    // same, even if its standard values moved; the refill button brings them back in line.
    if (grid_->rowCount() == 0 || variety_->currentText() != chosen)
        fillReadings();
    calculate();
}

void RulePreview::fillReadings() {
    const VarietyStandard* found = standard();
    // The rollback restores the former value on every way out, including the early return below.
    const QScopedValueRollback<bool> writing(writing_, true);
    // Rows go before the standard is tested, so an unknown variety leaves an empty grid, not
    // another variety's readings.
    grid_->setRowCount(0);
    if (!found)
        return;
    const FixedDecimal m = found->moisture;
    const FixedDecimal i = found->impurity;
    // Below, at and above the standard, on and between the steps.
    const std::pair<FixedDecimal, FixedDecimal> readings[] = {
        {m - 3.0_fd, i - 0.6_fd}, {m - 1.0_fd, i},          {m, i},
        {m + 0.5_fd, i + 0.3_fd}, {m + 1.3_fd, i + 1.0_fd}, {m + 6.0_fd, i + 2.0_fd}};
    // Readings below zero are raised to 0. A standard of 14 and 1 gives the pairs 11/0.4, 13/1,
    // 14/1, 14.5/1.3, 15.3/2 and 20/3; with an impurity standard of 0.5 the first impurity would
    // be -0.1 and becomes 0.
    for (const auto& [moisture, impurity] : readings)
        AppendGridRow(*grid_, {CardNumber(std::max(moisture, FixedDecimal())),
                               CardNumber(std::max(impurity, FixedDecimal()))});
    if (settings_) {
        const GradeTable* table = FindGradeTable(settings_->gradeTables, found->variety);
        // Index 2 is the minimum of the third grade (三等), so the sample reading lies exactly on
        // that grade's limit. A variety without a grade table gets an empty field.
        grading_->setText(table ? CardNumber(table->minimums[2]) : QString());
    }
}

void RulePreview::calculate() {
    const QScopedValueRollback<bool> writing(writing_, true);
    const VarietyStandard* found = standard();
    // Missing settings count as designed here, which keeps the grid disabled in both cases.
    const bool designed = !settings_ || settings_->rules.kind == RuleKind::Designed;
    grid_->setEnabled(settings_ && !designed);
    if (!settings_)
        return;
    QStringList lines;
    // Without a standard the rule is still described, with zeros for the two standard values.
    const FixedDecimal moisture = found ? found->moisture : FixedDecimal();
    const FixedDecimal impurity = found ? found->impurity : FixedDecimal();
    for (const std::string& line : DescribeRule(settings_->rules, moisture, impurity))
        lines << FromUtf8(line);
    if (designed)
        lines << QStringLiteral("（按设计时的扣量见计算器窗口，这里没有预览。）");
    description_->setPlainText(lines.join(QLatin1Char('\n')));
    for (int row = 0; row < grid_->rowCount(); ++row) {
        // Blanking the results first means that a row which is skipped, refused or incomplete
        // shows no figures from an earlier calculation. These cells are made read-only.
        for (int column = kMoisturePercent; column < kColumns; ++column)
            SetGridText(*grid_, row, column, QString(), false);
        if (designed || !found)
            continue;
        RuleLotInput input;
        // The lot's texts and the impurity and grading texts go in as GBK. Of the results, the
        // message, the percentages and the grade's name come back as UTF-8, but the lot's figures
        // and the price as GBK, so each needs its own conversion or it is garbled.
        input.lot.moistureText = ToGbk(GridText(*grid_, row, kMoisture).trimmed());
        input.lot.grossText = ToGbk(gross_->text().trimmed());
        input.lot.tareText = ToGbk(tare_->text().trimmed());
        input.lot.safeMoistureText = ToGbk(CardNumber(found->moisture));
        input.lot.priceText = ToGbk(price_->text().trimmed());
        input.impurityText = ToGbk(GridText(*grid_, row, kImpurity).trimmed());
        input.standardImpurityText = ToGbk(CardNumber(found->impurity));
        // With grading off, both fields keep their defaults and whatever stands in the grading
        // field is ignored.
        if (settings_->grading.enabled) {
            input.gradingText = ToGbk(grading_->text().trimmed());
            input.gradeTable = FindGradeTable(settings_->gradeTables, found->variety);
        }
        const RuleLotResult result =
            CalculateLotUnderRule(input, settings_->rules, settings_->grading);
        // A refusal has a message of its own and is tested before the general case of an
        // incomplete row; either text takes the first result column and the others stay blank.
        if (result.refusal != RuleRefusal::None) {
            SetGridText(*grid_, row, kMoisturePercent, FromUtf8(result.message), false);
            grid_->item(row, kMoisturePercent)->setToolTip(FromUtf8(result.message));
            continue;
        }
        if (!result.calculated()) {
            SetGridText(*grid_, row, kMoisturePercent, QStringLiteral("（读数或重量不全）"), false);
            continue;
        }
        SetGridText(*grid_, row, kMoisturePercent, PercentWords(result.moisturePercentText), false);
        SetGridText(*grid_, row, kImpurityPercent, PercentWords(result.impurityPercentText), false);
        SetGridText(*grid_, row, kDeduction, FromGbk(result.lot.deductionText), false);
        SetGridText(*grid_, row, kNetAfter, FromGbk(result.lot.netAfterText), false);
        SetGridText(*grid_, row, kPayment, FromGbk(result.lot.paymentText), false);
        // The price is shown in any case; the grade's name goes before it only when the rule gave
        // a grade.
        QString grade = FromGbk(result.priceText);
        if (result.grade)
            grade = FromUtf8(GradeName(*result.grade)) + QLatin1Char(' ') + grade;
        SetGridText(*grid_, row, kGrade, grade, false);
    }
}

}  // namespace velmora
