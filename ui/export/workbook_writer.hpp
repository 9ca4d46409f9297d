// A small workbook layer on libxlsxwriter: one worksheet, cells written row by row, columns
// fitted to their contents, and a save that never leaves a half-written file behind.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/platform/file_replacement.hpp"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace velmora {

// The most rows and columns a worksheet holds.
inline constexpr std::int32_t kWorksheetMaxRows = 1048576;
inline constexpr std::int32_t kWorksheetMaxColumns = 16384;

class WorkbookWriter {
  public:
    WorkbookWriter();
    // Discards a workbook that was not saved: no file of it is left behind.
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Checks that the target can be written (its folder exists, it is not a folder, it is not
    // read-only), removes the temporaries that killed exports left in its folder, reserves a
    // temporary file beside it (locked while this writer holds it) and starts a workbook with
    // one worksheet named `sheetName`, whose scratch files go into the same folder. False with
    // failure() set when any of that fails.
    bool create(const QString& targetPath, const QString& sheetName);

    // One cell, rows in ascending order (constant-memory mode). A plain decimal number is
    // written as a number with a format that shows the same digits, any other text as text,
    // the empty text not at all. False with failure() set when the cell cannot be written.
    bool writeCell(std::int32_t row, std::int32_t column, std::string_view utf8);

    // Fits the columns, completes the workbook in the temporary file, reads it back (see
    // CheckWorkbook) and moves it over the target. False with failure() set when anything
    // fails; the target is then untouched, except when the failure comes after the move (the
    // folder's entry not forced onto the disk), which failure() says.
    bool save();

    // Drops the workbook and removes the temporary file.
    void discard();

    // Why the last step failed, in Chinese, for the operator.
    const QString& failure() const { return failure_; }
    const QString& temporaryPath() const { return replacement_.temporaryPath(); }

    // The name of this program's temporary files: a hidden ".velmora-export-" and eight
    // hexadecimal digits, ".tmp".
    static bool isTemporaryName(const QString& fileName);

  private:
    bool fail(const QString& reason);
    lxw_format* numberFormat(int decimals);
    bool reserveTemporaryFile(const QString& folder);
    bool failIfWriteFailed(int error);
    bool replaceTarget();

    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::vector<lxw_format*> formats_;  // by number of decimals
    std::vector<int> widths_;           // widest display width by column
    std::int64_t cells_ = 0;            // cells written
    QString targetPath_;
    QByteArray scratchFolder_;  // for the workbook's scratch files, beside the target
    FileReplacement replacement_;
    QString failure_;
};

}  // namespace velmora
