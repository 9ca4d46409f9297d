// The version of the ledger's tables: a new or empty file is brought to the current version, a
// later version's steps run in order on an older file, all in one transaction.
#include "ledger/storage/ledger_schema.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "ledger/lot_fields.hpp"
#include "ledger/storage/ledger_file.hpp"
#include "ledger/storage/ledger_store.hpp"
#include "ledger/storage/sqlite_connection.hpp"
#include "tests/ledger/storage/ledger_test_support.hpp"

namespace velmora::ledger {
namespace {

using test::ScratchFolder;

std::int64_t CountTables(SqliteConnection& connection, const std::string& name) {
    SqliteStatement statement =
        connection.prepare("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    statement.bind(1, name);
    statement.step();
    return statement.columnInteger(0);
}

class FreshFile : public ::testing::TestWithParam<bool> {};

// An empty file (version 0) and a missing one end up as the same ledger: the current version,
// this program's application id, WAL journal.
TEST_P(FreshFile, BecomesALedgerOfTheCurrentVersion) {
    const bool emptyFileThere = GetParam();
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    if (emptyFileThere)
        test::WriteBytes(file, "");
    {
        LedgerResult<LedgerFile> store = LedgerFile::open(file);
        ASSERT_TRUE(store) << store.error().reason;
    }
    SqliteConnection connection = SqliteConnection::open(file);
    EXPECT_EQ(connection.queryInteger("PRAGMA user_version"), LedgerSchemaVersion());
    EXPECT_EQ(connection.queryInteger("PRAGMA application_id"), kLedgerApplicationId);
    EXPECT_EQ(connection.queryText("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(CountTables(connection, "lot"), 1);
    EXPECT_EQ(connection.queryText("PRAGMA quick_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Cases, FreshFile, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "empty_file" : "no_file"; });

// The table of a lot's fields names the columns of the lot table as the schema's steps make it:
// each field's column is there, NOT NULL unless the field is optional, and no column is there
// that neither a field nor the record (number, time, state) reads. A field added without its
// schema step, or a step without its field, fails here.
TEST(LotTable, ColumnsAreTheFieldsAndTheRecordsOwn) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    ASSERT_TRUE(LedgerFile::open(file));
    std::map<std::string, bool> expected = {
        {"id", false},   {"year", true},         {"seq", true},       {"recorded_at", true},
        {"state", true}, {"void_reason", false}, {"voided_at", false}};
    for (const LotFieldInfo& info : LotFields()) {
        const bool added = expected.emplace(std::string(info.column), !info.optional).second;
        EXPECT_TRUE(added) << "column " << info.column << " named twice";
    }
    SqliteConnection connection = SqliteConnection::open(file, SqliteConnection::Missing::Fail);
    SqliteStatement columns =
        connection.prepare("SELECT name, \"notnull\" FROM pragma_table_info('lot')");
    std::map<std::string, bool> found;
    while (columns.step())
        found.emplace(columns.columnText(0), columns.columnInteger(1) != 0);
    EXPECT_EQ(found, expected);
}

// Steps of a later program: a file at version 1 gets step 2 only, and its rows stay.
TEST(MigrateSchema, RunsOnlyTheStepsAfterTheFilesVersion) {
    ScratchFolder folder;
    SqliteConnection connection = SqliteConnection::open(folder / "file.sqlite3");
    const std::array<SchemaStep, 1> first = {
        {{1, "CREATE TABLE a (x); INSERT INTO a VALUES (1);"}}};
    ASSERT_EQ(MigrateSchema(connection, first), MigrationOutcome::UpToDate);
    connection.execute("INSERT INTO a VALUES (2)");

    const std::array<SchemaStep, 3> later = {{
        {1, "CREATE TABLE a (x); INSERT INTO a VALUES (1);"},
        {2, "CREATE TABLE b (y); INSERT INTO b SELECT x FROM a;"},
        {3, "ALTER TABLE b ADD COLUMN z DEFAULT 'three';"},
    }};
    ASSERT_EQ(MigrateSchema(connection, later), MigrationOutcome::UpToDate);
    EXPECT_EQ(connection.queryInteger("PRAGMA user_version"), 3);
    EXPECT_EQ(connection.queryInteger("SELECT count(*) FROM a"), 2);
    EXPECT_EQ(connection.queryInteger("SELECT count(*) FROM b WHERE z = 'three'"), 2);
    // Once there, nothing runs again.
    ASSERT_EQ(MigrateSchema(connection, later), MigrationOutcome::UpToDate);
    EXPECT_EQ(connection.queryInteger("SELECT count(*) FROM b"), 2);
    // A program that knows fewer steps leaves the file alone.
    EXPECT_EQ(MigrateSchema(connection, first), MigrationOutcome::Newer);
    EXPECT_EQ(connection.queryInteger("PRAGMA user_version"), 3);
}

TEST(MigrateSchema, AFailingStepLeavesTheFileAtItsVersion) {
    ScratchFolder folder;
    SqliteConnection connection = SqliteConnection::open(folder / "file.sqlite3");
    const std::array<SchemaStep, 1> first = {{{1, "CREATE TABLE a (x);"}}};
    ASSERT_EQ(MigrateSchema(connection, first), MigrationOutcome::UpToDate);

    // Step 2 is fine, step 3 fails half-way: neither may remain.
    const std::array<SchemaStep, 3> broken = {{
        {1, "CREATE TABLE a (x);"},
        {2, "CREATE TABLE b (y);"},
        {3, "CREATE TABLE c (z); CREATE TABLE a (x);"},
    }};
    EXPECT_THROW(MigrateSchema(connection, broken), SqliteFailure);
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(connection.queryInteger("PRAGMA user_version"), 1);
    EXPECT_EQ(CountTables(connection, "b"), 0);
    EXPECT_EQ(CountTables(connection, "c"), 0);
}

TEST(LedgerSchemaSteps, AreNumberedFromOneWithoutGaps) {
    int expected = 1;
    for (const SchemaStep& step : LedgerSchemaSteps())
        EXPECT_EQ(step.version, expected++);
    EXPECT_EQ(LedgerSchemaVersion(), expected - 1);
}

}  // namespace
}  // namespace velmora::ledger
