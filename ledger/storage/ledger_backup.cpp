// Backups through SQLite's online backup API, their check, rotation and restore.
#include "ledger/storage/ledger_backup.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "ledger/lot_keys.hpp"
#include "ledger/storage/ledger_failure.hpp"
#include "ledger/storage/ledger_opening.hpp"
#include "ledger/storage/ledger_schema.hpp"
#include "ledger/storage/sqlite_connection.hpp"

namespace velmora::ledger {
namespace {

// Every lot: the ledger's times all lie in this range.

LedgerError Failed(const LedgerError& error, std::string reason) {
    // Swaps the wording and keeps the kind, so a caller that decides by kind is not affected by
    // the longer message.
    return LedgerError{error.kind, std::move(reason)};
}

// A failure at the backup's place, named by the folder: the disk full, read-only, or gone.
LedgerError BackupPlaceError(const LedgerError& error, const std::filesystem::path& folder) {
    const std::string where = "备份文件夹“" + PathText(folder) + "”";
    // For a full or read-only disk the folder says enough; the other cases carry the underlying
    // reason along.
    switch (error.kind) {
        case LedgerErrorKind::DiskFull:
            return Failed(error, "备份未能完成：" + where + "所在的磁盘空间不足。");
        case LedgerErrorKind::ReadOnly:
            return Failed(error, "备份未能完成：" + where + "所在的磁盘是只读的。");
        case LedgerErrorKind::CannotOpen:
            return Failed(error,
                          "备份未能完成：无法在" + where + "中建立备份文件。" + error.reason);
        default:
            return Failed(error, "备份未能完成（" + where + "）：" + error.reason);
    }
}

// Removes a database file with what SQLite may have left beside it.
void RemoveDatabase(const std::filesystem::path& file) {
    std::error_code ignored;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix, ignored);
}

std::string NameText(const std::filesystem::path& file) {
    return PathText(file.filename());
}

// The ledger copied into `part` and checked there: nothing, or what failed. Copied from the
// open file's connection where one is given, else from a connection of its own.
std::optional<LedgerError> WriteCheckedCopy(SqliteConnection* openFile,
                                            const std::filesystem::path& ledgerFile,
                                            const std::filesystem::path& part,
                                            const std::filesystem::path& folder,
                                            const LedgerOptions& options) {
    const int busyMs = static_cast<int>(options.busyTimeout.count());
    // Filled only when no open connection was given. It is declared out here because it must live
    // through the copying below.
    std::optional<SqliteConnection> ownSource;
    if (openFile == nullptr) {
        try {
            ownSource.emplace(SqliteConnection::open(ledgerFile, SqliteConnection::Missing::Fail));
            ownSource->setBusyTimeout(busyMs);
        } catch (const SqliteFailure& failure) {
            // A failure to open the source concerns the ledger, so the message is not put down to
            // the backup folder.
            const LedgerError error = ErrorFromSqlite(failure, ledgerFile, options.busyTimeout);
            return Failed(error, "备份未能完成：" + error.reason);
        }
    }
    // From here on both cases run the same code.
    SqliteConnection& source = openFile != nullptr ? *openFile : *ownSource;
    try {
        SqliteConnection destination = SqliteConnection::open(part);
        destination.setBusyTimeout(busyMs);
        // The inner try separates the two sides of the copy: a corrupt source is reported with the
        // ledger's path, while other failures travel on to the outer handler.
        try {
            CopyDatabase(source, destination);
        } catch (const SqliteFailure& failure) {
            // A damaged ledger is the ledger's failure; anything else is the backup's place.
            if (failure.primaryCode() == SQLITE_CORRUPT || failure.primaryCode() == SQLITE_NOTADB)
                return Failed(CorruptError(ledgerFile, failure.what()),
                              "备份未能完成：" + CorruptError(ledgerFile, failure.what()).reason);
            // Rethrown to the outer catch, which reports it as a failure at the backup's place.
            throw;
        }
        // One file without a write-ahead log, to be carried anywhere.
        destination.execute("PRAGMA journal_mode=DELETE");
    } catch (const SqliteFailure& failure) {
        return BackupPlaceError(ErrorFromSqlite(failure, part, options.busyTimeout), folder);
    }
    // The source is no longer needed once the copy is written, so a connection opened here is let
    // go before the check.
    ownSource.reset();
    try {
        // The destination connection went out of scope with its block, so the copy is checked
        // through a new connection, as a later reader would open it.
        SqliteConnection check = SqliteConnection::open(part, SqliteConnection::Missing::Fail);
        const std::string report = CheckReport(check, "integrity_check");
        // SQLite's integrity check answers with the single word "ok" when it finds nothing wrong;
        // any other text is a list of problems and goes into the message.
        if (report != "ok")
            return LedgerError{
                LedgerErrorKind::Corrupt,
                "备份未能完成：备份文件没有通过完整性检查（" + report + "），已删除。"};
    } catch (const SqliteFailure& failure) {
        return BackupPlaceError(ErrorFromSqlite(failure, part, options.busyTimeout), folder);
    }
    return std::nullopt;
}

// The ledger backed up into `folder` under `name`, from the open file's connection where one is
// given.
LedgerResult<LedgerBackup> BackUpAs(SqliteConnection* openFile,
                                    const std::filesystem::path& ledgerFile,
                                    const std::filesystem::path& folder, const std::string& name,
                                    std::string takenAt, const LedgerOptions& options) {
    std::error_code error;
    // Creates missing parent folders too; a folder that already exists is no error.
    std::filesystem::create_directories(folder, error);
    if (error)
        return BackupPlaceError(ErrorFromFileSystem(error, folder / name, folder), folder);
    const std::filesystem::path file = folder / name;
    std::filesystem::path part = file;
    // The copy grows under a name of its own, "x.sqlite3.part", and gets its final name only after
    // it has passed the check. A backup cut off midway therefore does not leave a partial file
    // under a backup's name.
    part += ".part";
    RemoveDatabase(part);  // left by a backup that was cut off
    if (std::optional<LedgerError> failed =
            WriteCheckedCopy(openFile, ledgerFile, part, folder, options)) {
        // All failures of the copy or its check come through here, so the part file is removed in
        // one place.
        RemoveDatabase(part);
        return *failed;
    }
    // A backup of the same second gives way (a rename over a file fails on some systems).
    std::filesystem::remove(file, error);
    // Whether the removal worked is not decisive; the rename below reports whatever still stands
    // in the way.
    error.clear();
    std::filesystem::rename(part, file, error);
    if (error) {
        RemoveDatabase(part);
        return BackupPlaceError(ErrorFromFileSystem(error, file, folder), folder);
    }
    return LedgerBackup{file, std::move(takenAt)};
}

// Gives nothing when the time is well formed. It runs before the time is built into a file name.
std::optional<LedgerError> CheckTakenAt(std::string_view takenAt) {
    if (IsLocalTimeText(takenAt))
        return std::nullopt;
    return InvalidInputError("备份时间“" + std::string(takenAt) +
                             "”不是“年-月-日 时:分:秒”格式的时间。");
}

}  // namespace

// `openFile` may be null, in which case a connection is opened for the copy; otherwise the
// caller's connection is used and stays the caller's.
LedgerResult<LedgerBackup> TakeBackupFrom(SqliteConnection* openFile,
                                          const std::filesystem::path& ledgerFile,
                                          const std::filesystem::path& folder,
                                          std::string_view takenAt, const LedgerOptions& options) {
    if (std::optional<LedgerError> error = CheckTakenAt(takenAt))
        return *error;
    return BackUpAs(openFile, ledgerFile, folder, BackupFileName(takenAt), std::string(takenAt),
                    options);
}

// The first half of a restore: it checks the backup and saves the present ledger, but does not
// write to the ledger. WriteBackupInto does the second half.
LedgerResult<LedgerBackup> KeepBeforeRestore(SqliteConnection* openFile,
                                             const std::filesystem::path& backupFile,
                                             const std::filesystem::path& ledgerFile,
                                             std::string_view now, const LedgerOptions& options) {
    if (std::optional<LedgerError> error = CheckTakenAt(now))
        return *error;
    // Checked before the present ledger is saved, so a backup that cannot be used does not leave
    // an extra copy behind.
    if (std::optional<LedgerError> refused = CheckBackup(backupFile, options))
        return Failed(*refused, "恢复未能进行，账本未作改动：" + refused->reason);
    // The file as it is now, kept first; a missing ledger has nothing to keep.
    LedgerBackup kept;
    std::error_code error;
    // An open connection settles that there is a ledger, so the file system is asked only without
    // one. With neither, the result is an empty LedgerBackup, not an error.
    if (openFile != nullptr || std::filesystem::exists(ledgerFile, error)) {
        std::string name = BackupFileName(now);
        // The suffix goes in ahead of ".sqlite3", which gives the copy a different name from an
        // ordinary backup taken in the same second.
        name.insert(name.size() - std::string_view(".sqlite3").size(), "-before-restore");
        LedgerResult<LedgerBackup> before = BackUpAs(
            openFile, ledgerFile, BackupFolderOf(ledgerFile), name, std::string(now), options);
        // If the present state cannot be saved the restore stops here, before anything could
        // replace it.
        if (!before)
            return Failed(before.error(), "恢复未能进行，账本未作改动：" + before.error().reason);
        kept = before.value();
    }
    return kept;
}

// Does no checking and keeps no copy; KeepBeforeRestore has to have succeeded first.
std::optional<LedgerError> WriteBackupInto(const std::filesystem::path& backupFile,
                                           const std::filesystem::path& ledgerFile,
                                           const LedgerOptions& options) {
    try {
        CopyDatabaseFile(backupFile, ledgerFile, static_cast<int>(options.busyTimeout.count()));
    } catch (const SqliteFailure& failure) {
        // The error is told in terms of the ledger file, the one being written, even though the
        // copy also reads the backup.
        const LedgerError error = ErrorFromSqlite(failure, ledgerFile, options.busyTimeout);
        return Failed(error, "恢复未能完成，账本未作改动：" + error.reason);
    }
    return std::nullopt;
}

std::filesystem::path BackupFolderOf(const std::filesystem::path& ledgerFile) {
    const std::filesystem::path folder = ledgerFile.parent_path();
    // A bare file name has an empty parent path, so "x.sqlite3" gives "./备份". The u8 literal makes
    // the path from UTF-8 whatever the system's narrow encoding is.
    return (folder.empty() ? std::filesystem::path(".") : folder) / std::filesystem::path(u8"备份");
}

LedgerResult<LedgerBackup> TakeBackup(const std::filesystem::path& ledgerFile,
                                      const std::filesystem::path& folder, std::string_view takenAt,
                                      const LedgerOptions& options) {
    // The null pointer makes the copy open a connection of its own.
    return TakeBackupFrom(nullptr, ledgerFile, folder, takenAt, options);
}

std::vector<LedgerBackup> ListBackups(const std::filesystem::path& folder) {
    std::vector<LedgerBackup> backups;
    std::error_code error;
    // Uses the error_code forms throughout, so a folder that is missing or cannot be read gives an
    // empty list instead of an exception.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!entry->is_regular_file(error))
            continue;
        // The name decides what counts as a backup; files whose name yields no time are skipped.
        if (std::optional<std::string> time = BackupTimeOfFileName(NameText(entry->path())))
            backups.push_back(LedgerBackup{entry->path(), std::move(*time)});
    }
    // Newest first. Comparing the texts is enough, because times written from year down to second
    // sort as they happened.
    std::sort(backups.begin(), backups.end(),
              [](const LedgerBackup& a, const LedgerBackup& b) { return a.takenAt > b.takenAt; });
    return backups;
}

LedgerResult<std::vector<std::filesystem::path>> RotateBackups(
    const std::filesystem::path& folder, const BackupGenerations& generations) {
    const std::vector<LedgerBackup> backups = ListBackups(folder);
    std::vector<std::string> times;
    for (const LedgerBackup& backup : backups)
        times.push_back(backup.takenAt);
    // The choice is made on times alone; the set then gives a quick lookup for each file.
    const std::vector<std::string> keep = BackupsToKeep(times, generations);
    const std::set<std::string> kept(keep.begin(), keep.end());
    std::vector<std::filesystem::path> removed;
    for (const LedgerBackup& backup : backups) {
        // Matched by time and not by file, so listed files that share a kept time all stay.
        if (kept.contains(backup.takenAt))
            continue;
        std::error_code error;
        std::filesystem::remove(backup.file, error);
        // Stops at the first file that cannot be deleted. Files removed before it are already
        // gone, and the error does not list them.
        if (error) {
            return LedgerError{
                LedgerErrorKind::Other,
                "旧备份“" + PathText(backup.file) + "”无法删除（" + error.message() + "）。"};
        }
        removed.push_back(backup.file);
    }
    return removed;
}

// Two checks in turn: the file's own integrity, then whether it opens as a ledger. Gives nothing
// when both pass.
std::optional<LedgerError> CheckBackup(const std::filesystem::path& backupFile,
                                       const LedgerOptions& options) {
    try {
        SqliteConnection check =
            SqliteConnection::open(backupFile, SqliteConnection::Missing::Fail);
        check.setBusyTimeout(static_cast<int>(options.busyTimeout.count()));
        // The connection lives only inside this try block, so it is gone before the file is opened
        // a second time below.
        const std::string report = CheckReport(check, "integrity_check");
        if (report != "ok")
            return CorruptError(backupFile, report);
    } catch (const SqliteFailure& failure) {
        return ErrorFromSqlite(failure, backupFile, options.busyTimeout);
    }
    // Opened as the ledger is: a file of another program or a newer version is refused.
    LedgerResult<SqliteConnection> opened = OpenLedgerFile(backupFile, options);
    // Only the outcome matters; the opened connection is dropped on return.
    if (!opened)
        return opened.error();
    return std::nullopt;
}

}  // namespace velmora::ledger
