// Test and benchmark support: a price list grid filled as the price list window fills it.
#pragma once

#include <QString>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ui/grid/price_list_grid.hpp"
#include "ui/platform/gbk.hpp"

namespace velmora::test {

// A header row and `dataRows` rows of moisture levels (one decimal) and prices (four).
inline void FillPriceList(PriceListGrid& grid, std::int32_t dataRows) {
    grid.setRowCount(dataRows + 1);
    grid.setColumnCount(8);
    const GbkText moistureHeader = ToGbk(QStringLiteral("水　分"));
    const GbkText priceHeader = ToGbk(QStringLiteral("价格(元/市斤)"));
    for (std::int32_t c = 0; c < 8; c += 2) {
        grid.SetCellText(0, c, moistureHeader);
        grid.SetCellText(0, c + 1, priceHeader);
    }
    char text[32];
    for (std::int32_t r = 1; r <= dataRows; ++r) {
        for (std::int32_t p = 0; p < 4; ++p) {
            const double level = (r - 1) + static_cast<double>(dataRows) * p;
            std::snprintf(text, sizeof text, "%.1f", 14.0 + 0.5 * level);
            grid.SetCellText(r, 2 * p, GbkView(text));
            std::snprintf(text, sizeof text, "%.4f", 1.175 - 0.0059 * (r % 200));
            grid.SetCellText(r, 2 * p + 1, GbkView(text));
        }
    }
}

}  // namespace velmora::test
