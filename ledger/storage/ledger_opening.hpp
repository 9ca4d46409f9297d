// Opening the ledger file: the folders, the checks that come before any write, the settings of
// the connection and the migration of the tables.
#pragma once

#include <filesystem>

#include "ledger/ledger_error.hpp"
#include "ledger/ledger_options.hpp"
#include "ledger/storage/sqlite_connection.hpp"

namespace velmora::ledger {

// In this order: makes the missing folders; opens the file (creating it when missing); refuses
// a file that cannot be written, a database of another program (its application_id, or tables
// in a file of version 0), a file of a newer version, one that fails PRAGMA quick_check and one
// that is no database, all without writing to it; then switches to WAL with synchronous=FULL
// and foreign keys on, and runs the migration. While the checks run, closing the connection
// does not copy the write-ahead log into the file.
LedgerResult<SqliteConnection> OpenLedgerFile(const std::filesystem::path& file,
                                              const LedgerOptions& options);

}  // namespace velmora::ledger
