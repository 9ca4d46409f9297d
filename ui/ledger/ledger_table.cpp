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
        case LedgerColumn::RuleName:
            return LotField::RuleName;
        case LedgerColumn::MeasuredImpurity:
            return LotField::MeasuredImpurity;
        case LedgerColumn::StandardImpurity:
            return LotField::StandardImpurity;
        case LedgerColumn::ImpurityDeduction:
            return LotField::ImpurityDeduction;
        case LedgerColumn::GradingReading:
            return LotField::GradingReading;
        case LedgerColumn::GradeFound:
            return LotField::GradeFound;
        case LedgerColumn::PriceUsed:
            return LotField::PriceUsed;
        case LedgerColumn::GrossSource:
            return LotField::GrossSource;
        case LedgerColumn::TareSource:
            return LotField::TareSource;
        case LedgerColumn::TicketNumber:
            return LotField::TicketNumber;
        case LedgerColumn::Number:
        case LedgerColumn::Time:
        case LedgerColumn::Grain:
        case LedgerColumn::State:
            break;
    }
    return std::nullopt;
}

constexpr std::array<LedgerColumn, kLedgerColumns> kBaseColumns = {
    LedgerColumn::Number,    LedgerColumn::Time,     LedgerColumn::Seller, LedgerColumn::Grain,
    LedgerColumn::Moisture,  LedgerColumn::Gross,    LedgerColumn::Tare,   LedgerColumn::NetBefore,
    LedgerColumn::Deduction, LedgerColumn::NetAfter, LedgerColumn::Price,  LedgerColumn::Payment,
    LedgerColumn::State};

bool Has(std::span<const LedgerColumn> columns, LedgerColumn column) {
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

}  // namespace

std::vector<LedgerColumn> LedgerColumnsFor(std::span<const ledger::LotRecord> lots) {
    std::vector<LedgerColumn> columns(kBaseColumns.begin(), kBaseColumns.end());
    for (int c = kLedgerColumns; c < kAllLedgerColumns; ++c) {
        const auto column = static_cast<LedgerColumn>(c);
        const LotField field = *ColumnField(column);
        if (std::any_of(lots.begin(), lots.end(), [field](const ledger::LotRecord& lot) {
                return !ledger::FieldText(lot, field).empty();
            }))
            columns.push_back(column);
    }
    return columns;
}

QStringList LedgerHeadings() {
    return LedgerHeadings(kBaseColumns);
}

QStringList LedgerHeadings(std::span<const LedgerColumn> columns) {
    const bool withImpurity = Has(columns, LedgerColumn::ImpurityDeduction);
    QStringList headings;
    for (const LedgerColumn column : columns) {
        if (column == LedgerColumn::Deduction && withImpurity) {
            headings << Text(ledger::kTotalDeductionCaption) + QStringLiteral("(") +
                            Text(ledger::FieldInfo(LotField::Deduction).unit) + QStringLiteral(")");
            continue;
        }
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
        return Text(ledger::ShownFieldText(lot, *field));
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
    return LedgerRowTexts(lot, kBaseColumns);
}

QStringList LedgerRowTexts(const ledger::LotRecord& lot, std::span<const LedgerColumn> columns) {
    QStringList row;
    for (const LedgerColumn column : columns)
        row << LedgerCellText(lot, column);
    return row;
}

QStringList LedgerTotalsTexts(const ledger::LedgerTotals& totals) {
    return LedgerTotalsTexts(totals, kBaseColumns);
}

QStringList LedgerTotalsTexts(const ledger::LedgerTotals& totals,
                              std::span<const LedgerColumn> columns) {
    QStringList row;
    for (const LedgerColumn column : columns) {
        const std::optional<LotField> field = ColumnField(column);
        if (column == LedgerColumn::Number) {
            row << QStringLiteral("合计");
        } else if (column == LedgerColumn::Time) {
            QString count = QStringLiteral("%1 批").arg(totals.lotCount);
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
