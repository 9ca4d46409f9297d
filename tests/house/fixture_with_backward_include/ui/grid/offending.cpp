// The grid reaching up into the price list window: the check must refuse it.
#include "ui/grid/price_list_grid.hpp"
#include "ui/price_list/price_list_window.hpp"
