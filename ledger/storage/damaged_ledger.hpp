// A ledger file that fails its check: the newest good backup to offer in its place, how many of
// the damaged file's lots that backup lacks, and the backup put in its place while the damaged
// file is kept, byte for byte, under a name of its own. The damaged file is never repaired or
// written to.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ledger/ledger_error.hpp"
#include "ledger/ledger_options.hpp"
#include "ledger/lot_record.hpp"
#include "ledger/storage/backup_contents.hpp"
#include "ledger/storage/ledger_backup.hpp"

namespace velmora::ledger {

struct GoodBackup {
    LedgerBackup backup;
    BackupContents contents;
};

// The newest backup in any of `folders` that ReadBackup accepts, with what it holds; nothing
// when no folder has one. Backups that fail their check are passed over.
std::optional<GoodBackup> NewestGoodBackup(std::span<const std::filesystem::path> folders,
                                           const LedgerOptions& options = {});

// The highest row key among `lots`, 0 for none: the last lot a backup holds.
std::int64_t LastLotId(const std::vector<LotRecord>& lots);

// How many lots of the (damaged) ledger file come after the lot `lastId`, read without writing
// to the file or beside it (SqliteConnection::openToRead); nothing when that cannot be read.
std::optional<std::int64_t> LotsAfter(const std::filesystem::path& ledgerFile, std::int64_t lastId);

// "ledger-2026-12-16-203005-damaged.sqlite3" for the time "2026-12-16 20:30:05": the name the
// damaged file is kept under, in the backup folder, never counted among the generations.
std::string DamagedFileName(std::string_view localTime);

// Puts the backup in the place of a damaged ledger: the backup checked (as ReadBackup), the
// ledger file moved, with the write-ahead log and its index when they lie beside it, to
// DamagedFileName(now) in the backup folder beside it (a move, so its bytes stay as they were),
// then the backup written into a new ledger file through the backup API. On any failure the
// new file is removed and the damaged one moved back: the ledger is as it was. No connection of
// this process may hold the file meanwhile. The path the damaged file is kept under.
LedgerResult<std::filesystem::path> ReplaceDamagedLedger(const std::filesystem::path& backupFile,
                                                         const std::filesystem::path& ledgerFile,
                                                         std::string_view now,
                                                         const LedgerOptions& options = {});

}  // namespace velmora::ledger
