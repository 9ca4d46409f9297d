#include "ui/platform/print_dialog.hpp"

namespace velmora {

// The system's print dialog offers installed printers only.
bool PrintDialogWritesPdf() {
    return false;
}

bool IsPdfWriterPrinter(const QString& printerName, const QString& driverName) {
    return IsWindowsPdfWriter(printerName, driverName);
}

}  // namespace velmora
