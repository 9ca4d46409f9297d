// The ledger's tables and their migration.
#include "ledger/storage/ledger_schema.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "ledger/lot_fields.hpp"
#include "ledger/lot_keys.hpp"
#include "ledger/storage/ticket_schema.hpp"

namespace velmora::ledger {
namespace {

// Version 1: one row per lot. The texts are stored as the operator saw them. The number is
// (year, seq), unique; the time index serves the day and range lists, ordered by time, then
// number.
constexpr std::string_view kVersion1 = R"sql(
CREATE TABLE lot (
    id INTEGER PRIMARY KEY,
    year INTEGER NOT NULL CHECK (year BETWEEN 1 AND 9999),
    seq INTEGER NOT NULL CHECK (seq >= 1),
    recorded_at TEXT NOT NULL,
    seller TEXT NOT NULL,
    variety TEXT NOT NULL,
    grade TEXT NOT NULL,
    natural_moisture TEXT NOT NULL,
    safe_moisture TEXT NOT NULL,
    gross TEXT NOT NULL,
    tare TEXT NOT NULL,
    net_before TEXT NOT NULL,
    deduction TEXT NOT NULL,
    net_after TEXT NOT NULL,
    payment TEXT NOT NULL,
    standard_price TEXT NOT NULL,
    step TEXT NOT NULL,
    deduction_ratio TEXT NOT NULL,
    state TEXT NOT NULL DEFAULT 'recorded' CHECK (state IN ('recorded', 'voided')),
    void_reason TEXT,
    voided_at TEXT,
    UNIQUE (year, seq),
    CHECK ((state = 'voided') = (void_reason IS NOT NULL AND voided_at IS NOT NULL))
);
CREATE INDEX lot_by_time ON lot (recorded_at, year, seq);
)sql";

// Version 2: the figures that the totals add are stored as plain decimal texts, no longer as
// the calculator showed them: "27,142.50元" becomes "27142.50", "950" stays "950". The
// tables are unchanged; the rows are converted by StoreFiguresPlain.
void StoreFiguresPlain(SqliteConnection& connection) {
    struct Row {
        std::int64_t id;
        std::string number;
        std::array<std::string, 6> figures;
    };
    // The figures of a version 1 lot, in the order of the columns below; this step converts
    // these six whatever fields later versions add up.
    constexpr std::array<LotField, 6> kFigures = {LotField::Gross,     LotField::Tare,
                                                  LotField::NetBefore, LotField::Deduction,
                                                  LotField::NetAfter,  LotField::Payment};
    std::vector<Row> rows;
    SqliteStatement select = connection.prepare(
        "SELECT id, year, seq, gross, tare, net_before, deduction, net_after, payment FROM lot "
        "ORDER BY id");
    while (select.step()) {
        Row row{select.columnInteger(0),
                LotNumberText({static_cast<int>(select.columnInteger(1)), select.columnInteger(2)}),
                {}};
        for (std::size_t i = 0; i < row.figures.size(); ++i)
            row.figures[i] = select.columnText(static_cast<int>(i) + 3);
        rows.push_back(std::move(row));
    }
    select.reset();
    SqliteStatement update = connection.prepare(
        "UPDATE lot SET gross = ?2, tare = ?3, net_before = ?4, deduction = ?5, net_after = ?6, "
        "payment = ?7 WHERE id = ?1");
    const std::span<const LotField> fields = kFigures;
    for (const Row& row : rows) {
        update.reset();
        update.bind(1, row.id);
        for (std::size_t i = 0; i < row.figures.size(); ++i) {
            const std::optional<std::string> stored = StoredFigure(fields[i], row.figures[i]);
            if (!stored) {
                throw SchemaConversionFailure("第 " + row.number + " 号的" +
                                              std::string(FieldInfo(fields[i]).caption) + "“" +
                                              row.figures[i] + "”不是数字");
            }
            update.bind(static_cast<int>(i) + 2, *stored);
        }
        if (update.step() || connection.changes() != 1)
            throw SqliteFailure(SQLITE_ERROR, 0, "a lot to convert was not changed");
    }
}

// Version 3: a lot under a rule other than the designed one keeps the rule's name, the
// measured and standard impurity, the impurity deduction (a plain decimal, its share of
// `deduction`), the grading reading, the grade found and the price used; every lot may keep
// where its weights came from ('scale' or 'typed') and its weigh ticket's number. NULL where a
// lot has none: on every lot of an earlier version, and on lots without them since.
constexpr std::string_view kVersion3 = R"sql(
ALTER TABLE lot ADD COLUMN rule_name TEXT;
ALTER TABLE lot ADD COLUMN measured_impurity TEXT;
ALTER TABLE lot ADD COLUMN standard_impurity TEXT;
ALTER TABLE lot ADD COLUMN impurity_deduction TEXT;
ALTER TABLE lot ADD COLUMN grading_reading TEXT;
ALTER TABLE lot ADD COLUMN grade_found TEXT;
ALTER TABLE lot ADD COLUMN price_used TEXT;
ALTER TABLE lot ADD COLUMN gross_source TEXT CHECK (gross_source IN ('scale', 'typed'));
ALTER TABLE lot ADD COLUMN tare_source TEXT CHECK (tare_source IN ('scale', 'typed'));
ALTER TABLE lot ADD COLUMN ticket_number TEXT;
)sql";

constexpr std::array<SchemaStep, 4> kSteps = {{
    {1, kVersion1},
    {2, "", StoreFiguresPlain},
    {3, kVersion3},
    // Version 4: the weigh tickets and the stored tares (ticket_schema).
    {4, "", CreateWeighTicketTables},
}};

}  // namespace

std::span<const SchemaStep> LedgerSchemaSteps() {
    return kSteps;
}

int LedgerSchemaVersion() {
    return kSteps.back().version;
}

MigrationOutcome MigrateSchema(SqliteConnection& connection, std::span<const SchemaStep> steps) {
    const int last = steps.empty() ? 0 : steps.back().version;
    // A file that is up to date needs no write lock, so that opening it never waits for another
    // copy that is recording.
    const std::int64_t found = connection.queryInteger("PRAGMA user_version");
    if (found > last)
        return MigrationOutcome::Newer;
    if (found == last)
        return MigrationOutcome::UpToDate;
    WriteTransaction transaction(connection);
    // Read again under the write lock: another copy may have migrated meanwhile.
    const std::int64_t version = connection.queryInteger("PRAGMA user_version");
    if (version > last)
        return MigrationOutcome::Newer;
    if (version == last)
        return MigrationOutcome::UpToDate;
    if (version == 0)
        connection.execute("PRAGMA application_id = " + std::to_string(kLedgerApplicationId));
    for (const SchemaStep& step : steps) {
        if (step.version <= version)
            continue;
        if (!step.sql.empty())
            connection.execute(step.sql);
        if (step.convert != nullptr)
            step.convert(connection);
    }
    connection.execute("PRAGMA user_version = " + std::to_string(last));
    transaction.commit();
    return MigrationOutcome::UpToDate;
}

}  // namespace velmora::ledger
