// The file operations behind a safe save: a new file created exclusively and locked while it is
// written, its bytes forced onto the disk, one step that moves it over the target, and the
// folder's entry forced onto the disk after it. Each returns 0 or the system's error number
// (errno values), which ReasonFromErrno turns into words for the operator.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace velmora {

// Why a file operation failed, in Chinese, ending with "。".
QString ReasonFromErrno(int error);

// True for the errors of a disk (or a quota) that has no room left.
bool IsOutOfSpace(int error);
// True for the errors with which a write to a file fails: no room, an input/output error, a
// file grown past what the disk allows.
bool IsWriteError(int error);

// 0 when `folder` exists and is a folder; otherwise why not: ENOENT (missing), ENOTDIR (a file
// on the way), ENAMETOOLONG (a path longer than the system allows), EACCES.
int ProbeFolder(const QString& folder);

// 0 when there is no file at `path` yet or when it may be written; otherwise why it may not:
// EACCES (a read-only file), EROFS (a read-only disk), ENAMETOOLONG, ETXTBSY.
int ProbeReplaceable(const QString& path);

// A new file created exclusively and locked for as long as this object keeps it open, so that
// RemoveUnlockedFile, run by another export, leaves it alone. Others may open and write the file
// by its name meanwhile; the lock stays.
class LockedFile {
  public:
    LockedFile() = default;
    // Closes the file (and so releases the lock), ignoring any error: call close() to see it.
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // Creates `path` as a new, empty file and locks it; EEXIST when something already has that
    // name.
    int createNew(const QString& path);
    bool isOpen() const { return handle_ >= 0; }
    // Forces the file's contents, whoever wrote them, onto the disk: a write that the disk
    // refuses late (a full disk, a network share) shows up here rather than as a damaged file.
    int flushToDisk();
    // Gives the file the permissions of the existing file at `model` (nothing when there is
    // none), so that a replacement keeps them.
    int copyPermissionsFrom(const QString& model);
    // Releases the lock and closes the file: 0, or the error the system reports on closing.
    int close();

  private:
    std::intptr_t handle_ = -1;
};

// Creates and locks a new hidden file "<folder>/.<stem>-XXXXXXXX.tmp" (eight random hex digits),
// trying another name while one is taken: 0 with `path` set, or the error of the last try.
int CreateLockedTemporary(LockedFile& file, const QString& folder, const QString& stem,
                          QString* path);

// One safe replacement of a file, in the spirit of QSaveFile, for writers that open the file by
// its name (a library, a printer): begin() creates the locked hidden temporary beside the
// target, the writer writes it, and commit() checks it, forces it onto the disk, gives it the
// target's permissions, moves it over the target, closes it and forces the folder's entry onto
// the disk, each step checked. A failure before the move removes the temporary and leaves the
// old file as it was; so does dropping the object without a commit.
class FileReplacement {
  public:
    enum class Step { None, Create, Check, Flush, Permissions, Replace, Close, SyncFolder };

    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates and locks "<folder>/.<stem>-XXXXXXXX.tmp" (dropping any earlier temporary of this
    // object): true, or false with failedStep() Create and error() set.
    bool begin(const QString& folder, const QString& stem);
    bool isOpen() const { return !path_.isEmpty(); }
    const QString& temporaryPath() const { return path_; }

    // After the writer has finished: `check` reads the temporary back (false: it is not whole),
    // then flush, permissions, replace, close and folder sync. True when all of them succeeded;
    // otherwise failedStep() and error() (the system's error number, 0 for Check) say which
    // failed. From Close on, the target has already been replaced.
    bool commit(const QString& target, const std::function<bool()>& check);

    // Removes the temporary, while still locked, then closes it.
    void discard();

    Step failedStep() const { return failedStep_; }
    int error() const { return error_; }

  private:
    bool fail(Step step, int error);

    LockedFile file_;
    QString path_;
    Step failedStep_ = Step::None;
    int error_ = 0;
};

// Removes the file at `path` when nobody holds its lock (see LockedFile): 0 when removed,
// EWOULDBLOCK when another process holds it, EINVAL when it is not a plain file (a link, a
// folder), or the error that prevented the removal.
int RemoveUnlockedFile(const QString& path);

// Moves `source` over `target` in one step: afterwards the target is either the old file or
// the new one, never a mixture.
int ReplaceFile(const QString& source, const QString& target);

// Forces a folder's entries (a file just moved into it) onto the disk. Filesystems that cannot
// do this for a folder count as done.
int SyncFolder(const QString& folder);

}  // namespace velmora
