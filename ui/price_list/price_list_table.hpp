// The price list as a table of texts, for printing and export: the grid's cells, formats and
// sizes, the print title "<title>水分价格表" (黑体, 26 pixels, bold, centred) and the sheet
// "水份计价单". The buttons' handlers print and export that table.
#pragma once

#include "core/gbk_text.hpp"

#include "ui/export/excel_export.hpp"
#include "ui/table/text_table.hpp"

namespace velmora {

class PriceListGrid;

// The table of `grid` as it is now, titled after `title` (GBK, as the settings hold it). Its
// cells are read from the grid when asked for: the grid must outlive the table and keep its
// shape while the table is used.
TextTable PriceListTable(const PriceListGrid& grid, GbkView title);

// The handler of the print button: the table's print preview, then the print step.
void PrintPriceList(const PriceListGrid& grid, GbkView title);

// The handler of the export button: proposes "水份价格表" and the current date and time.
void ExportPriceList(const PriceListGrid& grid, const ExportEnvironment& environment = {});

}  // namespace velmora
