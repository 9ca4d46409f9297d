#include "ui/export/excel_export.hpp"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

#include "core/conversions.hpp"
#include "core/date_time.hpp"
#include "core/decimal_sum.hpp"
#include "ui/export/workbook_writer.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/platform/save_folder.hpp"
#include "ui/table/text_table.hpp"

namespace velmora {

namespace {

// Rows written between two progress reports.
constexpr std::int32_t kProgressRows = 256;

// The save dialog refuses a path whose folder does not exist and stays open.
class SaveDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QFileInfo chosen(files.first());
            if (!chosen.isDir() && !chosen.absoluteDir().exists()) {
                QMessageBox::warning(this, windowTitle(),
                                     QStringLiteral("路径不存在：\r\n%1\r\n请检查路径是否正确。")
                                         .arg(QDir::toNativeSeparators(chosen.absolutePath())));
                return;
            }
        }
        QFileDialog::accept();
    }
};

void ShowFailure(const QString& path, const QString& reason) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("错误"),
                    QStringLiteral("无法保存文件：\r\n") + QDir::toNativeSeparators(path) +
                        QStringLiteral("\r\n原因：") + reason,
                    QMessageBox::Ok);
    box.exec();
}

void ShowCompletion(const QString& path) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("转换完成"),
                    QStringLiteral("保存转换文件到：\r\n") + QDir::toNativeSeparators(path),
                    QMessageBox::Ok);
    box.exec();
}

}  // namespace

std::string ColumnLetters(std::int32_t n) {
    if (n < 1 || n > kWorksheetMaxColumns)
        return {};
    if (n <= 26)
        return GbkToUtf8(CharFromCode(n + 64));
    if (n <= 260) {
        static constexpr const char* kFirstLetters[] = {"A", "B", "C", "D", "E",
                                                        "F", "G", "H", "I"};
        const std::int32_t q = TruncateToInteger(IntegerDivide(n - 1, 26));
        const std::int32_t r = TruncateToInteger(Remainder(n - 1, 26));
        return std::string(kFirstLetters[q - 1]) + GbkToUtf8(CharFromCode(r + 65));
    }
    // Past "IZ" the letters go on as a worksheet numbers its columns, up to "XFD".
    std::string letters;
    for (std::int32_t k = n; k > 0; k = (k - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (k - 1) % 26));
    return letters;
}

std::optional<QString> ChooseSavePathWithDialog(const QString& proposedName, QWidget* parent) {
    SaveDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters{QStringLiteral("EXCEL工作簿文件(*.XLSX)"),
                              QStringLiteral("所有文件(*.*)")};
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    // Named explicitly: left empty, the dialog would start in the working folder (the
    // program's own folder when a shortcut starts it there) or where Qt last left one.
    dialog.setDirectory(SaveDialogFolder());
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    RememberSavedFile(files.first());
    return files.first();
}

namespace {

// The UTF-8 text a cell gives the workbook: its text, or for a cell that shows a number, the
// number it shows as a plain decimal (no grouping); a text that is no number stays as it is.
std::string WorkbookText(const TextTable& table, std::int32_t row, std::int32_t column) {
    const std::string text = ToUtf8(table.cellText(row, column));
    if (!table.cellFormat(row, column).number)
        return text;
    const DecimalReading reading = ReadDecimalText(text);
    return reading.ok() ? DecimalText(reading.value, false) : text;
}

}  // namespace

ExportResult WriteTableWorkbook(const TextTable& table, const QString& path,
                                const ExportProgress& progress) {
    using Status = ExportResult::Status;
    WorkbookWriter book;
    if (!book.create(path, table.sheetName))
        return {Status::Failed, book.failure()};

    const std::int32_t rows = table.rows;
    if (progress && !progress(0, rows))
        return {Status::Cancelled, {}};
    for (std::int32_t i = 0; i < rows; ++i) {
        for (std::int32_t j = 0; j < table.columns; ++j) {
            if (!book.writeCell(i, j, WorkbookText(table, i, j)))
                return {Status::Failed, book.failure()};
        }
        const std::int32_t done = i + 1;
        if (progress && (done % kProgressRows == 0 || done == rows) && !progress(done, rows))
            return {Status::Cancelled, {}};
    }
    if (!book.save())
        return {Status::Failed, book.failure()};
    return {Status::Saved, {}};
}

void ExportTableWithDialogs(const TextTable& table, const QString& proposed, QWidget* window,
                            const ExportEnvironment& environment) {
    const std::optional<QString> chosen = environment.chooseSavePath
                                              ? environment.chooseSavePath(proposed)
                                              : ChooseSavePathWithDialog(proposed, window);
    if (!chosen || chosen->isEmpty())
        return;  // cancelled: nothing is written, nothing is shown
    const QString path = *chosen;

    ExportResult result;
    {
        // Appears only when the export takes a while; closes before any message.
        QProgressDialog progress(
            QStringLiteral("正在导出到：\r\n") + QDir::toNativeSeparators(path),
            QStringLiteral("取消"), 0, 1, window);
        progress.setWindowTitle(QStringLiteral("导出到EXCEL"));
        progress.setAccessibleName(QStringLiteral("导出进度"));
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        progress.setMinimumDuration(environment.progressDelayMs);
        result = WriteTableWorkbook(table, path, [&progress](std::int32_t done, std::int32_t rows) {
            if (done == 0) {
                // One step more than the rows: the save that follows them.
                progress.setMaximum(rows + 1);
            } else if (done == rows) {
                progress.setLabelText(QStringLiteral("正在保存文件：\r\n") +
                                      progress.labelText().section(u'\n', 1));
            }
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    }

    switch (result.status) {
        case ExportResult::Status::Saved:
            ShowCompletion(path);
            break;
        case ExportResult::Status::Failed:
            ShowFailure(path, result.reason);
            break;
        case ExportResult::Status::Cancelled:
            break;  // the operator stopped it: the target is as it was
    }
}

}  // namespace velmora
