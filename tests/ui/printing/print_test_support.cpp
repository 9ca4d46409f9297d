/*
 * Builds a price-list-like grid, turns it into a printable table and document, and reads the
 * printed PDF back for checking. The data runs from the filled grid through the untitled table to
 * the document; a printer set up here then writes the file. Reading back goes through external PDF
 * tools run as host commands, so a tool that fails shows up as an empty result, not an error.
 */
#include "tests/ui/printing/print_test_support.hpp"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>

#include "tests/ui/support/host_command.hpp"
#include "ui/grid/price_list_grid.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/price_list/price_list_table.hpp"

namespace velmora::test {

namespace {
// A failed command and one that succeeds but prints nothing both come back as an empty string, so
// callers cannot tell them apart.
QString Run(const QString& program, const QStringList& arguments) {
    const HostCommandResult result = RunHostCommand(program, arguments);
    return result.succeeded() ? QString::fromUtf8(result.standardOutput) : QString();
}
}  // namespace

namespace {
// The window owns the grid as its Qt parent, so nobody deletes the returned pointer.
PriceListGrid* FilledGrid(QWidget& window, int dataRows) {
    auto* grid = new PriceListGrid(&window);
    FillPriceGrid(*grid, dataRows);
    return grid;
}
}  // namespace

// The initializers build on one another, so the members must stay declared in the order window,
// grid, table, document. Destruction runs backwards, and the window, going last, deletes the grid.
PriceListStandIn::PriceListStandIn(int dataRows)
    : grid(FilledGrid(window, dataRows)), table(UntitledTable(*grid)), document(table, &window) {
    window.setWindowTitle(kCaption);
}

TextTable UntitledTable(const PriceListGrid& grid) {
    TextTable table = PriceListTable(grid, {});
    // Only the title's text is emptied; its other settings stay as PriceListTable made them.
    table.title.text.clear();
    return table;
}

QString RowMarker(int row, int column) {
    return QStringLiteral("r%1c%2").arg(row, 4, 10, QChar(u'0')).arg(column);
}

void FillPriceGrid(PriceListGrid& grid, int dataRows) {
    grid.ResetGrid();
    // A desktop gives the grid a 9-point sans-serif font, which the designed column widths fit.
    // The offscreen platform's own default differs between Qt versions: Qt 6's is 9 points at
    // 96 dpi, Qt 5's is Helvetica at 12 points and 100 dpi, which the header cannot hold (it is
    // elided, as it would be on the desktop with so large a font).
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    grid.setFont(font);
    // One row more than the data, for the header: 20 data rows make 21 rows.
    grid.setRowCount(dataRows + 1);
    grid.setColumnCount(8);
    grid.SetRangeAlignment(0, 0, dataRows + 1, 8, CellAlignment::Centred);
    for (int c = 0; c < 8; ++c) {
        grid.SetCellText(
            0, c, ToGbk(c % 2 == 0 ? QStringLiteral("水　分") : QStringLiteral("价格(元/市斤)")));
        // Even columns take the row marker and odd ones the price, so row 12 reads "r0012c0",
        // "1.0012", "r0012c2" and so on.
        for (int r = 1; r <= dataRows; ++r)
            grid.SetCellText(r, c,
                             ToGbk(c % 2 == 0 ? RowMarker(r, c)
                                              : QStringLiteral("1.%1").arg(r, 4, 10, QChar(u'0'))));
    }
    grid.SetRangeFontHeight(1, 0, dataRows + 1, 8, 20);
}

void SetUpPdfPrinter(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    PreparePrinter(printer);
}

QStringList PdfPageTexts(const QString& path) {
    const QString text =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (text.isEmpty())
        return {};
    // pdftotext ends each page with a form feed, so three pages split into four pieces, the last
    // one blank. Only that last piece is dropped; a blank page in between keeps its place, and
    // index 0 stays page 1.
    QStringList pages = text.split(QChar(u'\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();  // after the last page's form feed
    return pages;
}

QString PdfInfoField(const QString& path, const QString& field) {
    const QString info =
        Run(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    // Multiline mode lets ^ and $ match at each line of the output: for "Pages", the line "Pages:
    // 3" yields "3". The field name enters the pattern unescaped, so pass plain names.
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field),
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(info);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QString PdfFonts(const QString& path) {
    return Run(QStringLiteral("pdffonts"), {path});
}

void KeepSample(const QString& path, const QString& name) {
    const QString folder = qEnvironmentVariable("VELMORA_PRINT_SAMPLES");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(name);
    // QFile::copy refuses to overwrite, so a sample from an earlier run has to go first.
    QFile::remove(target);
    QFile::copy(path, target);
}

}  // namespace velmora::test
