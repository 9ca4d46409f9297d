// The rule card's page of grading (定等): on or off, the price of a grade's difference, 等外 by
// hand, and the grade tables, one row per variety.
#pragma once

#include <QStringList>
#include <QWidget>

#include "core/rule_settings.hpp"

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace velmora {

class GradingEditor final : public QWidget {
  public:
    explicit GradingEditor(QWidget* parent = nullptr);

    void show(const GradingSettings& grading, const std::vector<GradeTable>& tables);
    // What is typed, into `settings`; what cannot be stored is added to `problems`.
    void read(RuleSettings& settings, QStringList& problems) const;

  private:
    QCheckBox* enabled_;
    QLineEdit* priceStep_;
    QCheckBox* offGradeByHand_;
    QTableWidget* grid_;
};

}  // namespace velmora
