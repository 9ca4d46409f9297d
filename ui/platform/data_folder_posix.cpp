#include <QDir>
#include <QStandardPaths>

#include "ui/platform/data_folder.hpp"

namespace velmora {

QString UserDataFolder() {
    // The generic data folder names no program, whatever the running program's file is called.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("Velmora"));
}

}  // namespace velmora
