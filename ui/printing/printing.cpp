#include "ui/printing/printing.hpp"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "ui/platform/print_dialog.hpp"
#include "ui/platform/save_folder.hpp"
#include "ui/printing/page_renderer.hpp"
#include "ui/printing/pdf_file.hpp"
#include "ui/printing/pdf_file_choice.hpp"
#include "ui/printing/print_preview_window.hpp"

namespace velmora {

namespace {

QString FileNameFor(const QString& caption) {
    QString name;
    for (QChar c : caption.trimmed()) {
        const bool forbidden = c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c);
        name += forbidden ? QChar(u'_') : c;
    }
    // Neither empty nor a name the file system treats specially ("." or "..").
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.trimmed().isEmpty() ? QStringLiteral("水分价格表") : name.trimmed();
}

}  // namespace

QString CannotOpenPrinterMessage() {
    return QStringLiteral("打印机初始化出错,请检查打印设置!");
}

QString PrintFailedMessage() {
    return QStringLiteral("打印表格出错,请检查打印设置或稍候重试!");
}

QString PaperRefusedMessage(const QString& paperName) {
    return QStringLiteral(
               "所选打印机不能使用“%1”，没有打印。请选择能用这种纸张的打印机后重新打印。")
        .arg(paperName);
}

QString ProposedPdfPath(const QString& caption) {
    return QDir(SaveDialogFolder()).filePath(FileNameFor(caption) + QStringLiteral(".pdf"));
}

void NamePrintJob(QPrinter& printer, const QString& caption) {
    printer.setDocName(caption);
    // Without a printer the print dialog can only write a PDF file; propose one by name (Qt
    // would offer a bare folder on some platforms). With a printer installed, leave the choice
    // of output with the dialog: a file name here would turn the output to PDF.
    // A file the operator has already chosen stays.
    if (!printer.outputFileName().isEmpty())
        return;
    if (printer.outputFormat() == QPrinter::PdfFormat ||
        QPrinterInfo::availablePrinterNames().isEmpty())
        printer.setOutputFileName(ProposedPdfPath(caption));
}

void ConfigurePrintDialog(QPrintDialog& dialog) {
    // Where the dialog itself proposes a bare folder as the output file (Qt does so outside
    // X11 when the printer has no file name), name a file in it.
    if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
        const QString text = file->text().trimmed();
        if (text.isEmpty() || QFileInfo(text).isDir() || text.endsWith(u'/'))
            file->setText(ProposedPdfPath(dialog.printer()->docName()));
    }
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // Printing to a PDF file stays where the dialog writes one (Qt's own): where no printer is
    // installed it is the only output. Windows' "打印到文件" writes the printer's raw data.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, PrintDialogWritesPdf());
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
}

PrintOutcome PrintPages(const PrintDocument& document, QPrinter& printer,
                        const PrintMargins& margins, QWidget* messageParent) {
    // The print dialog leaves a paper of its choice (Qt's on Linux puts US Letter in place of
    // a custom size): a document that owns its paper gets it back, or is not printed.
    if (!SetDocumentPaper(document, printer)) {
        QMessageBox::critical(messageParent, QStringLiteral("错误"),
                              PaperRefusedMessage(document.fixedPageSize()->name()));
        return PrintOutcome::PaperRefused;
    }
    PreparePrinter(printer);
    // A PDF file is made as the export makes its workbook; a printer reports through its state.
    const bool toPdfFile =
        printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    const PrintOutcome outcome = toPdfFile ? PrintToPdfFile(document, printer, margins)
                                           : RenderDocument(document, printer, margins);
    if (outcome == PrintOutcome::CannotOpen)
        QMessageBox::critical(messageParent, QStringLiteral("错误"), CannotOpenPrinterMessage());
    else if (outcome == PrintOutcome::FailedPartWay)
        QMessageBox::critical(messageParent, QStringLiteral("错误"), PrintFailedMessage());
    return outcome;
}

void PrintWithDialog(const PrintDocument& document, QPrinter& printer,
                     const PrintMargins& margins) {
    QWidget* window = document.window();
    NamePrintJob(printer, document.jobName());
    const bool dialogWritesPdf = PrintDialogWritesPdf();
    auto pdfOutput = [&printer] { return printer.outputFormat() == QPrinter::PdfFormat; };
    // No printer installed, and a system dialog that cannot name a file: the save dialog alone.
    bool asks = AsksForPdfFile(pdfOutput(), dialogWritesPdf, false);
    if (!asks) {
        QPrintDialog dialog(&printer, window);
        ConfigurePrintDialog(dialog);
        if (dialog.exec() != QDialog::Accepted)
            return;
        asks = AsksForPdfFile(pdfOutput(), dialogWritesPdf, ChosenPrinterWritesPdf(printer));
        if (!asks && pdfOutput())
            RememberSavedFile(printer.outputFileName());  // named in Qt's own dialog
    }
    if (asks) {
        const std::optional<QString> path = AskForPdfFile(printer.docName(), window);
        if (!path)
            return;  // cancelled: nothing printed, nothing shown
        PrintToFileAt(printer, *path);
    }
    PrintPages(document, printer, margins, window);
}

void ShowPrintPreview(const PrintDocument& document, QPrinter& printer) {
    QWidget* window = document.window();
    NamePrintJob(printer, document.jobName());
    SetDocumentPaper(document, printer);  // the print step checks that the printer took it
    PreparePrinter(printer);
    PrintPreviewWindow preview(document, printer, DefaultPrintMargins(), window);
    preview.exec();
    if (preview.printRequested())
        PrintWithDialog(document, printer, preview.margins());
}

void ShowPrintPreview(const TextTable& table, QWidget* window,
                      QPageLayout::Orientation orientation) {
    const TableDocument document(table, window);
    QPrinter printer(QPrinter::HighResolution);
    if (orientation != QPageLayout::Portrait)
        printer.setPageOrientation(orientation);
    ShowPrintPreview(document, printer);
}

}  // namespace velmora
