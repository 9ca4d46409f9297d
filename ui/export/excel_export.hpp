// Export of a table of texts to a workbook file.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace velmora {

struct TextTable;

// Column letters of the A1 reference style: 1 gives "A", 27 gives "AA", 260 "IZ", 261 "JA",
// 16384 (the last column of a worksheet) "XFD". Below 1 and above 16384 there is no such
// column: the empty text.
std::string ColumnLetters(std::int32_t n);

// What the export asks of the world outside the table; tests put their own in place.
struct ExportEnvironment {
    // Asks for the path to save under, proposing `proposedName`; nothing when the operator
    // cancels. When empty, the save-file dialog over the window exported from.
    std::function<std::optional<QString>(const QString& proposedName)> chooseSavePath;
    // How long an export runs before its progress dialog appears, in milliseconds.
    int progressDelayMs = 500;
};

// The save-file dialog: the workbook filters, the default extension "xlsx", the question
// before an existing file is replaced, and a folder that must exist. It starts in the folder
// that platform/save_folder gives and remembers the folder chosen.
std::optional<QString> ChooseSavePathWithDialog(const QString& proposedName,
                                                QWidget* parent = nullptr);

// The outcome of writing a table into a workbook file.
struct ExportResult {
    enum class Status { Saved, Cancelled, Failed };
    Status status = Status::Failed;
    QString reason;  // Chinese, when Failed
};

// Writes every cell of `table` into a new workbook at `path`, its header row as row 1 of the
// worksheet named `table.sheetName`. A text that reads as a plain decimal becomes a number (see
// WorkbookWriter::writeCell), and so does the shown number of a cell formatted as one
// ("27,142.50" as 27142.50); anything else stays text. `progress`, when given, is told the rows
// written so far and the table's row count (first with none written, last with all of them,
// before the save) and returns false to cancel. The file at `path` is replaced only by a
// complete workbook.
using ExportProgress = std::function<bool(std::int32_t rowsDone, std::int32_t rowCount)>;
ExportResult WriteTableWorkbook(const TextTable& table, const QString& path,
                                const ExportProgress& progress = {});

// The whole export as the operator sees it: the save dialog proposing `proposedName` (over
// `window`), the progress dialog of a long export, then the "转换完成" or the "错误" box.
void ExportTableWithDialogs(const TextTable& table, const QString& proposedName, QWidget* window,
                            const ExportEnvironment& environment = {});

}  // namespace velmora
