/*
 * Gives bounds-checked access to a table whose cells come from callbacks. cellText() and
 * cellFormat() check the position first, so the callbacks see only cells inside the table.
 */
#include "ui/table/text_table.hpp"

#include <algorithm>
#include <memory>

namespace velmora {

Qt::Alignment HorizontalAlignment(CellAlignment alignment) {
    switch (alignment) {
        case CellAlignment::Centred:
            return Qt::AlignHCenter;
        case CellAlignment::Right:
            return Qt::AlignRight;
        case CellAlignment::Left:
            break;
    }
    return Qt::AlignLeft;
}

namespace {
bool Inside(const TextTable& table, std::int32_t row, std::int32_t column) {
    return row >= 0 && column >= 0 && row < table.rows && column < table.columns;
}
}  // namespace

QString TextTable::cellText(std::int32_t row, std::int32_t column) const {
    if (!text || !Inside(*this, row, column))
        return {};
    return text(row, column);
}

CellFormat TextTable::cellFormat(std::int32_t row, std::int32_t column) const {
    if (!format || !Inside(*this, row, column))
        return {};
    return format(row, column);
}

QFont TextTable::cellFont(std::int32_t row, std::int32_t column) const {
    QFont cell = font;
    // Outside the table or without a format function the height is 0, which keeps the table's
    // font.
    const int height = cellFormat(row, column).fontPixelHeight;
    if (height > 0)
        cell.setPixelSize(height);
    return cell;
}

int TextTable::columnWidth(std::int32_t column) const {
    // Must precede the cast, which would turn -1 into a huge index and give the default width.
    if (column < 0)
        return 0;
    const auto index = static_cast<std::size_t>(column);
    return index < columnWidths.size() ? columnWidths[index] : kDefaultColumnWidth;
}

void HoldTexts(TextTable& table, std::vector<QStringList> rows) {
    // Shared because std::function must be copyable: copies of the table use the same texts, which
    // live until the last copy goes.
    auto held = std::make_shared<const std::vector<QStringList>>(std::move(rows));
    table.rows = static_cast<std::int32_t>(held->size());
    qsizetype columns = 0;
    for (const QStringList& row : *held)
        columns = std::max(columns, static_cast<qsizetype>(row.size()));
    table.columns = static_cast<std::int32_t>(columns);
    table.text = [held](std::int32_t row, std::int32_t column) {
        // The row is not checked here, so callers go through cellText(). With rows of 3 and 2
        // texts the table has 3 columns, and cell (1, 2) reads empty.
        const QStringList& texts = (*held)[static_cast<std::size_t>(row)];
        return column < texts.size() ? texts[column] : QString();
    };
}

}  // namespace velmora
