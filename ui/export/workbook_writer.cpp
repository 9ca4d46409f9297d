#include "ui/export/workbook_writer.hpp"

#include <xlsxwriter.h>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>

#include "ui/export/workbook_cells.hpp"
#include "ui/export/workbook_check.hpp"
#include "ui/platform/file_replacement.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/platform/native_file_name.hpp"
#include "ui/platform/quiet_stderr.hpp"

namespace velmora {

namespace {

// The workbook's scratch files live in the target's folder.
QString ScratchFailure(int error) {
    return QStringLiteral("无法在目标文件夹中写入临时数据：") +
           (error != 0 ? ReasonFromErrno(error) : QStringLiteral("磁盘可能已满或不可写入。"));
}

QString ReasonFromWorkbookError(lxw_error error, int savedErrno) {
    switch (error) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            return QStringLiteral("内存不足。");
        case LXW_ERROR_CREATING_XLSX_FILE:
            return QStringLiteral("无法创建文件：") + ReasonFromErrno(savedErrno);
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
            return ScratchFailure(savedErrno);
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_PARAMETER_ERROR:
        case LXW_ERROR_ZIP_BAD_ZIP_FILE:
        case LXW_ERROR_ZIP_INTERNAL_ERROR:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
            if (IsWriteError(savedErrno))
                return QStringLiteral("写入文件失败：") + ReasonFromErrno(savedErrno);
            return QStringLiteral("写入文件失败（磁盘可能已满或出错）。");
        default:
            return QStringLiteral("保存工作簿失败（%1）。").arg(FromUtf8(lxw_strerror(error)));
    }
}

QString CellName(std::int32_t row, std::int32_t column) {
    return QStringLiteral("第 %1 行、第 %2 列的单元格").arg(row + 1).arg(column + 1);
}

}  // namespace

WorkbookWriter::WorkbookWriter() = default;

WorkbookWriter::~WorkbookWriter() {
    discard();
}

bool WorkbookWriter::fail(const QString& reason) {
    failure_ = reason;
    return false;
}

bool WorkbookWriter::isTemporaryName(const QString& fileName) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\\.velmora-export-[0-9a-f]{8}\\.tmp")));
    return pattern.match(fileName).hasMatch();
}

namespace {

// Removes the temporaries of exports that were killed part-way: only this program's names, and
// only those whose lock nobody holds (an export that is still writing holds its own). A file
// that cannot be removed stays for the next export; that is no failure of this one. The target
// itself is never one of them, whatever its name.
void RemoveStaleTemporaries(const QString& folder, const QString& targetName) {
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral(".velmora-export-*.tmp")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (name != targetName && WorkbookWriter::isTemporaryName(name))
            RemoveUnlockedFile(dir.filePath(name));
    }
}

}  // namespace

bool WorkbookWriter::create(const QString& targetPath, const QString& sheetName) {
    discard();
    failure_.clear();
    QFileInfo target(targetPath);
    // Saving through a link replaces the file it points to, not the link.
    if (target.isSymLink())
        target = QFileInfo(target.symLinkTarget());
    if (target.isDir())
        return fail(QStringLiteral("所选的路径是一个文件夹，不能保存为文件。"));
    const QString folder = target.absolutePath();
    if (const int error = ProbeFolder(folder); error != 0)
        return fail(ReasonFromErrno(error));
    if (const int error = ProbeReplaceable(target.absoluteFilePath()); error != 0) {
        if (error == EACCES || error == EPERM)
            return fail(QStringLiteral("目标文件是只读的，不能替换。"));
        return fail(ReasonFromErrno(error));
    }
    targetPath_ = target.absoluteFilePath();
    RemoveStaleTemporaries(folder, target.fileName());
    if (!reserveTemporaryFile(folder))
        return false;

    // The scratch files beside the target: on the same disk as the result, so that no other
    // folder's space decides the outcome.
    scratchFolder_ = LibraryFileName(folder);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = scratchFolder_.data();
    const QByteArray tempName = LibraryFileName(replacement_.temporaryPath());
    const std::string name = ToUtf8(sheetName);
    QuietStderr quiet;
    errno = 0;
    book_ = workbook_new_opt(tempName.constData(), &options);
    if (book_ == nullptr) {
        discard();
        return fail(QStringLiteral("内存不足。"));
    }
    sheet_ = workbook_add_worksheet(book_, name.c_str());
    if (sheet_ == nullptr) {
        const int error = errno;
        discard();
        return fail(ScratchFailure(error));
    }
    return true;
}

bool WorkbookWriter::reserveTemporaryFile(const QString& folder) {
    // A hidden file beside the target, created exclusively so that nothing else is overwritten;
    // it gets the permissions a new file gets.
    if (replacement_.begin(folder, QStringLiteral("velmora-export")))
        return true;
    return fail(QStringLiteral("无法在该文件夹中创建文件：") +
                ReasonFromErrno(replacement_.error()));
}

lxw_format* WorkbookWriter::numberFormat(int decimals) {
    const auto index = static_cast<std::size_t>(decimals);
    if (index >= formats_.size())
        formats_.resize(index + 1, nullptr);
    if (formats_[index] == nullptr) {
        lxw_format* format = workbook_add_format(book_);
        if (format != nullptr)
            format_set_num_format(format, NumberFormatFor(decimals).c_str());
        formats_[index] = format;
    }
    return formats_[index];
}

bool WorkbookWriter::writeCell(std::int32_t row, std::int32_t column, std::string_view utf8) {
    if (sheet_ == nullptr)
        return fail(QStringLiteral("工作簿没有打开。"));
    if (row < 0 || column < 0 || row >= kWorksheetMaxRows || column >= kWorksheetMaxColumns)
        return fail(CellName(row, column) +
                    QStringLiteral("超出了工作表的范围（最多 1048576 行、16384 列）。"));
    if (utf8.empty())
        return true;

    lxw_error error = LXW_NO_ERROR;
    // The library ignores failed writes to its scratch files; the system's error number shows
    // them.
    errno = 0;
    if (const auto number = ReadPlainDecimal(utf8)) {
        lxw_format* format = numberFormat(number->decimals);
        if (format == nullptr)
            return fail(QStringLiteral("内存不足。"));
        error = worksheet_write_number(sheet_, static_cast<lxw_row_t>(row),
                                       static_cast<lxw_col_t>(column), number->value, format);
    } else {
        const std::string text(utf8);
        error = worksheet_write_string(sheet_, static_cast<lxw_row_t>(row),
                                       static_cast<lxw_col_t>(column), text.c_str(), nullptr);
    }
    if (!failIfWriteFailed(errno))
        return false;
    switch (error) {
        case LXW_NO_ERROR:
            break;
        case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
            return fail(CellName(row, column) +
                        QStringLiteral("的文字太长，超过了工作表单元格的上限（32767 个字符）。"));
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            return fail(QStringLiteral("内存不足。"));
        default:
            return fail(CellName(row, column) +
                        QStringLiteral("无法写入（%1）。").arg(FromUtf8(lxw_strerror(error))));
    }

    ++cells_;
    const auto index = static_cast<std::size_t>(column);
    if (index >= widths_.size())
        widths_.resize(index + 1, 0);
    const int width = TextDisplayWidth(utf8);
    if (width > widths_[index])
        widths_[index] = width;
    return true;
}

bool WorkbookWriter::save() {
    if (book_ == nullptr)
        return fail(QStringLiteral("工作簿没有打开。"));
    for (std::size_t c = 0; c < widths_.size(); ++c) {
        if (widths_[c] > 0) {
            const auto column = static_cast<lxw_col_t>(c);
            worksheet_set_column(sheet_, column, column, FittedColumnWidth(widths_[c]), nullptr);
        }
    }

    lxw_error error = LXW_NO_ERROR;
    int savedErrno = 0;
    {
        QuietStderr quiet;
        errno = 0;
        error = workbook_close(book_);  // also frees the workbook
        savedErrno = errno;
    }
    book_ = nullptr;
    sheet_ = nullptr;
    formats_.clear();
    if (error != LXW_NO_ERROR) {
        const QString reason = ReasonFromWorkbookError(error, savedErrno);
        discard();
        return fail(reason);
    }
    if (!failIfWriteFailed(savedErrno))
        return false;
    if (!replaceTarget()) {
        const QString reason = failure_;
        discard();
        return fail(reason);
    }
    widths_.clear();
    cells_ = 0;
    return true;
}

bool WorkbookWriter::failIfWriteFailed(int error) {
    if (!IsWriteError(error))
        return true;
    discard();
    return fail(QStringLiteral("写入失败：") + ReasonFromErrno(error));
}

bool WorkbookWriter::replaceTarget() {
    // What the library reported complete is read back: only a whole workbook replaces the
    // target.
    QString problem;
    const QString temporary = replacement_.temporaryPath();
    const auto whole = [&] {
        problem = CheckWorkbook(temporary, {"xl/worksheets/sheet1.xml", cells_});
        return problem.isEmpty();
    };
    if (replacement_.commit(targetPath_, whole))
        return true;
    const QString reason = ReasonFromErrno(replacement_.error());
    switch (replacement_.failedStep()) {
        case FileReplacement::Step::Check:
            return fail(QStringLiteral("写入的文件不完整（磁盘可能已满或出错）：") + problem);
        case FileReplacement::Step::Flush:
            return fail(QStringLiteral("写入文件失败：") + reason);
        case FileReplacement::Step::Permissions:
            return fail(QStringLiteral("无法设置文件的权限：") + reason);
        case FileReplacement::Step::Replace:
            return fail(QStringLiteral("无法替换目标文件：") + reason);
        case FileReplacement::Step::Close:
        case FileReplacement::Step::SyncFolder:
            return fail(QStringLiteral("文件已替换，但无法确认它已写入磁盘：") + reason);
        case FileReplacement::Step::None:
        case FileReplacement::Step::Create:
            break;
    }
    return fail(QStringLiteral("工作簿没有打开。"));
}

void WorkbookWriter::discard() {
    if (book_ != nullptr) {
        QuietStderr quiet;
        // The library frees an unsaved worksheet without closing its scratch file (constant
        // memory mode). Where the file is removed as it is opened (Linux) only the descriptor
        // would stay; on Windows it stays in the target's folder until the program ends.
        if (sheet_ != nullptr && sheet_->optimize_tmpfile != nullptr) {
            std::fclose(sheet_->optimize_tmpfile);
            sheet_->optimize_tmpfile = nullptr;
            sheet_->file = nullptr;
        }
        lxw_workbook_free(book_);
    }
    book_ = nullptr;
    sheet_ = nullptr;
    formats_.clear();
    widths_.clear();
    cells_ = 0;
    replacement_.discard();
}

}  // namespace velmora
