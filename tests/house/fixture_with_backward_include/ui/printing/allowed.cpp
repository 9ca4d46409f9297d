// Printing reads the grid and its own headers: allowed.
#include "ui/grid/price_list_grid.hpp"
#include "ui/printing/printing.hpp"
