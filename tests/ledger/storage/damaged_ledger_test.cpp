// A ledger damaged on disk: the newest good backup found for it, the lots since that backup
// counted from what of the damaged file can still be read, and the backup put in its place while
// the damaged file is kept byte for byte.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ledger/storage/damaged_ledger.hpp"
#include "ledger/storage/ledger_backup.hpp"
#include "ledger/storage/ledger_file.hpp"
#include "ledger/storage/ledger_store.hpp"
#include "tests/ledger/storage/ledger_test_support.hpp"

namespace velmora::ledger {
namespace {

using test::FolderEntries;
using test::ReadBytes;
using test::SampleLot;
using test::ScratchFolder;
using test::TimeInYear;

constexpr const char* kAll[2] = {"2000-01-01 00:00:00", "2100-01-01 00:00:00"};

// A ledger of lots 1 .. `backedUp` with a backup of them taken at `takenAt`, then lots up to
// `last` recorded after it; closed, so its log is in the file.
LedgerBackup LedgerWithBackup(const std::filesystem::path& file, long long backedUp, long long last,
                              const std::string& takenAt) {
    LedgerResult<LedgerFile> store = LedgerFile::open(file);
    EXPECT_TRUE(store) << store.error().reason;
    for (long long i = 1; i <= last; ++i) {
        EXPECT_TRUE(store->lots().recordLot(SampleLot(i, TimeInYear(2026, i))));
        if (i == backedUp) {
            LedgerResult<LedgerBackup> backup = TakeBackup(file, BackupFolderOf(file), takenAt);
            EXPECT_TRUE(backup) << backup.error().reason;
        }
    }
    return ListBackups(BackupFolderOf(file)).front();
}

struct DamageCase {
    const char* name;
    // What is overwritten: the root page of this table or index, or (empty) the file's header.
    const char* rootOf;
    bool lotsStillCounted;
};

std::ostream& operator<<(std::ostream& out, const DamageCase& c) {
    return out << c.name;
}

class DamagedLedger : public ::testing::TestWithParam<DamageCase> {};

// The file fails its check at opening, left as it was; the backup is found and the lots
// after it are counted when the lot table can still be read, and said unknown otherwise.
TEST_P(DamagedLedger, RefusedAndTheLotsSinceTheBackupCountedWhereReadable) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    LedgerWithBackup(file, 200, 260, "2026-12-16 08:00:00");
    const std::string rootOf = GetParam().rootOf;
    if (rootOf.empty())
        test::DamageBytes(file, 0, 100);
    else
        test::DamagePage(file, test::RootPageOf(file, rootOf));
    const std::string damagedBytes = ReadBytes(file);
    const std::vector<std::string> entries = FolderEntries(folder.path());

    LedgerResult<LedgerFile> opened = LedgerFile::open(file);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, LedgerErrorKind::Corrupt) << opened.error().reason;

    const std::filesystem::path folders[] = {BackupFolderOf(file)};
    const std::optional<GoodBackup> good = NewestGoodBackup(folders);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->backup.takenAt, "2026-12-16 08:00:00");
    EXPECT_EQ(good->contents.lots.size(), 200u);
    EXPECT_EQ(LastLotId(good->contents.lots), 200);

    const std::optional<std::int64_t> since = LotsAfter(file, LastLotId(good->contents.lots));
    if (GetParam().lotsStillCounted)
        EXPECT_EQ(since, std::optional<std::int64_t>{60});
    else
        EXPECT_EQ(since, std::nullopt);
    EXPECT_EQ(ReadBytes(file), damagedBytes);
    EXPECT_EQ(FolderEntries(folder.path()), entries);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedLedger,
                         ::testing::Values(DamageCase{"index_of_times", "lot_by_time", true},
                                           DamageCase{"lot_table", "lot", false},
                                           DamageCase{"file_header", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A newer backup that fails its check is passed over for an older good one, across folders.
TEST(DamagedLedgerBackups, TheNewestGoodBackupOfBothFolders) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    LedgerWithBackup(file, 3, 5, "2026-12-14 08:00:00");
    const std::filesystem::path stick = folder / "stick";
    ASSERT_TRUE(TakeBackup(file, stick, "2026-12-15 08:00:00"));
    ASSERT_TRUE(TakeBackup(file, BackupFolderOf(file), "2026-12-16 08:00:00"));
    test::DamageBytes(BackupFolderOf(file) / "ledger-2026-12-16-080000.sqlite3", 0, 100);

    const std::filesystem::path both[] = {BackupFolderOf(file), stick};
    const std::optional<GoodBackup> good = NewestGoodBackup(both);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->backup.file, stick / "ledger-2026-12-15-080000.sqlite3");
    EXPECT_EQ(good->contents.lots.size(), 5u);

    const std::filesystem::path none[] = {folder / "missing"};
    EXPECT_FALSE(NewestGoodBackup(none));
}

// Accepted: the damaged file moves, unchanged, out of the generations; the ledger is the
// backup's, and the next lot follows the backup's lots.
TEST(DamagedLedgerReplaced, TheBackupInItsPlaceAndTheDamagedFileKept) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    const LedgerBackup backup = LedgerWithBackup(file, 20, 25, "2026-12-16 08:00:00");
    test::DamagePage(file, test::RootPageOf(file, "lot_by_time"));
    const std::string damagedBytes = ReadBytes(file);

    const LedgerResult<std::filesystem::path> kept =
        ReplaceDamagedLedger(backup.file, file, "2026-12-16 21:00:00");
    ASSERT_TRUE(kept) << kept.error().reason;
    EXPECT_EQ(kept.value(), BackupFolderOf(file) / "ledger-2026-12-16-210000-damaged.sqlite3");
    EXPECT_EQ(ReadBytes(kept.value()), damagedBytes);
    // Not a generation: rotation never removes it.
    ASSERT_TRUE(RotateBackups(BackupFolderOf(file), BackupGenerations{1, 0}));
    EXPECT_TRUE(std::filesystem::exists(kept.value()));
    EXPECT_EQ(ListBackups(BackupFolderOf(file)).size(), 1u);

    LedgerResult<LedgerFile> store = LedgerFile::open(file);
    ASSERT_TRUE(store) << store.error().reason;
    const LedgerResult<std::vector<LotRecord>> lots = store->lots().lotsBetween(kAll[0], kAll[1]);
    ASSERT_TRUE(lots);
    ASSERT_EQ(lots->size(), 20u);
    for (long long i = 1; i <= 20; ++i) {
        EXPECT_TRUE(test::SameTexts(lots.value()[static_cast<std::size_t>(i - 1)],
                                    SampleLot(i, TimeInYear(2026, i))))
            << i;
    }
    const LedgerResult<LotRecord> next =
        store->lots().recordLot(SampleLot(21, TimeInYear(2026, 21)));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->number, "2026-000021");
}

// Where the damaged file cannot be moved aside (a file stands where the backup folder would
// be), nothing changes: the damaged ledger stays under its name, byte for byte.
TEST(DamagedLedgerReplaced, RefusedAndNothingChangedWhenItCannotBeKept) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    const std::filesystem::path stick = folder / "stick";
    {
        LedgerResult<LedgerFile> store = LedgerFile::open(file);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->lots().recordLot(SampleLot(1, TimeInYear(2026, 1))));
        ASSERT_TRUE(TakeBackup(file, stick, "2026-12-16 08:00:00"));
    }
    test::DamagePage(file, test::RootPageOf(file, "lot_by_time"));
    const std::string damagedBytes = ReadBytes(file);
    test::WriteBytes(BackupFolderOf(file), "not a folder");

    const LedgerResult<std::filesystem::path> kept = ReplaceDamagedLedger(
        stick / "ledger-2026-12-16-080000.sqlite3", file, "2026-12-16 21:00:00");
    ASSERT_FALSE(kept);
    EXPECT_TRUE(kept.error().reason.starts_with("恢复未能进行，账本未作改动："))
        << kept.error().reason;
    EXPECT_EQ(ReadBytes(file), damagedBytes);
    EXPECT_EQ(FolderEntries(folder.path()),
              (std::vector<std::string>{"ledger.sqlite3", "stick", "备份"}));
}

}  // namespace
}  // namespace velmora::ledger
