// Exact totals of a list of lots: the figures as shown, added as decimals.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/decimal_sum.hpp"
#include "ui/ledger/storage/lot_record.hpp"

namespace velmora::ledger {

// "元" in UTF-8: the unit after a stored payment text.
inline constexpr std::string_view kYuanUtf8 = "\xE5\x85\x83";

// The figures of a lot that the totals add.
enum class LotFigure { Gross, Tare, NetBefore, Deduction, NetAfter, Payment };

// The stored text of a figure.
const std::string& FigureText(const LotEntry& lot, LotFigure figure);

// The first figure of a lot that is no plain decimal text (see ReadDecimalText; the payment
// may end in "元"), or none. The ledger records only lots without one.
std::optional<LotFigure> FirstUnsummableFigure(const LotEntry& lot);

// A figure that could not be added.
struct TotalsFault {
    std::string number;  // the lot's number
    LotFigure figure;
    std::string text;  // as stored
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
    // Every figure of a counted lot that held no plain decimal. A sum whose figure is named
    // here is incomplete and must not be shown as a total.
    std::vector<TotalsFault> faults;

    bool ok() const { return faults.empty(); }
    bool complete(LotFigure figure) const;
    const ExactDecimal& sum(LotFigure figure) const;
};

// Adds the figures of the lots that are not voided, each at the decimals it was shown with:
// the totals have the largest number of decimals of their figures.
LedgerTotals SumLots(std::span<const LotRecord> lots);

}  // namespace velmora::ledger
