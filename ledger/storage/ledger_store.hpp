// The buying ledger (收购台账): recorded lots in one SQLite file.
//
// The file is written in WAL mode with synchronous=FULL: a lot is recorded once recordLot has
// returned it, and then it survives a killed program and a power failure. Numbers are given per
// year of the recorded time, inside the transaction that stores the lot, so that none is skipped
// or given twice, also with two copies of the program recording at once. A file that is damaged,
// not a ledger, or made by a newer program is refused at opening and never written to.
//
// Not for use from more than one thread at once. All texts are UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/ledger_error.hpp"
#include "ledger/ledger_options.hpp"
#include "ledger/lot_record.hpp"

namespace velmora::ledger {

class LedgerStore {
  public:
    // Opens the ledger file, or creates it and its missing folders. Before anything is written
    // the file is checked: a database of another program or of a newer version of this one, a
    // damaged file (PRAGMA quick_check) and a file that is no database are refused and left
    // exactly as they were. Then the file is brought to the current version of the tables.
    static LedgerResult<LedgerStore> open(const std::filesystem::path& file,
                                          const LedgerOptions& options = {});

    LedgerStore(LedgerStore&&) noexcept;
    LedgerStore& operator=(LedgerStore&&) noexcept;
    ~LedgerStore();

    const std::filesystem::path& file() const;

    // Stores a lot under the next number of the year of its recorded time and returns it as
    // stored. Refused (InvalidInput) when recordedAt is no local time text or a figure is not
    // in its stored form (FirstUnstoredFigure: "27142.50", not "27,142.50元"). On any failure
    // nothing is stored and no number is used up.
    LedgerResult<LotRecord> recordLot(const LotEntry& lot);
    // The same for several lots in one transaction, numbered in the order given: all or none.
    LedgerResult<std::vector<LotRecord>> recordLots(std::span<const LotEntry> lots);

    // The lots recorded at from <= time < to (local time texts), ordered by time, then number;
    // voided lots included. A day is from "YYYY-MM-DD 00:00:00" to the next day's.
    LedgerResult<std::vector<LotRecord>> lotsBetween(std::string_view from, std::string_view to);
    // The sellers' names as recorded in the lots of from <= time < to, voided lots included, each
    // once, in the order of their bytes; the empty name left out.
    LedgerResult<std::vector<std::string>> sellersBetween(std::string_view from,
                                                          std::string_view to);
    // The lots of from <= time < to whose seller is exactly `seller`, voided lots included,
    // ordered as lotsBetween orders them.
    LedgerResult<std::vector<LotRecord>> sellerLotsBetween(std::string_view seller,
                                                           std::string_view from,
                                                           std::string_view to);
    LedgerResult<LotRecord> lotByNumber(std::string_view number);
    LedgerResult<LotRecord> lotById(std::int64_t id);

    // Marks a lot voided, with the reason (not empty, not only blanks) and the local time of
    // voiding; it keeps its number and stays in the lists. A voided lot cannot be voided again.
    LedgerResult<LotRecord> voidLot(std::string_view number, std::string_view reason,
                                    std::string_view voidedAt);

  private:
    struct State;
    explicit LedgerStore(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace velmora::ledger
