// The ledger's backups by name and by age: the file name of a backup taken at a local time, and
// which backups a folder keeps (so many daily and so many monthly generations). No file is
// touched here; ledger/storage/ledger_backup takes and removes the backups.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ledger {

// How many generations of backups are kept: the newest backup of each of the `daily` newest
// days that have a backup, and the newest backup of each of the `monthly` newest months that
// have one. A backup that is both counts for both. The newest backup of all is always kept.
struct BackupGenerations {
    int daily = 14;
    int monthly = 12;
};

// "ledger-2026-12-16-203005.sqlite3" for the local time text "2026-12-16 20:30:05" (checked by
// the caller with IsLocalTimeText). Names of this form sort as their times do.
std::string BackupFileName(std::string_view localTime);

// The local time text of a backup's file name made by BackupFileName; nothing for any other
// name (a temporary file, a file the operator put there).
std::optional<std::string> BackupTimeOfFileName(std::string_view name);

// Of the backups taken at `times` (local time texts, in any order, each once), those to keep
// under `generations`, newest first.
std::vector<std::string> BackupsToKeep(std::span<const std::string> times,
                                       const BackupGenerations& generations);

}  // namespace velmora::ledger
