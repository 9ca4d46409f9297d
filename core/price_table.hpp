// The moisture price table: a header row and R rows of four moisture and price column pairs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

struct PriceTable {
    static constexpr std::int32_t kColumns = 8;

    PriceTable() = default;
    explicit PriceTable(std::int32_t dataRows);

    std::int32_t rowCount() const { return static_cast<std::int32_t>(cells_.size() / kColumns); }
    const std::string& text(std::int32_t row, std::int32_t column) const;
    std::string& text(std::int32_t row, std::int32_t column);

  private:
    std::vector<std::string> cells_;
};

PriceTable ComputePriceTable(double startMoisture, double step, std::int32_t rowCount,
                             double standardPrice, double safeMoisture, double pointRatio,
                             std::int32_t decimals);
std::string MoistureCellText(double moisture);
double PriceAtMoisture(double moisture, double standardPrice, double safeMoisture,
                       double pointRatio);
std::string PriceCellText(double price, std::int32_t decimals);

}  // namespace velmora
