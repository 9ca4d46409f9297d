// The moisture price table: a header row and R rows of four moisture and price column pairs.
#pragma once

#include <cstdint>
#include <vector>

#include "core/gbk_text.hpp"

namespace velmora {

// Header texts of the table.
inline constexpr GbkView kMoistureHeaderText{"\xCB\xAE\xA1\xA1\xB7\xD6"};  // 水　分
inline constexpr GbkView kPriceHeaderText{
    "\xBC\xDB\xB8\xF1(\xD4\xAA/\xCA\xD0\xBD\xEF)"};  // 价格(元/市斤)

// The table's texts (GBK): row 0 is the header, rows 1..R the levels. Column pair p (0..3) is
// columns 2p (moisture) and 2p + 1 (price); the levels run down pair 0, then pair 1, and so on.
struct PriceTable {
    static constexpr std::int32_t kColumns = 8;
    static constexpr std::int32_t kPairs = kColumns / 2;

    PriceTable() = default;
    // A table of the header row and `dataRows` empty rows (a negative count counts as 0).
    explicit PriceTable(std::int32_t dataRows);

    std::int32_t rowCount() const { return rows_; }
    // Row and column must lie inside the table.
    const GbkText& text(std::int32_t row, std::int32_t column) const;
    GbkText& text(std::int32_t row, std::int32_t column);

  private:
    // Column after column: the table is written and read down its columns.
    std::size_t index(std::int32_t row, std::int32_t column) const {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows_) +
               static_cast<std::size_t>(row);
    }

    std::int32_t rows_ = 0;
    std::vector<GbkText> cells_;
};

// Builds the whole table. The moisture levels follow the running procedure: each pair writes
// the running level into its rows, advancing after each row (level + step, rounded to one
// place), then advances once more and steps back once. Each price is computed from the
// moisture text of its row read back, not from the running level. R below 0 counts as 0.
PriceTable ComputePriceTable(double startMoisture, double step, std::int32_t rowCount,
                             double standardPrice, double safeMoisture, double pointRatio,
                             std::int32_t decimals);

// The running level after one advance (level + step) or one step back (level - step), each
// rounded by RoundNumber to one place.
double AdvanceMoisture(double level, double step);
double StepBackMoisture(double level, double step);

// Walks the running moisture levels of a table with `rows` data rows: for each pair in turn,
// visit(pair, row, level) for rows 1..rows, advancing the level after each row; after the pair
// one more advance and one step back. The level starts at `startMoisture` unrounded. Returns the
// running level at the end. Both the table and the price list's grid are filled through it.
template <typename Visit>
double WalkMoistureLevels(double startMoisture, double step, std::int32_t rows, Visit&& visit) {
    double level = startMoisture;
    for (std::int32_t pair = 0; pair < PriceTable::kPairs; ++pair) {
        for (std::int32_t row = 1; row <= rows; ++row) {
            visit(pair, row, level);
            level = AdvanceMoisture(level, step);
        }
        level = AdvanceMoisture(level, step);
        level = StepBackMoisture(level, step);
    }
    return level;
}

// The percent of the price deducted per whole point of moisture: the deduction ratio per step
// times the whole steps in one point, TruncateToInteger(1 / step) with the quotient rounded to a
// double first (0.75 with the step 0.5 gives 1.5; 0.15 with the step 0.1 gives 1.5, as 1 / 0.1
// rounds to 10).
double PointRatio(double ratio, double step);

// One decimal place, no thousands separators: "14.0", "14.5".
GbkText MoistureCellText(double moisture);
// Price of one 市斤 at `moisture`: standardPrice * (1 - (m/100 - safe/100) * ratio) / 2,
// each step held as a double in that order; no clamping.
double PriceAtMoisture(double moisture, double standardPrice, double safeMoisture,
                       double pointRatio);
// `decimals` places, no thousands separators.
GbkText PriceCellText(double price, std::int32_t decimals);

}  // namespace velmora
