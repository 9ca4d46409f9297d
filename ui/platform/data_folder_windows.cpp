#include <shlobj.h>
#include <windows.h>

#include <QDir>

#include "ui/platform/data_folder.hpp"

namespace velmora {

QString UserDataFolder() {
    // The roaming application data folder (%APPDATA%), which follows the user between PCs of a
    // domain and is kept on upgrades of the program.
    PWSTR path = nullptr;
    QString base;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path)))
        base = QString::fromWCharArray(path);
    CoTaskMemFree(path);
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir(QDir::fromNativeSeparators(base)).filePath(QStringLiteral("Velmora"));
}

}  // namespace velmora
