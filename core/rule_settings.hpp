// Everything a station sets up about how it deducts and grades: the rule in force, the station
// tables it keeps, the standard values of each variety, grading and its tables. Pure data; the
// windows keep it between runs and hand the calculator, the price list and the posted notice
// what they need.
#pragma once

#include <string_view>
#include <vector>

#include "core/grading.hpp"
#include "core/quality_rules.hpp"

namespace velmora {

struct RuleSettings {
    // The rule in force; under RuleKind::Station, `rules.station` is the table in force (a copy
    // of the one named so among `stationTables`).
    RuleSet rules;
    // The station's named tables, one of which may be in force.
    std::vector<StationTable> stationTables;
    // The standard moisture and impurity of each variety under the national rules and the
    // station's tables.
    std::vector<VarietyStandard> standards;
    GradingSettings grading;
    std::vector<GradeTable> gradeTables;
};

// The settings of a station that has set nothing: the designed rule, the example station table
// kept (not in force), the national varieties' presets, grading off with the standards' tables.
RuleSettings DefaultRuleSettings();

// The standard values of `variety` among the settings' presets, or none.
const VarietyStandard* FindVarietyStandard(const RuleSettings& settings, std::string_view variety);

}  // namespace velmora
