// Backups of the ledger file through SQLite's online backup API, never by copying the file (a
// copy can be torn while a lot is being written): the backup is a consistent picture of the
// ledger at one moment, taken while other copies of the program go on recording. Each backup is
// read back with PRAGMA integrity_check before it counts; restoring (LedgerFile::restoreBackup)
// writes a backup into the live file through the same API, after keeping the current file as a
// backup of its own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/backup_rotation.hpp"
#include "ledger/ledger_error.hpp"
#include "ledger/ledger_options.hpp"

namespace velmora::ledger {

class SqliteConnection;

// The folder of the backups beside a ledger file: "备份" in the ledger's folder.
std::filesystem::path BackupFolderOf(const std::filesystem::path& ledgerFile);

struct LedgerBackup {
    std::filesystem::path file;
    std::string takenAt;  // local time text, "2026-12-16 20:30:05"
};

// Takes a backup of a ledger file that this process does not hold open (another copy of the
// program may) into `folder` (made when missing), named by BackupFileName of `takenAt` (a local
// time text); the open file's backup is LedgerFile::takeBackup, the same on its connection. The
// pages are copied in one step under a read transaction, so that lots recorded meanwhile by this or
// another copy are either all in it or not at all, and recording is never held up. The copy is
// written as "<name>.part", switched to a single file (no write-ahead log), checked with PRAGMA
// integrity_check and only then given its name; a copy that fails anywhere is removed. A backup of
// the same second is replaced. The reasons name the backup folder:
// "备份未能完成：备份文件夹“…”所在的磁盘空间不足。".
LedgerResult<LedgerBackup> TakeBackup(const std::filesystem::path& ledgerFile,
                                      const std::filesystem::path& folder, std::string_view takenAt,
                                      const LedgerOptions& options = {});

// The backups of a folder (files named by BackupFileName), newest first; none when the folder
// is missing.
std::vector<LedgerBackup> ListBackups(const std::filesystem::path& folder);

// Removes the backups of `folder` that `generations` does not keep (BackupsToKeep); other files
// are left alone. The backups removed, or the error of the first that could not be.
LedgerResult<std::vector<std::filesystem::path>> RotateBackups(
    const std::filesystem::path& folder, const BackupGenerations& generations);

// Whether a backup may be read or restored: PRAGMA integrity_check, then the checks of the ledger's
// opening (a file of another program or of a newer version is refused; an older one is brought to
// this version). Nothing, or why not.
std::optional<LedgerError> CheckBackup(const std::filesystem::path& backupFile,
                                       const LedgerOptions& options);

// The steps of a backup and of a restore that LedgerFile runs on its own connection and the free
// functions above on connections of their own.

// TakeBackup, copying from `openFile` (the file's open connection) where given, else from a
// connection of its own.
LedgerResult<LedgerBackup> TakeBackupFrom(SqliteConnection* openFile,
                                          const std::filesystem::path& ledgerFile,
                                          const std::filesystem::path& folder,
                                          std::string_view takenAt, const LedgerOptions& options);

// A restore's steps before the file is written: `now` checked, the backup checked as ReadBackup
// checks it, then the file as it is kept as "ledger-<now>-before-restore.sqlite3" in the backup
// folder beside it (copied from `openFile` where given; nothing kept of a missing file). Each
// refusal begins "恢复未能进行，账本未作改动：". The backup kept.
LedgerResult<LedgerBackup> KeepBeforeRestore(SqliteConnection* openFile,
                                             const std::filesystem::path& backupFile,
                                             const std::filesystem::path& ledgerFile,
                                             std::string_view now, const LedgerOptions& options);

// The backup written into the ledger file through the backup API, under the file's write lock;
// no connection of this process may hold the file meanwhile. Nothing, or the failure ("恢复未能
// 完成，账本未作改动：…").
std::optional<LedgerError> WriteBackupInto(const std::filesystem::path& backupFile,
                                           const std::filesystem::path& ledgerFile,
                                           const LedgerOptions& options);

}  // namespace velmora::ledger
