// The tables of the ledger file and the steps that bring a file from any earlier version of them
// to the current one. The version is the file's PRAGMA user_version: 0 for a new, empty file.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ledger/storage/sqlite_connection.hpp"

namespace velmora::ledger {

// The file's PRAGMA application_id: "Vlmr", so that another program's database is never taken
// for a ledger.
inline constexpr std::int64_t kLedgerApplicationId = 0x566C6D72;

// One step: the statements that turn a file of version `version` - 1 into one of `version`,
// then, where the rows themselves change, a conversion of them.
struct SchemaStep {
    int version;
    std::string_view sql;
    void (*convert)(SqliteConnection& connection) = nullptr;
};

// A row that a step's conversion cannot convert; `what()` names it in Chinese ("第 2026-000003
// 号的粮食价款“…”不是数字"). The migration is rolled back and the file left as it was.
class SchemaConversionFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The program's steps, version 1 first. A later version appends a step; a step once released
// is never changed.
std::span<const SchemaStep> LedgerSchemaSteps();

// The version this program writes: the last step's.
int LedgerSchemaVersion();

enum class MigrationOutcome {
    UpToDate,  // the file now has the last step's version
    Newer,     // the file has a version beyond the last step: left as it was
};

// Inside one write transaction (BEGIN IMMEDIATE, so that two copies starting at once take turns),
// reads the file's version and runs every step after it, in order, then sets the version; a new
// file (version 0) is marked with kLedgerApplicationId first. A failing step (SqliteFailure,
// SchemaConversionFailure) rolls everything back. The steps must be numbered 1, 2, 3, ...
MigrationOutcome MigrateSchema(SqliteConnection& connection, std::span<const SchemaStep> steps);

}  // namespace velmora::ledger
