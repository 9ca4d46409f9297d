// Backups of the ledger on real files: taken through the backup API and checked, rotated by
// generations, read back and restored into the live file.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/decimal_sum.hpp"
#include "ledger/storage/backup_contents.hpp"
#include "ledger/storage/ledger_backup.hpp"
#include "ledger/storage/ledger_file.hpp"
#include "ledger/storage/ledger_store.hpp"
#include "tests/ledger/storage/ledger_test_support.hpp"

namespace velmora::ledger {
namespace {

using test::FolderEntries;
using test::SampleLot;
using test::ScratchFolder;
using test::TimeInYear;

// Sample lots are recorded in 2026, so these bounds take in the whole of a test's ledger without
// depending on the times of single lots.
constexpr const char* kAll[2] = {"2000-01-01 00:00:00", "2100-01-01 00:00:00"};

// A function that returns a value cannot use ASSERT, so a failed read is noted by EXPECT and an
// empty list is handed back for the caller to go on with. Voided lots are in the list too: the
// round trip below counts 41 although one of them is void.
std::vector<LotRecord> AllLots(LedgerStore& store) {
    LedgerResult<std::vector<LotRecord>> lots = store.lotsBetween(kAll[0], kAll[1]);
    EXPECT_TRUE(lots) << lots.error().reason;
    return lots ? lots.value() : std::vector<LotRecord>{};
}

// Lots `first` .. `last` of the sample stream recorded in 2026.
void Record(LedgerStore& store, long long first, long long last) {
    // A failed ASSERT returns from this helper only. The test that called it is marked as failed
    // but runs on with fewer lots.
    for (long long i = first; i <= last; ++i)
        ASSERT_TRUE(store.recordLot(SampleLot(i, TimeInYear(2026, i))));
}

// The test's own sum of the gross weights of sample lots first .. last (whole kilograms).
std::string GrossOf(long long first, long long last, long long leftOut = 0) {
    // Plain integers keep this sum independent of the decimal code under test. Sample lot i weighs
    // 1000 + i, and numbers start at 1, so the default leftOut of 0 leaves nothing out. GrossOf(1,
    // 30, 7) is 30000 + 465 - 1007 = 29458.
    long long sum = 0;
    for (long long i = first; i <= last; ++i)
        sum += i == leftOut ? 0 : 1000 + i;
    return std::to_string(sum);
}

// Lots are compared by position, so both lists must be in the same order. State and void reason
// are compared on their own, beside the texts.
void ExpectSameLots(const std::vector<LotRecord>& a, const std::vector<LotRecord>& b) {
    // Must stay fatal: the loop indexes b by the size of a, and a shorter b would be read past its
    // end.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].number, b[i].number);
        EXPECT_TRUE(test::SameTexts(a[i], b[i])) << a[i].number;
        EXPECT_EQ(a[i].state, b[i].state) << a[i].number;
        EXPECT_EQ(a[i].voidReason, b[i].voidReason) << a[i].number;
    }
}

// The u8 literal gives the path its Chinese name from UTF-8 on each platform. A plain literal
// would be read in the system's own encoding on Windows.
TEST(LedgerBackup, FolderBesideTheLedger) {
    EXPECT_EQ(BackupFolderOf(std::filesystem::path("data") / "ledger.sqlite3"),
              std::filesystem::path("data") / std::filesystem::path(u8"备份"));
}

TEST(LedgerBackup, HoldsTheLotsAndTotalsAndPassesTheCheck) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    LedgerResult<LedgerFile> store = LedgerFile::open(file);
    ASSERT_TRUE(store) << store.error().reason;
    Record(store->lots(), 1, 30);
    // In a fresh ledger the number follows the order of recording, so 2026-000007 is sample lot 7,
    // the one GrossOf leaves out below.
    ASSERT_TRUE(store->lots().voidLot("2026-000007", "称错", "2026-03-01 09:00:00"));

    const std::filesystem::path backups = BackupFolderOf(file);
    // The ledger is still open here, so the backup is made beside a live connection. The caller
    // passes the time, which makes the file name predictable: the date stays as it is and 20:30:05
    // becomes 203005.
    const LedgerResult<LedgerBackup> backup = store->takeBackup(backups, "2026-12-16 20:30:05");
    ASSERT_TRUE(backup) << backup.error().reason;
    EXPECT_EQ(backup->file, backups / "ledger-2026-12-16-203005.sqlite3");
    EXPECT_EQ(backup->takenAt, "2026-12-16 20:30:05");
    // One file, nothing half-written or beside it.
    EXPECT_EQ(FolderEntries(backups), std::vector<std::string>{"ledger-2026-12-16-203005.sqlite3"});

    const LedgerResult<BackupContents> contents = ReadBackup(backup->file);
    ASSERT_TRUE(contents) << contents.error().reason;
    EXPECT_EQ(contents->takenAt, "2026-12-16 20:30:05");
    // Nothing is recorded between the backup and this read of the live ledger, so the two lists
    // must agree, the voided lot included.
    ExpectSameLots(contents->lots, AllLots(store->lots()));
    // The list holds 30 lots, but the totals count only the valid ones: 30 - 1 = 29. The gross
    // below leaves out lot 7 in the same way.
    EXPECT_EQ(contents->totals.lotCount, 29);
    EXPECT_EQ(contents->totals.voidedCount, 1);
    EXPECT_EQ(DecimalText(contents->totals.gross, false), GrossOf(1, 30, 7));
    // The ledger goes on recording after its backup.
    EXPECT_TRUE(store->lots().recordLot(SampleLot(31, TimeInYear(2026, 31))));
}

// One way for a backup to fail. The reason is compared by its start only, because what follows can
// hold a path inside the scratch folder, which the table cannot know.
struct RefusedBackupCase {
    const char* name;
    bool ledgerThere;
    bool folderIsAFile;
    const char* time;
    LedgerErrorKind kind;
    const char* reasonStart;
};

// GoogleTest prints a parameter through this operator. Without it a failing case would be shown as
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const RefusedBackupCase& c) {
    return out << c.name;
}

class RefusedBackup : public ::testing::TestWithParam<RefusedBackupCase> {};

TEST_P(RefusedBackup, NamedInChineseAndNothingLeft) {
    const RefusedBackupCase& c = GetParam();
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    // A ledger that is there is backed up from its open file, a missing one by the path.
    std::optional<LedgerFile> opened;
    // The opened file is moved into `opened`, which outlives this block, so the ledger is still
    // open when the backup is taken. Without a ledger the optional stays empty and the free
    // function is called with the path.
    if (c.ledgerThere) {
        LedgerResult<LedgerFile> store = LedgerFile::open(file);
        ASSERT_TRUE(store);
        Record(store->lots(), 1, 3);
        opened.emplace(std::move(store.value()));
    }
    const std::filesystem::path backups = folder / "backups";
    // A plain file under the folder's name makes it impossible to create the folder or to write
    // into it.
    if (c.folderIsAFile)
        test::WriteBytes(backups, "not a folder");
    const LedgerResult<LedgerBackup> backup =
        opened ? opened->takeBackup(backups, c.time) : TakeBackup(file, backups, c.time);
    ASSERT_FALSE(backup);
    EXPECT_EQ(backup.error().kind, c.kind) << backup.error().reason;
    EXPECT_TRUE(backup.error().reason.starts_with(c.reasonStart)) << backup.error().reason;
    // A refused backup may or may not have made its folder, and both are accepted as long as
    // nothing lies in it. If there is no folder, something may exist under that name only where
    // the case put a file there itself.
    if (std::filesystem::is_directory(backups)) {
        EXPECT_EQ(FolderEntries(backups), std::vector<std::string>{});
    } else {
        EXPECT_EQ(std::filesystem::exists(backups), c.folderIsAFile);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedBackup,
    ::testing::Values(RefusedBackupCase{"no_ledger", false, false, "2026-12-16 20:30:05",
                                        LedgerErrorKind::CannotOpen,
                                        "备份未能完成：无法打开或建立账本文件"},
                      RefusedBackupCase{"folder_is_a_file", true, true, "2026-12-16 20:30:05",
                                        LedgerErrorKind::CannotOpen,
                                        "备份未能完成：无法在备份文件夹“"},
                      RefusedBackupCase{"no_time", true, false, "2026-12-16",
                                        LedgerErrorKind::InvalidInput, "备份时间“2026-12-16”"}),
    [](const auto& info) { return std::string(info.param.name); });

// Of eight backups three stay: the last of each of the two newest days (16 December 20:00, 15
// December) and the last of each of the two newest months (December, November). 16 December 20:00
// serves as both day and month, so 8 - 3 = 5 are removed.
TEST(LedgerBackup, RotationKeepsTheGenerationsAndLeavesOtherFiles) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    {
        LedgerResult<LedgerFile> store = LedgerFile::open(file);
        ASSERT_TRUE(store);
        Record(store->lots(), 1, 2);
    }
    const std::filesystem::path backups = folder / "backups";
    // The times hold two backups on one day, several in one month and a month, October, that is
    // too old to keep, so each ground for removal occurs.
    for (const char* time : {"2026-10-05 08:00:00", "2026-10-20 08:00:00", "2026-11-03 08:00:00",
                             "2026-11-30 18:00:00", "2026-12-14 08:00:00", "2026-12-15 08:00:00",
                             "2026-12-16 08:00:00", "2026-12-16 20:00:00"}) {
        ASSERT_TRUE(TakeBackup(file, backups, time)) << time;
    }
    test::WriteBytes(backups / u8"说明.txt", "operator's note");  // named in UTF-8 everywhere
    // By its date alone this file would go: 1 December is neither one of the two newest days nor
    // the last of its month. It must stay because of the ending of its name.
    test::WriteBytes(backups / "ledger-2026-12-01-080000-before-restore.sqlite3", "kept");

    const LedgerResult<std::vector<std::filesystem::path>> removed =
        RotateBackups(backups, BackupGenerations{2, 2});
    ASSERT_TRUE(removed) << removed.error().reason;
    EXPECT_EQ(removed->size(), 5u);
    EXPECT_EQ(
        FolderEntries(backups),
        (std::vector<std::string>{
            "ledger-2026-11-30-180000.sqlite3", "ledger-2026-12-01-080000-before-restore.sqlite3",
            "ledger-2026-12-15-080000.sqlite3", "ledger-2026-12-16-200000.sqlite3", "说明.txt"}));
}

TEST(LedgerRestore, RoundTripGivesTheSameLotsAndTotals) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    const std::filesystem::path backups = BackupFolderOf(file);
    LedgerResult<LedgerFile> store = LedgerFile::open(file);
    ASSERT_TRUE(store);
    Record(store->lots(), 1, 40);
    ASSERT_TRUE(store->lots().voidLot("2026-000011", "重复记录", "2026-03-01 09:00:00"));
    // Taken before the backup and before the later changes, so this list is what the restore has
    // to bring back.
    const std::vector<LotRecord> before = AllLots(store->lots());
    const LedgerTotals totalsBefore = SumLots(before);
    LedgerResult<LedgerBackup> taken = store->takeBackup(backups, "2026-12-16 08:00:00");
    ASSERT_TRUE(taken) << taken.error().reason;
    const LedgerBackup backup = taken.value();
    // Changes after the backup, which the restore takes back.
    Record(store->lots(), 41, 45);
    ASSERT_TRUE(store->lots().voidLot("2026-000003", "称错", "2026-03-02 09:00:00"));

    // Restored on the open file, whose lots and tickets then read the restored file; also
    // after the file is moved.
    const LedgerResult<LedgerBackup> kept =
        store->restoreBackup(backup.file, "2026-12-16 21:00:00");
    ASSERT_TRUE(kept) << kept.error().reason;
    // The call names no folder for the copy of the replaced ledger, which lands in the ledger's
    // own backup folder. Its name carries the time passed in and the ending that rotation leaves
    // alone.
    EXPECT_EQ(kept->file, backups / "ledger-2026-12-16-210000-before-restore.sqlite3");
    LedgerFile restored = std::move(store.value());
    const std::vector<LotRecord> after = AllLots(restored.lots());
    ExpectSameLots(after, before);
    const LedgerTotals totalsAfter = SumLots(after);
    // 40 lots less the voided lot 11. Lots 41 to 45 are gone and lot 3 is valid again, so the
    // gross is 40000 + 820 - 1011 = 39809.
    EXPECT_EQ(totalsAfter.lotCount, 39);
    EXPECT_EQ(DecimalText(totalsAfter.gross, false), GrossOf(1, 40, 11));
    EXPECT_EQ(DecimalText(totalsAfter.payment, false), DecimalText(totalsBefore.payment, false));
    EXPECT_EQ(DecimalText(totalsAfter.netAfter, false), DecimalText(totalsBefore.netAfter, false));
    // The next lot follows the restored ones, also as another opening of the file sees it.
    const LedgerResult<LotRecord> next =
        restored.lots().recordLot(SampleLot(41, TimeInYear(2026, 41)));
    ASSERT_TRUE(next);
    // The numbering goes back with the lots: the next number is 41 again, not 46.
    EXPECT_EQ(next->number, "2026-000041");
    LedgerResult<LedgerFile> again = LedgerFile::open(file);
    ASSERT_TRUE(again) << again.error().reason;
    // The 40 restored lots, the voided one included, and the one just recorded.
    EXPECT_EQ(AllLots(again->lots()).size(), 41u);

    // The file as it was before the restore is kept, with all 45 lots.
    const LedgerResult<BackupContents> previous = ReadBackup(kept->file);
    ASSERT_TRUE(previous) << previous.error().reason;
    EXPECT_EQ(previous->lots.size(), 45u);
    // Lot 11 was voided before the backup and lot 3 after it, and the kept file has both.
    EXPECT_EQ(previous->totals.voidedCount, 2);
}

TEST(LedgerRestore, DamagedBackupIsRefusedAndTheLedgerLeftAsItWas) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    {
        LedgerResult<LedgerFile> store = LedgerFile::open(file);
        ASSERT_TRUE(store);
        Record(store->lots(), 1, 5);
    }
    // Read only after the block above has closed the ledger, when SQLite has copied its log into
    // the file. The reading at the end is also made after closing, so the two can be compared byte
    // for byte.
    const std::string ledgerBytes = test::ReadBytes(file);
    const std::filesystem::path damaged = folder / "ledger-2026-12-16-080000.sqlite3";
    // Two pages' worth of the letter x, which lacks even the header of a database.
    test::WriteBytes(damaged, std::string(8192, 'x'));

    {
        LedgerResult<LedgerFile> store = LedgerFile::open(file);
        ASSERT_TRUE(store);
        const LedgerResult<LedgerBackup> kept =
            store->restoreBackup(damaged, "2026-12-16 21:00:00");
        ASSERT_FALSE(kept);
        EXPECT_EQ(kept.error().kind, LedgerErrorKind::Corrupt) << kept.error().reason;
        EXPECT_TRUE(kept.error().reason.starts_with("恢复未能进行，账本未作改动："))
            << kept.error().reason;
        // The file stays open and in use.
        EXPECT_EQ(AllLots(store->lots()).size(), 5u);
    }
    EXPECT_EQ(test::ReadBytes(file), ledgerBytes);
    // The refusal has to come before the current ledger is set aside: not even the backup folder
    // has been made.
    EXPECT_FALSE(std::filesystem::exists(BackupFolderOf(file)));
}

}  // namespace
}  // namespace velmora::ledger
