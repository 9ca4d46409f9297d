/*
 * Builds the row of extra fields and result labels that a deduction rule adds to the calculator,
 * and passes texts in and out of it. The constructor's graded flag decides whether the reading,
 * grade and price parts exist; where they do not, their pointers are null, and the methods test
 * for that and give empty texts. The row calculates nothing: the window reads its fields, runs the
 * calculation and hands the result to showResult.
 */
#include "ui/calculator/rule_lot_row.hpp"

#include <QLabel>
#include <QLineEdit>

#include "ui/platform/gbk.hpp"

namespace velmora {
namespace {

// The row's fields and results look like the lot's own (the calculator's style sheet names the
// designed ones).
const char16_t kRowStyle[] =
    uR"(#实测杂质编辑框, #定等读数编辑框 { font: bold 20px "宋体"; color: #000080; background-color: white; }
#杂质扣量标签, #定等结果标签, #执行价格标签 { font: bold 24px "宋体"; color: #000080;
  background-color: white; border: 1px solid; border-color: #A0A0A0 #FFFFFF #FFFFFF #A0A0A0; })";

}  // namespace

RuleLotRow::RuleLotRow(const std::string& ruleName, bool graded, QWidget* window)
    : QGroupBox(FromUtf8(ruleName), window) {
    setObjectName(QStringLiteral("分组框_扣量规则"));
    setAccessibleName(QStringLiteral("扣量规则"));
    setGeometry(13, kTop, 472, kHeight);
    // The style sheet picks its widgets by object name, so the names given to field() and result()
    // below must match kRowStyle exactly.
    setStyleSheet(QString::fromUtf16(kRowStyle));

    // Under the lot's own columns: the impurity under the moisture, the reading under the gross
    // weight, the impurity's deduction under the tare.
    caption(u"标签_实测杂质", QStringLiteral("实测杂质(%)"), QRect(10, 14, 72, 24));
    impurity_ = field(u"实测杂质编辑框", u"实测杂质", QRect(8, 40, 63, 32));
    if (graded) {
        gradingCaption_ = caption(u"标签_定等读数", QString(), QRect(99, 14, 84, 24));
        grading_ = field(u"定等读数编辑框", u"定等读数", QRect(81, 40, 93, 32));
        // Gives the caption its general wording until the window supplies a table for the variety.
        setGradeTable(nullptr);
    }
    caption(u"标签_杂质扣量", QStringLiteral("杂质扣量(公斤)"), QRect(190, 14, 96, 24));
    impurityDeduction_ = result(u"杂质扣量标签", u"杂质扣量", QRect(184, 40, 96, 32));
    if (graded) {
        caption(u"标签_定等结果", QStringLiteral("等级"), QRect(309, 14, 40, 24));
        grade_ = result(u"定等结果标签", u"定等结果", QRect(293, 40, 60, 32));
        caption(u"标签_执行价格", QStringLiteral("执行价格(元/公斤)"), QRect(360, 14, 104, 24));
        price_ = result(u"执行价格标签", u"执行价格", QRect(360, 40, 104, 32));
    }
}

// The three makers parent their widget to the row, which deletes it along with itself.
QLabel* RuleLotRow::caption(const char16_t* name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromUtf16(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QLabel* RuleLotRow::result(const char16_t* name, const char16_t* accessible, const QRect& place) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromUtf16(name));
    label->setAccessibleName(QString::fromUtf16(accessible));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLineEdit* RuleLotRow::field(const char16_t* name, const char16_t* accessible, const QRect& place) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromUtf16(name));
    edit->setAccessibleName(QString::fromUtf16(accessible));
    edit->setGeometry(place);
    edit->setAlignment(Qt::AlignCenter);
    edit->setFocusPolicy(Qt::StrongFocus);
    return edit;
}

void RuleLotRow::setGradeTable(const GradeTable* table) {
    if (gradingCaption_ == nullptr)
        return;
    // A table with the reading "R" and the unit "g/L" gives the caption "R(g/L)".
    gradingCaption_->setText(table == nullptr
                                 ? QStringLiteral("定等读数")
                                 : FromUtf8(table->readingName + "(" + table->unit + ")"));
}

void RuleLotRow::showResult(const RuleLotResult& result) {
    impurityDeduction_->setText(FromGbk(result.impurityDeductionText));
    // A result without a grade empties the label, so the grade of the lot before does not stay on
    // show.
    if (grade_ != nullptr)
        grade_->setText(result.grade ? FromUtf8(std::string(GradeName(*result.grade))) : QString());
    if (price_ != nullptr)
        price_->setText(FromGbk(result.priceText));
}

void RuleLotRow::clearResults() {
    // The grade and price labels are null in an ungraded row.
    for (QLabel* label : {impurityDeduction_, grade_, price_}) {
        if (label != nullptr)
            label->clear();
    }
}

// Empties the typed values too, whereas clearResults keeps them so that a refused lot can be
// corrected.
void RuleLotRow::clear() {
    impurity_->clear();
    if (grading_ != nullptr)
        grading_->clear();
    clearResults();
}

QString RuleLotRow::impurityDeductionText() const {
    return impurityDeduction_->text();
}

// Without a reading field the calculation receives an empty text.
QString RuleLotRow::gradingText() const {
    return grading_ != nullptr ? grading_->text() : QString();
}

QString RuleLotRow::gradeText() const {
    return grade_ != nullptr ? grade_->text() : QString();
}

QString RuleLotRow::priceText() const {
    return price_ != nullptr ? price_->text() : QString();
}

}  // namespace velmora
