// The weigh tickets' operations on the open ledger file.
#include "ledger/storage/ticket_store.hpp"

#include <new>
#include <string>
#include <utility>

#include "ledger/lot_keys.hpp"
#include "ledger/storage/ledger_failure.hpp"
#include "ledger/storage/sqlite_connection.hpp"
#include "ledger/storage/store_connection.hpp"
#include "ledger/storage/ticket_lot.hpp"

namespace velmora::ledger {
namespace {

// The columns that ReadTicket reads, in its order.
#define VELMORA_TICKET_COLUMNS                                                                  \
    "id, year, seq, plate, seller, variety, gross, gross_origin, gross_frame, gross_at, tare, " \
    "tare_origin, tare_frame, tare_at, stored_tare_date, state, void_reason, voided_at, "       \
    "lot_number"

// Keeps the weigh tickets and stored tares in the ledger's SQLite file. What can be checked
// without the database is refused first; the rest of a TicketStore operation runs as a lambda
// under TicketRows::guarded, which reopens a closed connection and turns SqliteFailure into a
// LedgerError. Writers end a leftover transaction, take a WriteTransaction, read and change rows
// under its lock, read the result back and commit last, so that returning an error or throwing
// earlier rolls everything back. NoteLotOnTicket instead joins its caller's transaction and lets
// SqliteFailure through.
constexpr std::string_view kSelectByNumber =
    "SELECT " VELMORA_TICKET_COLUMNS " FROM weigh_ticket WHERE year = ?1 AND seq = ?2";
constexpr std::string_view kSelectById =
    "SELECT " VELMORA_TICKET_COLUMNS " FROM weigh_ticket WHERE id = ?1";
// Gives one row at most, as the partial unique index weigh_ticket_on_site allows a plate only one
// ticket in this state.
constexpr std::string_view kSelectOnSiteByPlate =
    "SELECT " VELMORA_TICKET_COLUMNS " FROM weigh_ticket WHERE plate = ?1 AND state = 'on_site'";
// Ordered by the text of gross_at; year and seq settle the order of tickets weighed in the same
// second.
constexpr std::string_view kSelectOnSite = "SELECT " VELMORA_TICKET_COLUMNS
                                           " FROM weigh_ticket WHERE state = 'on_site' ORDER BY "
                                           "gross_at, year, seq";

#undef VELMORA_TICKET_COLUMNS

// The table's CHECK admits three states, so what is left at the end is 'on_site'. A state added to
// the schema needs a branch here, or it would read as on site.
TicketState StateOf(const std::string& text) {
    if (text == "finished")
        return TicketState::Finished;
    if (text == "voided")
        return TicketState::Voided;
    return TicketState::OnSite;
}

// Columns are read by position: 6 to 9 are the gross weighing, 10 to 13 the tare. A change to the
// column list has to be matched here, since a shifted column would be read as its neighbour
// without an error.
WeighTicket ReadTicket(const SqliteStatement& row) {
    WeighTicket ticket;
    ticket.id = row.columnInteger(0);
    ticket.number =
        TicketNumberText({static_cast<int>(row.columnInteger(1)), row.columnInteger(2)});
    ticket.plate = row.columnText(3);
    ticket.seller = row.columnText(4);
    ticket.variety = row.columnText(5);
    ticket.gross = {row.columnText(6), row.columnText(7), row.columnText(8), row.columnText(9)};
    // The tare weight alone decides whether there is a tare, because columnText could not tell
    // NULL from an empty text. The nullable texts further down do read as empty when NULL.
    if (!row.columnIsNull(10)) {
        ticket.tare = Weighing{row.columnText(10), row.columnText(11), row.columnText(12),
                               row.columnText(13)};
    }
    ticket.storedTareDate = row.columnText(14);
    ticket.state = StateOf(row.columnText(15));
    ticket.voidReason = row.columnText(16);
    ticket.voidedAt = row.columnText(17);
    ticket.lotNumber = row.columnText(18);
    return ticket;
}

// Whether a text holds something besides blanks (ASCII white space, the ideographic space).
bool HasWords(std::string_view text) {
    while (!text.empty()) {
        // The ideographic space is three bytes in UTF-8 and is removed whole. Testing only its
        // first byte would also hit other characters that begin with E3. A text of one such space
        // and a tab ends empty and gives false.
        if (text.starts_with("\xE3\x80\x80"))
            text.remove_prefix(3);
        else if (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))
            text.remove_prefix(1);
        else
            return true;
    }
    return false;
}

// Reports the first problem found, in the order weight, origin, time; `what` opens the message, as
// in "毛重". The raw frame is not examined.
std::optional<LedgerError> CheckWeighing(const Weighing& weighing, const char* what) {
    if (!IsWeightText(weighing.kilograms)) {
        return InvalidInputError(std::string(what) + "“" + weighing.kilograms +
                                 "”不是大于零的公斤数。");
    }
    // Refused here with a readable message; the tables' CHECK would otherwise stop an unknown
    // origin as a constraint failure.
    if (weighing.origin != kScaleOrigin && weighing.origin != kTypedOrigin)
        return InvalidInputError(std::string(what) + "的来源“" + weighing.origin + "”不明。");
    if (!IsLocalTimeText(weighing.weighedAt)) {
        return InvalidInputError(std::string(what) + "的时间“" + weighing.weighedAt +
                                 "”不是“年-月-日 时:分:秒”格式的时间。");
    }
    return std::nullopt;
}

// One message covers a missing, a finished and a voided ticket, because onSite returns nothing for
// each of them.
LedgerError NoTicketOnSite(std::string_view plateOrNumber) {
    return LedgerError{LedgerErrorKind::NotFound,
                       "没有车号或磅单号为“" + std::string(plateOrNumber) +
                           "”的在场磅单：这辆车还没有过毛重，或它的磅单已经完成或作废。"};
}

// Used both for a number that cannot be read and for one that has no row.
LedgerError NoTicket(std::string_view number) {
    return LedgerError{LedgerErrorKind::NotFound,
                       "没有磅单号为“" + std::string(number) + "”的磅单。"};
}

// Completes guarded's message when memory runs out: "内存不足，磅单操作未能完成。"
constexpr std::string_view kWork = "磅单操作";

// One operation's hold on the file's connection.
struct TicketRows : StoreRows {
    // Can be built while the connection is still closed: the base keeps a reference to the store's
    // connection object, and reopening assigns into that same object. The queries below belong
    // inside guarded, after it has made sure the connection is open.
    explicit TicketRows(StoreConnection& file) : StoreRows(file, kWork) {}

    // Lets a writer return the row as the database holds it, defaults included. It runs in the
    // writer's transaction, so a missing row means a failed write and is thrown, not returned as
    // NotFound.
    WeighTicket byId(std::int64_t id) {
        SqliteStatement select = connection.prepare(kSelectById);
        select.bind(1, id);
        if (!select.step())
            throw SqliteFailure(SQLITE_ERROR, 0, "the ticket just written is missing");
        return ReadTicket(select);
    }

    // Finds the ticket in any state; year and seq are unique together, so one step is enough.
    std::optional<WeighTicket> byNumber(const TicketNumber& key) {
        SqliteStatement select = connection.prepare(kSelectByNumber);
        select.bind(1, std::int64_t{key.year});
        select.bind(2, key.sequence);
        if (!select.step())
            return std::nullopt;
        return ReadTicket(select);
    }

    // The ticket on site by number, else by plate.
    std::optional<WeighTicket> onSite(std::string_view plateOrNumber) {
        // A text that reads as a ticket number is looked up only as a number: if that ticket is
        // not on site, the search ends without trying the text as a plate.
        if (const std::optional<TicketNumber> key = ReadTicketNumber(plateOrNumber)) {
            std::optional<WeighTicket> ticket = byNumber(*key);
            if (ticket && ticket->state == TicketState::OnSite)
                return ticket;
            return std::nullopt;
        }
        SqliteStatement select = connection.prepare(kSelectOnSiteByPlate);
        // openTicket stores plates in their normalized form, so the same normalization is needed
        // here for the comparison to match.
        select.bind(1, NormalizedPlate(plateOrNumber));
        if (!select.step())
            return std::nullopt;
        return ReadTicket(select);
    }

    // Expects a plate already normalized and compares it as it stands.
    std::optional<StoredTare> tareOf(const std::string& plate) {
        SqliteStatement select = connection.prepare(
            "SELECT tare, origin, frame, stored_at FROM stored_tare WHERE plate = ?1");
        select.bind(1, plate);
        if (!select.step())
            return std::nullopt;
        return StoredTare{plate,
                          {select.columnText(0), select.columnText(1), select.columnText(2),
                           select.columnText(3)}};
    }

    // Finishes `ticket` with `tare` inside the caller's transaction.
    LedgerResult<WeighTicket> finish(const WeighTicket& ticket, const Weighing& tare,
                                     std::string_view storedTareDate) {
        // Tested before any write. The refusal is returned, not thrown, so the caller has to look
        // at the result before it commits.
        if (!TareBelowGross(tare.kilograms, ticket.gross.kilograms)) {
            return InvalidInputError("皮重 " + tare.kilograms + " 公斤不小于毛重 " +
                                     ticket.gross.kilograms + " 公斤（磅单 " + ticket.number +
                                     "，车号 " + ticket.plate + "），不能结单。");
        }
        // State and tare change in one UPDATE because the table's CHECK ties 'finished' to a tare
        // that is not NULL; two separate updates would break it in between. The condition on the
        // state leaves the row alone if it is no longer on site.
        SqliteStatement update = connection.prepare(
            "UPDATE weigh_ticket SET state = 'finished', tare = ?1, tare_origin = ?2, "
            "tare_frame = ?3, tare_at = ?4, stored_tare_date = ?5 "
            "WHERE id = ?6 AND state = 'on_site'");
        update.bind(1, tare.kilograms);
        update.bind(2, tare.origin);
        update.bind(3, tare.rawFrame);
        update.bind(4, tare.weighedAt);
        // SQLite treats a parameter that was never bound as NULL, while binding the empty text
        // would store ''.
        if (!storedTareDate.empty())
            update.bind(5, storedTareDate);  // else NULL: weighed, not stored
        update.bind(6, ticket.id);
        // The step has to come first: changes() counts the rows of the last completed write.
        // Anything but one row means that the ticket read before is not the one changed.
        if (update.step() || connection.changes() != 1)
            throw SqliteFailure(SQLITE_ERROR, 0, "the ticket to finish was not changed");
        return byId(ticket.id);
    }
};

}  // namespace

// Neither begins nor commits a transaction, so after an error or exception it is the caller who
// must roll back. A lot number already on the ticket is replaced.
std::optional<LedgerError> NoteLotOnTicket(SqliteConnection& connection,
                                           std::string_view ticketNumber,
                                           std::string_view lotNumber) {
    const std::optional<TicketNumber> key = ReadTicketNumber(ticketNumber);
    if (!key)
        return NoTicket(ticketNumber);
    SqliteStatement select = connection.prepare(kSelectByNumber);
    select.bind(1, std::int64_t{key->year});
    select.bind(2, key->sequence);
    if (!select.step())
        return NoTicket(ticketNumber);
    const WeighTicket ticket = ReadTicket(select);
    // Ends the read before the same table is updated. The ticket stays usable, as ReadTicket
    // copied its texts.
    select.reset();
    if (ticket.state != TicketState::Finished) {
        return InvalidInputError("磅单“" + ticket.number + "”" +
                                 std::string(TicketStateText(ticket.state)) + "，不能入账。");
    }
    SqliteStatement update =
        connection.prepare("UPDATE weigh_ticket SET lot_number = ?1 WHERE id = ?2");
    update.bind(1, lotNumber);
    update.bind(2, ticket.id);
    if (update.step() || connection.changes() != 1)
        throw SqliteFailure(SQLITE_ERROR, 0, "the ticket was not changed");
    return std::nullopt;
}

// The store is borrowed, not owned, and has to outlive this object.
TicketStore::TicketStore(StoreConnection& store) : store_(&store) {}
TicketStore::~TicketStore() = default;

LedgerResult<WeighTicket> TicketStore::openTicket(const TicketOpening& opening) {
    const std::string plate = NormalizedPlate(opening.plate);
    // NormalizedPlate can leave nothing of the input, so the test is on its result. The table
    // refuses an empty plate as well.
    if (plate.empty())
        return InvalidInputError("请填写车号。");
    if (std::optional<LedgerError> error = CheckWeighing(opening.gross, "毛重"))
        return *error;
    TicketRows state(*store_);
    return state.guarded([&]() -> LedgerResult<WeighTicket> {
        state.endLeftoverTransaction();
        SqliteConnection& connection = state.connection;
        // Taken before the look-up and the numbering, so that no other connection can open a
        // ticket for the plate or use the same number before the insert.
        WriteTransaction transaction(connection);
        // The unique index would refuse a second ticket too, but only as a constraint failure;
        // looking first lets the message name the ticket and its gross weight.
        if (const std::optional<WeighTicket> present = state.onSite(plate)) {
            return InvalidInputError("车号 " + plate + " 已有在场磅单 " + present->number +
                                     "（毛重 " + present->gross.kilograms +
                                     " 公斤）：请先回皮结单，或作废那张磅单。");
        }
        // The year comes from the time of weighing, not from the clock. CheckWeighing has already
        // accepted that text.
        const int year = YearOfLocalTime(opening.gross.weighedAt);
        // MAX over no rows is NULL, so the first ticket of a year gets 0 + 1 = 1; after 122 comes
        // 123. Voided tickets keep their rows and still count, so their numbers are not given out
        // again.
        SqliteStatement next = connection.prepare(
            "SELECT COALESCE(MAX(seq), 0) + 1 FROM weigh_ticket WHERE year = ?1");
        next.bind(1, std::int64_t{year});
        if (!next.step())
            throw SqliteFailure(SQLITE_ERROR, 0, "no next ticket number");
        const std::int64_t sequence = next.columnInteger(0);
        // The state is left to its default 'on_site', and the tare and void columns stay NULL,
        // which is what the table's CHECKs demand of a new ticket.
        SqliteStatement insert = connection.prepare(
            "INSERT INTO weigh_ticket (year, seq, plate, seller, variety, gross, gross_origin, "
            "gross_frame, gross_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        insert.bind(1, std::int64_t{year});
        insert.bind(2, sequence);
        insert.bind(3, plate);
        insert.bind(4, opening.seller);
        insert.bind(5, opening.variety);
        insert.bind(6, opening.gross.kilograms);
        insert.bind(7, opening.gross.origin);
        insert.bind(8, opening.gross.rawFrame);
        insert.bind(9, opening.gross.weighedAt);
        if (insert.step())
            throw SqliteFailure(SQLITE_ERROR, 0, "insert returned a row");
        // id is the INTEGER PRIMARY KEY and therefore the rowid just inserted. Reading before the
        // commit means that a failure here still undoes the insert.
        WeighTicket opened = state.byId(connection.lastInsertRowId());
        transaction.commit();
        return opened;
    });
}

LedgerResult<WeighTicket> TicketStore::closeTicket(std::string_view plateOrNumber,
                                                   const Weighing& tare) {
    if (std::optional<LedgerError> error = CheckWeighing(tare, "皮重"))
        return *error;
    TicketRows state(*store_);
    return state.guarded([&]() -> LedgerResult<WeighTicket> {
        state.endLeftoverTransaction();
        WriteTransaction transaction(state.connection);
        const std::optional<WeighTicket> ticket = state.onSite(plateOrNumber);
        if (!ticket)
            return NoTicketOnSite(plateOrNumber);
        // The empty date marks a tare that was weighed for this ticket, so stored_tare_date stays
        // NULL.
        LedgerResult<WeighTicket> finished = state.finish(*ticket, tare, {});
        // When finish refuses the tare, nothing is committed and the ticket stays on site for
        // another attempt.
        if (finished)
            transaction.commit();
        return finished;
    });
}

LedgerResult<WeighTicket> TicketStore::closeWithStoredTare(std::string_view plateOrNumber,
                                                           std::string_view closedAt) {
    if (!IsLocalTimeText(closedAt)) {
        return InvalidInputError("回皮时间“" + std::string(closedAt) +
                                 "”不是“年-月-日 时:分:秒”格式的时间。");
    }
    TicketRows state(*store_);
    return state.guarded([&]() -> LedgerResult<WeighTicket> {
        state.endLeftoverTransaction();
        WriteTransaction transaction(state.connection);
        const std::optional<WeighTicket> ticket = state.onSite(plateOrNumber);
        if (!ticket)
            return NoTicketOnSite(plateOrNumber);
        // Looked up by the ticket's plate, since the caller may have given a ticket number.
        const std::optional<StoredTare> stored = state.tareOf(ticket->plate);
        if (!stored) {
            return LedgerError{LedgerErrorKind::NotFound,
                               "车号 " + ticket->plate + " 没有存皮，请过磅称皮重。"};
        }
        // The ticket keeps what was stored: its weight, origin and frame, weighed now.
        Weighing tare = stored->tare;
        // Only the copy gets the new time; the stored one goes to finish as the stored tare's
        // date. A tare stored at 08:00:00 and used at 17:30:00 gives tare_at 17:30:00 and
        // stored_tare_date 08:00:00.
        tare.weighedAt = std::string(closedAt);
        LedgerResult<WeighTicket> finished = state.finish(*ticket, tare, stored->tare.weighedAt);
        if (finished)
            transaction.commit();
        return finished;
    });
}

LedgerResult<WeighTicket> TicketStore::voidTicket(std::string_view number, std::string_view reason,
                                                  std::string_view voidedAt) {
    // A reason of blanks alone would pass the table's CHECK, which asks only that it is not NULL.
    if (!HasWords(reason))
        return InvalidInputError("作废磅单必须写明原因。");
    if (!IsLocalTimeText(voidedAt)) {
        return InvalidInputError("作废时间“" + std::string(voidedAt) +
                                 "”不是“年-月-日 时:分:秒”格式的时间。");
    }
    const std::optional<TicketNumber> key = ReadTicketNumber(number);
    if (!key)
        return NoTicket(number);
    TicketRows state(*store_);
    return state.guarded([&]() -> LedgerResult<WeighTicket> {
        state.endLeftoverTransaction();
        WriteTransaction transaction(state.connection);
        const std::optional<WeighTicket> ticket = state.byNumber(*key);
        if (!ticket)
            return NoTicket(number);
        // Given its own error kind, so that a caller can tell a repeated request from an unknown
        // number.
        if (ticket->state == TicketState::Voided) {
            return LedgerError{LedgerErrorKind::AlreadyVoided,
                               "磅单“" + ticket->number + "”已经作废，不能再次作废。"};
        }
        SqliteStatement update = state.connection.prepare(
            "UPDATE weigh_ticket SET state = 'voided', void_reason = ?1, voided_at = ?2 "
            "WHERE id = ?3 AND state <> 'voided'");
        update.bind(1, reason);
        update.bind(2, voidedAt);
        update.bind(3, ticket->id);
        if (update.step() || state.connection.changes() != 1)
            throw SqliteFailure(SQLITE_ERROR, 0, "the ticket to void was not changed");
        WeighTicket voided = state.byId(ticket->id);
        transaction.commit();
        return voided;
    });
}

// Needs no transaction, as a single SELECT sees one state of the file. No tickets is a success
// with an empty list, and an error midway throws, so a partial list is not returned.
LedgerResult<std::vector<WeighTicket>> TicketStore::ticketsOnSite() {
    TicketRows state(*store_);
    return state.guarded([&]() -> LedgerResult<std::vector<WeighTicket>> {
        SqliteStatement select = state.connection.prepare(kSelectOnSite);
        std::vector<WeighTicket> tickets;
        while (select.step())
            tickets.push_back(ReadTicket(select));
        return tickets;
    });
}

// Returns the ticket whatever its state, unlike ticketOnSite.
LedgerResult<WeighTicket> TicketStore::ticketByNumber(std::string_view number) {
    const std::optional<TicketNumber> key = ReadTicketNumber(number);
    if (!key)
        return NoTicket(number);
    TicketRows state(*store_);
    return state.guarded([&]() -> LedgerResult<WeighTicket> {
        std::optional<WeighTicket> ticket = state.byNumber(*key);
        if (!ticket)
            return NoTicket(number);
        return std::move(*ticket);
    });
}

LedgerResult<WeighTicket> TicketStore::ticketOnSite(std::string_view plateOrNumber) {
    TicketRows state(*store_);
    return state.guarded([&]() -> LedgerResult<WeighTicket> {
        std::optional<WeighTicket> ticket = state.onSite(plateOrNumber);
        if (!ticket)
            return NoTicketOnSite(plateOrNumber);
        return std::move(*ticket);
    });
}

LedgerResult<StoredTare> TicketStore::storeTare(std::string_view plate, const Weighing& tare) {
    const std::string key = NormalizedPlate(plate);
    if (key.empty())
        return InvalidInputError("请填写车号。");
    if (std::optional<LedgerError> error = CheckWeighing(tare, "存皮"))
        return *error;
    TicketRows state(*store_);
    return state.guarded([&]() -> LedgerResult<StoredTare> {
        state.endLeftoverTransaction();
        WriteTransaction transaction(state.connection);
        // Each plate has one row, so a newer tare replaces the older one. Tickets already finished
        // are unaffected, having their own copy. The numbered parameters serve both the insert and
        // the update, so five bindings are enough.
        SqliteStatement upsert = state.connection.prepare(
            "INSERT INTO stored_tare (plate, tare, origin, frame, stored_at) "
            "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (plate) DO UPDATE SET tare = ?2, "
            "origin = ?3, frame = ?4, stored_at = ?5");
        upsert.bind(1, key);
        upsert.bind(2, tare.kilograms);
        upsert.bind(3, tare.origin);
        upsert.bind(4, tare.rawFrame);
        upsert.bind(5, tare.weighedAt);
        if (upsert.step())
            throw SqliteFailure(SQLITE_ERROR, 0, "insert returned a row");
        // Read back inside the transaction, so that the tare returned is the one about to be
        // committed.
        std::optional<StoredTare> stored = state.tareOf(key);
        if (!stored)
            throw SqliteFailure(SQLITE_ERROR, 0, "the stored tare is missing");
        transaction.commit();
        return std::move(*stored);
    });
}

// A plate without a stored tare is a success holding an empty optional; closeWithStoredTare, which
// cannot go on without one, reports NotFound instead.
LedgerResult<std::optional<StoredTare>> TicketStore::storedTare(std::string_view plate) {
    TicketRows state(*store_);
    return state.guarded([&]() -> LedgerResult<std::optional<StoredTare>> {
        return state.tareOf(NormalizedPlate(plate));
    });
}

}  // namespace velmora::ledger
