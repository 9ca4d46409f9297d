#include "ui/platform/print_dialog.hpp"

namespace velmora {

// Qt's own print dialog can send the job to a PDF file.
bool PrintDialogWritesPdf() {
    return true;
}

}  // namespace velmora
