// The steps of a backup and of a restore that LedgerFile runs on its own connection and the free
// functions of ledger_backup on connections of their own.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "ledger/ledger_error.hpp"
#include "ledger/ledger_options.hpp"
#include "ledger/storage/ledger_backup.hpp"
#include "ledger/storage/sqlite_connection.hpp"

namespace velmora::ledger {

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
