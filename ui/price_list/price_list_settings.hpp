// The settings that the calculator hands to the price list window.
#pragma once

#include "core/gbk_text.hpp"

namespace velmora {

// Filled by the calculator on each press of its price list button; the price list window
// shows it, writes standardPrice, safeMoisture and pointRatio back on each rebuild, and hands
// the title on to printing.
struct PriceListSettings {
    GbkText title;  // e.g. "玉米 (2等) "
    double standardPrice = 0;
    double safeMoisture = 0;
    double pointRatio = 0;
    double step = 0;
    double decimals = 0;  // a whole number
};

}  // namespace velmora
