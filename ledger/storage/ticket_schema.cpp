#include "ledger/storage/ticket_schema.hpp"

#include <string_view>

namespace velmora::ledger {
namespace {

// The weights are plain decimal texts, their origins "scale" or "typed", the frames hexadecimal
// text. A finished ticket has its tare; a voided one its reason and time. stored_tare_date is
// set when the tare was the plate's stored tare.
constexpr std::string_view kWeighTicketTables = R"sql(
CREATE TABLE weigh_ticket (
    id INTEGER PRIMARY KEY,
    year INTEGER NOT NULL CHECK (year BETWEEN 1 AND 9999),
    seq INTEGER NOT NULL CHECK (seq >= 1),
    plate TEXT NOT NULL CHECK (plate <> ''),
    seller TEXT NOT NULL,
    variety TEXT NOT NULL,
    gross TEXT NOT NULL,
    gross_origin TEXT NOT NULL CHECK (gross_origin IN ('scale', 'typed')),
    gross_frame TEXT NOT NULL,
    gross_at TEXT NOT NULL,
    tare TEXT,
    tare_origin TEXT CHECK (tare_origin IN ('scale', 'typed')),
    tare_frame TEXT,
    tare_at TEXT,
    stored_tare_date TEXT,
    state TEXT NOT NULL DEFAULT 'on_site' CHECK (state IN ('on_site', 'finished', 'voided')),
    void_reason TEXT,
    voided_at TEXT,
    lot_number TEXT,
    UNIQUE (year, seq),
    CHECK ((state = 'finished') = (tare IS NOT NULL)),
    CHECK ((state = 'voided') = (void_reason IS NOT NULL AND voided_at IS NOT NULL))
);
CREATE UNIQUE INDEX weigh_ticket_on_site ON weigh_ticket (plate) WHERE state = 'on_site';
CREATE TABLE stored_tare (
    plate TEXT PRIMARY KEY CHECK (plate <> ''),
    tare TEXT NOT NULL,
    origin TEXT NOT NULL CHECK (origin IN ('scale', 'typed')),
    frame TEXT NOT NULL,
    stored_at TEXT NOT NULL
);
)sql";

}  // namespace

void CreateWeighTicketTables(SqliteConnection& connection) {
    connection.execute(kWeighTicketTables);
}

}  // namespace velmora::ledger
