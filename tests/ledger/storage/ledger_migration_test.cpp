// Ledger files written by earlier versions of the program, kept in tests/ledger/fixtures: schema
// version 1, before the figures were stored as plain decimals, and version 2, before the rule's
// and the weights' sources' columns. Each is opened, migrated in one transaction, and then has
// the same lots and the same totals as before, the texts it never had empty. One that cannot
// be converted is refused and left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/decimal_sum.hpp"
#include "ledger/ledger_totals.hpp"
#include "ledger/lot_fields.hpp"
#include "ledger/storage/ledger_file.hpp"
#include "ledger/storage/ledger_schema.hpp"
#include "ledger/storage/ledger_store.hpp"
#include "ledger/storage/sqlite_connection.hpp"
#include "tests/ledger/storage/ledger_test_support.hpp"

namespace velmora::ledger {
namespace {

using test::ReadBytes;
using test::ScratchFolder;

const std::filesystem::path kFixture = VELMORA_LEDGER_FIXTURES "/ledger-version-1.sqlite3";
const std::filesystem::path kFixture2 = VELMORA_LEDGER_FIXTURES "/ledger-version-2.sqlite3";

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

    LedgerResult<LedgerFile> store = LedgerFile::open(file);
    ASSERT_TRUE(store) << store.error().reason;
    const std::vector<LotRecord> lots = AllLots(store->lots());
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
    LedgerResult<LotRecord> next =
        store->lots().recordLot(test::SampleLot(1, "2026-12-16 10:00:00"));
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

    LedgerResult<LedgerFile> store = LedgerFile::open(file);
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

// A file of version 2: its figures are plain already, and every text comes back as it was; the
// rule's and the sources' texts, which the file never had, come back empty and stay NULL in the
// file, and the totals are the old texts' totals with no impurity deduction in them.
TEST(LedgerMigration, AFileOfVersionTwoKeepsItsLotsAndLacksOnlyTheNewTexts) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    std::filesystem::copy_file(kFixture2, file);
    const std::vector<OldRow> old = ReadOldRows(file);
    ASSERT_EQ(old.size(), 5u);
    ASSERT_EQ(std::count_if(old.begin(), old.end(), [](const OldRow& row) { return row.voided; }),
              1);
    {
        SqliteConnection connection = SqliteConnection::open(file, SqliteConnection::Missing::Fail);
        ASSERT_EQ(connection.queryInteger("PRAGMA user_version"), 2);
    }

    LedgerResult<LedgerFile> store = LedgerFile::open(file);
    ASSERT_TRUE(store) << store.error().reason;
    const std::vector<LotRecord> lots = AllLots(store->lots());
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
        for (std::size_t c = 0; c < texts.size(); ++c)
            EXPECT_EQ(*texts[c], row.texts[c]) << row.number << " " << kOldColumns[c];
        EXPECT_EQ(lot.voidReason, row.texts[16]);
        EXPECT_EQ(lot.voidedAt, row.texts[17]);
        for (const LotField field : RuleAndSourceFields())
            EXPECT_EQ(FieldText(lot, field), "") << row.number << " " << FieldInfo(field).caption;
    }

    const LedgerTotals totals = SumLots(lots);
    ASSERT_TRUE(totals.ok());
    for (std::size_t f = 0; f < SummedFields().size(); ++f) {
        std::vector<std::string> texts;
        for (const OldRow& row : old) {
            if (!row.voided)
                texts.push_back(row.texts[kFirstFigure + f]);
        }
        const DecimalSum before = SumDecimalTexts(texts);
        ASSERT_TRUE(before.ok());
        const LotField field = SummedFields()[f];
        const ExactDecimal expected =
            field == LotField::Payment ? before.total.withAtLeastDecimals(2) : before.total;
        EXPECT_EQ(DecimalText(totals.sum(field), true), DecimalText(expected, true))
            << FieldInfo(field).caption;
    }
    EXPECT_EQ(totals.lotCount, 4);
    EXPECT_EQ(totals.voidedCount, 1);
    EXPECT_EQ(totals.impurityLotCount, 0);

    // Recording goes on after the old lots, a rule lot with its texts beside them.
    LotEntry rule = test::RuleLot(6, "2026-12-16 10:00:00");
    rule.ticketNumber = test::FinishedTicket(store.value(), "吉A12345", "2026-12-16 09:30:00");
    LedgerResult<LotRecord> next = store->lots().recordLot(rule);
    ASSERT_TRUE(next) << next.error().reason;
    EXPECT_EQ(next->number, "2026-000006");
    EXPECT_TRUE(test::SameTexts(next.value(), rule));
    SqliteConnection connection = SqliteConnection::open(file, SqliteConnection::Missing::Fail);
    EXPECT_EQ(connection.queryInteger("PRAGMA user_version"), LedgerSchemaVersion());
    EXPECT_EQ(LedgerSchemaVersion(), 4);
    EXPECT_EQ(connection.queryInteger(
                  "SELECT count(*) FROM lot WHERE coalesce(rule_name, measured_impurity, "
                  "standard_impurity, impurity_deduction, grading_reading, grade_found, "
                  "price_used, gross_source, tare_source, ticket_number) IS NULL"),
              5);
}

// Every earlier version's file opens with the texts it never had empty: never "0", never a
// fault in the totals.
class EarlierFile : public ::testing::TestWithParam<const char*> {};

TEST_P(EarlierFile, OpensWithTheNewTextsEmpty) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    std::filesystem::copy_file(std::filesystem::path(VELMORA_LEDGER_FIXTURES) / GetParam(), file);
    LedgerResult<LedgerFile> store = LedgerFile::open(file);
    ASSERT_TRUE(store) << store.error().reason;
    const std::vector<LotRecord> lots = AllLots(store->lots());
    ASSERT_GE(lots.size(), 5u);
    for (const LotRecord& lot : lots) {
        for (const LotField field : RuleAndSourceFields())
            EXPECT_EQ(FieldText(lot, field), "") << lot.number << " " << FieldInfo(field).caption;
    }
    const LedgerTotals totals = SumLots(lots);
    EXPECT_TRUE(totals.ok());
    EXPECT_TRUE(totals.complete(LotField::ImpurityDeduction));
    EXPECT_EQ(totals.impurityLotCount, 0);
    EXPECT_EQ(DecimalText(totals.sum(LotField::ImpurityDeduction), false), "0");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EarlierFile,
                         ::testing::Values("ledger-version-1.sqlite3", "ledger-version-2.sqlite3"),
                         [](const auto& info) {
                             std::string name(info.param);
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace velmora::ledger
