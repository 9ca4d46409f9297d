// PLACEHOLDER: the real price list window replaces it.
#include "ui/price_list_window.hpp"

#include "ui/price_list_grid.hpp"

namespace velmora {
PriceListBuildState PriceListBuild;
void ReleasePriceListBuildState() {
    std::string().swap(PriceListBuild.lastPriceText);
}
PriceListWindow::PriceListWindow(QWidget* parent)
    : QDialog(parent), grid_(new PriceListGrid(this)) {}
PriceListWindow::~PriceListWindow() = default;
PriceListGrid* PriceListWindow::grid() const {
    return grid_;
}
}  // namespace velmora
