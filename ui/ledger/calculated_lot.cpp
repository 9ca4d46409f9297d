#include "ui/ledger/calculated_lot.hpp"

namespace velmora {

ledger::LotEntry ToLotEntry(const CalculatedLot& lot, const QString& seller,
                            const QString& recordedAt) {
    ledger::LotEntry entry;
    entry.recordedAt = recordedAt.toStdString();
    entry.seller = seller.trimmed().toStdString();
    entry.variety = lot.variety.toStdString();
    entry.grade = lot.grade.toStdString();
    entry.naturalMoisture = lot.naturalMoisture.toStdString();
    entry.safeMoisture = lot.safeMoisture.toStdString();
    entry.gross = lot.gross.toStdString();
    entry.tare = lot.tare.toStdString();
    entry.netBefore = lot.netBefore.toStdString();
    entry.deduction = lot.deduction.toStdString();
    entry.netAfter = lot.netAfter.toStdString();
    entry.payment = lot.payment.toStdString();
    entry.standardPrice = lot.standardPrice.toStdString();
    entry.step = lot.step.toStdString();
    entry.deductionRatio = lot.deductionRatio.toStdString();
    return entry;
}

}  // namespace velmora
