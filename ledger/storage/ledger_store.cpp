// The ledger's operations on the open file.
#include "ledger/storage/ledger_store.hpp"

#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "ledger/lot_fields.hpp"
#include "ledger/lot_keys.hpp"
#include "ledger/storage/ledger_failure.hpp"
#include "ledger/storage/sqlite_connection.hpp"
#include "ledger/storage/store_connection.hpp"
#include "ledger/storage/ticket_lot.hpp"

namespace velmora::ledger {
namespace {

// Turns lot entries into rows of the lot table and rows back into records. The SQL is built from
// the same table of fields that ReadRecord and BindEntry walk, so the positions of columns and
// parameters agree only while all of them follow that one order. Input is checked before the
// connection is touched; the work then runs in a lambda passed to guarded() on a LotRows. The two
// writing paths first end a leftover transaction, then open a WriteTransaction, read back what
// they wrote and commit last, so that leaving earlier by a return or an exception stores nothing.
constexpr std::string_view kWork = "账本操作";

// The columns ReadRecord reads before the fields', in its order; the fields' follow in the order
// of the table of fields.
constexpr std::string_view kRecordColumns =
    "id, year, seq, recorded_at, state, void_reason, voided_at";
// Columns count from 0 and parameters from 1: the seven names above take columns 0 to 6, so the
// fields start at 7, while the three fixed parameters take ?1 to ?3, so the fields start at ?4. A
// name added to either fixed list must move its constant too.
constexpr int kFirstFieldColumn = 7;
// The parameters of the insert before the fields': year, seq, recorded_at.
constexpr int kFirstFieldParameter = 4;

// The statements on the lot table, made once from the table of fields.
struct LotStatements {
    std::string insert;
    std::string selectBetween;
    std::string selectSellerBetween;
    std::string selectByNumber;
    std::string selectById;
};

// One walk over the fields extends the select list, the insert list and the placeholders together,
// which keeps them in step. The first field gets ?4, or NULLIF(?4, '') when it is optional, the
// next one ?5. A field added to the table of fields needs a column of that name in the schema, or
// these statements no longer prepare.
LotStatements MakeLotStatements() {
    std::string columns(kRecordColumns);
    std::string insertColumns = "year, seq, recorded_at";
    std::string values = "?1, ?2, ?3";
    int parameter = kFirstFieldParameter;
    for (const LotFieldInfo& info : LotFields()) {
        columns.append(", ").append(info.column);
        insertColumns.append(", ").append(info.column);
        const std::string placeholder = "?" + std::to_string(parameter++);
        // A text a lot may lack is NULL in the file where the lot has none.
        values.append(", ").append(info.optional ? "NULLIF(" + placeholder + ", '')" : placeholder);
    }
    const std::string select = "SELECT " + columns + " FROM lot WHERE ";
    return LotStatements{
        "INSERT INTO lot (" + insertColumns + ") VALUES (" + values + ")",
        select + "recorded_at >= ?1 AND recorded_at < ?2 ORDER BY recorded_at, year, seq",
        select +
            "recorded_at >= ?1 AND recorded_at < ?2 AND seller = ?3 "
            "ORDER BY recorded_at, year, seq",
        select + "year = ?1 AND seq = ?2",
        select + "id = ?1",
    };
}

// Built on the first call and kept until the program ends, so the references handed out stay
// valid.
const LotStatements& Statements() {
    static const LotStatements statements = MakeLotStatements();
    return statements;
}

constexpr std::string_view kSelectSellers =
    "SELECT DISTINCT seller FROM lot WHERE recorded_at >= ?1 AND recorded_at < ?2 AND seller <> '' "
    "ORDER BY seller";

// The statement must already stand on a row and come from one of the selects that begin with
// kRecordColumns; this reads by position and does not step.
LotRecord ReadRecord(const SqliteStatement& row) {
    LotRecord lot;
    lot.id = row.columnInteger(0);
    lot.number = LotNumberText({static_cast<int>(row.columnInteger(1)), row.columnInteger(2)});
    lot.recordedAt = row.columnText(3);
    // Any text but 'voided' would read as recorded; the CHECK on the column admits only these two.
    lot.state = row.columnText(4) == "voided" ? LotState::Voided : LotState::Recorded;
    lot.voidReason = row.columnText(5);
    lot.voidedAt = row.columnText(6);
    int column = kFirstFieldColumn;
    for (const LotFieldInfo& info : LotFields())
        lot.*info.text = row.columnText(column++);
    return lot;
}

// Starts at parameter 3, because the year and the sequence (?1 and ?2) are known only under the
// write lock and are bound by recordLots.
void BindEntry(SqliteStatement& insert, const LotEntry& lot) {
    insert.bind(3, lot.recordedAt);
    int parameter = kFirstFieldParameter;
    for (const LotFieldInfo& info : LotFields())
        insert.bind(parameter++, lot.*info.text);
}

// Returns nothing for a good time. The queries compare times as text, which follows the clock only
// when the parts are padded: "2026-9-01" would sort after "2026-10-01".
std::optional<LedgerError> CheckTime(std::string_view text, const char* what) {
    if (IsLocalTimeText(text))
        return std::nullopt;
    return InvalidInputError(std::string(what) + "“" + std::string(text) +
                             "”不是“年-月-日 时:分:秒”格式的时间。");
}

// Reports the first fault found: the time, then the figures, then the sources of the weights. It
// needs no connection, so a bad entry is refused before a lock is taken.
std::optional<LedgerError> CheckEntry(const LotEntry& lot) {
    if (std::optional<LedgerError> error = CheckTime(lot.recordedAt, "入账时间"))
        return error;
    if (const std::optional<LotField> figure = FirstUnstoredFigure(lot)) {
        return InvalidInputError(std::string(FieldInfo(*figure).caption) + "“" +
                                 FieldText(lot, *figure) + "”不是可以合计的数字，不能入账。");
    }
    // An empty source means that the lot has none and passes. Other texts are refused here with a
    // message naming the field, before the CHECK on the column could fail the insert.
    for (const LotField source : {LotField::GrossSource, LotField::TareSource}) {
        const std::string& text = FieldText(lot, source);
        if (!text.empty() && text != kScaleSource && text != kTypedSource) {
            return InvalidInputError(std::string(FieldInfo(source).caption) + "“" + text +
                                     "”既不是磅取也不是手输，不能入账。");
        }
    }
    return std::nullopt;
}

// Whether a reason holds something besides blanks (ASCII white space, the ideographic space).
bool HasWords(std::string_view text) {
    // Strips one blank at a time from the front and stops at the first byte that begins none. A
    // tab followed by an ideographic space ends empty and gives false; " 重" loses its space, then
    // gives true.
    while (!text.empty()) {
        // The ideographic space is three bytes in UTF-8, so it is compared and removed whole; a
        // single byte of it could also begin another character.
        if (text.starts_with("\xE3\x80\x80"))
            text.remove_prefix(3);
        else if (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))
            text.remove_prefix(1);
        else
            return true;
    }
    return false;
}

// Serves both a number that cannot be read as one and a readable number that no lot has, so
// callers see the same kind of error for both.
LedgerError NotFoundError(std::string_view number) {
    return LedgerError{LedgerErrorKind::NotFound,
                       "账本中没有编号为“" + std::string(number) + "”的批次。"};
}

// One operation's hold on the file's connection.
struct LotRows : StoreRows {
    explicit LotRows(StoreConnection& file) : StoreRows(file, kWork) {}

    // For a row that must exist because this transaction has just written it: its absence is
    // thrown as a failure, not returned as NotFound, and the caller leaves before its commit.
    LotRecord readOne(SqliteStatement& statement) {
        if (!statement.step())
            throw SqliteFailure(SQLITE_ERROR, 0, "the lot just written is missing");
        return ReadRecord(statement);
    }
};

}  // namespace

// Keeps only the address. The store does not own the connection, and destroying it closes nothing.
LedgerStore::LedgerStore(StoreConnection& store) : store_(&store) {}
LedgerStore::~LedgerStore() = default;

const std::filesystem::path& LedgerStore::file() const {
    return store_->file;
}

LedgerResult<LotRecord> LedgerStore::recordLot(const LotEntry& lot) {
    LedgerResult<std::vector<LotRecord>> recorded = recordLots(std::span(&lot, 1));
    if (!recorded)
        return recorded.error();
    // front() exists here: on success recordLots returns one record for each entry, and one was
    // given.
    return std::move(recorded.value().front());
}

LedgerResult<std::vector<LotRecord>> LedgerStore::recordLots(std::span<const LotEntry> lots) {
    // The whole batch is checked before the first insert, so a bad last entry costs no write lock
    // and no rollback.
    for (const LotEntry& lot : lots) {
        if (std::optional<LedgerError> error = CheckEntry(lot))
            return *error;
    }
    LotRows state(*store_);
    return state.guarded([&]() -> LedgerResult<std::vector<LotRecord>> {
        std::vector<LotRecord> recorded;
        // An empty batch succeeds with an empty list and starts no transaction.
        if (lots.empty())
            return recorded;
        // Must come before the WriteTransaction: SQLite refuses a BEGIN while a transaction is
        // still open on the connection.
        state.endLeftoverTransaction();
        SqliteConnection& connection = state.connection;
        WriteTransaction transaction(connection);
        // Under the write lock no other copy can take the same number: the next one is the
        // largest of the year plus one, and a rolled-back insert uses up none.
        SqliteStatement next =
            connection.prepare("SELECT COALESCE(MAX(seq), 0) + 1 FROM lot WHERE year = ?1");
        SqliteStatement insert = connection.prepare(Statements().insert);
        SqliteStatement reread = connection.prepare(Statements().selectById);
        for (const LotEntry& lot : lots) {
            // The year is taken for each lot, so a batch that crosses New Year is numbered in both
            // years. The query also sees rows inserted earlier in this transaction: with 41 as the
            // year's largest, two lots get 42 and 43, and the first lot of a new year gets 0 + 1 =
            // 1.
            const int year = YearOfLocalTime(lot.recordedAt);
            next.reset();
            next.bind(1, std::int64_t{year});
            if (!next.step())
                throw SqliteFailure(SQLITE_ERROR, 0, "no next number");
            const std::int64_t sequence = next.columnInteger(0);
            insert.reset();
            insert.bind(1, std::int64_t{year});
            insert.bind(2, sequence);
            BindEntry(insert, lot);
            if (insert.step())
                throw SqliteFailure(SQLITE_ERROR, 0, "insert returned a row");
            reread.reset();
            // The id column is an INTEGER PRIMARY KEY, hence the rowid itself. It is read right
            // after the insert, before another insert on this connection could replace it.
            reread.bind(1, connection.lastInsertRowId());
            recorded.push_back(state.readOne(reread));
            // The weigh ticket learns its lot in the same transaction: a refusal rolls back
            // the lots stored so far, and with them their numbers.
            if (!lot.ticketNumber.empty()) {
                // The number passed on is that of the record just reread, so the ticket carries
                // the same text that the caller receives.
                if (std::optional<LedgerError> refusal =
                        NoteLotOnTicket(connection, lot.ticketNumber, recorded.back().number))
                    return *refusal;
            }
        }
        transaction.commit();
        return recorded;
    });
}

LedgerResult<std::vector<LotRecord>> LedgerStore::lotsBetween(std::string_view from,
                                                              std::string_view to) {
    if (std::optional<LedgerError> error = CheckTime(from, "起始时间"))
        return *error;
    if (std::optional<LedgerError> error = CheckTime(to, "截止时间"))
        return *error;
    LotRows state(*store_);
    // Equal or reversed bounds are no error: no time satisfies both conditions, and the list is
    // empty.
    return state.guarded([&]() -> LedgerResult<std::vector<LotRecord>> {
        SqliteStatement select = state.connection.prepare(Statements().selectBetween);
        select.bind(1, from);
        select.bind(2, to);
        std::vector<LotRecord> lots;
        while (select.step())
            lots.push_back(ReadRecord(select));
        return lots;
    });
}

// Takes the same half-open range as lotsBetween, so the names offered for a period are those that
// sellerLotsBetween can find with the same bounds.
LedgerResult<std::vector<std::string>> LedgerStore::sellersBetween(std::string_view from,
                                                                   std::string_view to) {
    if (std::optional<LedgerError> error = CheckTime(from, "起始时间"))
        return *error;
    if (std::optional<LedgerError> error = CheckTime(to, "截止时间"))
        return *error;
    LotRows state(*store_);
    return state.guarded([&]() -> LedgerResult<std::vector<std::string>> {
        SqliteStatement select = state.connection.prepare(kSelectSellers);
        select.bind(1, from);
        select.bind(2, to);
        std::vector<std::string> sellers;
        while (select.step())
            sellers.push_back(select.columnText(0));
        return sellers;
    });
}

LedgerResult<std::vector<LotRecord>> LedgerStore::sellerLotsBetween(std::string_view seller,
                                                                    std::string_view from,
                                                                    std::string_view to) {
    if (std::optional<LedgerError> error = CheckTime(from, "起始时间"))
        return *error;
    if (std::optional<LedgerError> error = CheckTime(to, "截止时间"))
        return *error;
    LotRows state(*store_);
    return state.guarded([&]() -> LedgerResult<std::vector<LotRecord>> {
        SqliteStatement select = state.connection.prepare(Statements().selectSellerBetween);
        select.bind(1, from);
        select.bind(2, to);
        // The name is compared as given, with no trimming or folding of case, so two spellings of
        // one seller are two sellers here.
        select.bind(3, seller);
        std::vector<LotRecord> lots;
        while (select.step())
            lots.push_back(ReadRecord(select));
        return lots;
    });
}

LedgerResult<LotRecord> LedgerStore::lotByNumber(std::string_view number) {
    const std::optional<LotNumber> key = ReadLotNumber(number);
    // A text that is no lot number is answered as not found, without using the connection.
    if (!key)
        return NotFoundError(number);
    LotRows state(*store_);
    return state.guarded([&]() -> LedgerResult<LotRecord> {
        SqliteStatement select = state.connection.prepare(Statements().selectByNumber);
        select.bind(1, std::int64_t{key->year});
        select.bind(2, key->sequence);
        if (!select.step())
            return NotFoundError(number);
        return ReadRecord(select);
    });
}

// The id is the row's key, not the number shown to the operator, so the message words it
// differently from NotFoundError.
LedgerResult<LotRecord> LedgerStore::lotById(std::int64_t id) {
    LotRows state(*store_);
    return state.guarded([&]() -> LedgerResult<LotRecord> {
        SqliteStatement select = state.connection.prepare(Statements().selectById);
        select.bind(1, id);
        if (!select.step())
            return LedgerError{LedgerErrorKind::NotFound,
                               "账本中没有序号为 " + std::to_string(id) + " 的批次。"};
        return ReadRecord(select);
    });
}

// Checks the reason, the time and the form of the number first; whether the lot exists and is
// still recorded is decided only under the write lock.
LedgerResult<LotRecord> LedgerStore::voidLot(std::string_view number, std::string_view reason,
                                             std::string_view voidedAt) {
    if (!HasWords(reason))
        return InvalidInputError("作废必须写明原因。");
    if (std::optional<LedgerError> error = CheckTime(voidedAt, "作废时间"))
        return *error;
    const std::optional<LotNumber> key = ReadLotNumber(number);
    if (!key)
        return NotFoundError(number);
    LotRows state(*store_);
    return state.guarded([&]() -> LedgerResult<LotRecord> {
        state.endLeftoverTransaction();
        SqliteConnection& connection = state.connection;
        // Taken before the select, so that no other copy can void the lot between the reading of
        // its state and the update.
        WriteTransaction transaction(connection);
        SqliteStatement select = connection.prepare(Statements().selectByNumber);
        select.bind(1, std::int64_t{key->year});
        select.bind(2, key->sequence);
        if (!select.step())
            return NotFoundError(number);
        if (ReadRecord(select).state == LotState::Voided) {
            return LedgerError{LedgerErrorKind::AlreadyVoided,
                               "批次“" + std::string(number) + "”已经作废，不能再次作废。"};
        }
        // Ends the first read but keeps the bound year and sequence, so the same statement can run
        // again below and fetch the changed row.
        select.reset();
        SqliteStatement update = connection.prepare(
            "UPDATE lot SET state = 'voided', void_reason = ?1, voided_at = ?2 "
            "WHERE year = ?3 AND seq = ?4 AND state = 'recorded'");
        // The state, reason and time change in one UPDATE because the table's CHECK ties them
        // together: a voided row without both texts would be rejected.
        update.bind(1, reason);
        update.bind(2, voidedAt);
        update.bind(3, std::int64_t{key->year});
        update.bind(4, key->sequence);
        if (update.step() || connection.changes() != 1)
            throw SqliteFailure(SQLITE_ERROR, 0, "the lot to void was not changed");
        // Read before the commit, so that a failure here leaves the lot unvoided instead of
        // reporting an error for a change already stored.
        LotRecord voided = state.readOne(select);
        transaction.commit();
        return voided;
    });
}

}  // namespace velmora::ledger
