// Printing the price list: PrintPriceList, the page renderer and the print preview.
#pragma once

namespace velmora {

class PriceListGrid;

// The handler of the print button: sets the grid's print title and opens its preview.
void PrintPriceList(PriceListGrid& grid);

}  // namespace velmora
