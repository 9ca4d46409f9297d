#include "ui/platform/native_file_name.hpp"

#include <unzip.h>
#include <QDir>
#include <cstdio>

namespace velmora {

namespace {

// minizip's stdio functions, opened by the wide name. The C runtime's _wfopen shares the file
// with other readers and writers, as the export's own handle on its temporary needs; minizip's
// Win32 functions would open it for reading only if no one else could write it.
voidpf ZCALLBACK OpenWideForReading(voidpf /*opaque*/, const void* name, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    return _wfopen(static_cast<const wchar_t*>(name), L"rb");
}

}  // namespace

QByteArray LibraryFileName(const QString& path) {
    return QDir::toNativeSeparators(path).toUtf8();
}

std::filesystem::path FileSystemPath(const QString& path) {
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
}

void* OpenZipForReading(const QString& path) {
    zlib_filefunc64_def functions{};
    fill_fopen64_filefunc(&functions);
    functions.zopen64_file = OpenWideForReading;
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    return unzOpen2_64(name.c_str(), &functions);
}

}  // namespace velmora
