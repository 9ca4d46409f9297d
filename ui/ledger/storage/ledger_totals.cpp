// Totals of lots.
#include "ui/ledger/storage/ledger_totals.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace velmora::ledger {
namespace {

// This order decides which of several bad figures FirstUnsummableFigure names.
constexpr std::array<LotFigure, 6> kFigures = {LotFigure::Gross,     LotFigure::Tare,
                                               LotFigure::NetBefore, LotFigure::Deduction,
                                               LotFigure::NetAfter,  LotFigure::Payment};
// The text and the sum of each figure, in the order of LotFigure.
constexpr std::array<std::string LotEntry::*, 6> kTexts = {
    &LotEntry::gross,     &LotEntry::tare,     &LotEntry::netBefore,
    &LotEntry::deduction, &LotEntry::netAfter, &LotEntry::payment};
constexpr std::array<ExactDecimal LedgerTotals::*, 6> kSums = {
    &LedgerTotals::gross,     &LedgerTotals::tare,     &LedgerTotals::netBefore,
    &LedgerTotals::deduction, &LedgerTotals::netAfter, &LedgerTotals::payment};

// The enum value indexes both member tables, so the three orders must agree: NetAfter is 4, and
// kTexts[4] and kSums[4] point to netAfter.
std::size_t IndexOf(LotFigure figure) {
    return static_cast<std::size_t>(figure);
}

// Shared by FirstUnsummableFigure and SumLots, so a lot that passes the first adds no fault in the
// second.
DecimalReading ReadFigure(const LotEntry& lot, LotFigure figure) {
    const std::string_view unit = figure == LotFigure::Payment ? kYuanUtf8 : std::string_view();
    return ReadDecimalText(FigureText(lot, figure), unit);
}

}  // namespace

const std::string& FigureText(const LotEntry& lot, LotFigure figure) {
    return lot.*kTexts[IndexOf(figure)];
}

std::optional<LotFigure> FirstUnsummableFigure(const LotEntry& lot) {
    for (const LotFigure figure : kFigures) {
        if (!ReadFigure(lot, figure).ok())
            return figure;
    }
    return std::nullopt;
}

bool LedgerTotals::complete(LotFigure figure) const {
    return std::none_of(faults.begin(), faults.end(),
                        [figure](const TotalsFault& fault) { return fault.figure == figure; });
}

const ExactDecimal& LedgerTotals::sum(LotFigure figure) const {
    return this->*kSums[IndexOf(figure)];
}

LedgerTotals SumLots(std::span<const LotRecord> lots) {
    LedgerTotals totals;
    for (const LotRecord& lot : lots) {
        // Skipped before its figures are read, so an unreadable text in a voided lot makes no
        // fault.
        if (lot.state == LotState::Voided) {
            ++totals.voidedCount;
            continue;
        }
        ++totals.lotCount;
        for (const LotFigure figure : kFigures) {
            // A bad figure drops out alone; the lot stays counted and its other figures are added.
            // Gross texts 100.5 and abc give lotCount 2, a gross of 100.5 and one fault, so
            // complete(Gross) is false.
            const DecimalReading reading = ReadFigure(lot, figure);
            if (reading.ok())
                totals.*kSums[IndexOf(figure)] += reading.value;
            else
                totals.faults.push_back(
                    {lot.number, figure, FigureText(lot, figure), reading.fault});
        }
    }
    // Done once after the loop, so an empty list gets its two decimals too; 12 and 3.5 end as
    // 15.50.
    totals.payment = totals.payment.withAtLeastDecimals(2);
    return totals;
}

}  // namespace velmora::ledger
