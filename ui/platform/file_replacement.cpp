#include "ui/platform/file_replacement.hpp"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace velmora {

QString ReasonFromErrno(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("磁盘空间不足。");
        case EACCES:
        case EPERM:
            return QStringLiteral("没有写入权限。");
        case EROFS:
            return QStringLiteral("磁盘是只读的。");
        case EISDIR:
            return QStringLiteral("所选的路径是一个文件夹，不能保存为文件。");
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("文件夹不存在。");
        case EBUSY:
        case ETXTBSY:
            return QStringLiteral("目标文件正被其他程序使用。");
        case ENAMETOOLONG:
            return QStringLiteral("文件名太长。");
        case EIO:
            return QStringLiteral("磁盘读写出错。");
        default:
            return QStringLiteral("系统错误（错误码 %1）。").arg(error);
    }
}

int CreateNewFile(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

int FlushFileToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int synced = ::fsync(fd);
    const int syncErrno = errno;
    ::close(fd);
    return synced == 0 ? 0 : syncErrno;
}

int ReplaceFile(const QString& source, const QString& target) {
    if (QFileInfo::exists(target))
        QFile::setPermissions(source, QFile::permissions(target));
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        return errno;
    return 0;
}

}  // namespace velmora
