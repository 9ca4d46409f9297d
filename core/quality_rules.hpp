// The rule sets a buying point deducts by: the designed rule, the state's rules of 2024 and 2010
// and the station's own table, as data, and the moisture and impurity percentages they give.
//
// A percentage here is of the net weight, positive when weight is deducted and negative when it
// is added, exact to 10^-8 of a point. Names and messages are UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fixed_decimal.hpp"

namespace velmora {

enum class RuleKind {
    Designed,      // 按设计: the calculator's own moisture deduction, nothing else
    National2024,  // 国家标准 2024
    National2010,  // 国家标准 2010
    Station        // 本站规则
};

// The rule's short name, as the rule card and the slip show it: "按设计", "国家标准 2024", ...
std::string_view RuleName(RuleKind kind);
// The document a national rule comes from ("国粮标〔2024〕198号"); empty for the others.
std::string_view RuleSource(RuleKind kind);

// How the moisture and impurity percentages make one deduction.
enum class TotalsMode {
    Additive,   // both percentages of the net weight (the default)
    Sequential  // the impurity's percentage of what the moisture deduction left
};

// A percentage of the net weight in 10^-8 of a point: 3 % is 300000000.
struct RulePercent {
    static constexpr std::int64_t kScale = 100000000;
    std::int64_t units = 0;
    friend constexpr auto operator<=>(RulePercent, RulePercent) = default;
};
constexpr RulePercent PercentOf(FixedDecimal percent) {
    return {percent.units() * (RulePercent::kScale / FixedDecimal::kScale)};
}
// The shortest text of the percentage, without "%": "3", "-3.25", "1.2".
std::string RulePercentText(RulePercent percent);

// Whole steps from the standard: per full step above it `percentAbove` is deducted, per full
// step below it `percentBelow` is added, part steps counting for nothing. Below the standard
// no more than `capStepsBelow` steps count, when it is set.
struct StepRule {
    FixedDecimal step;
    FixedDecimal percentAbove;
    FixedDecimal percentBelow;
    std::optional<std::int64_t> capStepsBelow;
};

// The deduction (positive) or addition (negative) of a step rule for a reading.
RulePercent StepPercent(const StepRule& rule, FixedDecimal standard, FixedDecimal reading);

struct NationalRule {
    StepRule moisture;
    StepRule impurity;
};
// 2024: moisture 0.65 % per 0.5 point either way, at most 5 steps below (2.5 points, +3.25 %);
// impurity 0.3 % per 0.3 point either way.
NationalRule National2024Rule();
// 2010: moisture 1.0 % per 0.5 point above and 0.75 % below, at most 5 steps below; impurity
// 1.5 % above and 0.75 % below per 0.5 point.
NationalRule National2010Rule();

// A moisture band of a station's table: readings above `from` up to and including `to`, each
// point of excess deducting `ratio` percent (1 : 1.2 is 1.2).
struct MoistureBand {
    FixedDecimal from;
    FixedDecimal to;
    FixedDecimal ratio;
};

enum class BandReach {
    WholeExcess,  // the band the reading falls in sets the ratio for the whole excess
    PartInBand    // each band's ratio for the part of the excess inside it
};

enum class ImpurityMode {
    Flat,  // each point of excess deducts `flatRatio` percent, part points too; nothing added
    Steps  // as `steps`
};

struct StationImpurity {
    ImpurityMode mode = ImpurityMode::Flat;
    FixedDecimal flatRatio = 1.0_fd;
    StepRule steps{0.5_fd, 1.0_fd, 0.0_fd, std::nullopt};
};

// A station's own table, as mills post them. Below the standard moisture nothing is added.
struct StationTable {
    std::string name;
    std::vector<MoistureBand> bands;  // in order of moisture, one after the other
    FixedDecimal rejectAbove;         // readings above it are not bought
    BandReach reach = BandReach::WholeExcess;
    StationImpurity impurity;
};

// The example the rule card starts from: 14–20 % at 1 : 1, 20–30 % at 1 : 1.2, 30–35 % at
// 1 : 1.5, refused above 35 %, impurity 1 : 1.
StationTable ExampleStationTable();

// The rule in force at the station.
struct RuleSet {
    RuleKind kind = RuleKind::Designed;
    TotalsMode totals = TotalsMode::Additive;
    StationTable station;  // the table in force, under RuleKind::Station
};

// A moisture percentage, or the refusal of a reading above the station's reject limit.
struct MoisturePercentOutcome {
    RulePercent percent;
    bool refused = false;
};

// The moisture percentage under a national rule or the station's table (the designed rule has
// none: its deduction is the calculator's own, see CalculateLot).
MoisturePercentOutcome MoisturePercent(const RuleSet& rules, FixedDecimal standard,
                                       FixedDecimal reading);
RulePercent ImpurityPercent(const RuleSet& rules, FixedDecimal standard, FixedDecimal reading);

// The standard values of a variety, as presets a station may change.
struct VarietyStandard {
    std::string variety;
    FixedDecimal moisture;
    FixedDecimal impurity;
};
// 小麦 12.5 / 1.0, 玉米 14.0 / 1.0, 籼稻 13.5 / 1.0, 粳稻 14.5 / 1.0, 大豆 13.0 / 1.0.
std::array<VarietyStandard, 5> NationalVarietyStandards();

}  // namespace velmora
