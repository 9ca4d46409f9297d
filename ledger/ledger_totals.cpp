// Totals of lots.
#include "ledger/ledger_totals.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace velmora::ledger {
namespace {

// The sum of each summed field, in the order of SummedFields().
constexpr std::array<ExactDecimal LedgerTotals::*, 6> kSums = {
    &LedgerTotals::gross,     &LedgerTotals::tare,     &LedgerTotals::netBefore,
    &LedgerTotals::deduction, &LedgerTotals::netAfter, &LedgerTotals::payment};

std::size_t IndexOf(LotField figure) {
    const std::span<const LotField> summed = SummedFields();
    return static_cast<std::size_t>(std::find(summed.begin(), summed.end(), figure) -
                                    summed.begin());
}

}  // namespace

bool LedgerTotals::complete(LotField figure) const {
    return std::none_of(faults.begin(), faults.end(),
                        [figure](const TotalsFault& fault) { return fault.figure == figure; });
}

const ExactDecimal& LedgerTotals::sum(LotField figure) const {
    return this->*kSums.at(IndexOf(figure));
}

LedgerTotals SumLots(std::span<const LotRecord> lots) {
    LedgerTotals totals;
    for (const LotRecord& lot : lots) {
        if (lot.state == LotState::Voided) {
            ++totals.voidedCount;
            continue;
        }
        ++totals.lotCount;
        for (const LotField figure : SummedFields()) {
            const std::string& text = FieldText(lot, figure);
            const DecimalReading reading = ReadDecimalText(text);
            if (reading.ok())
                totals.*kSums[IndexOf(figure)] += reading.value;
            else
                totals.faults.push_back({lot.number, figure, text, reading.fault});
        }
    }
    totals.payment = totals.payment.withAtLeastDecimals(2);
    return totals;
}

}  // namespace velmora::ledger
