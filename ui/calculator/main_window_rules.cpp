// The calculator under a rule other than the designed one: the rule's row below the design, the
// varieties of the standards, and one lot through CalculateLotUnderRule.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <string>

#include "core/fixed_decimal.hpp"
#include "core/lot_under_rule.hpp"
#include "ui/calculator/main_window.hpp"
#include "ui/calculator/rule_lot_row.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/platform/window_frame.hpp"
#include "ui_main_window.h"

namespace velmora {
namespace {

// True where ReadFixedDecimal gets no number from the text; after an Unreadable refusal this picks
// out the field to return to.
bool Unreadable(const QLineEdit* field) {
    return !ReadFixedDecimal(ToGbk(field->text()));
}

}  // namespace

// Four changes are possible. From design to design only the settings are stored; from a rule to
// the design the saved fields come back; from the design to a rule they are saved first; from rule
// to rule just the row and the varieties are replaced. The old state is read before the settings
// are overwritten.
void MainWindow::applyRuleSettings(const RuleSettings& settings) {
    const bool wasUnderRule = underRule();
    ruleSettings_ = settings;
    if (!wasUnderRule && !underRule())
        return;  // the design stays as it is

    // A rule's row is made for its rule; the lot shown was calculated under the rule before.
    clearRuleResults();
    // Deleting the row also takes its fields and labels out of the window. The pointer is reset at
    // once because OnVarietySelected, reached below through offerRuleVarieties, tests it before
    // the new row exists.
    delete ruleRow_;
    ruleRow_ = nullptr;

    if (!underRule()) {
        restoreDesignedFields();
        fitBelowDesign();
        ui_->自然水分编辑框->setFocus();
        return;
    }
    // Saved just once on the way out of the design. On a change from one rule to another the box
    // already holds the standards' varieties, and saving again would lose the designed ones.
    if (!designedFields_)
        designedFields_ = DesignedFields{[this] {
                                             QStringList items;
                                             for (int i = 0; i < ui_->品种组合框->count(); ++i)
                                                 items << ui_->品种组合框->itemText(i);
                                             return items;
                                         }(),
                                         ui_->品种组合框->currentIndex(),
                                         ui_->安全水分编辑框->text(), ui_->标准杂质编辑框->text()};
    // Comes after the save, since it overwrites those fields, and before the row's grade table is
    // looked up, since that goes by the variety chosen.
    offerRuleVarieties();

    ruleRow_ =
        new RuleLotRow(std::string(RuleName(settings.rules.kind)), settings.grading.enabled, this);
    ruleRow_->setGradeTable(chosenGradeTable());
    // In the Enter order right after the moisture.
    QWidget* last = ui_->自然水分编辑框;
    // Gives the order moisture, impurity, reading, gross weight. An ungraded row has no reading
    // field, and the impurity is then followed directly by the gross weight.
    for (QWidget* field : {static_cast<QWidget*>(ruleRow_->impurityEdit()),
                           static_cast<QWidget*>(ruleRow_->gradingEdit())}) {
        if (field == nullptr)
            continue;
        setTabOrder(last, field);
        last = field;
    }
    setTabOrder(last, ui_->毛重编辑框);
    // The constructor put the filter on the widgets of that time; this row is newer and needs its
    // own, or Enter would not move on from its fields.
    ruleRow_->installEventFilter(this);
    for (QWidget* child : ruleRow_->findChildren<QWidget*>())
        child->installEventFilter(this);
    fitBelowDesign();
    // A child added to a window already on screen stays hidden until it is shown.
    ruleRow_->show();
    ui_->自然水分编辑框->setFocus();
}

void MainWindow::offerRuleVarieties() {
    // The standards' varieties; the one chosen stays chosen where the standards have it.
    QComboBox* box = ui_->品种组合框;
    const QString chosen = box->currentText();
    box->clear();
    for (const VarietyStandard& standard : ruleSettings_.standards)
        box->addItem(FromUtf8(standard.variety));
    // findText gives -1 for a variety the standards lack, and max turns that into 0, the first
    // one.
    box->setCurrentIndex(std::max(0, box->findText(chosen)));
    // Setting the index from code does not emit activated, so the standards for the new choice are
    // filled in by hand.
    OnVarietySelected();
}

// Dropping the saved copy at the end lets the next rule save the fields afresh, with whatever the
// user has changed by then.
void MainWindow::restoreDesignedFields() {
    if (!designedFields_)
        return;
    QComboBox* box = ui_->品种组合框;
    box->clear();
    box->addItems(designedFields_->varieties);
    box->setCurrentIndex(designedFields_->variety);
    ui_->安全水分编辑框->setText(designedFields_->safeMoisture);
    ui_->标准杂质编辑框->setText(designedFields_->standardImpurity);
    designedFields_.reset();
}

void MainWindow::OnVarietySelected() {
    if (!underRule())
        return;
    // The standard moisture and impurity follow the variety chosen.
    const std::string variety = ToUtf8(ui_->品种组合框->currentText());
    // A variety without a standard leaves both fields as they are.
    if (const VarietyStandard* standard = FindVarietyStandard(ruleSettings_, variety)) {
        ui_->安全水分编辑框->setText(FromUtf8(FixedDecimalText(standard->moisture)));
        ui_->标准杂质编辑框->setText(FromUtf8(FixedDecimalText(standard->impurity)));
    }
    // The reading's caption names the table's quantity and unit, so it must change with the
    // variety.
    if (ruleRow_ != nullptr)
        ruleRow_->setGradeTable(chosenGradeTable());
}

const GradeTable* MainWindow::chosenGradeTable() const {
    return FindGradeTable(ruleSettings_.gradeTables, ToUtf8(ui_->品种组合框->currentText()));
}

// Labels, row, total and stored lot are emptied together, so no part of an earlier calculation is
// left to be shown or recorded.
void MainWindow::clearRuleResults() {
    for (QLabel* label :
         {ui_->扣前净重标签, ui_->扣水分量标签, ui_->扣后净重标签, ui_->粮食价款标签})
        label->clear();
    if (ruleRow_ != nullptr)
        ruleRow_->clearResults();
    ruleDeductionTotal_.clear();
    lastCalculated_.reset();
}

// Needs ruleRow_ to exist, so it may run only while a rule's row is in the window.
void MainWindow::calculateUnderRule() {
    RuleLotInput input;
    input.lot.moistureText = ToGbk(ui_->自然水分编辑框->text());
    input.lot.grossText = ToGbk(ui_->毛重编辑框->text());
    input.lot.tareText = ToGbk(ui_->皮重编辑框->text());
    input.lot.safeMoistureText = ToGbk(ui_->安全水分编辑框->text());
    input.lot.priceText = ToGbk(ui_->标准价格编辑框->text());
    input.impurityText = ToGbk(ruleRow_->impurityEdit()->text());
    input.standardImpurityText = ToGbk(ui_->标准杂质编辑框->text());
    input.gradingText = ToGbk(ruleRow_->gradingText());
    input.gradeTable = chosenGradeTable();
    const RuleLotResult result =
        CalculateLotUnderRule(input, ruleSettings_.rules, ruleSettings_.grading);

    if (result.refusal != RuleRefusal::None) {
        clearRuleResults();
        showMessage(FromUtf8(result.message));
        // The field at fault: the first the core could not read, or the one the refusal names.
        QWidget* fault = ui_->自然水分编辑框;
        switch (result.refusal) {
            case RuleRefusal::ImpurityMissing:
                fault = ruleRow_->impurityEdit();
                break;
            case RuleRefusal::GradingMissing:
            case RuleRefusal::OffGrade:
                fault = ruleRow_->gradingEdit();
                break;
            case RuleRefusal::NoGradeTable:
                fault = ui_->品种组合框;
                break;
            case RuleRefusal::Unreadable:
                for (QLineEdit* field :
                     {ui_->自然水分编辑框, ui_->毛重编辑框, ui_->皮重编辑框, ui_->安全水分编辑框,
                      ruleRow_->impurityEdit(), ui_->标准杂质编辑框, ui_->标准价格编辑框,
                      ruleRow_->gradingEdit()}) {
                    // The null test skips the reading field in a row without grading.
                    if (field != nullptr && Unreadable(field)) {
                        fault = field;
                        break;
                    }
                }
                break;
            default:
                break;
        }
        (fault != nullptr ? fault : ui_->自然水分编辑框)->setFocus();
        return;
    }

    if (showUncalculated(result.lot.outcome))
        return;
    ui_->扣前净重标签->setText(FromGbk(result.lot.netBeforeText));
    // The label shows the moisture's share alone, while the total goes to ruleDeductionTotal_.
    // With 30 for moisture and 12 for impurity, the label reads 30 and the ledger gets 42.
    ui_->扣水分量标签->setText(FromGbk(result.moistureDeductionText));
    ui_->扣后净重标签->setText(FromGbk(result.lot.netAfterText));
    ui_->粮食价款标签->setText(FromGbk(result.lot.paymentText));
    ruleRow_->showResult(result);
    ruleDeductionTotal_ = FromGbk(result.lot.deductionText);
    // Last, because the snapshot reads the labels, the row and the total set just above.
    lastCalculated_ = ShownLot{shownTexts(), {}};
}

// Replaces the deduction already read from the label. The reading, grade and price are empty texts
// when the row has no grading.
void MainWindow::addRuleTexts(ledger::LotEntry& lot) const {
    // The ledger's deduction is the moisture's and the impurity's together; the impurity's
    // share, the grade and the price used beside it.
    lot.deduction = ToUtf8(ruleDeductionTotal_);
    lot.ruleName = std::string(RuleName(ruleSettings_.rules.kind));
    lot.measuredImpurity = ToUtf8(ruleRow_->impurityEdit()->text());
    lot.standardImpurity = ToUtf8(ui_->标准杂质编辑框->text());
    lot.impurityDeduction = ToUtf8(ruleRow_->impurityDeductionText());
    lot.gradingReading = ToUtf8(ruleRow_->gradingText());
    lot.gradeFound = ToUtf8(ruleRow_->gradeText());
    lot.priceUsed = ToUtf8(ruleRow_->priceText());
}

}  // namespace velmora
