// Files the ledger refuses at opening, and paths it cannot use: refused with the right kind and
// never written to.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ledger/storage/ledger_file.hpp"
#include "ledger/storage/ledger_schema.hpp"
#include "ledger/storage/ledger_store.hpp"
#include "tests/ledger/storage/ledger_test_support.hpp"

namespace velmora::ledger {
namespace {

using test::ReadBytes;
using test::SampleLot;
using test::ScratchFolder;
using test::TimeInYear;
using test::WriteBytes;

const char* const kFile = "ledger.sqlite3";

// Runs SQL on a file with SQLite directly, as another program would.
void RunSql(const std::filesystem::path& file, const std::string& sql,
            bool checkpointOnClose = true) {
    // sqlite3_open creates a missing file once something is written, which is how the cases with
    // another program's database get theirs.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    // When the last connection closes, SQLite normally copies the write-ahead log into the file
    // and deletes it. Switching that off leaves the log behind, as after a program that was broken
    // off.
    if (!checkpointOnClose) {
        ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    }
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // Not fatal, so that the message is freed and the connection closed even when the SQL fails.
    // The message is null on success, hence the check before it is streamed.
    EXPECT_EQ(code, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    ASSERT_EQ(sqlite3_close(db), SQLITE_OK);
}

// A ledger of `count` lots, closed.
void MakeLedger(const std::filesystem::path& file, int count) {
    // The ledger is closed when `store` goes out of scope at the end, so callers can then change
    // the file's bytes directly.
    LedgerResult<LedgerFile> store = LedgerFile::open(file);
    ASSERT_TRUE(store) << store.error().reason;
    std::vector<LotEntry> lots;
    for (int i = 1; i <= count; ++i)
        lots.push_back(SampleLot(i, TimeInYear(2026, i)));
    ASSERT_TRUE(store->lots().recordLots(lots));
}

// Overwrites one page of the file (4096 bytes a page) with a fixed pattern.
void DamagePage(const std::filesystem::path& file, std::size_t page) {
    std::string bytes = ReadBytes(file);
    // Pages count from 0, so page 4 covers bytes 16384 to 20479. The comparison is strict, so the
    // file must go on after the damaged page; the last page is not accepted.
    ASSERT_GT(bytes.size(), (page + 1) * 4096);
    for (std::size_t i = page * 4096; i < (page + 1) * 4096; ++i)
        bytes[i] = static_cast<char>(0x5A ^ (i & 0xFF));
    WriteBytes(file, bytes);
}

// The standard fixes the sequence of mt19937 for a given seed, so a case gets the same bytes in
// each run and on each platform.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// A file that must be refused. `make` is a function because the cases need different steps, from
// writing a few bytes to building a real ledger and then damaging it.
struct RefusedFileCase {
    const char* name;
    std::function<void(const std::filesystem::path& file)> make;
    LedgerErrorKind kind;
};

std::ostream& operator<<(std::ostream& out, const RefusedFileCase& c) {
    return out << c.name;
}

class RefusedFile : public ::testing::TestWithParam<RefusedFileCase> {};

TEST_P(RefusedFile, RefusedAndLeftExactlyAsItWas) {
    const RefusedFileCase& c = GetParam();
    ScratchFolder folder;
    const std::filesystem::path file = folder / kFile;
    c.make(file);
    // A failed ASSERT inside `make` or its helpers returns only from that function. Without this
    // check the test would go on with a file that was never prepared.
    ASSERT_FALSE(HasFatalFailure());
    // Every file there before, with its bytes; SQLite's shared-memory index of the log is
    // working memory that any reader rebuilds, not data.
    std::map<std::string, std::string> before;
    const std::vector<std::string> listing = test::FolderEntries(folder.path());
    for (const std::string& name : listing) {
        if (!name.ends_with("-shm"))
            before[name] = ReadBytes(folder / name);
    }

    // The second attempt shows that the first left nothing behind that changes the answer: the
    // kind must be the same and the reason must name the file again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        LedgerResult<LedgerFile> store = LedgerFile::open(file);
        ASSERT_FALSE(store) << "attempt " << attempt;
        EXPECT_EQ(store.error().kind, c.kind) << store.error().reason;
        EXPECT_NE(store.error().reason.find(file.string()), std::string::npos)
            << store.error().reason;
    }
    // Compared inside EXPECT_TRUE so that a difference prints the file's name and not thousands of
    // binary bytes.
    for (const auto& [name, bytes] : before)
        EXPECT_TRUE(ReadBytes(folder / name) == bytes) << name << " changed";
    // A file that nobody had open is checked without making anything beside it: the folder
    // lists exactly what it listed before.
    const bool logBeside = std::any_of(listing.begin(), listing.end(), [](const std::string& name) {
        return name.ends_with("-wal") || name.ends_with("-shm");
    });
    // The strict comparison applies only without a log. With one, SQLite may have to make its
    // shared-memory index to read it, and the loop below allows for that.
    if (!logBeside) {
        EXPECT_EQ(test::FolderEntries(folder.path()), listing);
    }
    // Beside a log left behind: no new file but an empty log.
    for (const std::string& name : test::FolderEntries(folder.path())) {
        // Files in `before` have already been compared byte for byte, a log left behind among
        // them, so only newly made files reach the checks below.
        if (before.contains(name) || name.ends_with("-shm"))
            continue;
        EXPECT_TRUE(name.ends_with("-wal")) << name;
        if (name.ends_with("-wal")) {
            EXPECT_EQ(std::filesystem::file_size(folder / name), 0u) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFile,
    ::testing::Values(
        RefusedFileCase{"random_bytes",
                        [](const auto& file) { WriteBytes(file, RandomBytes(5000, 1)); },
                        LedgerErrorKind::Corrupt},
        RefusedFileCase{"short_text",
                        [](const auto& file) { WriteBytes(file, "hello, not a ledger\n"); },
                        LedgerErrorKind::Corrupt},
        RefusedFileCase{"database_header_then_junk",
                        [](const auto& file) {
                            // The length 16 is given because the header text ends in a zero byte,
                            // at which a plain literal would stop. 16 + 8176 = 8192 bytes, exactly
                            // two pages of 4096.
                            WriteBytes(file,
                                       std::string("SQLite format 3\0", 16) + RandomBytes(8176, 2));
                        },
                        LedgerErrorKind::Corrupt},
        // A ledger in WAL mode cut short (a copy broken off, a full disk of another program):
        // reading it would make the log and its index beside it.
        RefusedFileCase{"ledger_in_wal_mode_truncated",
                        [](const auto& file) {
                            MakeLedger(file, 300);
                            // Bytes 18 and 19 of the header are the write and read versions, and 2
                            // in both means WAL mode. If the ledger ever used another mode, the
                            // case would no longer test what it is for.
                            ASSERT_EQ(ReadBytes(file).substr(18, 2), std::string("\x02\x02"));
                            // The header page survives the cut, so the file still looks like a
                            // database, but half of its pages are missing.
                            std::filesystem::resize_file(file,
                                                         std::filesystem::file_size(file) / 2);
                        },
                        LedgerErrorKind::Corrupt},
        RefusedFileCase{"ledger_with_a_damaged_page",
                        [](const auto& file) {
                            MakeLedger(file, 300);
                            // The page in the middle: in a file of 40 pages, 40 / 2 = 20. The
                            // header stays intact, so only a check that reaches the inner pages
                            // finds the damage.
                            DamagePage(file, std::filesystem::file_size(file) / 4096 / 2);
                        },
                        LedgerErrorKind::Corrupt},
        // The write-ahead log still holds lots that were never copied into the file, whose
        // older pages are damaged: refusing must not copy the log into it either.
        RefusedFileCase{"damaged_ledger_with_its_log_left_behind",
                        [](const auto& file) {
                            MakeLedger(file, 300);
                            // Both settings are needed to keep the change in the log: no automatic
                            // checkpoint while the SQL runs, and none on closing.
                            RunSql(file,
                                   "PRAGMA wal_autocheckpoint = 0; UPDATE lot SET seller = "
                                   "'王五' WHERE seq > 295;",
                                   false);
                            // Makes sure that the log really holds something; with an empty one
                            // the case would be no different from the one before it.
                            ASSERT_GT(std::filesystem::file_size(file.string() + "-wal"), 0u);
                            DamagePage(file, 4);
                        },
                        LedgerErrorKind::Corrupt},
        RefusedFileCase{"database_of_another_program",
                        [](const auto& file) {
                            // A sound database with nothing wrong in its pages. It is refused
                            // because it is not a ledger.
                            RunSql(file,
                                   "CREATE TABLE customer (name TEXT); INSERT INTO customer "
                                   "VALUES ('a');");
                        },
                        LedgerErrorKind::Corrupt},
        RefusedFileCase{"database_with_another_application_id",
                        [](const auto& file) {
                            // A table named lot and a plausible version number are not enough: the
                            // application id belongs to something else.
                            RunSql(file,
                                   "PRAGMA application_id = 42; PRAGMA user_version = 1; "
                                   "CREATE TABLE lot (x);");
                        },
                        LedgerErrorKind::Corrupt},
        RefusedFileCase{"ledger_of_a_newer_version",
                        [](const auto& file) {
                            // Starts from a real ledger and raises its version by one, so the
                            // version is what must decide. The kind is NewerVersion and not
                            // Corrupt, since the data is intact.
                            MakeLedger(file, 3);
                            RunSql(file, "PRAGMA user_version = " +
                                             std::to_string(LedgerSchemaVersion() + 1) +
                                             "; CREATE TABLE later (x);");
                        },
                        LedgerErrorKind::NewerVersion}),
    [](const auto& info) { return std::string(info.param.name); });

// Paths that cannot hold the ledger file.
TEST(UnusablePath, AFolderWhereTheFileShouldBe) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / kFile);
    LedgerResult<LedgerFile> store = LedgerFile::open(folder / kFile);
    ASSERT_FALSE(store);
    EXPECT_EQ(store.error().kind, LedgerErrorKind::CannotOpen) << store.error().reason;
    // Nothing may have been made inside the folder that stands in the file's place.
    EXPECT_TRUE(std::filesystem::is_empty(folder / kFile));
}

TEST(UnusablePath, AFileWhereAFolderShouldBe) {
    ScratchFolder folder;
    // The parent of the ledger path is itself a plain file, so the folder cannot be created. Its
    // content must survive the attempt.
    WriteBytes(folder / "Velmora", "a file");
    LedgerResult<LedgerFile> store = LedgerFile::open(folder / "Velmora" / kFile);
    ASSERT_FALSE(store);
    EXPECT_EQ(store.error().kind, LedgerErrorKind::CannotOpen) << store.error().reason;
    EXPECT_EQ(ReadBytes(folder / "Velmora"), "a file");
}

TEST(MissingFolders, AreMadeAndTheLedgerWorks) {
    ScratchFolder folder;
    // Neither share nor Velmora exists yet, so opening has to make two levels of folders.
    const std::filesystem::path file = folder / "share" / "Velmora" / kFile;
    {
        // The block closes the ledger before it is opened again, so the lot found below was read
        // from the file and not from the first opening.
        LedgerResult<LedgerFile> store = LedgerFile::open(file);
        ASSERT_TRUE(store) << store.error().reason;
        ASSERT_TRUE(store->lots().recordLot(SampleLot(1, "2026-03-01 08:00:00")));
    }
    LedgerResult<LedgerFile> store = LedgerFile::open(file);
    ASSERT_TRUE(store) << store.error().reason;
    EXPECT_TRUE(store->lots().lotByNumber("2026-000001"));
}

}  // namespace
}  // namespace velmora::ledger
