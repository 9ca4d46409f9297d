// RuleLotRow: what the lot row gains under a rule other than the designed one, in a group box of
// its own below the designed controls: 实测杂质 and, with grading on, the grading reading, with
// their results, 杂质扣量 and, with grading, the grade found and the price used.
#pragma once

#include <QGroupBox>

#include "core/grading.hpp"
#include "core/lot_under_rule.hpp"

class QLabel;
class QLineEdit;

namespace velmora {

class RuleLotRow : public QGroupBox {
    Q_OBJECT
  public:
    // The place of the row in the calculator's client area, below its designed controls, and
    // the height the calculator grows by to hold it.
    static constexpr int kTop = 422;
    static constexpr int kHeight = 80;
    static constexpr int kDesignedClientHeight = 416;
    static constexpr int kGrowth = kTop + kHeight + 6 - kDesignedClientHeight;

    // A row titled `ruleName` (UTF-8), with the grading reading when `graded`.
    RuleLotRow(const std::string& ruleName, bool graded, QWidget* window);

    QLineEdit* impurityEdit() const { return impurity_; }
    // The grading reading, or none when grading is off.
    QLineEdit* gradingEdit() const { return grading_; }

    // The grading reading's caption: the reading's name and unit of the variety's table
    // ("容重(g/L)"), or a plain "定等读数" when the variety has none.
    void setGradeTable(const GradeTable* table);

    // Writes the row's results of a calculated lot.
    void showResult(const RuleLotResult& result);
    // Empties the row's results; clear() empties its fields as well.
    void clearResults();
    void clear();

    // The texts as the row shows them now (empty where the row has no such control).
    QString impurityDeductionText() const;
    QString gradingText() const;
    QString gradeText() const;
    QString priceText() const;

  private:
    QLabel* caption(const char16_t* name, const QString& text, const QRect& place);
    QLabel* result(const char16_t* name, const char16_t* accessible, const QRect& place);
    QLineEdit* field(const char16_t* name, const char16_t* accessible, const QRect& place);

    QLineEdit* impurity_ = nullptr;
    QLineEdit* grading_ = nullptr;
    QLabel* gradingCaption_ = nullptr;
    QLabel* impurityDeduction_ = nullptr;
    QLabel* grade_ = nullptr;
    QLabel* price_ = nullptr;
};

}  // namespace velmora
