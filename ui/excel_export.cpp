// PLACEHOLDER: the real export replaces it.
#include "ui/excel_export.hpp"

namespace velmora {
std::string ColumnLetters(std::int32_t) {
    return {};
}
void ExportPriceList(PriceListGrid&) {}
}  // namespace velmora
