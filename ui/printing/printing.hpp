// Printing a document: its print preview, the print step and their failure messages.
#pragma once

#include <QPageLayout>
#include <QString>

#include "ui/printing/print_document.hpp"

class QPrintDialog;
class QPrinter;
class QWidget;

namespace velmora {

struct TextTable;

// The messages of a failed print, shown with the caption "错误" and the error icon.
QString CannotOpenPrinterMessage();
QString PrintFailedMessage();
// The printer chosen does not take the paper `paperName` that the document owns.
QString PaperRefusedMessage(const QString& paperName);

// Names the document after `caption` and proposes a PDF file for it (used where the operator
// prints to a file): the caption and ".pdf" in the folder that platform/save_folder gives (the
// folder saved to last in this run, else the documents folder or the home folder).
void NamePrintJob(QPrinter& printer, const QString& caption);
QString ProposedPdfPath(const QString& caption);

// The system print dialog as the program uses it: every page, no page ranges, no selection;
// printing to a PDF file offered where the dialog writes one (not on Windows), under a file
// name rather than a bare folder.
void ConfigurePrintDialog(QPrintDialog& dialog);

// Prints every page of `document` on `printer`, already chosen and set up; on failure shows the
// message box (parent `messageParent`) and abandons the rest of the document. A document that
// owns its paper is printed on it whatever paper the printer was set to (the print dialog may
// put its own in its place); a printer that does not take that paper prints nothing. A PDF file is
// written through PrintToPdfFile (pdf_file.hpp): a file that is not whole counts as a failure
// and the file under the chosen name stays as it was. A printer's failure is its state.
PrintOutcome PrintPages(const PrintDocument& document, QPrinter& printer,
                        const PrintMargins& margins, QWidget* messageParent);

// The print step after the preview: the system print dialog, then PrintPages. Where no printer
// is installed and the system's dialog cannot write a file (Windows), a save dialog asks for
// the PDF file instead; so it does after the dialog when the printer chosen there writes PDF
// files through a dialog of its own (pdf_file_choice.hpp). Cancelling any of them prints
// nothing and shows nothing.
void PrintWithDialog(const PrintDocument& document, QPrinter& printer, const PrintMargins& margins);

// Opens the print preview of `document` on `printer` (its paper chosen by the caller) and
// returns when it closes; the print step follows when the operator asked to print.
void ShowPrintPreview(const PrintDocument& document, QPrinter& printer);
// The same for `table` printed from `window`, on a new printer of high resolution whose paper
// lies in `orientation`.
void ShowPrintPreview(const TextTable& table, QWidget* window,
                      QPageLayout::Orientation orientation = QPageLayout::Portrait);

}  // namespace velmora
