// A lot as the calculator last calculated it: the texts of the fields that fed the result and
// of the four results, as shown.
#pragma once

#include <QString>

#include "ledger/lot_record.hpp"

namespace velmora {

struct CalculatedLot {
    // The settings and inputs that produced the results.
    QString variety;
    QString grade;
    QString naturalMoisture;
    QString gross;
    QString tare;
    QString safeMoisture;
    QString deductionRatio;
    QString step;
    QString standardPrice;
    // The results.
    QString netBefore;
    QString deduction;
    QString netAfter;
    QString payment;

    friend bool operator==(const CalculatedLot&, const CalculatedLot&) = default;
};

// The lot as the ledger stores it: the texts converted once to UTF-8, with the seller and the
// local time of recording ("YYYY-MM-DD HH:MM:SS").
ledger::LotEntry ToLotEntry(const CalculatedLot& lot, const QString& seller,
                            const QString& recordedAt);

}  // namespace velmora
