#include "ui/platform/native_file_name.hpp"

#include <unzip.h>

#include <QDir>

#include <windows.h>
// iowin32.h needs windows.h first.
#include <iowin32.h>

namespace velmora {

QByteArray LibraryFileName(const QString& path) {
    return QDir::toNativeSeparators(path).toUtf8();
}

std::filesystem::path FileSystemPath(const QString& path) {
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
}

void* OpenZipForReading(const QString& path) {
    zlib_filefunc64_def functions{};
    fill_win32_filefunc64W(&functions);
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    return unzOpen2_64(name.c_str(), &functions);
}

}  // namespace velmora
