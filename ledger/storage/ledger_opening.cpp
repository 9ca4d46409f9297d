// Opening and checking the ledger file.
#include "ledger/storage/ledger_opening.hpp"

#include <sqlite3.h>

#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "ledger/storage/ledger_failure.hpp"
#include "ledger/storage/ledger_schema.hpp"

namespace velmora::ledger {
namespace {

// The folder that holds the file ("." for a bare name).
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// SQLite could not open or create the file. Its own report rarely names the cause (after a
// failed create it tries to read and reports that the file is missing), so a folder is made
// in the same place and removed again: the file system says why it refuses.
LedgerError WhyCannotOpen(const std::filesystem::path& file, const SqliteFailure& failure,
                          const LedgerOptions& options) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        return CannotOpenError(file, "这是一个文件夹，不是文件");
    const std::filesystem::path folder = FolderOf(file);
    std::random_device random;
    const std::filesystem::path probe =
        folder / (".velmora-ledger-probe-" + std::to_string(random()));
    if (!std::filesystem::create_directory(probe, error) && error)
        return ErrorFromFileSystem(error, file, folder);
    std::filesystem::remove(probe, error);
    return ErrorFromSqlite(failure, file, options.busyTimeout);
}

// The checks that read only. Returns the error that refuses the file, or nothing.
std::optional<LedgerError> RefusalOf(SqliteConnection& connection,
                                     const std::filesystem::path& file) {
    if (connection.readOnly())
        return ReadOnlyError(file);
    // The first read of the file: a file that is no database fails here (SQLITE_NOTADB). One
    // statement, so that the three are seen at one moment, not half before and half after
    // another copy has made the tables.
    SqliteStatement identity = connection.prepare(
        "SELECT (SELECT application_id FROM pragma_application_id), "
        "(SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_schema)");
    if (!identity.step())
        throw SqliteFailure(SQLITE_ERROR, 0, "the file's version cannot be read");
    const std::int64_t applicationId = identity.columnInteger(0);
    const std::int64_t version = identity.columnInteger(1);
    const std::int64_t objects = identity.columnInteger(2);
    identity.reset();
    const int known = LedgerSchemaVersion();
    if (applicationId != 0 && applicationId != kLedgerApplicationId)
        return NotALedgerError(file);
    if (version > known)
        return NewerVersionError(file, version, known);
    if (version == 0 && objects > 0)
        return NotALedgerError(file);
    if (version > 0 && applicationId == 0)
        return NotALedgerError(file);
    const std::string check = CheckReport(connection, "quick_check");
    if (check != "ok")
        return CorruptError(file, "quick_check: " + check);
    return std::nullopt;
}

// Whether the write-ahead log or its index lies beside the file: another copy has the file
// open, or one ended without closing it and its log is still to be read.
bool HasLogBeside(const std::filesystem::path& file) {
    std::error_code error;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file;
        side += suffix;
        if (std::filesystem::exists(side, error) || error)
            return true;
    }
    return false;
}

// The checks of a file that nobody has open, on a connection of their own that holds the file
// locked alone (locking_mode=EXCLUSIVE). In that mode SQLite keeps the log's index in memory
// and makes no "-shm" file, and closing the connection removes the empty "-wal" file that reading
// a WAL-mode file made, without writing to the file: a refused file's folder is left exactly as
// it was. Nothing when another copy opened the file in the meantime (it holds a lock, SQLITE_BUSY):
// the checks then run on the shared connection. Throws SqliteFailure for a file that cannot be
// read (SQLITE_CORRUPT, SQLITE_NOTADB), after the connection is closed.
std::optional<std::optional<LedgerError>> RefusalCheckedAlone(const std::filesystem::path& file) {
    SqliteConnection checker = SqliteConnection::open(file, SqliteConnection::Missing::Fail);
    checker.execute("PRAGMA locking_mode = EXCLUSIVE");
    try {
        return RefusalOf(checker, file);
    } catch (const SqliteFailure& failure) {
        if (failure.primaryCode() == SQLITE_BUSY || failure.primaryCode() == SQLITE_LOCKED)
            return std::nullopt;
        throw;
    }
}

void UseWriteAheadLog(SqliteConnection& connection) {
    const std::string mode = connection.queryText("PRAGMA journal_mode = WAL");
    if (mode != "wal")
        throw SqliteFailure(SQLITE_ERROR, 0, "journal mode stays " + mode + ", not WAL");
    connection.execute("PRAGMA synchronous = FULL");
    if (connection.queryInteger("PRAGMA synchronous") != 2)
        throw SqliteFailure(SQLITE_ERROR, 0, "synchronous is not FULL");
    connection.execute("PRAGMA foreign_keys = ON");
}

}  // namespace

LedgerResult<SqliteConnection> OpenLedgerFile(const std::filesystem::path& file,
                                              const LedgerOptions& options) {
    const std::filesystem::path folder = FolderOf(file);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return ErrorFromFileSystem(error, file, folder);
    try {
        // A file that exists and that nobody has open is checked alone, so that refusing it
        // creates nothing beside it; a new file has nothing to refuse but what SQLite makes of
        // it, and a file in use is checked on the shared connection, as the other copy made its
        // log and index already.
        bool checked = false;
        if (std::filesystem::is_regular_file(file, error) && !HasLogBeside(file)) {
            if (std::optional<std::optional<LedgerError>> refusal = RefusalCheckedAlone(file)) {
                if (*refusal)
                    return **refusal;
                checked = true;
            }
        }
        SqliteConnection connection = SqliteConnection::open(file);
        connection.setCheckpointOnClose(false);
        connection.setBusyTimeout(static_cast<int>(options.busyTimeout.count()));
        if (!checked) {
            if (std::optional<LedgerError> refusal = RefusalOf(connection, file))
                return *refusal;
        }
        UseWriteAheadLog(connection);
        MigrationOutcome migration = MigrationOutcome::UpToDate;
        try {
            migration = MigrateSchema(connection, LedgerSchemaSteps());
        } catch (const SchemaConversionFailure& failure) {
            // The migration was rolled back, so the log holds nothing to copy. When no log lay
            // beside the file before, closing may remove the log and index made since.
            if (checked)
                connection.setCheckpointOnClose(true);
            return OlderVersionUnconvertibleError(file, failure.what());
        }
        if (migration == MigrationOutcome::Newer) {
            // Another copy of a newer program made the file in the meantime.
            return NewerVersionError(file, connection.queryInteger("PRAGMA user_version"),
                                     LedgerSchemaVersion());
        }
        connection.setCheckpointOnClose(true);
        return connection;
    } catch (const SqliteFailure& failure) {
        if (failure.primaryCode() == SQLITE_CANTOPEN)
            return WhyCannotOpen(file, failure, options);
        return ErrorFromSqlite(failure, file, options.busyTimeout);
    }
}

}  // namespace velmora::ledger
