// Totals of lots.
#include "ledger/ledger_totals.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace velmora::ledger {
namespace {

// The sum of each summed field, in the order of SummedFields(), then of
// SummedWherePresentFields().
constexpr std::array<ExactDecimal LedgerTotals::*, 7> kSums = {&LedgerTotals::gross,
                                                               &LedgerTotals::tare,
                                                               &LedgerTotals::netBefore,
                                                               &LedgerTotals::deduction,
                                                               &LedgerTotals::netAfter,
                                                               &LedgerTotals::payment,
                                                               &LedgerTotals::impurityDeduction};

// Gives the figure's place in kSums: the figures every lot has come first, and the where-present
// ones follow at an offset of summed.size(). ImpurityDeduction is not among the six summed fields,
// so it gets 6 + 0 = 6. A field in neither list gets 7, one past the end, which kSums.at() turns
// into std::out_of_range.
std::size_t IndexOf(LotField figure) {
    const std::span<const LotField> summed = SummedFields();
    const auto found = std::find(summed.begin(), summed.end(), figure);
    if (found != summed.end())
        return static_cast<std::size_t>(found - summed.begin());
    const std::span<const LotField> wherePresent = SummedWherePresentFields();
    return summed.size() +
           static_cast<std::size_t>(std::find(wherePresent.begin(), wherePresent.end(), figure) -
                                    wherePresent.begin());
}

// A figure either joins its sum or leaves a fault, never both; the lot stays counted in either
// case.
void AddFigure(LedgerTotals& totals, const LotRecord& lot, LotField figure) {
    const std::string& text = FieldText(lot, figure);
    const DecimalReading reading = ReadDecimalText(text);
    if (reading.ok())
        totals.*kSums.at(IndexOf(figure)) += reading.value;
    else
        totals.faults.push_back({lot.number, figure, text, reading.fault});
}

}  // namespace

// A field that is not summed counts as complete, as no fault can name it.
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
        // Skipped before any figure is read, so a bad text in a voided lot leaves no fault.
        if (lot.state == LotState::Voided) {
            ++totals.voidedCount;
            continue;
        }
        ++totals.lotCount;
        for (const LotField figure : SummedFields())
            AddFigure(totals, lot, figure);
        // Tested before AddFigure, which would record an empty text as a fault.
        if (!lot.impurityDeduction.empty()) {
            ++totals.impurityLotCount;
            AddFigure(totals, lot, LotField::ImpurityDeduction);
        }
    }
    // Done once after the loop, so a list without counted lots gets its two decimals too.
    totals.payment = totals.payment.withAtLeastDecimals(2);
    return totals;
}

}  // namespace velmora::ledger
