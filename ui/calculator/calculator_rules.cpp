/*
 * Switches the calculator's fields between their designed contents and those of the rule the
 * station holds. apply stores the new settings, drops the old row, then either gives the designed
 * contents back or refills the variety list and builds a new row. Choosing a variety afterwards
 * refreshes the standard fields and the row's grade table. row_ is null under the designed rule,
 * and the methods that use it test for that, except addTexts, which needs a rule in force.
 */
#include "ui/calculator/calculator_rules.hpp"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <string>

#include "core/fixed_decimal.hpp"
#include "ui/calculator/rule_lot_row.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/station/station.hpp"
#include "ui_main_window.h"

namespace velmora {

CalculatorRules::CalculatorRules(Ui::MainWindow& ui, QWidget* window, Station& station)
    : ui_(ui), window_(window), station_(station) {}

bool CalculatorRules::underRule() const {
    return settings().rules.kind != RuleKind::Designed;
}

const RuleSettings& CalculatorRules::settings() const {
    return station_.rules();
}

int CalculatorRules::growth() const {
    return row_ != nullptr ? RuleLotRow::kGrowth : 0;
}

bool CalculatorRules::apply(const RuleSettings& settings) {
    // Read before setRules, because underRule asks the station for the rule in force at that
    // moment.
    const bool wasUnderRule = underRule();
    station_.setRules(settings);
    if (!wasUnderRule && !underRule())
        return false;  // the design stays as it is

    // A rule's row is made for its rule; the lot shown was calculated under the rule before.
    clearResults();
    // The pointer is nulled along with the deletion, so growth returns 0 and OnVarietySelected
    // skips the row until a new one exists.
    delete row_;
    row_ = nullptr;

    if (!underRule()) {
        restoreDesignedFields();
        return true;
    }
    // Saved only when nothing is held yet: on a change from one rule straight to another, the
    // fields already show the first rule's varieties, which must not pass for the design.
    if (!designedFields_)
        designedFields_ = DesignedFields{[this] {
                                             QStringList items;
                                             for (int i = 0; i < ui_.品种组合框->count(); ++i)
                                                 items << ui_.品种组合框->itemText(i);
                                             return items;
                                         }(),
                                         ui_.品种组合框->currentIndex(), ui_.安全水分编辑框->text(),
                                         ui_.标准杂质编辑框->text()};
    // row_ is still null here, so the variety's grade table reaches the new row by the separate
    // call after its construction.
    offerVarieties();

    row_ = new RuleLotRow(std::string(RuleName(settings.rules.kind)), settings.grading.enabled,
                          window_);
    row_->setGradeTable(chosenGradeTable());
    // In the Enter order right after the moisture.
    QWidget* last = ui_.自然水分编辑框;
    // The tab chain runs moisture, impurity, grading, gross weight; a null grading box is skipped
    // and impurity then leads straight to gross weight.
    for (QWidget* field : {static_cast<QWidget*>(row_->impurityEdit()),
                           static_cast<QWidget*>(row_->gradingEdit())}) {
        if (field == nullptr)
            continue;
        QWidget::setTabOrder(last, field);
        last = field;
    }
    QWidget::setTabOrder(last, ui_.毛重编辑框);
    row_->installEventFilter(window_);
    // A Qt event filter sees only the object it is installed on, so every descendant of the row
    // needs its own.
    for (QWidget* child : row_->findChildren<QWidget*>())
        child->installEventFilter(window_);
    return true;
}

void CalculatorRules::offerVarieties() {
    // The standards' varieties; the one chosen stays chosen where the standards have it.
    QComboBox* box = ui_.品种组合框;
    const QString chosen = box->currentText();
    box->clear();
    for (const VarietyStandard& standard : settings().standards)
        box->addItem(FromUtf8(standard.variety));
    // findText gives -1 for a variety the standards lack, which max turns into 0, the first entry.
    box->setCurrentIndex(std::max(0, box->findText(chosen)));
    // Called directly, since setting an index that is already current emits no change signal.
    OnVarietySelected();
}

void CalculatorRules::restoreDesignedFields() {
    if (!designedFields_)
        return;
    QComboBox* box = ui_.品种组合框;
    box->clear();
    box->addItems(designedFields_->varieties);
    box->setCurrentIndex(designedFields_->variety);
    ui_.安全水分编辑框->setText(designedFields_->safeMoisture);
    ui_.标准杂质编辑框->setText(designedFields_->standardImpurity);
    // Emptied so that the next change to a rule saves the designed fields afresh.
    designedFields_.reset();
}

void CalculatorRules::OnVarietySelected() {
    // While restoreDesignedFields refills the box, the station already holds the designed rule, so
    // this leaves the restored fields alone.
    if (!underRule())
        return;
    // The standard moisture and impurity follow the variety chosen.
    const std::string variety = ToUtf8(ui_.品种组合框->currentText());
    // A variety without a standard leaves both fields as they were.
    if (const VarietyStandard* standard = FindVarietyStandard(settings(), variety)) {
        ui_.安全水分编辑框->setText(FromUtf8(FixedDecimalText(standard->moisture)));
        ui_.标准杂质编辑框->setText(FromUtf8(FixedDecimalText(standard->impurity)));
    }
    if (row_ != nullptr)
        row_->setGradeTable(chosenGradeTable());
}

const GradeTable* CalculatorRules::chosenGradeTable() const {
    return FindGradeTable(settings().gradeTables, ToUtf8(ui_.品种组合框->currentText()));
}

void CalculatorRules::clearResults() {
    for (QLabel* label : {ui_.扣前净重标签, ui_.扣水分量标签, ui_.扣后净重标签, ui_.粮食价款标签})
        label->clear();
    if (row_ != nullptr)
        row_->clearResults();
    deductionTotal_.clear();
}

void CalculatorRules::clear() {
    if (row_ != nullptr) {
        row_->clear();
        deductionTotal_.clear();
    }
}

// Call only under a rule, since row_ is used without a test, and after setDeductionTotal, since
// the total is empty until then.
void CalculatorRules::addTexts(ledger::LotEntry& lot) const {
    // The ledger's deduction is the moisture's and the impurity's together; the impurity's
    // share, the grade and the price used beside it.
    lot.deduction = ToUtf8(deductionTotal_);
    lot.ruleName = std::string(RuleName(settings().rules.kind));
    lot.measuredImpurity = ToUtf8(row_->impurityEdit()->text());
    lot.standardImpurity = ToUtf8(ui_.标准杂质编辑框->text());
    lot.impurityDeduction = ToUtf8(row_->impurityDeductionText());
    lot.gradingReading = ToUtf8(row_->gradingText());
    lot.gradeFound = ToUtf8(row_->gradeText());
    lot.priceUsed = ToUtf8(row_->priceText());
}

}  // namespace velmora
