// Printing the price list: PrintPriceList, the grid's print preview and the print step.
#pragma once

#include <QString>
#include "core/gbk_text.hpp"

#include "ui/printing/page_renderer.hpp"
#include "ui/printing/print_document.hpp"

class QPrintDialog;
class QPrinter;
class QWidget;

namespace velmora {

class PriceListGrid;

// The handler of the print button: sets the grid's print title (`title`, GBK, followed by
// "水分价格表") and opens its preview.
void PrintPriceList(PriceListGrid& grid, GbkView title);

// Opens the grid's print preview and returns when it closes; the print step follows when the
// operator asked to print.
void ShowPrintPreview(PriceListGrid& grid);

// The messages of a failed print, shown with the caption "错误" and the error icon.
QString CannotOpenPrinterMessage();
QString PrintFailedMessage();

// Names the document after `caption` and proposes a PDF file for it (used where the operator
// prints to a file): the caption and ".pdf" in the folder that platform/save_folder gives (the
// folder saved to last in this run, else the documents folder or the home folder).
void NamePrintJob(QPrinter& printer, const QString& caption);
QString ProposedPdfPath(const QString& caption);

// The system print dialog as the price list uses it: every page, no page ranges, no selection;
// printing to a PDF file offered where the dialog writes one (not on Windows), under a file
// name rather than a bare folder.
void ConfigurePrintDialog(QPrintDialog& dialog);

// Prints every page of `document` on `printer`, already chosen and set up; on failure shows the
// message box (parent `messageParent`) and abandons the rest of the document. A PDF file is
// written through PrintToPdfFile (pdf_file.hpp): a file that is not whole counts as a failure
// and the file under the chosen name stays as it was. A printer's failure is its state.
PrintOutcome PrintPages(const PrintDocument& document, QPrinter& printer,
                        const PrintMargins& margins, QWidget* messageParent);
// The same for the price list's grid.
PrintOutcome PrintGrid(const PriceListGrid& grid, QPrinter& printer, const PrintMargins& margins,
                       QWidget* messageParent);

// The print step after the preview: the system print dialog, then PrintPages. Where no printer
// is installed and the system's dialog cannot write a file (Windows), a save dialog asks for
// the PDF file instead; so it does after the dialog when the printer chosen there writes PDF
// files through a dialog of its own (pdf_file_choice.hpp). Cancelling any of them prints
// nothing and shows nothing.
void PrintWithDialog(const PrintDocument& document, QPrinter& printer, const PrintMargins& margins);

// Opens the print preview of `document` on `printer` (its paper chosen by the caller) and
// returns when it closes; the print step follows when the operator asked to print.
void ShowPrintPreview(const PrintDocument& document, QPrinter& printer);

}  // namespace velmora
