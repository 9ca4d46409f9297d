// Where the print step asks for the PDF file itself, with the program's own save dialog,
// rather than leaving the file to the system's print dialog or to a printer's driver.
#pragma once

#include <QString>
#include <optional>

class QPrinter;
class QWidget;

namespace velmora {

// Whether the print step asks for the PDF file with its own save dialog:
// - the output is a PDF file (`pdfOutput`: no printer is installed) and the system's print
//   dialog cannot name one (`dialogWritesPdf` false, Windows): the dialog is then skipped;
// - or the printer chosen in the print dialog writes PDF files and would ask for the file in a
//   dialog of its driver (`pdfWriterPrinter`, Windows' "Microsoft Print to PDF"): the program
//   writes and checks the file itself instead, and a cancelled save dialog is a cancel, not a
//   printer that failed to start.
// Qt's own dialog names the PDF file itself: there the step asks nothing more.
bool AsksForPdfFile(bool pdfOutput, bool dialogWritesPdf, bool pdfWriterPrinter);

// True when the printer chosen in the print dialog writes PDF files itself
// (platform/print_dialog IsPdfWriterPrinter with the printer's name and driver).
bool ChosenPrinterWritesPdf(const QPrinter& printer);

// The save dialog for the PDF file: caption "打印到文件", the PDF filter, the default extension
// "pdf", the question before an existing file is replaced; it proposes ProposedPdfPath
// (`caption` + ".pdf" in the folder that platform/save_folder gives) and remembers the folder
// chosen. Nothing when the operator cancels.
std::optional<QString> AskForPdfFile(const QString& caption, QWidget* parent);

// Turns `printer` to a PDF file at `path`, keeping the paper and orientation chosen for it.
void PrintToFileAt(QPrinter& printer, const QString& path);

}  // namespace velmora
