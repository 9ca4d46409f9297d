/*
 * Settles whether the program asks for a PDF file name, asks for it, and points a printer at the
 * answer. The steps share no state of their own: the caller carries each result to the next, and
 * no file is written here.
 */
#include "ui/printing/pdf_file_choice.hpp"

#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include "ui/platform/print_dialog.hpp"
#include "ui/platform/save_folder.hpp"
#include "ui/printing/printing.hpp"

namespace velmora {

bool AsksForPdfFile(bool pdfOutput, bool dialogWritesPdf, bool pdfWriterPrinter) {
    if (dialogWritesPdf)
        return false;
    return pdfOutput || pdfWriterPrinter;
}

bool ChosenPrinterWritesPdf(const QPrinter& printer) {
    // A printer already set to PdfFormat has no driver dialog to avoid, so only the native format
    // goes on to the lookup.
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return false;
    // On Windows the make and model is the printer's driver.
    const QString name = printer.printerName();
    return IsPdfWriterPrinter(name, QPrinterInfo::printerInfo(name).makeAndModel());
}

std::optional<QString> AskForPdfFile(const QString& caption, QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("打印到文件"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF 文件 (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    const QFileInfo proposed(ProposedPdfPath(caption));
    dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().first();
    RememberSavedFile(path);
    return path;
}

void PrintToFileAt(QPrinter& printer, const QString& path) {
    // Read before the format changes, because the switch replaces the print engine and the paper
    // may go with it; put back afterwards.
    const QPageLayout layout = printer.pageLayout();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(layout);
    printer.setOutputFileName(path);
}

}  // namespace velmora
