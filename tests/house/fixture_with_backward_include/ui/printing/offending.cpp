// An include against the arrows: the price list's grid is beside printing, not below it.
#include "ui/grid/price_list_grid.hpp"
