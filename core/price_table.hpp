// The moisture price table: a header row and R rows of four moisture and price column pairs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Header texts of the table (GBK).
inline constexpr std::string_view kMoistureHeaderText = "\xCB\xAE\xA1\xA1\xB7\xD6";  // 水　分
inline constexpr std::string_view kPriceHeaderText =
    "\xBC\xDB\xB8\xF1(\xD4\xAA/\xCA\xD0\xBD\xEF)";  // 价格(元/市斤)

// The table's texts: row 0 is the header, rows 1..R the levels. Column pair p (0..3) is
// columns 2p (moisture) and 2p + 1 (price); the levels run down pair 0, then pair 1, and so on.
struct PriceTable {
    static constexpr std::int32_t kColumns = 8;
    static constexpr std::int32_t kPairs = kColumns / 2;

    PriceTable() = default;
    // A table of the header row and `dataRows` empty rows (a negative count counts as 0).
    explicit PriceTable(std::int32_t dataRows);

    std::int32_t rowCount() const { return rows_; }
    // Row and column must lie inside the table.
    const std::string& text(std::int32_t row, std::int32_t column) const;
    std::string& text(std::int32_t row, std::int32_t column);

  private:
    // Column after column: the table is written and read down its columns.
    std::size_t index(std::int32_t row, std::int32_t column) const {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows_) +
               static_cast<std::size_t>(row);
    }

    std::int32_t rows_ = 0;
    std::vector<std::string> cells_;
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

// One decimal place, no thousands separators: "14.0", "14.5".
std::string MoistureCellText(double moisture);
// Price of one 市斤 at `moisture`: standardPrice * (1 - (m/100 - safe/100) * ratio) / 2,
// each step held as a double in that order; no clamping.
double PriceAtMoisture(double moisture, double standardPrice, double safeMoisture,
                       double pointRatio);
// `decimals` places, no thousands separators.
std::string PriceCellText(double price, std::int32_t decimals);

}  // namespace velmora
