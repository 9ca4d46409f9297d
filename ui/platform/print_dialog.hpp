// What the system's print dialog can do.
#pragma once

namespace velmora {

// Whether the print dialog can send a job to a PDF file itself. Qt's own dialog (Linux) can;
// the Windows dialog offers only installed printers and refuses a printer set to PDF output.
bool PrintDialogWritesPdf();

}  // namespace velmora
