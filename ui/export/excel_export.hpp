// Export of the price list grid to a workbook file.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace velmora {

class PriceListGrid;

// Column letters of the A1 reference style: 1 gives "A", 27 gives "AA", 260 "IZ", 261 "JA",
// 16384 (the last column of a worksheet) "XFD". Below 1 and above 16384 there is no such
// column: the empty text.
std::string ColumnLetters(std::int32_t n);

// What the handler asks of the world outside the grid; tests put their own in place.
struct ExportEnvironment {
    // Asks for the path to save under, proposing `proposedName`; nothing when the operator
    // cancels. When empty, the save-file dialog over the grid's window.
    std::function<std::optional<QString>(const QString& proposedName)> chooseSavePath;
    // How long an export runs before its progress dialog appears, in milliseconds.
    int progressDelayMs = 500;
};

// The save-file dialog: the workbook filters, the default extension "xlsx", the question
// before an existing file is replaced, and a folder that must exist. It starts in the folder
// that platform/save_folder gives and remembers the folder chosen.
std::optional<QString> ChooseSavePathWithDialog(const QString& proposedName,
                                                QWidget* parent = nullptr);

// The outcome of writing the grid into a workbook file.
struct ExportResult {
    enum class Status { Saved, Cancelled, Failed };
    Status status = Status::Failed;
    QString reason;  // Chinese, when Failed
};

// Writes every cell of the grid into a new workbook at `path`, its header row as row 1 of the
// worksheet "水份计价单". `progress`, when given, is told the rows written so far and the
// grid's row count (first with none written, last with all of them, before the save) and
// returns false to cancel. The file at `path` is replaced only by a complete workbook.
using ExportProgress = std::function<bool(std::int32_t rowsDone, std::int32_t rowCount)>;
ExportResult WriteGridWorkbook(const PriceListGrid& grid, const QString& path,
                               const ExportProgress& progress = {});

// A table of texts to export: `rows` rows of `columns` cells, cell(row, column) giving each
// cell's UTF-8 text (a plain decimal becomes a number, see WorkbookWriter::writeCell).
struct ExportTable {
    QString sheetName;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::function<std::string(std::int32_t row, std::int32_t column)> cell;
};

// Writes `table` into a new workbook at `path`, row 0 as row 1 of the worksheet, as
// WriteGridWorkbook does for the grid.
ExportResult WriteTableWorkbook(const ExportTable& table, const QString& path,
                                const ExportProgress& progress = {});

// The whole export as the operator sees it: the save dialog proposing `proposedName` (over
// `window`), the progress dialog of a long export, then the "转换完成" or the "错误" box.
void ExportTableWithDialogs(const ExportTable& table, const QString& proposedName, QWidget* window,
                            const ExportEnvironment& environment = {});

// The handler of the export button.
void ExportPriceList(PriceListGrid& grid);
void ExportPriceList(PriceListGrid& grid, const ExportEnvironment& environment);

}  // namespace velmora
