// PLACEHOLDER: links only; the real table replaces it.
#include "core/price_table.hpp"

namespace velmora {
PriceTable::PriceTable(std::int32_t dataRows)
    : cells_(static_cast<std::size_t>(dataRows < 0 ? 1 : dataRows + 1) * kColumns) {}
const std::string& PriceTable::text(std::int32_t row, std::int32_t column) const {
    return cells_[static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)];
}
std::string& PriceTable::text(std::int32_t row, std::int32_t column) {
    return cells_[static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)];
}
PriceTable ComputePriceTable(double, double, std::int32_t rowCount, double, double, double,
                             std::int32_t) {
    return PriceTable(rowCount);
}
std::string MoistureCellText(double) {
    return {};
}
double PriceAtMoisture(double, double, double, double) {
    return 0;
}
std::string PriceCellText(double, std::int32_t) {
    return {};
}
}  // namespace velmora
