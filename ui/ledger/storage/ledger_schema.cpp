// The ledger's tables and their migration.
#include "ui/ledger/storage/ledger_schema.hpp"

#include <array>
#include <string>

namespace velmora::ledger {
namespace {

// Version 1: one row per lot. The texts are stored as the operator saw them. The number is
// (year, seq), unique; the time index serves the day and range lists, ordered by time, then
// number.
constexpr std::string_view kVersion1 = R"sql(
CREATE TABLE lot (
    id INTEGER PRIMARY KEY,
    year INTEGER NOT NULL CHECK (year BETWEEN 1 AND 9999),
    seq INTEGER NOT NULL CHECK (seq >= 1),
    recorded_at TEXT NOT NULL,
    seller TEXT NOT NULL,
    variety TEXT NOT NULL,
    grade TEXT NOT NULL,
    natural_moisture TEXT NOT NULL,
    safe_moisture TEXT NOT NULL,
    gross TEXT NOT NULL,
    tare TEXT NOT NULL,
    net_before TEXT NOT NULL,
    deduction TEXT NOT NULL,
    net_after TEXT NOT NULL,
    payment TEXT NOT NULL,
    standard_price TEXT NOT NULL,
    step TEXT NOT NULL,
    deduction_ratio TEXT NOT NULL,
    state TEXT NOT NULL DEFAULT 'recorded' CHECK (state IN ('recorded', 'voided')),
    void_reason TEXT,
    voided_at TEXT,
    UNIQUE (year, seq),
    CHECK ((state = 'voided') = (void_reason IS NOT NULL AND voided_at IS NOT NULL))
);
CREATE INDEX lot_by_time ON lot (recorded_at, year, seq);
)sql";

constexpr std::array<SchemaStep, 1> kSteps = {{
    {1, kVersion1},
}};

}  // namespace

std::span<const SchemaStep> LedgerSchemaSteps() {
    return kSteps;
}

int LedgerSchemaVersion() {
    return kSteps.back().version;
}

MigrationOutcome MigrateSchema(SqliteConnection& connection, std::span<const SchemaStep> steps) {
    const int last = steps.empty() ? 0 : steps.back().version;
    // A file that is up to date needs no write lock, so that opening it never waits for another
    // copy that is recording.
    const std::int64_t found = connection.QueryInteger("PRAGMA user_version");
    if (found > last)
        return MigrationOutcome::Newer;
    if (found == last)
        return MigrationOutcome::UpToDate;
    WriteTransaction transaction(connection);
    // Read again under the write lock: another copy may have migrated meanwhile.
    const std::int64_t version = connection.QueryInteger("PRAGMA user_version");
    if (version > last)
        return MigrationOutcome::Newer;
    if (version == last)
        return MigrationOutcome::UpToDate;
    if (version == 0)
        connection.Execute("PRAGMA application_id = " + std::to_string(kLedgerApplicationId));
    for (const SchemaStep& step : steps) {
        if (step.version > version)
            connection.Execute(step.sql);
    }
    connection.Execute("PRAGMA user_version = " + std::to_string(last));
    transaction.Commit();
    return MigrationOutcome::UpToDate;
}

}  // namespace velmora::ledger
