// The weigh tickets (过磅单) in the ledger's SQLite file, beside the lots: the tickets of the open
// ledger file (LedgerFile::tickets), on its one connection, WAL with synchronous=FULL. Every change
// is one committed BEGIN IMMEDIATE transaction, so a ticket opened by the gross weighing survives a
// killed program and a power failure, and two copies of the program take turns.
//
// Refusals, each a LedgerError with its Chinese reason:
//   - a weight that is no plain decimal above zero, a plate left empty, a time that is no local
//     time text: InvalidInput;
//   - opening a ticket for a plate that has one on site already: InvalidInput, naming that
//     ticket (a plate is on site once, so that closing by plate finds one ticket, never two);
//   - closing with no ticket on site for the plate or number: NotFound;
//   - a tare that is not below the gross: InvalidInput, the ticket left on site;
//   - closing with the stored tare when the plate has none: NotFound;
//   - voiding without a reason: InvalidInput; voiding a voided ticket: AlreadyVoided.
// A ticket is never deleted. Not for use from more than one thread at once. Texts are UTF-8.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "ledger/ledger_error.hpp"
#include "ledger/weigh_ticket.hpp"

namespace velmora::ledger {

struct StoreConnection;

// A view on the connection of a LedgerFile (LedgerFile::tickets), made by it alone, valid while
// the file lives (also after the file is moved).
class TicketStore {
  public:
    TicketStore(const TicketStore&) = delete;
    TicketStore& operator=(const TicketStore&) = delete;
    ~TicketStore();

    // The gross weighing: a new ticket on site under the next number of the year of its gross
    // time.
    LedgerResult<WeighTicket> openTicket(const TicketOpening& opening);

    // The tare weighing: finds the ticket on site by its number ("B2026-000123") or, when the
    // text is no ticket number, by its plate, and finishes it with `tare`.
    LedgerResult<WeighTicket> closeTicket(std::string_view plateOrNumber, const Weighing& tare);
    // The same with the plate's stored tare, at `closedAt`; the ticket keeps the stored tare's
    // weighing and its date (storedTareDate).
    LedgerResult<WeighTicket> closeWithStoredTare(std::string_view plateOrNumber,
                                                  std::string_view closedAt);

    // Voids a ticket, on site or finished, with the reason (not only blanks) and the time.
    LedgerResult<WeighTicket> voidTicket(std::string_view number, std::string_view reason,
                                         std::string_view voidedAt);

    // The tickets on site, oldest first.
    LedgerResult<std::vector<WeighTicket>> ticketsOnSite();
    LedgerResult<WeighTicket> ticketByNumber(std::string_view number);
    // The ticket on site found as closeTicket finds it.
    LedgerResult<WeighTicket> ticketOnSite(std::string_view plateOrNumber);

    // Stores `tare` as the plate's tare (replacing an earlier one); its time is its date.
    LedgerResult<StoredTare> storeTare(std::string_view plate, const Weighing& tare);
    // The plate's stored tare, or none.
    LedgerResult<std::optional<StoredTare>> storedTare(std::string_view plate);

  private:
    friend class LedgerFile;
    explicit TicketStore(StoreConnection& store);
    StoreConnection* store_;
};

}  // namespace velmora::ledger
