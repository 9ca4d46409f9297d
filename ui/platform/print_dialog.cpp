#include "ui/platform/print_dialog.hpp"

#include <QtGlobal>

namespace velmora {

bool PrintDialogWritesPdf() {
#ifdef Q_OS_WIN
    return false;
#else
    return true;
#endif
}

}  // namespace velmora
