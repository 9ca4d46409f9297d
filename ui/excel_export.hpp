// Export of the price list grid to a workbook file.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

class PriceListGrid;

// Column letters of the A1 reference style: 1 gives "A", 27 gives "AA".
std::string ColumnLetters(std::int32_t n);

// The handler of the export button.
void ExportPriceList(PriceListGrid& grid);

}  // namespace velmora
