// The ledger with other running copies of it (ledger_store_helper): one that holds the file
// locked, two recording at once, one killed with SIGKILL while recording; and on disks that are
// read-only or fill up, made as tmpfs mounts inside a private mount namespace (needs root and
// util-linux's unshare, as on CI; skipped elsewhere).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ledger/lot_keys.hpp"
#include "ledger/storage/backup_contents.hpp"
#include "ledger/storage/ledger_backup.hpp"
#include "ledger/storage/ledger_file.hpp"
#include "ledger/storage/ledger_store.hpp"
#include "ledger/storage/sqlite_connection.hpp"
#include "ledger/storage/ticket_store.hpp"
#include "tests/ledger/storage/child_process.hpp"
#include "tests/ledger/storage/ledger_test_support.hpp"

namespace velmora::ledger {
namespace {

using test::ChildProcess;
using test::RunToEnd;
using test::SampleLot;
using test::ScratchFolder;
using test::TimeInYear;

const std::string kHelper = VELMORA_LEDGER_HELPER;
const std::string kEverything[2] = {"2000-01-01 00:00:00", "2100-01-01 00:00:00"};

std::vector<LotRecord> AllLots(const std::filesystem::path& file) {
    LedgerResult<LedgerFile> store = LedgerFile::open(file);
    if (!store)
        throw std::runtime_error(store.error().reason);
    LedgerResult<std::vector<LotRecord>> lots =
        store->lots().lotsBetween(kEverything[0], kEverything[1]);
    if (!lots)
        throw std::runtime_error(lots.error().reason);
    return lots.value();
}

// The sequence numbers of lot numbers of one year, checked to be of that year.
std::vector<std::int64_t> Sequences(const std::vector<std::string>& numbers, int year) {
    std::vector<std::int64_t> sequences;
    for (const std::string& number : numbers) {
        const std::optional<LotNumber> read = ReadLotNumber(number);
        EXPECT_TRUE(read && read->year == year) << number;
        sequences.push_back(read ? read->sequence : 0);
    }
    return sequences;
}

std::vector<std::int64_t> OneTo(std::int64_t last) {
    std::vector<std::int64_t> all;
    for (std::int64_t i = 1; i <= last; ++i)
        all.push_back(i);
    return all;
}

// --- A second copy holding a write transaction ----------------------------------------------

class SecondCopyHoldingTheLock : public ::testing::TestWithParam<bool> {};

TEST_P(SecondCopyHoldingTheLock, BusyThenTheNextFreeNumber) {
    const bool otherCommits = GetParam();
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    LedgerResult<LedgerFile> store =
        LedgerFile::open(file, LedgerOptions{std::chrono::milliseconds(200)});
    ASSERT_TRUE(store) << store.error().reason;
    ASSERT_TRUE(store->lots().recordLot(SampleLot(1, "2026-01-01 06:00:00")));

    ChildProcess other({kHelper, "hold", file.string(), otherCommits ? "commit" : "rollback"});
    ASSERT_EQ(other.readLine(), "held");
    const LedgerResult<LotRecord> refused =
        store->lots().recordLot(SampleLot(2, "2026-01-01 08:00:00"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, LedgerErrorKind::Busy) << refused.error().reason;
    // Reading does not wait for the writer.
    EXPECT_TRUE(store->lots().lotByNumber("2026-000001"));

    other.writeLine("go");
    EXPECT_EQ(other.readLine(), "released");
    EXPECT_EQ(other.wait(), 0);
    const LedgerResult<LotRecord> recorded =
        store->lots().recordLot(SampleLot(2, "2026-01-01 08:00:00"));
    ASSERT_TRUE(recorded) << recorded.error().reason;
    EXPECT_EQ(recorded->number, otherCommits ? "2026-000003" : "2026-000002");
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondCopyHoldingTheLock, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? "other_commits" : "other_rolls_back";
                         });

// --- Two copies recording at once --------------------------------------------------------------

class TwoCopiesRecording : public ::testing::TestWithParam<bool> {};

TEST_P(TwoCopiesRecording, NumbersConsecutiveNoneTwice) {
    const bool fileExists = GetParam();
    constexpr int kEach = 100;
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    if (fileExists) {
        ASSERT_TRUE(LedgerFile::open(file));
    }

    ChildProcess first(
        {kHelper, "record", file.string(), "2026", "1", std::to_string(kEach), "20000"});
    ChildProcess second(
        {kHelper, "record", file.string(), "2026", "1001", std::to_string(kEach), "20000"});
    const std::vector<std::string> firstNumbers = first.readAllLines();
    const std::vector<std::string> secondNumbers = second.readAllLines();
    ASSERT_EQ(first.wait(), 0);
    ASSERT_EQ(second.wait(), 0);
    ASSERT_EQ(firstNumbers.size(), static_cast<std::size_t>(kEach));
    ASSERT_EQ(secondNumbers.size(), static_cast<std::size_t>(kEach));

    // Each copy's numbers rise; together they are 1 .. 200, each once.
    const std::vector<std::int64_t> a = Sequences(firstNumbers, 2026);
    const std::vector<std::int64_t> b = Sequences(secondNumbers, 2026);
    EXPECT_TRUE(std::is_sorted(a.begin(), a.end()) &&
                std::adjacent_find(a.begin(), a.end()) == a.end());
    EXPECT_TRUE(std::is_sorted(b.begin(), b.end()) &&
                std::adjacent_find(b.begin(), b.end()) == b.end());
    std::vector<std::int64_t> all = a;
    all.insert(all.end(), b.begin(), b.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, OneTo(2 * kEach));

    // Each stored lot is the one its copy recorded under that number.
    const std::vector<LotRecord> lots = AllLots(file);
    ASSERT_EQ(lots.size(), static_cast<std::size_t>(2 * kEach));
    std::set<std::string> reported(firstNumbers.begin(), firstNumbers.end());
    reported.insert(secondNumbers.begin(), secondNumbers.end());
    for (const LotRecord& lot : lots) {
        const long long i = std::stoll(lot.gross) - 1000;
        EXPECT_TRUE(test::SameTexts(lot, SampleLot(i, TimeInYear(2026, i)))) << lot.number;
        EXPECT_TRUE(reported.contains(lot.number)) << lot.number;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoCopiesRecording, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? "file_there" : "both_make_the_file";
                         });

// --- Killed while recording --------------------------------------------------------------------

class KilledWhileRecording : public ::testing::TestWithParam<int> {};

TEST_P(KilledWhileRecording, EveryReportedLotIsThereAndNumbersStayConsecutive) {
    const int reportsBeforeKill = GetParam();
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    std::vector<std::string> reported;
    {
        ChildProcess recorder({kHelper, "record", file.string(), "2026", "1", "0", "5000"});
        for (int i = 0; i < reportsBeforeKill; ++i) {
            const std::optional<std::string> line = recorder.readLine();
            ASSERT_TRUE(line);
            reported.push_back(*line);
        }
        recorder.kill();
        for (const std::string& line : recorder.readAllLines())
            reported.push_back(line);  // written before it died
        EXPECT_EQ(recorder.wait(), -9);
    }
    const std::vector<std::int64_t> reportedSequences = Sequences(reported, 2026);
    EXPECT_EQ(reportedSequences, OneTo(static_cast<std::int64_t>(reported.size())));

    // Opening checks the file (quick_check); every reported lot is there, and at most the one
    // whose commit returned just before the kill besides.
    const std::vector<LotRecord> lots = AllLots(file);
    std::vector<std::string> stored;
    for (const LotRecord& lot : lots) {
        stored.push_back(lot.number);
        const long long i = std::stoll(lot.gross) - 1000;
        EXPECT_TRUE(test::SameTexts(lot, SampleLot(i, TimeInYear(2026, i)))) << lot.number;
    }
    const std::vector<std::int64_t> storedSequences = Sequences(stored, 2026);
    EXPECT_EQ(storedSequences, OneTo(static_cast<std::int64_t>(stored.size())));
    EXPECT_GE(stored.size(), reported.size());
    EXPECT_LE(stored.size(), reported.size() + 1);

    // The next lot takes the next number.
    LedgerResult<LedgerFile> store = LedgerFile::open(file);
    ASSERT_TRUE(store);
    const LedgerResult<LotRecord> next =
        store->lots().recordLot(SampleLot(999, "2026-02-01 08:00:00"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->number, LotNumberText({2026, static_cast<std::int64_t>(stored.size()) + 1}));
}

INSTANTIATE_TEST_SUITE_P(Cases, KilledWhileRecording, ::testing::Values(1, 7, 40));

// --- Killed between a truck's two weighings ---------------------------------------------------

TEST(KilledBetweenWeighings, TheTicketOnSiteIsThereAndClosesByPlate) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    std::string number;
    {
        ChildProcess weigher(
            {kHelper, "weigh", file.string(), "吉A12345", "36540", "2026-12-16 08:10:00"});
        const std::optional<std::string> line = weigher.readLine();
        ASSERT_TRUE(line);
        number = *line;
        weigher.kill();
        EXPECT_EQ(weigher.wait(), -9);
    }
    EXPECT_EQ(number, "B2026-000001");
    // Opened again as on the next start: the ticket is on site with its gross weighing.
    LedgerResult<LedgerFile> opened = LedgerFile::open(file);
    ASSERT_TRUE(opened) << opened.error().reason;
    TicketStore& store = opened->tickets();
    LedgerResult<std::vector<WeighTicket>> onSite = store.ticketsOnSite();
    ASSERT_TRUE(onSite);
    ASSERT_EQ(onSite->size(), 1U);
    EXPECT_EQ(onSite->front().number, number);
    EXPECT_EQ(onSite->front().plate, "吉A12345");
    EXPECT_EQ(onSite->front().gross.kilograms, "36540");
    EXPECT_EQ(onSite->front().gross.weighedAt, "2026-12-16 08:10:00");
    const LedgerResult<WeighTicket> closed = store.closeTicket(
        "吉A12345", Weighing{"14200", std::string(kTypedOrigin), "", "2026-12-16 08:40:00"});
    ASSERT_TRUE(closed) << closed.error().reason;
    EXPECT_EQ(closed->number, number);
    EXPECT_EQ(closed->state, TicketState::Finished);
}

// --- Killed while recording a lot from a weigh ticket ----------------------------------------

// A finished ticket B2026-000001 in a new file, and a trigger that stops the recording copy
// (ledger_store_helper record-ticket) at one of the two writes of a lot from a ticket.
void MakeTicketAndTrigger(const std::filesystem::path& file, const std::string& trigger) {
    {
        LedgerResult<LedgerFile> opened = LedgerFile::open(file);
        ASSERT_TRUE(opened) << opened.error().reason;
        EXPECT_EQ(test::FinishedTicket(opened.value(), "吉A12345", "2026-12-16 08:10:00"),
                  "B2026-000001");
    }
    if (!trigger.empty()) {
        SqliteConnection connection = SqliteConnection::open(file, SqliteConnection::Missing::Fail);
        connection.execute(trigger);
    }
}

struct TicketKillCase {
    const char* name;
    const char* trigger;
};

std::ostream& operator<<(std::ostream& out, const TicketKillCase& c) {
    return out << c.name;
}

class KilledWhileRecordingFromATicket : public ::testing::TestWithParam<TicketKillCase> {};

TEST_P(KilledWhileRecordingFromATicket, NeitherTheLotNorItsNumberOnTheTicket) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    MakeTicketAndTrigger(file, GetParam().trigger);
    {
        ChildProcess recorder(
            {kHelper, "record-ticket", file.string(), "B2026-000001", "2026-12-16 09:00:00"});
        ASSERT_EQ(recorder.readLine(), "paused");
        recorder.kill();
        EXPECT_EQ(recorder.wait(), -9);
    }
    {
        // Opened as on the next start.
        LedgerResult<LedgerFile> opened = LedgerFile::open(file);
        ASSERT_TRUE(opened) << opened.error().reason;
        const LedgerResult<std::vector<LotRecord>> lots =
            opened->lots().lotsBetween(kEverything[0], kEverything[1]);
        ASSERT_TRUE(lots) << lots.error().reason;
        EXPECT_TRUE(lots->empty());
        const LedgerResult<WeighTicket> ticket = opened->tickets().ticketByNumber("B2026-000001");
        ASSERT_TRUE(ticket) << ticket.error().reason;
        EXPECT_EQ(ticket->lotNumber, "");
    }
    // Recorded again without the trigger (its function is the helper's), the lot takes the
    // first number and the ticket learns it.
    SqliteConnection::open(file, SqliteConnection::Missing::Fail)
        .execute("DROP TRIGGER stop_recording");
    LedgerResult<LedgerFile> opened = LedgerFile::open(file);
    ASSERT_TRUE(opened) << opened.error().reason;
    LotEntry lot = SampleLot(1, "2026-12-16 09:00:00");
    lot.ticketNumber = "B2026-000001";
    const LedgerResult<LotRecord> recorded = opened->lots().recordLot(lot);
    ASSERT_TRUE(recorded) << recorded.error().reason;
    EXPECT_EQ(recorded->number, "2026-000001");
    EXPECT_EQ(opened->tickets().ticketByNumber("B2026-000001")->lotNumber, "2026-000001");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KilledWhileRecordingFromATicket,
    ::testing::Values(
        TicketKillCase{"after_the_lot_is_written",
                       "CREATE TRIGGER stop_recording AFTER INSERT ON lot "
                       "BEGIN SELECT velmora_pause(); END"},
        TicketKillCase{"after_the_ticket_is_written",
                       "CREATE TRIGGER stop_recording AFTER UPDATE OF lot_number ON weigh_ticket "
                       "BEGIN SELECT velmora_pause(); END"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingFromATicketInAnotherCopy, BothTheLotAndItsNumberOnTheTicket) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    MakeTicketAndTrigger(file, "");
    const test::Finished run =
        RunToEnd({kHelper, "record-ticket", file.string(), "B2026-000001", "2026-12-16 09:00:00"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, std::vector<std::string>{"2026-000001"});
    LedgerResult<LedgerFile> opened = LedgerFile::open(file);
    ASSERT_TRUE(opened) << opened.error().reason;
    const LedgerResult<LotRecord> lot = opened->lots().lotByNumber("2026-000001");
    ASSERT_TRUE(lot) << lot.error().reason;
    EXPECT_EQ(lot->ticketNumber, "B2026-000001");
    EXPECT_EQ(opened->tickets().ticketByNumber("B2026-000001")->lotNumber, "2026-000001");
}

// --- A backup while another copy records -------------------------------------------------------

// Each backup taken while another copy records opens, passes the check, and holds the first
// lots that copy recorded, each as it was made and without a gap: the ledger at one moment. The
// other copy is never held up.
TEST(BackupWhileRecording, EachBackupOpensPassesTheCheckAndHoldsWholeLots) {
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    ASSERT_TRUE(LedgerFile::open(file));
    ChildProcess recorder({kHelper, "record", file.string(), "2026", "1", "0", "5000"});
    std::size_t reported = 0;
    const auto readReports = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_TRUE(recorder.readLine()) << "the other copy stopped recording";
            ++reported;
        }
    };
    readReports(20);
    std::size_t previous = 0;
    for (int k = 0; k < 5; ++k) {
        const std::size_t reportedBefore = reported;
        const LedgerResult<LedgerBackup> backup =
            TakeBackup(file, BackupFolderOf(file), "2026-12-16 20:30:0" + std::to_string(k));
        ASSERT_TRUE(backup) << backup.error().reason;
        readReports(10);  // the other copy goes on recording

        const LedgerResult<BackupContents> contents = ReadBackup(backup->file);
        ASSERT_TRUE(contents) << contents.error().reason;
        const std::vector<LotRecord>& lots = contents->lots;
        EXPECT_GE(lots.size(), reportedBefore);
        EXPECT_GE(lots.size(), previous);
        previous = lots.size();
        std::vector<std::string> numbers;
        for (const LotRecord& lot : lots) {
            numbers.push_back(lot.number);
            const long long i = std::stoll(lot.gross) - 1000;
            EXPECT_TRUE(test::SameTexts(lot, SampleLot(i, TimeInYear(2026, i)))) << lot.number;
        }
        EXPECT_EQ(Sequences(numbers, 2026), OneTo(static_cast<std::int64_t>(lots.size())));
    }
    recorder.kill();
    EXPECT_EQ(recorder.wait(), -9);
    EXPECT_EQ(ListBackups(BackupFolderOf(file)).size(), 5u);
}

// --- Read-only and full disks in a private mount namespace --------------------------------

// Runs a shell script as root in a private mount namespace, with $1 a fresh folder to mount on
// and $2 the helper program; the script's output lines and exit code.
test::Finished RunInNamespace(const std::filesystem::path& disk, const std::string& script) {
    return RunToEnd({"unshare", "-m", "sh", "-c", script, "sh", disk.string(), kHelper});
}

class InMountNamespace : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(folder_ / "disk");
        const test::Finished probe =
            RunInNamespace(folder_ / "disk", "mount -t tmpfs -o size=16k tmpfs \"$1\" && echo ok");
        if (probe.exitCode != 0 || probe.lines != std::vector<std::string>{"ok"})
            GTEST_SKIP() << "cannot mount a tmpfs in a private mount namespace (needs root and "
                            "util-linux unshare)";
    }
    std::filesystem::path disk() const { return folder_ / "disk"; }

    ScratchFolder folder_;
};

struct ReadOnlyCase {
    const char* name;
    const char* script;
    std::vector<std::string> output;
};

std::ostream& operator<<(std::ostream& out, const ReadOnlyCase& c) {
    return out << c.name;
}

class ReadOnlyDisk : public InMountNamespace, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyDisk, RefusedAsReadOnlyAndNothingLost) {
    const test::Finished run = RunInNamespace(disk(), GetParam().script);
    EXPECT_EQ(run.lines, GetParam().output);
    EXPECT_EQ(run.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyDisk,
    ::testing::Values(
        ReadOnlyCase{"new_file_on_a_read_only_disk",
                     R"(mount -t tmpfs tmpfs "$1" && mount -o remount,ro "$1" || exit 9
                        "$2" record "$1/ledger.sqlite3" 2026 1 1 1000
                        ls "$1")",
                     {"error ReadOnly"}},
        ReadOnlyCase{"missing_folder_on_a_read_only_disk",
                     R"(mount -t tmpfs tmpfs "$1" && mount -o remount,ro "$1" || exit 9
                        "$2" record "$1/Velmora/ledger.sqlite3" 2026 1 1 1000
                        ls "$1")",
                     {"error ReadOnly"}},
        ReadOnlyCase{"ledger_on_a_disk_made_read_only",
                     R"(mount -t tmpfs tmpfs "$1" || exit 9
                        "$2" record "$1/ledger.sqlite3" 2026 1 2 1000
                        mount -o remount,ro "$1" || exit 9
                        "$2" record "$1/ledger.sqlite3" 2026 3 1 1000
                        "$2" list "$1/ledger.sqlite3"
                        mount -o remount,rw "$1" || exit 9
                        "$2" list "$1/ledger.sqlite3"
                        "$2" record "$1/ledger.sqlite3" 2026 3 1 1000)",
                     {"2026-000001", "2026-000002", "error ReadOnly", "error ReadOnly", "lots 2",
                      "2026-000001 recorded", "2026-000002 recorded", "2026-000003"}},
        ReadOnlyCase{"read_only_file_in_a_writable_folder",
                     R"(mount -t tmpfs tmpfs "$1" || exit 9
                        "$2" record "$1/ledger.sqlite3" 2026 1 2 1000
                        mount --bind "$1/ledger.sqlite3" "$1/ledger.sqlite3" &&
                          mount -o remount,bind,ro "$1/ledger.sqlite3" || exit 9
                        "$2" record "$1/ledger.sqlite3" 2026 3 1 1000
                        umount "$1/ledger.sqlite3" || exit 9
                        "$2" record "$1/ledger.sqlite3" 2026 3 1 1000)",
                     {"2026-000001", "2026-000002", "error ReadOnly", "2026-000003"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A tmpfs of 512 kB: twenty lots, then a filler file that leaves 128 kB, then lots until the
// disk is full; the ledger is listed on the full disk, and once the filler is gone one more lot
// is recorded.
TEST_F(InMountNamespace, DiskFillingUpWhileRecording) {
    const test::Finished run = RunInNamespace(disk(), R"(
        mount -t tmpfs -o size=512k tmpfs "$1" || exit 9
        "$2" record "$1/ledger.sqlite3" 2026 1 20 1000 || exit 8
        echo --
        dd if=/dev/zero of="$1/filler" bs=4096 2>/dev/null
        truncate -s -128k "$1/filler" || exit 9
        "$2" record "$1/ledger.sqlite3" 2026 21 0 1000
        echo --
        "$2" list "$1/ledger.sqlite3"
        echo --
        rm "$1/filler"
        "$2" record "$1/ledger.sqlite3" 2026 1000 1 1000)");
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::vector<std::string>> parts(1);
    for (const std::string& line : run.lines) {
        if (line == "--")
            parts.emplace_back();
        else
            parts.back().push_back(line);
    }
    ASSERT_EQ(parts.size(), 4u) << ::testing::PrintToString(run.lines);
    EXPECT_EQ(parts[0].size(), 20u);

    // Some lots fit before the disk is full; the one that did not is not recorded.
    std::vector<std::string> whileFilling = parts[1];
    ASSERT_FALSE(whileFilling.empty());
    EXPECT_EQ(whileFilling.back(), "error DiskFull");
    whileFilling.pop_back();
    EXPECT_FALSE(whileFilling.empty()) << "the disk was full before the first lot";
    const std::size_t recorded = 20 + whileFilling.size();

    // On the full disk the file opens with every lot recorded before, numbered without gaps.
    ASSERT_FALSE(parts[2].empty());
    EXPECT_EQ(parts[2][0], "lots " + std::to_string(recorded));
    std::vector<std::string> listed;
    for (std::size_t i = 1; i < parts[2].size(); ++i) {
        EXPECT_TRUE(parts[2][i].ends_with(" recorded")) << parts[2][i];
        listed.push_back(parts[2][i].substr(0, parts[2][i].find(' ')));
    }
    EXPECT_EQ(Sequences(listed, 2026), OneTo(static_cast<std::int64_t>(recorded)));

    EXPECT_EQ(parts[3], std::vector<std::string>{
                            LotNumberText({2026, static_cast<std::int64_t>(recorded) + 1})});
}

// A backup into a tmpfs with 16 kB left: refused as a full disk with its reason, no part of it
// left there, and the ledger (on another disk) records the next lot.
TEST_F(InMountNamespace, BackupIntoAFullDiskFailsAndRecordingGoesOn) {
    const std::filesystem::path ledger = folder_ / "ledger.sqlite3";
    const test::Finished run = RunToEnd({"unshare", "-m", "sh", "-c", R"(
        mount -t tmpfs -o size=512k tmpfs "$1" || exit 9
        dd if=/dev/zero of="$1/filler" bs=4096 2>/dev/null
        truncate -s -16k "$1/filler" || exit 9
        "$2" record "$3" 2026 1 300 1000 >/dev/null || exit 8
        "$2" backup "$3" "$1/backups" "2026-12-16 20:30:05"
        ls -A "$1/backups"
        "$2" record "$3" 2026 301 1 1000)",
                                         "sh", disk().string(), kHelper, ledger.string()});
    ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
    ASSERT_EQ(run.lines.size(), 3u) << ::testing::PrintToString(run.lines);
    EXPECT_EQ(run.lines[0], "error DiskFull");
    EXPECT_EQ(run.lines[1], "reason 备份未能完成：备份文件夹“" + (disk() / "backups").string() +
                                "”所在的磁盘空间不足。");
    EXPECT_EQ(run.lines[2], "2026-000301");
}

}  // namespace
}  // namespace velmora::ledger
