// The buying ledger (收购台账): the recorded lots of the open ledger file (LedgerFile::lots).
//
// The file is written in WAL mode with synchronous=FULL: a lot is recorded once recordLot has
// returned it, and then it survives a killed program and a power failure. Numbers are given per
// year of the recorded time, inside the transaction that stores the lot, so that none is skipped
// or given twice, also with two copies of the program recording at once. A lot recorded from a
// weigh ticket is noted on the ticket in the same transaction.
//
// Not for use from more than one thread at once. All texts are UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/ledger_error.hpp"
#include "ledger/ledger_options.hpp"
#include "ledger/lot_record.hpp"

namespace velmora::ledger {

struct StoreConnection;

// A view on the connection of a LedgerFile, made by it alone, valid while the file lives (also
// after the file is moved).
class LedgerStore {
  public:
    LedgerStore(const LedgerStore&) = delete;
    LedgerStore& operator=(const LedgerStore&) = delete;
    ~LedgerStore();

    const std::filesystem::path& file() const;

    // Stores a lot under the next number of the year of its recorded time and returns it as
    // stored. Refused (InvalidInput) when recordedAt is no local time text or a figure is not
    // in its stored form (FirstUnstoredFigure: "27142.50", not "27,142.50元"). A lot with a
    // ticketNumber is noted on that weigh ticket in the same transaction (WeighTicket::lotNumber);
    // refused when the file has no such ticket (NotFound) or it is not finished (InvalidInput).
    // On any failure nothing is stored, no ticket is changed and no number is used up.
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
    friend class LedgerFile;
    explicit LedgerStore(StoreConnection& store);
    StoreConnection* store_;
};

}  // namespace velmora::ledger
