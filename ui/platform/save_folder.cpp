#include "ui/platform/save_folder.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace velmora {

namespace {

// True when `folder` is `outer` or lies anywhere below it. QDir compares as the file system
// does (without regard to case on Windows).
bool IsWithin(const QString& folder, const QString& outer) {
    if (outer.isEmpty())
        return false;
    const QDir boundary(outer);
    QDir dir(folder);
    do {
        if (dir == boundary)
            return true;
    } while (dir.cdUp());
    return false;
}

bool Counts(const QString& candidate, const QString& programFolder) {
    return !candidate.isEmpty() && QFileInfo(candidate).isDir() &&
           !IsWithin(QFileInfo(candidate).absoluteFilePath(), programFolder);
}

// The folder of the last file chosen in a save dialog during this run.
QString& LastSaveFolder() {
    static QString folder;
    return folder;
}

}  // namespace

QString ChooseStartFolder(const QString& lastUsed, const QString& documents, const QString& home,
                          const QString& programFolder) {
    for (const QString& candidate : {lastUsed, documents, home}) {
        if (Counts(candidate, programFolder))
            return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
    }
    return home;
}

QString SaveDialogFolder() {
    return ChooseStartFolder(LastSaveFolder(),
                             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                             QDir::homePath(), QCoreApplication::applicationDirPath());
}

void RememberSavedFile(const QString& path) {
    if (!path.isEmpty())
        LastSaveFolder() = QFileInfo(path).absolutePath();
}

}  // namespace velmora
