/*
 * Fills a grid of text cells from the varieties' standard values and reads the typed text back.
 * The grid is the only store: show() replaces its rows, the two buttons add and remove rows, and
 * read() parses the cells anew at each call. Nothing is checked while typing; read() gathers the
 * faults as sentences for the operator, so its result is fit for use only when it added nothing to
 * `problems`.
 */
#include "ui/rules/standards_editor.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/platform/gbk.hpp"
#include "ui/rules/card_widgets.hpp"

namespace velmora {

StandardsEditor::StandardsEditor(QWidget* parent)
    : QWidget(parent),
      grid_(MakeTextGrid(
          QStringLiteral("标准值表"),
          {QStringLiteral("品种"), QStringLiteral("标准水分 %"), QStringLiteral("标准杂质 %")},
          this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("各品种的标准水分和标准杂质：国家标准和本站规则都以它们为基数。"), this));
    layout->addWidget(grid_);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = MakeButton(QStringLiteral("添加品种"), this);
    QPushButton* remove = MakeButton(QStringLiteral("删除品种"), this);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] {
        // The new row is blank, so read() reports it until a name is typed.
        AppendGridRow(*grid_, {QString(), QString(), QString()});
        grid_->setCurrentCell(grid_->rowCount() - 1, 0);
    });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveCurrentGridRow(*grid_); });
}

void StandardsEditor::show(const std::vector<VarietyStandard>& standards) {
    grid_->setRowCount(0);
    for (const VarietyStandard& standard : standards)
        AppendGridRow(*grid_, {FromUtf8(standard.variety), CardNumber(standard.moisture),
                               CardNumber(standard.impurity)});
}

std::vector<VarietyStandard> StandardsEditor::read(QStringList& problems) const {
    std::vector<VarietyStandard> standards;
    QStringList names;
    // A faulty row does not end the loop and still gives a standard, so one pass reports the
    // faults of the later rows too.
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const QString name = GridText(*grid_, row, 0).trimmed();
        const QString where = QStringLiteral("标准值第 %1 行").arg(row + 1);
        // Names are compared trimmed. Two blank names are both reported as missing, not as a
        // repeat, because the empty case comes first.
        if (name.isEmpty())
            problems << where + QStringLiteral("没有品种名");
        else if (names.contains(name))
            problems << QStringLiteral("品种“") + name + QStringLiteral("”重复");
        names << name;
        VarietyStandard standard;
        standard.variety = ToUtf8(name);
        standard.moisture = ReadCardNumber(GridText(*grid_, row, 1),
                                           where + QStringLiteral("的标准水分"), problems);
        standard.impurity = ReadCardNumber(GridText(*grid_, row, 2),
                                           where + QStringLiteral("的标准杂质"), problems);
        if (standard.moisture < FixedDecimal() || standard.impurity < FixedDecimal())
            problems << where + QStringLiteral("的标准值不能小于 0");
        standards.push_back(standard);
    }
    return standards;
}

}  // namespace velmora
