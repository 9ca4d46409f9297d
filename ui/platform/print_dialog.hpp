// What the system's print dialog and its printers can do.
#pragma once

#include <QString>

namespace velmora {

// Whether the print dialog can send a job to a PDF file itself. Qt's own dialog (Linux) can.
// The Windows dialog offers only installed printers and refuses a printer set to PDF output;
// its "打印到文件" writes the printer's raw data, so it is not offered there.
bool PrintDialogWritesPdf();

// Whether the printer chosen in the print dialog, `printerName` with the driver `driverName`,
// writes a PDF file and asks the operator for the file in a dialog of its own (Windows'
// "Microsoft Print to PDF"). The program then writes the PDF file itself, with its own save
// dialog and its checks of what was written. False on a system without such printers.
bool IsPdfWriterPrinter(const QString& printerName, const QString& driverName);

// The recognition of Windows' PDF writer by its names, on any system: the driver "Microsoft
// Print To PDF" under any printer name, or a printer whose name starts with "Microsoft Print to
// PDF" (a printer that a remote desktop session passes on keeps the name, not the driver).
// Windows compares these names without regard to case.
bool IsWindowsPdfWriter(const QString& printerName, const QString& driverName);

}  // namespace velmora
