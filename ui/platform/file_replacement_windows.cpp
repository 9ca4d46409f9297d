#include "ui/platform/file_replacement.hpp"

#include <QDir>
#include <cerrno>

#include <windows.h>
// windows.h names its own ReplaceFile (a macro for ReplaceFileW); this file defines ours.
#undef ReplaceFile

namespace velmora {

namespace {

// The lock of a LockedFile is one byte far beyond any content: Windows locks are mandatory, so
// a lock on the content would stop the library that writes the file by name.
constexpr DWORD kLockOffsetHigh = 0x40000000;

std::wstring Native(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// The system's error code as the error number the rest of the program speaks.
int ErrnoFromWin32(DWORD code) {
    switch (code) {
        case ERROR_SUCCESS:
            return 0;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_ACCESS_DENIED:
        case ERROR_CANNOT_MAKE:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
            return ENOENT;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return EBUSY;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_FILE_TOO_LARGE:
            return EFBIG;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            return EIO;
    }
}

int LastError() {
    return ErrnoFromWin32(GetLastError());
}

// Others may read, write, rename and delete the file while this handle is open: the library
// writes it by name and the finished file is moved over the target by name.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool LockFar(HANDLE handle) {
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) !=
           0;
}

// True when the path cannot name a file through the system's ordinary calls: a part longer
// than a name may be (255 characters) or the whole longer than MAX_PATH allows. Windows itself
// reports such paths inconsistently (ERROR_INVALID_NAME, ERROR_PATH_NOT_FOUND,
// ERROR_FILENAME_EXCED_RANGE, depending on the call and the filesystem), so they are caught
// before asking it.
bool TooLong(const std::wstring& path) {
    if (path.size() >= MAX_PATH)
        return true;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of(L"\\/", start);
        if (end == std::wstring::npos)
            end = path.size();
        if (end - start > 255)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

int ProbeFolder(const QString& folder) {
    if (TooLong(Native(folder)))
        return ENAMETOOLONG;
    const DWORD attributes = GetFileAttributesW(Native(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return LastError();
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : ENOTDIR;
}

int ProbeReplaceable(const QString& path) {
    if (TooLong(Native(path)))
        return ENAMETOOLONG;
    const DWORD attributes = GetFileAttributesW(Native(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const int error = LastError();
        return error == ENOENT ? 0 : error;
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return EACCES;
    return 0;
}

LockedFile::~LockedFile() {
    if (handle_ >= 0)
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

int LockedFile::createNew(const QString& path) {
    if (handle_ >= 0)
        return EBUSY;
    HANDLE handle = CreateFileW(Native(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LastError();
    // Held by someone else already: another export's sweep opened the new file in the moment
    // before the lock and is removing it. Another name is needed.
    if (!LockFar(handle)) {
        const DWORD code = GetLastError();
        CloseHandle(handle);
        return code == ERROR_LOCK_VIOLATION ? EEXIST : ErrnoFromWin32(code);
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    return 0;
}

int LockedFile::flushToDisk() {
    if (handle_ < 0)
        return EBADF;
    return FlushFileBuffers(reinterpret_cast<HANDLE>(handle_)) != 0 ? 0 : LastError();
}

int LockedFile::copyPermissionsFrom(const QString& model) {
    // Windows keeps a file's rights in its folder's inheritance; only the read-only attribute
    // belongs to the file, and a read-only target is refused before any of this.
    if (handle_ < 0)
        return EBADF;
    Q_UNUSED(model);
    return 0;
}

int LockedFile::close() {
    if (handle_ < 0)
        return 0;
    HANDLE handle = reinterpret_cast<HANDLE>(handle_);
    handle_ = -1;
    return CloseHandle(handle) != 0 ? 0 : LastError();
}

int RemoveUnlockedFile(const QString& path) {
    const std::wstring name = Native(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return LastError();
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return EINVAL;  // a folder or a link
    // DELETE_ON_CLOSE under our own lock: the file goes when this handle closes, and only if
    // nobody held the lock.
    HANDLE handle =
        CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LastError();
    int error = 0;
    if (!LockFar(handle)) {
        error = GetLastError() == ERROR_LOCK_VIOLATION ? EWOULDBLOCK : LastError();
    } else {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        if (SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                       sizeof disposition) == 0)
            error = LastError();
    }
    CloseHandle(handle);
    return error;
}

int ReplaceFile(const QString& source, const QString& target) {
    if (MoveFileExW(Native(source).c_str(), Native(target).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
        return LastError();
    return 0;
}

int SyncFolder(const QString& folder) {
    // MOVEFILE_WRITE_THROUGH has already waited for the move to reach the disk.
    Q_UNUSED(folder);
    return 0;
}

}  // namespace velmora
