#include "ui/export/workbook_writer.hpp"

#include <xlsxwriter.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

#include "ui/export/workbook_cells.hpp"
#include "ui/platform/file_replacement.hpp"
#include "ui/platform/quiet_stderr.hpp"

namespace velmora {

namespace {

QString ReasonFromWorkbookError(lxw_error error, int savedErrno) {
    switch (error) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            return QStringLiteral("内存不足。");
        case LXW_ERROR_CREATING_XLSX_FILE:
            return QStringLiteral("无法创建文件：") + ReasonFromErrno(savedErrno);
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
            return QStringLiteral("无法使用系统的临时文件夹（可能已满或不可写入）。");
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_PARAMETER_ERROR:
        case LXW_ERROR_ZIP_BAD_ZIP_FILE:
        case LXW_ERROR_ZIP_INTERNAL_ERROR:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
            if (savedErrno == ENOSPC || savedErrno == EDQUOT)
                return QStringLiteral("磁盘空间不足。");
            return QStringLiteral("写入文件失败（磁盘可能已满或出错）。");
        default:
            return QStringLiteral("保存工作簿失败（%1）。")
                .arg(QString::fromUtf8(lxw_strerror(error)));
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

bool WorkbookWriter::create(const QString& targetPath, const QString& sheetName) {
    discard();
    failure_.clear();
    QFileInfo target(targetPath);
    // Saving through a link replaces the file it points to, not the link.
    if (target.isSymLink())
        target = QFileInfo(target.symLinkTarget());
    if (target.isDir())
        return fail(QStringLiteral("所选的路径是一个文件夹，不能保存为文件。"));
    if (!target.absoluteDir().exists())
        return fail(QStringLiteral("文件夹不存在。"));
    if (target.exists() && !target.isWritable())
        return fail(QStringLiteral("目标文件是只读的，不能替换。"));
    targetPath_ = target.absoluteFilePath();
    if (!reserveTemporaryFile(target.absolutePath()))
        return false;

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray tempName = QFile::encodeName(tempPath_);
    const QByteArray name = sheetName.toUtf8();
    QuietStderr quiet;
    book_ = workbook_new_opt(tempName.constData(), &options);
    if (book_ == nullptr) {
        discard();
        return fail(QStringLiteral("内存不足。"));
    }
    sheet_ = workbook_add_worksheet(book_, name.constData());
    if (sheet_ == nullptr) {
        discard();
        return fail(QStringLiteral("无法使用系统的临时文件夹（可能已满或不可写入）。"));
    }
    return true;
}

bool WorkbookWriter::reserveTemporaryFile(const QString& folder) {
    // A hidden file beside the target, created exclusively so that nothing else is overwritten;
    // it gets the permissions a new file gets.
    int error = EEXIST;
    for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
        const QString name = QStringLiteral("%1/.velmora-export-%2.tmp")
                                 .arg(folder)
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
        error = CreateNewFile(name);
        if (error == 0) {
            tempPath_ = name;
            return true;
        }
    }
    return fail(QStringLiteral("无法在该文件夹中创建文件：") + ReasonFromErrno(error));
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
    switch (error) {
        case LXW_NO_ERROR:
            break;
        case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
            return fail(CellName(row, column) +
                        QStringLiteral("的文字太长，超过了工作表单元格的上限（32767 个字符）。"));
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            return fail(QStringLiteral("内存不足。"));
        default:
            return fail(
                CellName(row, column) +
                QStringLiteral("无法写入（%1）。").arg(QString::fromUtf8(lxw_strerror(error))));
    }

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
    if (!moveOverTarget()) {
        const QString reason = failure_;
        discard();
        return fail(reason);
    }
    tempPath_.clear();
    widths_.clear();
    return true;
}

bool WorkbookWriter::moveOverTarget() {
    if (const int error = FlushFileToDisk(tempPath_); error != 0)
        return fail(QStringLiteral("写入文件失败：") + ReasonFromErrno(error));
    if (const int error = ReplaceFile(tempPath_, targetPath_); error != 0)
        return fail(QStringLiteral("无法替换目标文件：") + ReasonFromErrno(error));
    return true;
}

void WorkbookWriter::discard() {
    if (book_ != nullptr) {
        QuietStderr quiet;
        lxw_workbook_free(book_);
    }
    book_ = nullptr;
    sheet_ = nullptr;
    formats_.clear();
    widths_.clear();
    if (!tempPath_.isEmpty())
        QFile::remove(tempPath_);
    tempPath_.clear();
}

}  // namespace velmora
