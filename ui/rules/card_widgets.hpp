// What the rule card's pieces share: named controls, grids of texts and the reading of the
// numbers typed into them.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "core/fixed_decimal.hpp"

class QPushButton;
class QTableWidget;

namespace velmora {

// Gives `widget` its name for screen readers and tests alike (object and accessible name).
template <class Widget>
Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    widget->setAccessibleName(name);
    return widget;
}

// A grid of texts with its column headings, named `name`; no rows yet.
QTableWidget* MakeTextGrid(const QString& name, const QStringList& headings, QWidget* parent);
QString GridText(const QTableWidget& grid, int row, int column);
// Sets a cell; a cell that is not `editable` only shows its text.
void SetGridText(QTableWidget& grid, int row, int column, const QString& text,
                 bool editable = true);
// A row appended with `texts` (editable), and the current row removed.
void AppendGridRow(QTableWidget& grid, const QStringList& texts);
void RemoveCurrentGridRow(QTableWidget& grid);

QPushButton* MakeButton(const QString& text, QWidget* parent);

// The text of an exact decimal as the card shows it: "12.5", "0.65".
QString CardNumber(FixedDecimal value);
// A plain decimal typed on the card (blanks around it allowed), or none.
std::optional<FixedDecimal> ReadCardNumber(const QString& text);
// The same, adding "<what>“<text>”不是数字" to `problems` when it is not one (then 0).
FixedDecimal ReadCardNumber(const QString& text, const QString& what, QStringList& problems);

}  // namespace velmora
