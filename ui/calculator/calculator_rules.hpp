// The calculator under a rule other than the designed one: the rule's row below the design, the
// varieties of the standards with their standard moisture and impurity, and what the designed
// fields held before, given back under the designed rule. The rule in force is the station's.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/rule_settings.hpp"
#include "ledger/lot_record.hpp"

class QWidget;

namespace Ui {
class MainWindow;
}

namespace velmora {

class RuleLotRow;
class Station;

class CalculatorRules {
  public:
    // `window` is the calculator, which filters the row's keys as its own.
    CalculatorRules(Ui::MainWindow& ui, QWidget* window, Station& station);

    bool underRule() const;
    const RuleSettings& settings() const;

    // Puts `settings` in force in the station and on the window: the row made for the rule (in
    // the Enter order right after the moisture), or gone with the designed fields given back.
    // False when the design stays as it was (the designed rule before and after).
    bool apply(const RuleSettings& settings);
    // The row's height below the design under a rule, else 0.
    int growth() const;
    RuleLotRow* row() const { return row_; }

    // 品种组合框 chosen: the standard moisture and impurity follow the variety.
    void OnVarietySelected();
    // The four results, the row's results and the deduction in total emptied.
    void clearResults();
    // 按钮2: the row's fields emptied too.
    void clear();
    // The moisture and impurity deduction together of the lot shown, set once it is calculated.
    void setDeductionTotal(const QString& total) { deductionTotal_ = total; }
    // The rule's texts of the lot shown, for the ledger.
    void addTexts(ledger::LotEntry& lot) const;
    const GradeTable* chosenGradeTable() const;

  private:
    void offerVarieties();
    void restoreDesignedFields();

    Ui::MainWindow& ui_;
    QWidget* window_;
    Station& station_;
    RuleLotRow* row_ = nullptr;  // only under a rule other than the designed one
    // What the designed fields held before a rule changed them, restored with the designed rule.
    struct DesignedFields {
        QStringList varieties;
        int variety = 0;
        QString safeMoisture;
        QString standardImpurity;
    };
    std::optional<DesignedFields> designedFields_;
    // The moisture and impurity deduction together of the lot shown under a rule: what the
    // ledger records as the lot's deduction.
    QString deductionTotal_;
};

}  // namespace velmora
