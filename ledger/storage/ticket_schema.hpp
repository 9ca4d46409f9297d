// The weigh tickets' tables in the ledger file: one schema step of their own.
#pragma once

#include "ledger/storage/sqlite_connection.hpp"

namespace velmora::ledger {

// The step that adds the weigh tickets and the stored tares to a ledger file: the tickets
// numbered per year as (year, seq), at most one on site per plate (a partial unique index), the
// stored tares one per plate. Run inside the migration's transaction.
void CreateWeighTicketTables(SqliteConnection& connection);

}  // namespace velmora::ledger
