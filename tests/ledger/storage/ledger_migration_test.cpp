// A ledger file written by the version of the program before the figures were stored as plain
// decimals (schema version 1, kept in tests/ledger/fixtures): opened, migrated in one
// transaction, and then the same lots and the same totals as before. One that cannot be
// converted is refused and left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/decimal_sum.hpp"
#include "ledger/ledger_totals.hpp"
#include "ledger/storage/ledger_schema.hpp"
#include "ledger/storage/ledger_store.hpp"
#include "ledger/storage/sqlite_connection.hpp"
#include "tests/ledger/storage/ledger_test_support.hpp"

namespace velmora::ledger {
namespace {

using test::ReadBytes;
using test::ScratchFolder;

const std::filesystem::path kFixture = VELMORA_LEDGER_FIXTURES "/ledger-version-1.sqlite3";

// One row of the file as the version before wrote it: its number, state and every text.
struct OldRow {
    std::string number;
    bool voided = false;
    std::vector<std::string> texts;  // the columns of kOldColumns
};

constexpr std::array<const char*, 18> kOldColumns = {"recorded_at",
                                                     "seller",
                                                     "variety",
                                                     "grade",
                                                     "natural_moisture",
                                                     "safe_moisture",
                                                     "gross",
                                                     "tare",
                                                     "net_before",
                                                     "deduction",
                                                     "net_after",
                                                     "payment",
                                                     "standard_price",
                                                     "step",
                                                     "deduction_ratio",
                                                     "state",
                                                     "coalesce(void_reason, '')",
                                                     "coalesce(voided_at, '')"};
constexpr std::size_t kFirstFigure = 6;  // gross .. payment: six columns
constexpr std::size_t kPayment = 11;

std::vector<OldRow> ReadOldRows(const std::filesystem::path& file) {
    SqliteConnection connection = SqliteConnection::open(file, SqliteConnection::Missing::Fail);
    std::string sql = "SELECT year, seq";
    for (const char* column : kOldColumns)
        sql += std::string(", ") + column;
    SqliteStatement select = connection.prepare(sql + " FROM lot ORDER BY recorded_at, year, seq");
    std::vector<OldRow> rows;
    while (select.step()) {
        OldRow row;
        row.number = std::to_string(select.columnInteger(0)) + "-" +
                     std::string(6 - std::to_string(select.columnInteger(1)).size(), '0') +
                     std::to_string(select.columnInteger(1));
        for (std::size_t i = 0; i < kOldColumns.size(); ++i)
            row.texts.push_back(select.columnText(static_cast<int>(i) + 2));
        row.voided = row.texts[15] == "voided";
        rows.push_back(row);
    }
    return rows;
}

// The old text of a figure without the grouping and the unit the calculator showed it with.
std::string WithoutGroupingOrUnit(std::string text) {
    std::erase(text, ',');
    const std::string yuan = "元";
    if (text.ends_with(yuan))
        text.resize(text.size() - yuan.size());
    return text;
}

std::vector<LotRecord> AllLots(LedgerStore& store) {
    LedgerResult<std::vector<LotRecord>> lots =
        store.lotsBetween("0001-01-01 00:00:00", "9999-12-31 23:59:59");
    EXPECT_TRUE(lots) << lots.error().reason;
    return lots ? lots.value() : std::vector<LotRecord>{};
}

TEST(LedgerMigration, AFileOfTheVersionBeforeKeepsItsLotsAndTotals) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    std::filesystem::copy_file(kFixture, file);
    const std::vector<OldRow> old = ReadOldRows(file);
    ASSERT_GE(old.size(), 5u);
    ASSERT_TRUE(std::any_of(old.begin(), old.end(), [](const OldRow& row) { return row.voided; }));
    ASSERT_TRUE(std::any_of(old.begin(), old.end(), [](const OldRow& row) {
        return row.texts[kPayment].find(',') != std::string::npos;
    }));
    {
        SqliteConnection connection = SqliteConnection::open(file, SqliteConnection::Missing::Fail);
        ASSERT_EQ(connection.queryInteger("PRAGMA user_version"), 1);
    }

    LedgerResult<LedgerStore> store = LedgerStore::open(file);
    ASSERT_TRUE(store) << store.error().reason;
    const std::vector<LotRecord> lots = AllLots(store.value());
    ASSERT_EQ(lots.size(), old.size());
    for (std::size_t i = 0; i < lots.size(); ++i) {
        const LotRecord& lot = lots[i];
        const OldRow& row = old[i];
        EXPECT_EQ(lot.number, row.number);
        EXPECT_EQ(lot.state == LotState::Voided, row.voided) << row.number;
        const std::array<const std::string*, 15> texts = {
            &lot.recordedAt,      &lot.seller,       &lot.variety,       &lot.grade,
            &lot.naturalMoisture, &lot.safeMoisture, &lot.gross,         &lot.tare,
            &lot.netBefore,       &lot.deduction,    &lot.netAfter,      &lot.payment,
            &lot.standardPrice,   &lot.step,         &lot.deductionRatio};
        for (std::size_t c = 0; c < texts.size(); ++c) {
            const bool figure = c >= kFirstFigure && c <= kPayment;
            EXPECT_EQ(*texts[c], figure ? WithoutGroupingOrUnit(row.texts[c]) : row.texts[c])
                << row.number << " " << kOldColumns[c];
        }
        EXPECT_EQ(lot.voidReason, row.texts[16]);
        EXPECT_EQ(lot.voidedAt, row.texts[17]);
    }

    // The totals of the lots not voided, as the old texts add up (the payment with its unit).
    const LedgerTotals totals = SumLots(lots);
    ASSERT_TRUE(totals.ok());
    for (std::size_t f = 0; f < SummedFields().size(); ++f) {
        std::vector<std::string> texts;
        for (const OldRow& row : old) {
            if (!row.voided)
                texts.push_back(row.texts[kFirstFigure + f]);
        }
        const DecimalSum before =
            SumDecimalTexts(texts, f + kFirstFigure == kPayment ? "元" : std::string_view());
        ASSERT_TRUE(before.ok());
        const LotField field = SummedFields()[f];
        const ExactDecimal expected =
            field == LotField::Payment ? before.total.withAtLeastDecimals(2) : before.total;
        EXPECT_EQ(DecimalText(totals.sum(field), true), DecimalText(expected, true))
            << FieldInfo(field).caption;
    }
    EXPECT_EQ(totals.voidedCount, 1);

    // Migrated once: the file is of this version now, and records on after the old lots.
    LedgerResult<LotRecord> next = store->recordLot(test::SampleLot(1, "2026-12-16 10:00:00"));
    ASSERT_TRUE(next) << next.error().reason;
    EXPECT_EQ(next->number, "2026-" + std::string(6 - std::to_string(old.size() + 1).size(), '0') +
                                std::to_string(old.size() + 1));
    SqliteConnection connection = SqliteConnection::open(file, SqliteConnection::Missing::Fail);
    EXPECT_EQ(connection.queryInteger("PRAGMA user_version"), LedgerSchemaVersion());
}

// A figure that the version before could not have stored (the file edited by hand): the whole
// migration is refused, with the lot and the figure named, and the folder is left as it was.
TEST(LedgerMigration, AFileThatCannotBeConvertedIsLeftAsItWas) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    std::filesystem::copy_file(kFixture, file);
    {
        SqliteConnection connection = SqliteConnection::open(file, SqliteConnection::Missing::Fail);
        connection.execute("UPDATE lot SET payment = '一千元' WHERE seq = 3");
    }
    const std::string bytes = ReadBytes(file);
    const std::vector<std::string> listing = test::FolderEntries(folder.path());
    ASSERT_EQ(listing, std::vector<std::string>{"ledger.sqlite3"});

    const LedgerResult<LedgerStore> store = LedgerStore::open(file);
    ASSERT_FALSE(store);
    EXPECT_EQ(store.error().kind, LedgerErrorKind::Corrupt);
    for (const char* part : {"旧版本", "2026-000003", "粮食价款“一千元”", "文件未作任何改动"})
        EXPECT_NE(store.error().reason.find(part), std::string::npos) << store.error().reason;
    EXPECT_TRUE(ReadBytes(file) == bytes);
    EXPECT_EQ(test::FolderEntries(folder.path()), listing);
    SqliteConnection connection = SqliteConnection::open(file, SqliteConnection::Missing::Fail);
    EXPECT_EQ(connection.queryInteger("PRAGMA user_version"), 1);
    EXPECT_EQ(connection.queryText("SELECT payment FROM lot WHERE seq = 1"), "24,698.50元");
}

}  // namespace
}  // namespace velmora::ledger
