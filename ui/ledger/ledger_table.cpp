#include "ui/ledger/ledger_table.hpp"

#include "core/decimal_sum.hpp"
#include "ui/platform/gbk.hpp"

namespace velmora {

namespace {

QString Text(const std::string& utf8) {
    return FromUtf8(utf8);
}

QString SumText(const ledger::LedgerTotals& totals, ledger::LotFigure figure) {
    if (!totals.complete(figure))
        return QStringLiteral("无法合计");
    return Text(DecimalText(totals.sum(figure), true));
}

}  // namespace

QStringList LedgerHeadings() {
    return {QStringLiteral("编号"),
            QStringLiteral("时间"),
            QStringLiteral("售粮人"),
            QStringLiteral("品种等级"),
            QStringLiteral("水分(%)"),
            QStringLiteral("毛重(公斤)"),
            QStringLiteral("皮重(公斤)"),
            QStringLiteral("扣前净重(公斤)"),
            QStringLiteral("水分扣量(公斤)"),
            QStringLiteral("扣后净重(公斤)"),
            QStringLiteral("单价(元/公斤)"),
            QStringLiteral("金额(元)"),
            QStringLiteral("状态")};
}

bool IsNumberColumn(LedgerColumn column) {
    switch (column) {
        case LedgerColumn::Moisture:
        case LedgerColumn::Gross:
        case LedgerColumn::Tare:
        case LedgerColumn::NetBefore:
        case LedgerColumn::Deduction:
        case LedgerColumn::NetAfter:
        case LedgerColumn::Price:
        case LedgerColumn::Payment:
            return true;
        case LedgerColumn::Number:
        case LedgerColumn::Time:
        case LedgerColumn::Seller:
        case LedgerColumn::Grain:
        case LedgerColumn::State:
            break;
    }
    return false;
}

QString LedgerCellText(const ledger::LotRecord& lot, LedgerColumn column) {
    switch (column) {
        case LedgerColumn::Number:
            return Text(lot.number);
        case LedgerColumn::Time:
            return Text(lot.recordedAt);
        case LedgerColumn::Seller:
            return Text(lot.seller);
        case LedgerColumn::Grain:
            return Text(lot.variety) + QStringLiteral(" ") + Text(lot.grade) + QStringLiteral("等");
        case LedgerColumn::Moisture:
            return Text(lot.naturalMoisture);
        case LedgerColumn::Gross:
            return Text(lot.gross);
        case LedgerColumn::Tare:
            return Text(lot.tare);
        case LedgerColumn::NetBefore:
            return Text(lot.netBefore);
        case LedgerColumn::Deduction:
            return Text(lot.deduction);
        case LedgerColumn::NetAfter:
            return Text(lot.netAfter);
        case LedgerColumn::Price:
            return Text(lot.standardPrice);
        case LedgerColumn::Payment: {
            QString payment = Text(lot.payment);
            const QString yuan = QStringLiteral("元");
            if (payment.endsWith(yuan))
                payment.chop(yuan.size());
            return payment;
        }
        case LedgerColumn::State:
            return lot.state == ledger::LotState::Voided ? QStringLiteral("作废") : QString();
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
    using ledger::LotFigure;
    QStringList row;
    for (int i = 0; i < kLedgerColumns; ++i)
        row << QString();
    row[static_cast<int>(LedgerColumn::Number)] = QStringLiteral("合计");
    QString count = QStringLiteral("%1 批").arg(totals.lotCount);
    if (totals.voidedCount > 0)
        count += QStringLiteral("（另有作废 %1 批）").arg(totals.voidedCount);
    row[static_cast<int>(LedgerColumn::Time)] = count;
    row[static_cast<int>(LedgerColumn::Gross)] = SumText(totals, LotFigure::Gross);
    row[static_cast<int>(LedgerColumn::Tare)] = SumText(totals, LotFigure::Tare);
    row[static_cast<int>(LedgerColumn::NetBefore)] = SumText(totals, LotFigure::NetBefore);
    row[static_cast<int>(LedgerColumn::Deduction)] = SumText(totals, LotFigure::Deduction);
    row[static_cast<int>(LedgerColumn::NetAfter)] = SumText(totals, LotFigure::NetAfter);
    row[static_cast<int>(LedgerColumn::Payment)] = SumText(totals, LotFigure::Payment);
    return row;
}

QString PlainNumberText(const QString& shown) {
    const std::string utf8 = ToUtf8(shown);
    const DecimalReading reading = ReadDecimalText(utf8);
    if (!reading.ok())
        return shown;
    return Text(DecimalText(reading.value, false));
}

}  // namespace velmora
