// Failures of SQLite and of the file system turned into LedgerErrors with their Chinese reasons.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "ledger/ledger_error.hpp"
#include "ledger/storage/sqlite_connection.hpp"

namespace velmora::ledger {

// The kind follows SQLite's result code and, for an I/O failure or a file that cannot be opened,
// the system's error number (no room on the disk, a read-only file system, no permission).
LedgerError ErrorFromSqlite(const SqliteFailure& failure, const std::filesystem::path& file,
                            std::chrono::milliseconds busyTimeout);

// A folder of the ledger's path that could not be made or a probe of it that failed.
LedgerError ErrorFromFileSystem(const std::error_code& error, const std::filesystem::path& file,
                                const std::filesystem::path& folder);

LedgerError ReadOnlyError(const std::filesystem::path& file);
LedgerError CorruptError(const std::filesystem::path& file, std::string_view detail);
LedgerError NotALedgerError(const std::filesystem::path& file);
LedgerError NewerVersionError(const std::filesystem::path& file, long long found, int known);
// A file of an earlier version whose rows cannot be brought to this one: left as it was.
LedgerError OlderVersionUnconvertibleError(const std::filesystem::path& file,
                                           std::string_view detail);
LedgerError CannotOpenError(const std::filesystem::path& file, std::string_view cause);
LedgerError InvalidInputError(std::string reason);

// A path as UTF-8 text for a reason.
std::string PathText(const std::filesystem::path& path);

}  // namespace velmora::ledger
