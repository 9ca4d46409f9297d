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

// Every row of PRAGMA quick_check: "ok" alone, or the problems found.
std::string QuickCheck(SqliteConnection& connection) {
    SqliteStatement check = connection.Prepare("PRAGMA quick_check(5)");
    std::string report;
    while (check.Step()) {
        if (!report.empty())
            report += "; ";
        report += check.ColumnText(0);
    }
    return report;
}

// The checks that read only. Returns the error that refuses the file, or nothing.
std::optional<LedgerError> RefusalOf(SqliteConnection& connection,
                                     const std::filesystem::path& file) {
    if (connection.readOnly())
        return ReadOnlyError(file);
    // The first read of the file: a file that is no database fails here (SQLITE_NOTADB). One
    // statement, so that the three are seen at one moment, not half before and half after
    // another copy has made the tables.
    SqliteStatement identity = connection.Prepare(
        "SELECT (SELECT application_id FROM pragma_application_id), "
        "(SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_schema)");
    if (!identity.Step())
        throw SqliteFailure(SQLITE_ERROR, 0, "the file's version cannot be read");
    const std::int64_t applicationId = identity.ColumnInteger(0);
    const std::int64_t version = identity.ColumnInteger(1);
    const std::int64_t objects = identity.ColumnInteger(2);
    identity.Reset();
    const int known = LedgerSchemaVersion();
    if (applicationId != 0 && applicationId != kLedgerApplicationId)
        return NotALedgerError(file);
    if (version > known)
        return NewerVersionError(file, version, known);
    if (version == 0 && objects > 0)
        return NotALedgerError(file);
    if (version > 0 && applicationId == 0)
        return NotALedgerError(file);
    const std::string check = QuickCheck(connection);
    if (check != "ok")
        return CorruptError(file, "quick_check: " + check);
    return std::nullopt;
}

void UseWriteAheadLog(SqliteConnection& connection) {
    const std::string mode = connection.QueryText("PRAGMA journal_mode = WAL");
    if (mode != "wal")
        throw SqliteFailure(SQLITE_ERROR, 0, "journal mode stays " + mode + ", not WAL");
    connection.Execute("PRAGMA synchronous = FULL");
    if (connection.QueryInteger("PRAGMA synchronous") != 2)
        throw SqliteFailure(SQLITE_ERROR, 0, "synchronous is not FULL");
    connection.Execute("PRAGMA foreign_keys = ON");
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
        SqliteConnection connection = SqliteConnection::Open(file);
        connection.SetCheckpointOnClose(false);
        connection.SetBusyTimeout(static_cast<int>(options.busyTimeout.count()));
        if (std::optional<LedgerError> refusal = RefusalOf(connection, file))
            return *refusal;
        UseWriteAheadLog(connection);
        if (MigrateSchema(connection, LedgerSchemaSteps()) == MigrationOutcome::Newer) {
            // Another copy of a newer program made the file in the meantime.
            return NewerVersionError(file, connection.QueryInteger("PRAGMA user_version"),
                                     LedgerSchemaVersion());
        }
        connection.SetCheckpointOnClose(true);
        return connection;
    } catch (const SqliteFailure& failure) {
        if (failure.primaryCode() == SQLITE_CANTOPEN)
            return WhyCannotOpen(file, failure, options);
        return ErrorFromSqlite(failure, file, options.busyTimeout);
    }
}

}  // namespace velmora::ledger
