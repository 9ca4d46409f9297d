#include "ui/platform/print_dialog.hpp"

namespace velmora {

// The system's print dialog offers installed printers only.
bool PrintDialogWritesPdf() {
    return false;
}

}  // namespace velmora
