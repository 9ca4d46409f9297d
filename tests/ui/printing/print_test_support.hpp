// Test support for printing: price-list-like grids and reading printed PDF files back.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "ui/printing/page_renderer.hpp"
#include "ui/table/text_table.hpp"

class QPrinter;

namespace velmora {
class PriceListGrid;
}

namespace velmora::test {

// The price list window as printing sees it: a captioned window holding the grid, filled by
// FillPriceGrid, and the grid's table (without a title) as a document printed from the window.
struct PriceListStandIn {
    static inline const QString kCaption = QStringLiteral("玉米 (2等) 价格清单");
    explicit PriceListStandIn(int dataRows);
    QWidget window;
    PriceListGrid* grid;
    TextTable table;
    TableDocument document;
};

// The table the price list makes of `grid`, with no title.
TextTable UntitledTable(const PriceListGrid& grid);

// Row 0 holds the header texts of the price list, data rows r = 1.. hold in each moisture
// column a text unique to the row ("r0001c0") and a price; all cells centred, data rows in a
// font 20 pixels high, as the price list window builds them. The grid's own font is a 9-point
// sans-serif, as on a desktop.
void FillPriceGrid(PriceListGrid& grid, int dataRows);
QString RowMarker(int row, int column);

// A PDF printer writing `path` on A4 paper, prepared for the renderer.
void SetUpPdfPrinter(QPrinter& printer, const QString& path);

// The text of each page (pdftotext -layout), or an empty list when it cannot be read.
QStringList PdfPageTexts(const QString& path);
// A field of `pdfinfo` ("Pages", "Title"), or an empty text.
QString PdfInfoField(const QString& path, const QString& field);
// The output of `pdffonts`.
QString PdfFonts(const QString& path);

// A copy of a sample PDF into $VELMORA_PRINT_SAMPLES, when set, for looking at the pages.
void KeepSample(const QString& path, const QString& name);

}  // namespace velmora::test
