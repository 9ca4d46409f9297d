// The moisture price table.
#include "core/price_table.hpp"

#include <limits>

#include "core/conversions.hpp"

namespace velmora {

namespace {
// The header row and the data rows; a count that cannot be held throws std::bad_alloc.
std::int32_t TableRows(std::int32_t dataRows) {
    // A negative count leaves only the header row, as a count of 0 does.
    if (dataRows < 0)
        return 1;
    // Adding 1 to the largest int32 would be signed overflow, so that count is passed on as it is.
    return dataRows == std::numeric_limits<std::int32_t>::max() ? dataRows : dataRows + 1;
}
}  // namespace

// rows_ is declared before cells_ and so is ready when cells_ is sized. Widening before the
// multiplication keeps it out of 32-bit range: 3 data rows give 4 * 8 = 32 cells.
PriceTable::PriceTable(std::int32_t dataRows)
    : rows_(TableRows(dataRows)), cells_(static_cast<std::size_t>(rows_) * kColumns) {}

const GbkText& PriceTable::text(std::int32_t row, std::int32_t column) const {
    return cells_[index(row, column)];
}
GbkText& PriceTable::text(std::int32_t row, std::int32_t column) {
    return cells_[index(row, column)];
}

double AdvanceMoisture(double level, double step) {
    return RoundNumber(level + step, 1);
}
double StepBackMoisture(double level, double step) {
    return RoundNumber(level - step, 1);
}

double PointRatio(double ratio, double step) {
    const double quotient = 1.0 / step;
    return ratio * TruncateToInteger(quotient);
}

GbkText MoistureCellText(double moisture) {
    return FormatNumber(moisture, 1, false);
}

// At or below the safe moisture the difference is zero or negative, so the price stays or rises.
// Moisture 15, safe 14, ratio 1.5 and price 2 give 0.01, 0.015, 0.985, 1.97 and at last 0.985.
// Merging steps could change the last bit and with it a rounded cell.
double PriceAtMoisture(double moisture, double standardPrice, double safeMoisture,
                       double pointRatio) {
    const double a = moisture / 100;
    const double b = safeMoisture / 100;
    const double c = a - b;
    const double d = c * pointRatio;
    const double e = 1 - d;
    const double f = standardPrice * e;
    return f / 2;
}

GbkText PriceCellText(double price, std::int32_t decimals) {
    return FormatNumber(price, decimals, false);
}

PriceTable ComputePriceTable(double startMoisture, double step, std::int32_t rowCount,
                             double standardPrice, double safeMoisture, double pointRatio,
                             std::int32_t decimals) {
    const std::int32_t rows = rowCount < 0 ? 0 : rowCount;
    PriceTable table(rows);
    for (std::int32_t pair = 0; pair < PriceTable::kPairs; ++pair) {
        table.text(0, 2 * pair) = GbkText(kMoistureHeaderText);
        table.text(0, 2 * pair + 1) = GbkText(kPriceHeaderText);
    }

    // All moisture texts first, the running level carried from pair to pair.
    WalkMoistureLevels(startMoisture, step, rows,
                       [&table](std::int32_t pair, std::int32_t row, double level) {
                           // Rows start at 1, so the header stays untouched. With start 14, step
                           // 0.5 and two rows, pair 0 gets 14.0 and 14.5, and pair 1 goes on from
                           // 15.0.
                           table.text(row, 2 * pair) = MoistureCellText(level);
                       });

    // Then the prices, each from the moisture text of its row.
    for (std::int32_t pair = 0; pair < PriceTable::kPairs; ++pair) {
        for (std::int32_t row = 1; row <= rows; ++row) {
            // The price must match the moisture shown: a start of 14.25 is written as 14.3 and
            // priced as 14.3. This needs the moisture texts to be in place already.
            const double moisture = TextToNumber(table.text(row, 2 * pair));
            const double price = PriceAtMoisture(moisture, standardPrice, safeMoisture, pointRatio);
            table.text(row, 2 * pair + 1) = PriceCellText(price, decimals);
        }
    }
    return table;
}

}  // namespace velmora
