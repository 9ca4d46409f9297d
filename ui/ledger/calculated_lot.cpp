/*
 * Turns a calculated lot into a ledger entry by converting its texts to UTF-8 as they were shown;
 * no number is parsed, rounded or calculated again.
 */
#include "ui/ledger/calculated_lot.hpp"
#include "ui/platform/gbk.hpp"

namespace velmora {

// Only the seller is trimmed, so a name of blanks is stored empty. A field added to CalculatedLot
// needs its own line here to reach the ledger.
ledger::LotEntry ToLotEntry(const CalculatedLot& lot, const QString& seller,
                            const QString& recordedAt) {
    ledger::LotEntry entry;
    entry.recordedAt = ToUtf8(recordedAt);
    entry.seller = ToUtf8(seller.trimmed());
    entry.variety = ToUtf8(lot.variety);
    entry.grade = ToUtf8(lot.grade);
    entry.naturalMoisture = ToUtf8(lot.naturalMoisture);
    entry.safeMoisture = ToUtf8(lot.safeMoisture);
    entry.gross = ToUtf8(lot.gross);
    entry.tare = ToUtf8(lot.tare);
    entry.netBefore = ToUtf8(lot.netBefore);
    entry.deduction = ToUtf8(lot.deduction);
    entry.netAfter = ToUtf8(lot.netAfter);
    entry.payment = ToUtf8(lot.payment);
    entry.standardPrice = ToUtf8(lot.standardPrice);
    entry.step = ToUtf8(lot.step);
    entry.deductionRatio = ToUtf8(lot.deductionRatio);
    return entry;
}

}  // namespace velmora
