// Start-up, shutdown, the program-wide settings record and the control style.
#pragma once

#include <string>

namespace velmora {

// The settings that the calculator hands to the price list window.
struct PriceListSettingsRecord {
    std::string title;  // GBK, e.g. "玉米 (2等) "
    double standardPrice = 0;
    double safeMoisture = 0;
    double pointRatio = 0;
    double step = 0;
    double decimals = 0;  // a whole number
};

// The one program-wide record, alive from start-up to shutdown.
extern PriceListSettingsRecord PriceListSettings;

// Program-wide control style: scheme 1 blue, 2 olive green, 3 silver; any other number
// switches it off. Applies at once to every open window and to every later one.
void SetControlStyle(int scheme);
int ControlStyleScheme();

// Start-up to shutdown; returns the exit code.
int RunApplication(int argc, char** argv);

}  // namespace velmora
