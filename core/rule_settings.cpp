/*
 * Builds the settings a station starts with and finds a variety's standard values in them by exact
 * name.
 */
#include "core/rule_settings.hpp"

#include <algorithm>

namespace velmora {

RuleSettings DefaultRuleSettings() {
    RuleSettings settings;
    settings.stationTables.push_back(ExampleStationTable());
    const auto presets = NationalVarietyStandards();
    settings.standards.assign(presets.begin(), presets.end());
    settings.gradeTables = StandardGradeTables();
    return settings;
}

// The pointer refers into settings.standards, so changing that vector can invalidate it. With
// duplicate names the first entry wins.
const VarietyStandard* FindVarietyStandard(const RuleSettings& settings, std::string_view variety) {
    const auto found = std::find_if(
        settings.standards.begin(), settings.standards.end(),
        [variety](const VarietyStandard& standard) { return standard.variety == variety; });
    return found == settings.standards.end() ? nullptr : &*found;
}

}  // namespace velmora
