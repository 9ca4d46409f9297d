/*
 * Recognises the PDF writer by the whole driver name or the start of the printer name, ignoring
 * outer spaces.
 */
#include "ui/platform/print_dialog.hpp"

namespace velmora {

bool IsWindowsPdfWriter(const QString& printerName, const QString& driverName) {
    const QString writer = QStringLiteral("Microsoft Print to PDF");
    return driverName.trimmed().compare(writer, Qt::CaseInsensitive) == 0 ||
           printerName.trimmed().startsWith(writer, Qt::CaseInsensitive);
}

}  // namespace velmora
