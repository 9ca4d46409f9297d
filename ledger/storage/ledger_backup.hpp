// Backups of the ledger file through SQLite's online backup API, never by copying the file (a
// copy can be torn while a lot is being written): the backup is a consistent picture of the
// ledger at one moment, taken while other copies of the program go on recording. Each backup is
// read back with PRAGMA integrity_check before it counts; restoring (LedgerFile::restoreBackup)
// writes a backup into the live file through the same API, after keeping the current file as a
// backup of its own.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/backup_rotation.hpp"
#include "ledger/ledger_error.hpp"
#include "ledger/ledger_options.hpp"
#include "ledger/ledger_totals.hpp"
#include "ledger/lot_record.hpp"

namespace velmora::ledger {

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

// What a backup holds: every lot, voided ones too, and their exact totals.
struct BackupContents {
    std::string takenAt;  // from its name; empty for a file named otherwise
    std::vector<LotRecord> lots;
    LedgerTotals totals;
};

// Reads a backup after PRAGMA integrity_check; a damaged file, one that is no ledger or one of
// a newer program is refused (Corrupt, NewerVersion) as the ledger refuses it at opening. It is
// opened as a LedgerFile: its lots are never changed, but its journal becomes WAL again and a
// backup of an older version is brought to this one.
LedgerResult<BackupContents> ReadBackup(const std::filesystem::path& backupFile,
                                        const LedgerOptions& options = {});

}  // namespace velmora::ledger
