// Exact totals of a list of lots: the stored figures, added as decimals.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/decimal_sum.hpp"
#include "ledger/lot_fields.hpp"
#include "ledger/lot_record.hpp"

namespace velmora::ledger {

// A figure that could not be added.
struct TotalsFault {
    std::string number;  // the lot's number
    LotField figure;     // one of SummedFields() or SummedWherePresentFields()
    std::string text;    // as stored
    DecimalFault fault;
};

struct LedgerTotals {
    int lotCount = 0;     // lots counted: those not voided
    int voidedCount = 0;  // voided lots, left out of the sums
    ExactDecimal gross;
    ExactDecimal tare;
    ExactDecimal netBefore;
    ExactDecimal deduction;
    ExactDecimal netAfter;
    ExactDecimal payment;  // at least 2 decimals (分)
    // Over the counted lots that have an impurity deduction; 0 when none has.
    ExactDecimal impurityDeduction;
    int impurityLotCount = 0;  // counted lots with an impurity deduction
    // Every figure of a counted lot that held no plain decimal. A sum whose figure is named
    // here is incomplete and must not be shown as a total.
    std::vector<TotalsFault> faults;

    bool ok() const { return faults.empty(); }
    // For the fields of SummedFields() and SummedWherePresentFields().
    bool complete(LotField figure) const;
    const ExactDecimal& sum(LotField figure) const;
};

// Adds the summed figures (SummedFields) of the lots that are not voided, each at the decimals
// it was stored with: the totals have the largest number of decimals of their figures. A figure
// summed where present (SummedWherePresentFields) is added where the lot has it; an empty one
// is left out, neither a fault nor 0.
LedgerTotals SumLots(std::span<const LotRecord> lots);

}  // namespace velmora::ledger
