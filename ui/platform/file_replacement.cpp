/*
 * Puts system error numbers into words for the operator and replaces a file by way of a temporary
 * one. begin() creates and locks the temporary, the caller fills it by name, and commit() checks,
 * flushes and moves it over the target. A non-empty path_ marks a temporary that still has to be
 * removed; it is emptied once the move succeeds. A failure's step and error number stay readable
 * until the next begin() or failure.
 */
#include "ui/platform/file_replacement.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

// The words for the system's error numbers, shared by every system: the Windows side turns its
// own error codes into these numbers first.
namespace velmora {

QString ReasonFromErrno(int error) {
    switch (error) {
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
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
            return QStringLiteral("路径太长，超过了系统允许的长度。");
        case EIO:
            return QStringLiteral("磁盘读写出错。");
        case EFBIG:
            return QStringLiteral("文件太大，超过了磁盘允许的大小。");
        case ELOOP:
            return QStringLiteral("路径中的链接过多（可能循环指向自己）。");
        default:
            return QStringLiteral("系统错误（错误码 %1）。").arg(error);
    }
}

bool IsOutOfSpace(int error) {
#ifdef EDQUOT
    if (error == EDQUOT)
        return true;
#endif
    return error == ENOSPC;
}

bool IsWriteError(int error) {
    return IsOutOfSpace(error) || error == EIO || error == EFBIG;
}

int CreateLockedTemporary(LockedFile& file, const QString& folder, const QString& stem,
                          QString* path) {
    int error = EEXIST;
    // EEXIST is the start value so that the first try runs, and the only error that earns another
    // name; after 16 taken names it is returned.
    for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
        // The random number is padded to eight hex digits: 0x1a2b gives 00001a2b.
        const QString name = QDir(folder).filePath(
            QStringLiteral(".%1-%2.tmp")
                .arg(stem)
                .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
        error = file.createNew(name);
        if (error == 0)
            *path = name;
    }
    return error;
}

FileReplacement::~FileReplacement() {
    discard();
}

bool FileReplacement::fail(Step step, int error) {
    failedStep_ = step;
    error_ = error;
    return false;
}

bool FileReplacement::begin(const QString& folder, const QString& stem) {
    discard();
    failedStep_ = Step::None;
    error_ = 0;
    if (const int error = CreateLockedTemporary(file_, folder, stem, &path_); error != 0) {
        path_.clear();
        return fail(Step::Create, error);
    }
    return true;
}

bool FileReplacement::commit(const QString& target, const std::function<bool()>& check) {
    // Also reached by a second commit() without a new begin(), since the first empties path_
    // whether it succeeds or fails.
    if (path_.isEmpty())
        return fail(Step::Create, ENOENT);
    bool done = false;
    // The flush comes before the move; otherwise a power cut could leave the target's name on
    // contents that never reached the disk.
    if (!check())
        fail(Step::Check, 0);
    else if (const int error = file_.flushToDisk(); error != 0)
        fail(Step::Flush, error);
    else if (const int error = file_.copyPermissionsFrom(target); error != 0)
        fail(Step::Permissions, error);
    // Still locked while it moves: no other program's sweep takes it away meanwhile.
    else if (const int error = ReplaceFile(path_, target); error != 0)
        fail(Step::Replace, error);
    else
        done = true;
    if (!done) {
        discard();
        return false;
    }
    // The move has used up the temporary's name, so discard() must no longer remove by it; a
    // failed close or folder sync below returns false with the new file already in place.
    path_.clear();
    if (const int error = file_.close(); error != 0)
        return fail(Step::Close, error);
    if (const int error = SyncFolder(QFileInfo(target).absolutePath()); error != 0)
        return fail(Step::SyncFolder, error);
    return true;
}

// Does nothing when no temporary is open, which begin() and the destructor rely on.
void FileReplacement::discard() {
    if (!path_.isEmpty())
        QFile::remove(path_);
    path_.clear();
    file_.close();
}

}  // namespace velmora
