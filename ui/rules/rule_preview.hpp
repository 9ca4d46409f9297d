// The rule card's page that shows what the rule typed means: DescribeRule's sentences for a
// variety and, for a few readings the operator may change, what CalculateLotUnderRule gives
// (the moisture and impurity percentages, the kilograms, the payment, the grade and price).
#pragma once

#include <QStringList>
#include <QWidget>
#include <optional>

#include "core/rule_settings.hpp"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace velmora {

class RulePreview final : public QWidget {
  public:
    explicit RulePreview(QWidget* parent = nullptr);

    // Shows `settings` (as typed on the card), or, when they cannot be used, `problems`.
    void show(const std::optional<RuleSettings>& settings, const QStringList& problems);

    QPlainTextEdit* description() const { return description_; }
    QTableWidget* readings() const { return grid_; }
    QComboBox* variety() const { return variety_; }

  private:
    const VarietyStandard* standard() const;
    void fillReadings();
    void calculate();

    std::optional<RuleSettings> settings_;
    bool writing_ = false;  // results being written: the grid's changes are not the operator's
    QComboBox* variety_;
    QLineEdit* gross_;
    QLineEdit* tare_;
    QLineEdit* price_;
    QLineEdit* grading_;
    QPlainTextEdit* description_;
    QTableWidget* grid_;
};

}  // namespace velmora
