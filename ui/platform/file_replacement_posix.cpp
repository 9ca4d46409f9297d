#include "ui/platform/file_replacement.hpp"

#include <QFile>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

int CloseChecked(int fd) {
    // After a failed close the descriptor is gone all the same (Linux): never close it twice.
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

}  // namespace

int ProbeFolder(const QString& folder) {
    struct stat status {};
    if (::stat(Native(folder).constData(), &status) != 0)
        return errno;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

int ProbeReplaceable(const QString& path) {
    if (::access(Native(path).constData(), W_OK) == 0)
        return 0;
    return errno == ENOENT ? 0 : errno;
}

LockedFile::~LockedFile() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

int LockedFile::createNew(const QString& path) {
    if (handle_ >= 0)
        return EBUSY;
    const int fd = ::open(Native(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    // A lock of the open file (not of the process, as fcntl's are): another descriptor of the
    // same file, closed by a library that writes it by name, does not release it.
    // Held by someone else already: another export's sweep opened the new file in the moment
    // before the lock and is removing it. Another name is needed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return EEXIST;
    }
    // A filesystem without locks (ENOLCK, EOPNOTSUPP) leaves the file unlocked; no sweep on it
    // can take a lock either, so none removes it.
    handle_ = fd;
    return 0;
}

int LockedFile::flushToDisk() {
    if (handle_ < 0)
        return EBADF;
    return ::fsync(static_cast<int>(handle_)) == 0 ? 0 : errno;
}

int LockedFile::copyPermissionsFrom(const QString& model) {
    if (handle_ < 0)
        return EBADF;
    struct stat status {};
    if (::stat(Native(model).constData(), &status) != 0)
        return errno == ENOENT ? 0 : errno;
    return ::fchmod(static_cast<int>(handle_), status.st_mode & 0777) == 0 ? 0 : errno;
}

int LockedFile::close() {
    if (handle_ < 0)
        return 0;
    const int fd = static_cast<int>(handle_);
    handle_ = -1;
    return CloseChecked(fd);
}

int RemoveUnlockedFile(const QString& path) {
    const QByteArray name = Native(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? EINVAL : errno;
    int error = 0;
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        error = EINVAL;
    } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? EWOULDBLOCK : errno;
    } else if (::lstat(name.constData(), &named) != 0 || named.st_dev != opened.st_dev ||
               named.st_ino != opened.st_ino) {
        error = ENOENT;  // the name went elsewhere meanwhile (a finished export moved it)
    } else if (::unlink(name.constData()) != 0) {
        error = errno;
    }
    ::close(fd);
    return error;
}

int ReplaceFile(const QString& source, const QString& target) {
    if (::rename(Native(source).constData(), Native(target).constData()) != 0)
        return errno;
    return 0;
}

int SyncFolder(const QString& folder) {
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EBADF)
        error = errno;
    const int closed = CloseChecked(fd);
    return error != 0 ? error : closed;
}

}  // namespace velmora
