/*
 * Builds the text grids and buttons of the rule card and converts between typed text and
 * FixedDecimal. Grid cells come into being on their first write, so reading one that was never
 * written gives an empty text. Rows are appended through SetGridText, which gives their cells the
 * same alignment and flags as any other cell it creates.
 */
#include "ui/rules/card_widgets.hpp"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "ui/platform/gbk.hpp"

namespace velmora {

QTableWidget* MakeTextGrid(const QString& name, const QStringList& headings, QWidget* parent) {
    auto* grid = Named(new QTableWidget(0, static_cast<int>(headings.size()), parent), name);
    grid->setHorizontalHeaderLabels(headings);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}

QString GridText(const QTableWidget& grid, int row, int column) {
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

void SetGridText(QTableWidget& grid, int row, int column, const QString& text, bool editable) {
    QTableWidgetItem* item = grid.item(row, column);
    // setItem hands the new item to the grid, which deletes it along with its row.
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        grid.setItem(row, column, item);
    }
    // This emits itemChanged on the grid, so a slot on that signal that writes cells itself needs
    // a guard against re-entry.
    item->setText(text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
}

void AppendGridRow(QTableWidget& grid, const QStringList& texts) {
    const int row = grid.rowCount();
    grid.insertRow(row);
    // Columns beyond the end of `texts` get empty cells; surplus texts are dropped.
    for (int column = 0; column < grid.columnCount(); ++column)
        SetGridText(grid, row, column, column < texts.size() ? texts[column] : QString());
}

void RemoveCurrentGridRow(QTableWidget& grid) {
    // With no current row the last one goes; on an empty grid this comes to -1 and nothing is
    // removed.
    const int row = grid.currentRow() >= 0 ? grid.currentRow() : grid.rowCount() - 1;
    if (row >= 0)
        grid.removeRow(row);
}

QPushButton* MakeButton(const QString& text, QWidget* parent) {
    auto* button = Named(new QPushButton(text, parent), text);
    // Push buttons in a dialog are auto-default otherwise, and Enter in a line edit would click
    // one.
    button->setAutoDefault(false);
    return button;
}

QString CardNumber(FixedDecimal value) {
    return FromUtf8(FixedDecimalText(value));
}

std::optional<FixedDecimal> ReadCardNumber(const QString& text) {
    return ParseFixedDecimal(ToUtf8(text.trimmed()));
}

FixedDecimal ReadCardNumber(const QString& text, const QString& what, QStringList& problems) {
    const std::optional<FixedDecimal> number = ReadCardNumber(text);
    if (!number) {
        problems << what + QStringLiteral("“") + text + QStringLiteral("”不是数字");
        // The zero lets the caller read on and gather further problems; it must test `problems`
        // before using the value.
        return {};
    }
    return *number;
}

}  // namespace velmora
