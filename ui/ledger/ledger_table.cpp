#include "ui/ledger/ledger_table.hpp"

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

QString SumText(const ledger::LedgerTotals& totals, LotField figure) {
    if (!totals.complete(figure))
        return QStringLiteral("无法合计");
    return Text(DecimalText(totals.sum(figure), true));
}

// The field of the lot that a column shows, if it shows one field.
std::optional<LotField> ColumnField(LedgerColumn column) {
    switch (column) {
        case LedgerColumn::Seller:
            return LotField::Seller;
        case LedgerColumn::Moisture:
            return LotField::NaturalMoisture;
        case LedgerColumn::Gross:
            return LotField::Gross;
        case LedgerColumn::Tare:
            return LotField::Tare;
        case LedgerColumn::NetBefore:
            return LotField::NetBefore;
        case LedgerColumn::Deduction:
            return LotField::Deduction;
        case LedgerColumn::NetAfter:
            return LotField::NetAfter;
        case LedgerColumn::Price:
            return LotField::StandardPrice;
        case LedgerColumn::Payment:
            return LotField::Payment;
        case LedgerColumn::Number:
        case LedgerColumn::Time:
        case LedgerColumn::Grain:
        case LedgerColumn::State:
            break;
    }
    return std::nullopt;
}

}  // namespace

QStringList LedgerHeadings() {
    QStringList headings;
    for (int c = 0; c < kLedgerColumns; ++c) {
        const auto column = static_cast<LedgerColumn>(c);
        if (const std::optional<LotField> field = ColumnField(column)) {
            headings << Text(ledger::ColumnHeading(*field));
            continue;
        }
        switch (column) {
            case LedgerColumn::Number:
                headings << QStringLiteral("编号");
                break;
            case LedgerColumn::Time:
                headings << QStringLiteral("时间");
                break;
            case LedgerColumn::Grain:
                headings << Text(ledger::kGrainCaption);
                break;
            default:
                headings << QStringLiteral("状态");
                break;
        }
    }
    return headings;
}

bool IsNumberColumn(LedgerColumn column) {
    const std::optional<LotField> field = ColumnField(column);
    return field && ledger::FieldInfo(*field).value == ledger::FieldValue::Number;
}

QString LedgerCellText(const ledger::LotRecord& lot, LedgerColumn column) {
    if (const std::optional<LotField> field = ColumnField(column))
        return Text(ledger::ShownFigure(*field, ledger::FieldText(lot, *field)));
    switch (column) {
        case LedgerColumn::Number:
            return Text(lot.number);
        case LedgerColumn::Time:
            return Text(lot.recordedAt);
        case LedgerColumn::Grain:
            return Text(ledger::GrainText(lot));
        case LedgerColumn::State:
            return lot.state == ledger::LotState::Voided ? QStringLiteral("作废") : QString();
        default:
            break;
    }
    return {};
}

QStringList LedgerRowTexts(const ledger::LotRecord& lot) {
    QStringList row;
    for (int c = 0; c < kLedgerColumns; ++c)
        row << LedgerCellText(lot, static_cast<LedgerColumn>(c));
    return row;
}

QStringList LedgerTotalsTexts(const ledger::LedgerTotals& totals) {
    QStringList row;
    for (int i = 0; i < kLedgerColumns; ++i)
        row << QString();
    row[static_cast<int>(LedgerColumn::Number)] = QStringLiteral("合计");
    QString count = QStringLiteral("%1 批").arg(totals.lotCount);
    if (totals.voidedCount > 0)
        count += QStringLiteral("（另有作废 %1 批）").arg(totals.voidedCount);
    row[static_cast<int>(LedgerColumn::Time)] = count;
    for (int c = 0; c < kLedgerColumns; ++c) {
        const std::optional<LotField> field = ColumnField(static_cast<LedgerColumn>(c));
        if (field && ledger::FieldInfo(*field).sum == ledger::FieldSum::Summed)
            row[c] = SumText(totals, *field);
    }
    return row;
}

}  // namespace velmora
