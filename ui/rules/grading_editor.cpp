/*
 * Edits the grading settings and the grade tables as two check boxes, a price field and a grid
 * with one table per row. show() replaces what the controls hold, and read() goes the other way,
 * gathering every problem instead of stopping at the first. The two share one column order with
 * the headings: four texts, then the five minimums. What read() leaves in the settings is usable
 * only if it added no problem.
 */
#include "ui/rules/grading_editor.hpp"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/platform/gbk.hpp"
#include "ui/rules/card_widgets.hpp"

namespace velmora {

namespace {
// The four texts take columns 0 to 3, so the minimum with index 0 is in column 4 and the one with
// index 4 in column 8.
constexpr int kFirstMinimum = 4;  // the columns before the five grades' lowest readings
}

GradingEditor::GradingEditor(QWidget* parent)
    : QWidget(parent),
      enabled_(
          Named(new QCheckBox(QStringLiteral("定等，按等级定价"), this), QStringLiteral("定等"))),
      priceStep_(Named(new QLineEdit(this), QStringLiteral("每等差价"))),
      offGradeByHand_(Named(new QCheckBox(QStringLiteral("等外粮由操作员定价（否则拒收）"), this),
                            QStringLiteral("等外手工定价"))),
      grid_(
          MakeTextGrid(QStringLiteral("定等表"),
                       {QStringLiteral("品种"), QStringLiteral("定等指标"), QStringLiteral("单位"),
                        QStringLiteral("标准"), QStringLiteral("一等≥"), QStringLiteral("二等≥"),
                        QStringLiteral("三等≥"), QStringLiteral("四等≥"), QStringLiteral("五等≥")},
                       this)) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(enabled_);
    form->addRow(QStringLiteral("每差一等（元/公斤）："), priceStep_);
    form->addRow(offGradeByHand_);
    layout->addLayout(form);
    layout->addWidget(grid_);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = MakeButton(QStringLiteral("添加定等表"), this);
    QPushButton* remove = MakeButton(QStringLiteral("删除定等表"), this);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The empty list still creates every cell of the row, with empty text. Making the row current
    // also makes it the one that the remove button takes next.
    connect(add, &QPushButton::clicked, this, [this] {
        AppendGridRow(*grid_, {});
        grid_->setCurrentCell(grid_->rowCount() - 1, 0);
    });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveCurrentGridRow(*grid_); });
}

void GradingEditor::show(const GradingSettings& grading, const std::vector<GradeTable>& tables) {
    enabled_->setChecked(grading.enabled);
    priceStep_->setText(CardNumber(grading.priceStepPerKg));
    offGradeByHand_->setChecked(grading.offGradeByHand);
    grid_->setRowCount(0);
    for (const GradeTable& table : tables) {
        // The order must match the headings and the column numbers that read() uses.
        QStringList texts{FromUtf8(table.variety), FromUtf8(table.readingName),
                          FromUtf8(table.unit), FromUtf8(table.edition)};
        for (const FixedDecimal minimum : table.minimums)
            texts << CardNumber(minimum);
        AppendGridRow(*grid_, texts);
    }
}

void GradingEditor::read(RuleSettings& settings, QStringList& problems) const {
    settings.grading.enabled = enabled_->isChecked();
    // A text that is no number comes back as 0 with its own message, so the check for a negative
    // value below does not report the same field twice. Both run even when grading is switched
    // off.
    settings.grading.priceStepPerKg =
        ReadCardNumber(priceStep_->text(), QStringLiteral("每等差价"), problems);
    if (settings.grading.priceStepPerKg < FixedDecimal())
        problems << QStringLiteral("每等差价不能小于 0");
    settings.grading.offGradeByHand = offGradeByHand_->isChecked();
    settings.gradeTables.clear();
    QStringList varieties;
    for (int row = 0; row < grid_->rowCount(); ++row) {
        GradeTable table;
        const QString variety = GridText(*grid_, row, 0).trimmed();
        // Rows are counted from 1 in messages: row index 0 is named as row 1.
        const QString where = QStringLiteral("定等表第 %1 行").arg(row + 1);
        if (variety.isEmpty())
            problems << where + QStringLiteral("没有品种名");
        else if (varieties.contains(variety))
            problems << QStringLiteral("品种“") + variety + QStringLiteral("”有两张定等表");
        // Empty names are added too, but the empty case is tested first, so two nameless rows are
        // each reported as nameless and not as duplicates.
        varieties << variety;
        table.variety = ToUtf8(variety);
        table.readingName = ToUtf8(GridText(*grid_, row, 1).trimmed());
        table.unit = ToUtf8(GridText(*grid_, row, 2).trimmed());
        table.edition = ToUtf8(GridText(*grid_, row, 3).trimmed());
        if (table.readingName.empty())
            problems << where + QStringLiteral("没有定等指标的名称");
        for (std::size_t grade = 0; grade < table.minimums.size(); ++grade) {
            // For index 2 this is column 6, headed "三等≥". Cutting the last character off the
            // heading leaves "三等", so "abc" typed there in the second row is reported as "定等表第 2
            // 行的三等“abc”不是数字".
            const int column = kFirstMinimum + static_cast<int>(grade);
            table.minimums[grade] =
                ReadCardNumber(GridText(*grid_, row, column),
                               where + QStringLiteral("的") +
                                   grid_->horizontalHeaderItem(column)->text().chopped(1),
                               problems);
        }
        // This check sees 0 in place of a minimum that could not be read, and the variety's name
        // leads each of its messages.
        for (const std::string& problem : CheckGradeTable(table))
            problems << FromUtf8(table.variety) + QStringLiteral("的定等表：") + FromUtf8(problem);
        // Rows with problems are stored as well; RuleCardDialog::typedSettings discards the whole
        // result when any problem was reported.
        settings.gradeTables.push_back(table);
    }
}

}  // namespace velmora
