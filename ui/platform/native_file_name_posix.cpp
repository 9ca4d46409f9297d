/*
 * Passes paths on as the bytes QFile::encodeName makes of them.
 */
#include "ui/platform/native_file_name.hpp"

#include <unzip.h>

#include <QFile>

namespace velmora {

QByteArray LibraryFileName(const QString& path) {
    return QFile::encodeName(path);
}

std::filesystem::path FileSystemPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

void* OpenZipForReading(const QString& path) {
    // The encoded bytes live until the full expression ends, which covers the open.
    return unzOpen64(QFile::encodeName(path).constData());
}

}  // namespace velmora
