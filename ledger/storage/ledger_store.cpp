// The ledger's operations on the open file.
#include "ledger/storage/ledger_store.hpp"

#include <array>
#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "ledger/lot_fields.hpp"
#include "ledger/lot_keys.hpp"
#include "ledger/storage/ledger_failure.hpp"
#include "ledger/storage/ledger_opening.hpp"
#include "ledger/storage/sqlite_connection.hpp"
#include "ledger/storage/store_connection.hpp"

namespace velmora::ledger {
namespace {

// The texts of a lot in the order of the columns recorded_at .. deduction_ratio below.
constexpr std::array<std::string LotEntry::*, 15> kEntryTexts = {
    &LotEntry::recordedAt,      &LotEntry::seller,
    &LotEntry::variety,         &LotEntry::grade,
    &LotEntry::naturalMoisture, &LotEntry::safeMoisture,
    &LotEntry::gross,           &LotEntry::tare,
    &LotEntry::netBefore,       &LotEntry::deduction,
    &LotEntry::netAfter,        &LotEntry::payment,
    &LotEntry::standardPrice,   &LotEntry::step,
    &LotEntry::deductionRatio};

// The texts a lot may lack, in the order of the columns rule_name .. ticket_number: NULL in the
// file where the lot has none, an empty text in the lot.
constexpr std::array<std::string LotEntry::*, 10> kOptionalTexts = {
    &LotEntry::ruleName,          &LotEntry::measuredImpurity, &LotEntry::standardImpurity,
    &LotEntry::impurityDeduction, &LotEntry::gradingReading,   &LotEntry::gradeFound,
    &LotEntry::priceUsed,         &LotEntry::grossSource,      &LotEntry::tareSource,
    &LotEntry::ticketNumber};
constexpr int kFirstOptionalParameter = 18;
constexpr int kFirstOptionalColumn = 21;

constexpr std::string_view kInsert =
    "INSERT INTO lot (year, seq, recorded_at, seller, variety, grade, natural_moisture, "
    "safe_moisture, gross, tare, net_before, deduction, net_after, payment, standard_price, "
    "step, deduction_ratio, rule_name, measured_impurity, standard_impurity, "
    "impurity_deduction, grading_reading, grade_found, price_used, gross_source, tare_source, "
    "ticket_number) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, "
    "?16, ?17, NULLIF(?18, ''), NULLIF(?19, ''), NULLIF(?20, ''), NULLIF(?21, ''), "
    "NULLIF(?22, ''), NULLIF(?23, ''), NULLIF(?24, ''), NULLIF(?25, ''), NULLIF(?26, ''), "
    "NULLIF(?27, ''))";

// The columns that ReadRecord reads, in its order.
#define VELMORA_LOT_COLUMNS                                                                 \
    "id, year, seq, recorded_at, seller, variety, grade, natural_moisture, safe_moisture, " \
    "gross, tare, net_before, deduction, net_after, payment, standard_price, step, "        \
    "deduction_ratio, state, void_reason, voided_at, rule_name, measured_impurity, "        \
    "standard_impurity, impurity_deduction, grading_reading, grade_found, price_used, "     \
    "gross_source, tare_source, ticket_number"

constexpr std::string_view kSelectBetween =
    "SELECT " VELMORA_LOT_COLUMNS
    " FROM lot WHERE recorded_at >= ?1 AND recorded_at < ?2 ORDER BY recorded_at, year, seq";
constexpr std::string_view kSelectSellerBetween =
    "SELECT " VELMORA_LOT_COLUMNS
    " FROM lot WHERE recorded_at >= ?1 AND recorded_at < ?2 AND seller = ?3 "
    "ORDER BY recorded_at, year, seq";
constexpr std::string_view kSelectSellers =
    "SELECT DISTINCT seller FROM lot WHERE recorded_at >= ?1 AND recorded_at < ?2 AND seller <> '' "
    "ORDER BY seller";
constexpr std::string_view kSelectByNumber =
    "SELECT " VELMORA_LOT_COLUMNS " FROM lot WHERE year = ?1 AND seq = ?2";
constexpr std::string_view kSelectById = "SELECT " VELMORA_LOT_COLUMNS " FROM lot WHERE id = ?1";

#undef VELMORA_LOT_COLUMNS

LotRecord ReadRecord(const SqliteStatement& row) {
    LotRecord lot;
    lot.id = row.columnInteger(0);
    lot.number = LotNumberText({static_cast<int>(row.columnInteger(1)), row.columnInteger(2)});
    for (std::size_t i = 0; i < kEntryTexts.size(); ++i)
        lot.*kEntryTexts[i] = row.columnText(static_cast<int>(i) + 3);
    lot.state = row.columnText(18) == "voided" ? LotState::Voided : LotState::Recorded;
    lot.voidReason = row.columnText(19);
    lot.voidedAt = row.columnText(20);
    for (std::size_t i = 0; i < kOptionalTexts.size(); ++i)
        lot.*kOptionalTexts[i] = row.columnText(static_cast<int>(i) + kFirstOptionalColumn);
    return lot;
}

std::optional<LedgerError> CheckTime(std::string_view text, const char* what) {
    if (IsLocalTimeText(text))
        return std::nullopt;
    return InvalidInputError(std::string(what) + "“" + std::string(text) +
                             "”不是“年-月-日 时:分:秒”格式的时间。");
}

std::optional<LedgerError> CheckEntry(const LotEntry& lot) {
    if (std::optional<LedgerError> error = CheckTime(lot.recordedAt, "入账时间"))
        return error;
    if (const std::optional<LotField> figure = FirstUnstoredFigure(lot)) {
        return InvalidInputError(std::string(FieldInfo(*figure).caption) + "“" +
                                 FieldText(lot, *figure) + "”不是可以合计的数字，不能入账。");
    }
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
    while (!text.empty()) {
        if (text.starts_with("\xE3\x80\x80"))
            text.remove_prefix(3);
        else if (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))
            text.remove_prefix(1);
        else
            return true;
    }
    return false;
}

LedgerError NotFoundError(std::string_view number) {
    return LedgerError{LedgerErrorKind::NotFound,
                       "账本中没有编号为“" + std::string(number) + "”的批次。"};
}

}  // namespace

struct LedgerStore::State : StoreConnection {
    LotRecord readOne(SqliteStatement& statement) {
        if (!statement.step())
            throw SqliteFailure(SQLITE_ERROR, 0, "the lot just written is missing");
        return ReadRecord(statement);
    }
};

LedgerStore::LedgerStore(std::unique_ptr<State> state) : state_(std::move(state)) {}
LedgerStore::LedgerStore(LedgerStore&&) noexcept = default;
LedgerStore& LedgerStore::operator=(LedgerStore&&) noexcept = default;
LedgerStore::~LedgerStore() = default;

LedgerResult<LedgerStore> LedgerStore::open(const std::filesystem::path& file,
                                            const LedgerOptions& options) {
    LedgerResult<SqliteConnection> connection = OpenLedgerFile(file, options);
    if (!connection)
        return connection.error();
    return LedgerStore(std::unique_ptr<State>(
        new State{{file, options, std::move(connection.value()), "账本操作"}}));
}

const std::filesystem::path& LedgerStore::file() const {
    return state_->file;
}

LedgerResult<LotRecord> LedgerStore::recordLot(const LotEntry& lot) {
    LedgerResult<std::vector<LotRecord>> recorded = recordLots(std::span(&lot, 1));
    if (!recorded)
        return recorded.error();
    return std::move(recorded.value().front());
}

LedgerResult<std::vector<LotRecord>> LedgerStore::recordLots(std::span<const LotEntry> lots) {
    for (const LotEntry& lot : lots) {
        if (std::optional<LedgerError> error = CheckEntry(lot))
            return *error;
    }
    State& state = *state_;
    return state.guarded([&]() -> LedgerResult<std::vector<LotRecord>> {
        std::vector<LotRecord> recorded;
        if (lots.empty())
            return recorded;
        state.endLeftoverTransaction();
        SqliteConnection& connection = state.connection;
        WriteTransaction transaction(connection);
        // Under the write lock no other copy can take the same number: the next one is the
        // largest of the year plus one, and a rolled-back insert uses up none.
        SqliteStatement next =
            connection.prepare("SELECT COALESCE(MAX(seq), 0) + 1 FROM lot WHERE year = ?1");
        SqliteStatement insert = connection.prepare(kInsert);
        SqliteStatement reread = connection.prepare(kSelectById);
        for (const LotEntry& lot : lots) {
            const int year = YearOfLocalTime(lot.recordedAt);
            next.reset();
            next.bind(1, std::int64_t{year});
            if (!next.step())
                throw SqliteFailure(SQLITE_ERROR, 0, "no next number");
            const std::int64_t sequence = next.columnInteger(0);
            insert.reset();
            insert.bind(1, std::int64_t{year});
            insert.bind(2, sequence);
            for (std::size_t i = 0; i < kEntryTexts.size(); ++i)
                insert.bind(static_cast<int>(i) + 3, lot.*kEntryTexts[i]);
            for (std::size_t i = 0; i < kOptionalTexts.size(); ++i)
                insert.bind(static_cast<int>(i) + kFirstOptionalParameter, lot.*kOptionalTexts[i]);
            if (insert.step())
                throw SqliteFailure(SQLITE_ERROR, 0, "insert returned a row");
            reread.reset();
            reread.bind(1, connection.lastInsertRowId());
            recorded.push_back(state.readOne(reread));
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
    State& state = *state_;
    return state.guarded([&]() -> LedgerResult<std::vector<LotRecord>> {
        SqliteStatement select = state.connection.prepare(kSelectBetween);
        select.bind(1, from);
        select.bind(2, to);
        std::vector<LotRecord> lots;
        while (select.step())
            lots.push_back(ReadRecord(select));
        return lots;
    });
}

LedgerResult<std::vector<std::string>> LedgerStore::sellersBetween(std::string_view from,
                                                                   std::string_view to) {
    if (std::optional<LedgerError> error = CheckTime(from, "起始时间"))
        return *error;
    if (std::optional<LedgerError> error = CheckTime(to, "截止时间"))
        return *error;
    State& state = *state_;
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
    State& state = *state_;
    return state.guarded([&]() -> LedgerResult<std::vector<LotRecord>> {
        SqliteStatement select = state.connection.prepare(kSelectSellerBetween);
        select.bind(1, from);
        select.bind(2, to);
        select.bind(3, seller);
        std::vector<LotRecord> lots;
        while (select.step())
            lots.push_back(ReadRecord(select));
        return lots;
    });
}

LedgerResult<LotRecord> LedgerStore::lotByNumber(std::string_view number) {
    const std::optional<LotNumber> key = ReadLotNumber(number);
    if (!key)
        return NotFoundError(number);
    State& state = *state_;
    return state.guarded([&]() -> LedgerResult<LotRecord> {
        SqliteStatement select = state.connection.prepare(kSelectByNumber);
        select.bind(1, std::int64_t{key->year});
        select.bind(2, key->sequence);
        if (!select.step())
            return NotFoundError(number);
        return ReadRecord(select);
    });
}

LedgerResult<LotRecord> LedgerStore::lotById(std::int64_t id) {
    State& state = *state_;
    return state.guarded([&]() -> LedgerResult<LotRecord> {
        SqliteStatement select = state.connection.prepare(kSelectById);
        select.bind(1, id);
        if (!select.step())
            return LedgerError{LedgerErrorKind::NotFound,
                               "账本中没有序号为 " + std::to_string(id) + " 的批次。"};
        return ReadRecord(select);
    });
}

LedgerResult<LotRecord> LedgerStore::voidLot(std::string_view number, std::string_view reason,
                                             std::string_view voidedAt) {
    if (!HasWords(reason))
        return InvalidInputError("作废必须写明原因。");
    if (std::optional<LedgerError> error = CheckTime(voidedAt, "作废时间"))
        return *error;
    const std::optional<LotNumber> key = ReadLotNumber(number);
    if (!key)
        return NotFoundError(number);
    State& state = *state_;
    return state.guarded([&]() -> LedgerResult<LotRecord> {
        state.endLeftoverTransaction();
        SqliteConnection& connection = state.connection;
        WriteTransaction transaction(connection);
        SqliteStatement select = connection.prepare(kSelectByNumber);
        select.bind(1, std::int64_t{key->year});
        select.bind(2, key->sequence);
        if (!select.step())
            return NotFoundError(number);
        if (ReadRecord(select).state == LotState::Voided) {
            return LedgerError{LedgerErrorKind::AlreadyVoided,
                               "批次“" + std::string(number) + "”已经作废，不能再次作废。"};
        }
        select.reset();
        SqliteStatement update = connection.prepare(
            "UPDATE lot SET state = 'voided', void_reason = ?1, voided_at = ?2 "
            "WHERE year = ?3 AND seq = ?4 AND state = 'recorded'");
        update.bind(1, reason);
        update.bind(2, voidedAt);
        update.bind(3, std::int64_t{key->year});
        update.bind(4, key->sequence);
        if (update.step() || connection.changes() != 1)
            throw SqliteFailure(SQLITE_ERROR, 0, "the lot to void was not changed");
        LotRecord voided = state.readOne(select);
        transaction.commit();
        return voided;
    });
}

}  // namespace velmora::ledger
