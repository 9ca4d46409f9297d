// The newest good backup of a damaged ledger, and the backup put in the damaged file's place.
#include "ledger/storage/damaged_ledger.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "ledger/backup_rotation.hpp"
#include "ledger/lot_keys.hpp"
#include "ledger/storage/ledger_failure.hpp"
#include "ledger/storage/sqlite_connection.hpp"

namespace velmora::ledger {
namespace {

// What SQLite keeps beside a database file, moved and moved back with it.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// Appends to the file name itself, "x.sqlite3" to "x.sqlite3-wal"; the / operator would make a
// folder of it.
std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path side = file;
    side += suffix;
    return side;
}

// Moves `from` (and what lies beside it) to `to`; the files moved, in order.
std::vector<std::pair<std::filesystem::path, std::filesystem::path>> MoveWithSides(
    const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error) {
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moved;
    // The database file goes first: if it cannot be moved, nothing has changed and the list is
    // empty.
    std::filesystem::rename(from, to, error);
    if (error)
        return moved;
    moved.emplace_back(from, to);
    for (const char* suffix : kSideSuffixes) {
        const std::filesystem::path side = WithSuffix(from, suffix);
        // Kept apart from `error`, so that looking for a side file that is not there does not
        // count as a failed move.
        std::error_code missing;
        if (!std::filesystem::exists(side, missing))
            continue;
        std::filesystem::rename(side, WithSuffix(to, suffix), error);
        // Returns what was moved so far with `error` set; the caller must hand the list to
        // MoveBack.
        if (error)
            return moved;
        moved.emplace_back(side, WithSuffix(to, suffix));
    }
    return moved;
}

// Each pair is renamed the other way round. Failures are passed over, so one file that will not
// move does not keep the rest from being tried.
void MoveBack(const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& moved) {
    for (const auto& [from, to] : moved) {
        std::error_code ignored;
        std::filesystem::rename(to, from, ignored);
    }
}

void RemoveDatabase(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    for (const char* suffix : kSideSuffixes)
        std::filesystem::remove(WithSuffix(file, suffix), ignored);
}

// Keeps the error's kind, so callers can still tell the causes apart, and puts the refusal before
// its reason.
LedgerError Refused(const LedgerError& error) {
    return LedgerError{error.kind, "恢复未能进行，账本未作改动：" + error.reason};
}

}  // namespace

std::optional<GoodBackup> NewestGoodBackup(std::span<const std::filesystem::path> folders,
                                           const LedgerOptions& options) {
    std::vector<LedgerBackup> backups;
    for (const std::filesystem::path& folder : folders) {
        std::vector<LedgerBackup> found = ListBackups(folder);
        backups.insert(backups.end(), found.begin(), found.end());
    }
    // Each folder's list is sorted by itself, so the joined list needs sorting again. Being
    // stable, the sort leaves backups of equal time in the order of `folders`.
    std::stable_sort(
        backups.begin(), backups.end(),
        [](const LedgerBackup& a, const LedgerBackup& b) { return a.takenAt > b.takenAt; });
    for (const LedgerBackup& backup : backups) {
        // Stops at the first backup that reads without error, so older ones are not opened.
        if (LedgerResult<BackupContents> contents = ReadBackup(backup.file, options))
            return GoodBackup{backup, std::move(contents.value())};
    }
    return std::nullopt;
}

// Takes the maximum instead of the last element, so the order of the lots does not matter.
std::int64_t LastLotId(const std::vector<LotRecord>& lots) {
    std::int64_t last = 0;
    for (const LotRecord& lot : lots)
        last = std::max(last, lot.id);
    return last;
}

std::optional<std::int64_t> LotsAfter(const std::filesystem::path& ledgerFile,
                                      std::int64_t lastId) {
    // The file is expected to be damaged, so a failure while reading is an ordinary outcome here
    // and becomes an empty result.
    try {
        SqliteConnection reader = SqliteConnection::openToRead(ledgerFile);
        // A range of the row keys: only the pages that hold the later lots are read.
        SqliteStatement count = reader.prepare("SELECT count(*) FROM lot WHERE id > ?1");
        count.bind(1, lastId);
        if (!count.step())
            return std::nullopt;
        return count.columnInteger(0);
    } catch (const SqliteFailure&) {
        return std::nullopt;
    }
}

std::string DamagedFileName(std::string_view localTime) {
    std::string name = BackupFileName(localTime);
    // Inserted before the eight characters of ".sqlite3", so the extension stays at the end.
    name.insert(name.size() - std::string_view(".sqlite3").size(), "-damaged");
    return name;
}

LedgerResult<std::filesystem::path> ReplaceDamagedLedger(const std::filesystem::path& backupFile,
                                                         const std::filesystem::path& ledgerFile,
                                                         std::string_view now,
                                                         const LedgerOptions& options) {
    // The time becomes part of a file name, so its form is checked before it is used.
    if (!IsLocalTimeText(now))
        return InvalidInputError("时间“" + std::string(now) +
                                 "”不是“年-月-日 时:分:秒”格式的时间。");
    // The backup has to prove readable while the damaged ledger is still in its place; a refusal
    // here leaves the ledger file where it was.
    if (LedgerResult<BackupContents> contents = ReadBackup(backupFile, options); !contents)
        return Refused(contents.error());

    const std::filesystem::path folder = BackupFolderOf(ledgerFile);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path kept = folder / DamagedFileName(now);
    // A file already kept under this name, from a replacement in the same second, is not to be
    // overwritten by the rename, so it counts as an error.
    if (!error && std::filesystem::exists(kept, error))
        error = std::make_error_code(std::errc::file_exists);
    if (error)
        return Refused(ErrorFromFileSystem(error, kept, folder));
    const auto moved = MoveWithSides(ledgerFile, kept, error);
    if (error) {
        // Covers a move that stopped halfway, for example with the database moved and its "-wal"
        // file not.
        MoveBack(moved);
        return Refused(ErrorFromFileSystem(error, kept, folder));
    }
    try {
        CopyDatabaseFile(backupFile, ledgerFile, static_cast<int>(options.busyTimeout.count()));
    } catch (const SqliteFailure& failure) {
        // The error is worked out before the clean-up touches the files it describes.
        const LedgerError failed = ErrorFromSqlite(failure, ledgerFile, options.busyTimeout);
        // The half-written new file and its side files must go before the old ones return: they
        // hold the same names, and a write-ahead log must not end up beside a database it does not
        // belong to.
        RemoveDatabase(ledgerFile);
        MoveBack(moved);
        return Refused(failed);
    }
    return kept;
}

}  // namespace velmora::ledger
