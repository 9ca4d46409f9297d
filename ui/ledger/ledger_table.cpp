/*
 * Turns lots and their totals into rows of text, one text for each column of a given list. The
 * columns decide everything: headings, lot rows and the totals row each walk the same span in
 * order, so the texts at one index belong together. Callers should therefore pass the same columns
 * to all three. The base columns are built once, and LedgerColumnsFor extends a copy of them for
 * the lots at hand. The overloads without columns use the base list.
 */
#include "ui/ledger/ledger_table.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "core/decimal_sum.hpp"
#include "ledger/lot_fields.hpp"
#include "ui/platform/gbk.hpp"

namespace velmora {

namespace {

using ledger::LotField;

QString Text(std::string_view utf8) {
    return FromUtf8(utf8);
}

// Asks whether the sum is complete before reading it, so a partial sum is never formatted as a
// figure.
QString SumText(const ledger::LedgerTotals& totals, LotField figure) {
    if (!totals.complete(figure))
        return QStringLiteral("无法合计");
    return Text(DecimalText(totals.sum(figure), true));
}

// The field of the lot that a column shows, if it shows one field.
std::optional<LotField> ColumnField(TableColumn column) {
    if (column.kind != TableColumn::Kind::Field)
        return std::nullopt;
    return column.field;
}

// Number, time, the fields every lot has, then the state.
std::vector<TableColumn> MakeBaseColumns() {
    std::vector<TableColumn> columns = {kNumberColumn, kTimeColumn};
    for (const LotField field : ledger::TableFields()) {
        // Optional fields are left out here because LedgerColumnsFor adds them behind the state
        // column when a lot has them.
        if (!ledger::FieldInfo(field).optional)
            columns.push_back(FieldColumn(field));
    }
    columns.push_back(kStateColumn);
    return columns;
}

const std::vector<TableColumn>& BaseColumnList() {
    // Built at the first call and kept until the program ends, so the span that BaseColumns
    // returns stays valid.
    static const std::vector<TableColumn> columns = MakeBaseColumns();
    return columns;
}

// Equality compares the kind and the field together. The number, time and state constants all
// carry Seller as a filler, so a column built with another field would not be found.
bool Has(std::span<const TableColumn> columns, TableColumn column) {
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

}  // namespace

std::span<const TableColumn> BaseColumns() {
    return BaseColumnList();
}

int ColumnIndex(TableColumn column, std::span<const TableColumn> columns) {
    const auto found = std::find(columns.begin(), columns.end(), column);
    return found == columns.end() ? -1 : static_cast<int>(found - columns.begin());
}

std::vector<TableColumn> LedgerColumnsFor(std::span<const ledger::LotRecord> lots) {
    std::vector<TableColumn> columns = BaseColumnList();
    for (const LotField field : ledger::TableFields()) {
        if (!ledger::FieldInfo(field).optional)
            continue;
        // One lot with a text is enough to bring the column in. If one of three lots has a rule
        // name, all three rows get that column, and the other two show an empty cell. When no lot
        // has the field, the column is absent.
        if (std::any_of(lots.begin(), lots.end(), [field](const ledger::LotRecord& lot) {
                return !ledger::FieldText(lot, field).empty();
            }))
            columns.push_back(FieldColumn(field));
    }
    return columns;
}

QStringList LedgerHeadings() {
    return LedgerHeadings(BaseColumns());
}

QStringList LedgerHeadings(std::span<const TableColumn> columns) {
    // Worked out before the loop because the deduction's heading depends on whether another column
    // is in the list, wherever that column stands.
    const bool withImpurity = Has(columns, FieldColumn(LotField::ImpurityDeduction));
    QStringList headings;
    for (const TableColumn column : columns) {
        if (column == FieldColumn(LotField::Deduction) && withImpurity) {
            headings << Text(ledger::kTotalDeductionCaption) + QStringLiteral("(") +
                            Text(ledger::FieldInfo(LotField::Deduction).unit) + QStringLiteral(")");
            continue;
        }
        if (const std::optional<LotField> field = ColumnField(column)) {
            headings << (ledger::FieldInfo(*field).shown == ledger::FieldShown::Grain
                             ? Text(ledger::kGrainCaption)
                             : Text(ledger::ColumnHeading(*field)));
            continue;
        }
        switch (column.kind) {
            case TableColumn::Kind::Number:
                headings << QStringLiteral("编号");
                break;
            case TableColumn::Kind::Time:
                headings << QStringLiteral("时间");
                break;
            // Only the state column arrives here, since field columns have already gone on to the
            // next round above.
            default:
                headings << QStringLiteral("状态");
                break;
        }
    }
    return headings;
}

bool IsNumberColumn(TableColumn column) {
    const std::optional<LotField> field = ColumnField(column);
    // Number, time and state columns show no field and so give false: a lot's number is treated as
    // text, not as a figure.
    return field && ledger::FieldInfo(*field).value == ledger::FieldValue::Number;
}

QString LedgerCellText(const ledger::LotRecord& lot, TableColumn column) {
    if (const std::optional<LotField> field = ColumnField(column)) {
        if (ledger::FieldInfo(*field).shown == ledger::FieldShown::Grain)
            return Text(ledger::GrainText(lot));
        return Text(ledger::ShownFieldText(lot, *field));
    }
    switch (column.kind) {
        case TableColumn::Kind::Number:
            return Text(lot.number);
        case TableColumn::Kind::Time:
            return Text(lot.recordedAt);
        case TableColumn::Kind::State:
            return lot.state == ledger::LotState::Voided ? QStringLiteral("作废") : QString();
        // Not reached, since field columns return above; it keeps the switch complete for the
        // enumeration.
        case TableColumn::Kind::Field:
            break;
    }
    return {};
}

QStringList LedgerRowTexts(const ledger::LotRecord& lot) {
    return LedgerRowTexts(lot, BaseColumns());
}

QStringList LedgerRowTexts(const ledger::LotRecord& lot, std::span<const TableColumn> columns) {
    QStringList row;
    for (const TableColumn column : columns)
        row << LedgerCellText(lot, column);
    return row;
}

QStringList LedgerTotalsTexts(const ledger::LedgerTotals& totals) {
    return LedgerTotalsTexts(totals, BaseColumns());
}

QStringList LedgerTotalsTexts(const ledger::LedgerTotals& totals,
                              std::span<const TableColumn> columns) {
    QStringList row;
    for (const TableColumn column : columns) {
        const std::optional<LotField> field = ColumnField(column);
        // The tests run from the special columns to the general ones: the label, the count, then
        // the fields that can be summed. Whatever is left gets an empty text, so the row has as
        // many entries as there are columns and can be indexed like the headings.
        if (column == kNumberColumn) {
            row << QStringLiteral("合计");
        } else if (column == kTimeColumn) {
            QString count = QStringLiteral("%1 批").arg(totals.lotCount);
            // With 5 lots counted and 1 voided the cell reads "5 批（另有作废 1 批）"; with none voided it
            // is just "5 批".
            if (totals.voidedCount > 0)
                count += QStringLiteral("（另有作废 %1 批）").arg(totals.voidedCount);
            row << count;
        } else if (field && ledger::FieldInfo(*field).sum != ledger::FieldSum::None) {
            row << SumText(totals, *field);
        } else {
            row << QString();
        }
    }
    return row;
}

}  // namespace velmora
