// PLACEHOLDER: the real printing replaces it.
#include "ui/printing.hpp"

#include "ui/price_list_grid.hpp"

namespace velmora {
void PrintPriceList(PriceListGrid& grid) {
    grid.ShowPrintPreview();
}
void PriceListGrid::ShowPrintPreview() {}
}  // namespace velmora
