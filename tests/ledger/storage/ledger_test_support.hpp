// What the ledger's tests and their helper program share: scratch folders, sample lots, the
// bytes of a file, the names of the error kinds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ledger/ledger_error.hpp"
#include "ledger/lot_record.hpp"
#include "ledger/storage/ledger_file.hpp"

namespace velmora::ledger::test {

// A new empty folder under the current folder (the build tree when run by CTest, so on the same
// disk as the build), removed with its contents at the end.
class ScratchFolder {
  public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// The i-th lot of a stream of test lots (i from 1), recorded at `recordedAt`: its figures
// follow from i, so that a stored lot can be checked against the lot it was made from.
LotEntry SampleLot(long long i, const std::string& recordedAt);

// The i-th sample lot as recorded under the 2024 national rule with impurity and grading: the
// rule's texts, an impurity deduction of 0.9 % of the net weight within the deduction, the
// price used 2.39, the gross taken from the scale and the tare typed. No weigh ticket: a lot's
// ticket must be a finished ticket of the file (FinishedTicket).
LotEntry RuleLot(long long i, const std::string& recordedAt);

// A weigh ticket of `plate` weighed typed at `grossAt`, 36540 kg gross and 14200 kg tare, and
// finished, in the file: its number, for a lot recorded from it. Throws when refused.
std::string FinishedTicket(LedgerFile& file, const std::string& plate, const std::string& grossAt);

// "YYYY-01-01 08:00:00" plus i seconds: times in one year that increase with i.
std::string TimeInYear(int year, long long i);

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// Damage made on purpose, as a failing disk makes it: the page of the file (pages numbered from
// 1, of the page size its header gives) that holds the root of the table or index `name`, and
// `count` bytes at `offset` overwritten with a pattern no page holds. The file must be closed,
// its write-ahead log copied into it.
std::int64_t RootPageOf(const std::filesystem::path& file, const std::string& name);
void DamagePage(const std::filesystem::path& file, std::int64_t page);
void DamageBytes(const std::filesystem::path& file, std::int64_t offset, std::int64_t count);

// The names of the entries of a folder, in UTF-8, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

// "DiskFull", "Busy", ...: how the helper program reports a kind and the tests expect it.
std::string KindName(LedgerErrorKind kind);

// Whether every text of a stored lot is the entry's.
bool SameTexts(const LotEntry& stored, const LotEntry& entry);

}  // namespace velmora::ledger::test
