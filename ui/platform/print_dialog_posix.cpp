#include "ui/platform/print_dialog.hpp"

namespace velmora {

// Qt's own print dialog can send the job to a PDF file.
bool PrintDialogWritesPdf() {
    return true;
}

// A PDF queue of CUPS writes its file without asking: it is printed to as any printer.
bool IsPdfWriterPrinter(const QString&, const QString&) {
    return false;
}

}  // namespace velmora
