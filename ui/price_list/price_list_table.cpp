/*
 * Turns the grid into a TextTable and passes that one form to both the print preview and the
 * export dialogs. Title, sizes and font are taken when the table is made, while cell texts and
 * formats come through callbacks that ask the grid each time.
 */
#include "ui/price_list/price_list_table.hpp"

#include "core/date_time.hpp"
#include "ui/grid/price_list_grid.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/printing/printing.hpp"

namespace velmora {

TextTable PriceListTable(const PriceListGrid& grid, GbkView title) {
    TextTable table;
    table.title.text = FromGbk(title) + QStringLiteral("水分价格表");
    table.title.face = QStringLiteral("黑体");
    table.title.pixelSize = 26;
    table.title.bold = true;
    table.title.alignment = CellAlignment::Centred;
    table.sheetName = QStringLiteral("水份计价单");
    table.rows = grid.rowCount();
    table.columns = grid.columnCount();
    // The lambda holds a reference to the grid, so a cell changed after this point shows its new
    // text here.
    table.text = [&grid](std::int32_t row, std::int32_t column) {
        return FromGbk(grid.GetCellText(row, column));
    };
    table.format = [&grid](std::int32_t row, std::int32_t column) {
        const GridCellFormat cell = grid.cellFormat(row, column);
        CellFormat format;
        format.alignment = cell.alignment;
        format.wraps = cell.wraps;
        format.fontPixelHeight = cell.fontHeight;
        return format;
    };
    table.columnWidths.reserve(static_cast<std::size_t>(table.columns));
    for (std::int32_t column = 0; column < table.columns; ++column)
        table.columnWidths.push_back(grid.gridColumnWidth(column));
    // Every row of the grid, the header row included, has the design height.
    table.rowHeight = grid.gridRowHeight(0);
    table.font = grid.font();
    // The widths, row height and font heights are in pixels, so the resolution they were measured
    // at travels with them.
    table.dotsPerInch = grid.logicalDpiY();
    return table;
}

void PrintPriceList(const PriceListGrid& grid, GbkView title) {
    const TextTable table = PriceListTable(grid, title);
    ShowPrintPreview(table, grid.window());
}

void ExportPriceList(const PriceListGrid& grid, const ExportEnvironment& environment) {
    const QString proposed =
        QStringLiteral("水份价格表") + FromGbk(DateTimeToText(CurrentDateTime()));
    // With an empty title the exported table is headed by the fixed words alone; the print path
    // puts the caller's title before them.
    ExportTableWithDialogs(PriceListTable(grid, {}), proposed, grid.window(), environment);
}

}  // namespace velmora
