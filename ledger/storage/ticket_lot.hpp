// A lot recorded from a weigh ticket: its number noted on the ticket, inside the transaction that
// stores the lot (LedgerStore::recordLots), so that the two are written together or not at all.
#pragma once

#include <optional>
#include <string_view>

#include "ledger/ledger_error.hpp"
#include "ledger/storage/sqlite_connection.hpp"

namespace velmora::ledger {

// Notes `lotNumber` on the ticket `ticketNumber` ("B2026-000123") inside the caller's write
// transaction. Refused, with nothing written, when there is no such ticket (NotFound: "没有磅单号
// 为“…”的磅单。") or it is not finished (InvalidInput: "磅单“…”在场，不能入账。"). Throws
// SqliteFailure.
std::optional<LedgerError> NoteLotOnTicket(SqliteConnection& connection,
                                           std::string_view ticketNumber,
                                           std::string_view lotNumber);

}  // namespace velmora::ledger
