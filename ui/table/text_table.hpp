// TextTable: one table of texts, as printing lays it out on pages and the export writes it into
// a workbook. The price list makes one of its grid, the ledger one of its lots.
//
// Row 0 is the header row: printed at the top of every page, the first row of the worksheet.
// The cells' texts and formats are given by functions, so a table of a million rows (the price
// list's longest) needs no copy of its texts; HoldTexts keeps texts made for the table itself.
// Texts are Unicode (QString) throughout.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace velmora {

// The horizontal alignment of a cell or of the title.
enum class CellAlignment : std::uint8_t { Left, Centred, Right };

// The horizontal Qt alignment of `alignment`.
Qt::Alignment HorizontalAlignment(CellAlignment alignment);

// How one cell is shown: its alignment (always vertically centred), whether its text breaks
// into lines, the character height of its font in pixels (0: the table's font), and whether it
// shows a number, which a workbook then keeps as the number it shows ("27,142.50" as 27142.5).
struct CellFormat {
    CellAlignment alignment = CellAlignment::Left;
    bool wraps = false;
    int fontPixelHeight = 0;
    bool number = false;
};

// The title band of the printed pages.
struct TableTitle {
    QString text;
    QString face = QStringLiteral("黑体");
    int pixelSize = 20;
    bool bold = false;
    CellAlignment alignment = CellAlignment::Centred;
};

struct TextTable {
    static constexpr int kDefaultRowHeight = 40;
    static constexpr int kDefaultColumnWidth = 100;

    TableTitle title;
    QString sheetName;      // the worksheet's name when the table is exported
    std::int32_t rows = 0;  // the header row included
    std::int32_t columns = 0;
    // The text of a cell inside the table; empty: every cell empty.
    std::function<QString(std::int32_t row, std::int32_t column)> text;
    // The format of a cell inside the table; empty: every cell in the default format.
    std::function<CellFormat(std::int32_t row, std::int32_t column)> format;
    // Sizes in pixels of a screen of `dotsPerInch`; a column without a width of its own has
    // kDefaultColumnWidth.
    std::vector<int> columnWidths;
    int rowHeight = kDefaultRowHeight;
    QFont font;  // the cells' font, and the footer's
    double dotsPerInch = 96;

    // A cell's text and format; outside the table the empty text and the default format.
    QString cellText(std::int32_t row, std::int32_t column) const;
    CellFormat cellFormat(std::int32_t row, std::int32_t column) const;
    // The font of a cell: the table's, at the cell's own height when it has one.
    QFont cellFont(std::int32_t row, std::int32_t column) const;
    int columnWidth(std::int32_t column) const;
};

// Makes `table` hold `rows` (the header row first) as its texts: as many rows as given, as many
// columns as the longest row; a shorter row reads empty at its end.
void HoldTexts(TextTable& table, std::vector<QStringList> rows);

}  // namespace velmora
