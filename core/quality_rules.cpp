// The moisture and impurity percentages of the rule sets, counted on exact decimals.
#include "core/quality_rules.hpp"

#include <algorithm>
#include <limits>

namespace velmora {
namespace {

// Beyond any percentage a lot can take (the lot refuses anything beyond 100 %), and far enough
// from the end of the range that adding two of them does not overflow.
constexpr std::int64_t kBeyondAnyPercent = std::numeric_limits<std::int64_t>::max() / 4;

// An exact product in 10^-8 of a point, or a value beyond any percentage of the same sign when
// the product leaves the range.
RulePercent PercentProduct(std::initializer_list<std::int64_t> factors, bool negative) {
    const std::optional<std::int64_t> product = ScaledProduct(factors, 0);
    // An overflowed product has no sign left to read, so the caller's flag picks the side; for an
    // exact product within the limits the flag plays no part.
    if (!product || *product > kBeyondAnyPercent || *product < -kBeyondAnyPercent)
        return {negative ? -kBeyondAnyPercent : kBeyondAnyPercent};
    return {*product};
}

// Lifts a step count times one fixed decimal to 10^-8 of a point. The products of excess and ratio
// carry the fixed scale twice and go without it, which relies on FixedDecimal::kScale squared
// being RulePercent::kScale.
constexpr std::int64_t kPercentPerFixed = RulePercent::kScale / FixedDecimal::kScale;

}  // namespace

std::string_view RuleName(RuleKind kind) {
    switch (kind) {
        case RuleKind::Designed:
            return "按设计";
        case RuleKind::National2024:
            return "国家标准 2024";
        case RuleKind::National2010:
            return "国家标准 2010";
        case RuleKind::Station:
            return "本站规则";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

std::string_view RuleSource(RuleKind kind) {
    switch (kind) {
        case RuleKind::National2024:
            return "国粮标〔2024〕198号";
        case RuleKind::National2010:
            return "国粮发〔2010〕178号";
        case RuleKind::Designed:
        case RuleKind::Station:
            break;
    }
    return "";
}

std::string RulePercentText(RulePercent percent) {
    const bool negative = percent.units < 0;
    // Negating the smallest int64 as a signed value would overflow; unsigned subtraction from zero
    // gives its magnitude.
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(percent.units)
                 : static_cast<std::uint64_t>(percent.units);
    const auto scale = static_cast<std::uint64_t>(RulePercent::kScale);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / scale);
    if (const std::uint64_t fraction = magnitude % scale; fraction != 0) {
        // The added scale puts a 1 in front that keeps the leading zeros until substr drops it:
        // for 3.05 the fraction 5000000 becomes 105000000, then "05000000", then "05". The
        // fraction is not zero, so a digit always remains.
        std::string digits = std::to_string(fraction + scale).substr(1);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += '.' + digits;
    }
    return text;
}

RulePercent StepPercent(const StepRule& rule, FixedDecimal standard, FixedDecimal reading) {
    if (reading >= standard) {
        // A reading equal to the standard gives zero steps. With step 0.5 and 0.65 % above, 15.2
        // against 14.0 is 2 full steps, so 1.3 %.
        const std::int64_t steps = CountFullSteps(reading - standard, rule.step);
        return PercentProduct({steps, rule.percentAbove.units(), kPercentPerFixed}, false);
    }
    std::int64_t steps = CountFullSteps(standard - reading, rule.step);
    // A negative cap counts as 0, and no cap leaves the steps unlimited. Under the 2024 moisture
    // rule 11.0 against 14.0 is 6 steps, cut to 5, so -3.25 %.
    if (rule.capStepsBelow)
        steps = std::min(steps, std::max<std::int64_t>(*rule.capStepsBelow, 0));
    return PercentProduct({-steps, rule.percentBelow.units(), kPercentPerFixed}, true);
}

NationalRule National2024Rule() {
    return {{0.5_fd, 0.65_fd, 0.65_fd, 5}, {0.3_fd, 0.3_fd, 0.3_fd, std::nullopt}};
}

NationalRule National2010Rule() {
    return {{0.5_fd, 1.0_fd, 0.75_fd, 5}, {0.5_fd, 1.5_fd, 0.75_fd, std::nullopt}};
}

StationTable ExampleStationTable() {
    StationTable table;
    table.name = "本站水分扣量表";
    table.bands = {{14_fd, 20_fd, 1_fd}, {20_fd, 30_fd, 1.2_fd}, {30_fd, 35_fd, 1.5_fd}};
    table.rejectAbove = 35_fd;
    return table;
}

namespace {

// Under a station's table: nothing below the standard; the band a reading falls in is the last
// one that begins below it, so the last band reaches up to the reject limit.
MoisturePercentOutcome StationMoisture(const StationTable& table, FixedDecimal standard,
                                       FixedDecimal reading) {
    // Tested before the standard, so a reading above the limit is refused even when the standard
    // is higher; a reading exactly at the limit is still taken.
    if (reading > table.rejectAbove)
        return {{}, true};
    if (reading <= standard)
        return {};
    if (table.reach == BandReach::WholeExcess) {
        const MoistureBand* band = nullptr;
        for (const MoistureBand& candidate : table.bands) {
            // The last match wins, so the bands must be in ascending order. The strict comparison
            // keeps a reading of 20 in the band 14 to 20.
            if (candidate.from < reading)
                band = &candidate;
        }
        // The reading is above the standard but not above the start of the first band, or there
        // are no bands: nothing is deducted.
        if (band == nullptr)
            return {};
        // With the example table and standard 14, a reading of 22 deducts 8 * 1.2 = 9.6 %.
        return {PercentProduct({(reading - standard).units(), band->ratio.units()}, false)};
    }
    RulePercent total;
    for (std::size_t i = 0; i < table.bands.size(); ++i) {
        const MoistureBand& band = table.bands[i];
        const bool last = i + 1 == table.bands.size();
        // Each band is cut to the part between standard and reading, the last one running up to
        // the reading whatever its `to`. The same reading of 22 gives 6 * 1 + 2 * 1.2 = 8.4 %.
        const FixedDecimal low = std::max(band.from, standard);
        const FixedDecimal high = last ? reading : std::min(band.to, reading);
        if (high <= low)
            continue;
        total.units += PercentProduct({(high - low).units(), band.ratio.units()}, false).units;
        // Both summands are at most a quarter of the int64 maximum, so the sum cannot overflow
        // upwards; capping it again keeps that true for the next band.
        total.units = std::min(total.units, kBeyondAnyPercent);
    }
    return {total};
}

}  // namespace

MoisturePercentOutcome MoisturePercent(const RuleSet& rules, FixedDecimal standard,
                                       FixedDecimal reading) {
    switch (rules.kind) {
        case RuleKind::National2024:
            // Only the percentage is set, so `refused` stays false: the national rules turn no
            // reading away here.
            return {StepPercent(National2024Rule().moisture, standard, reading)};
        case RuleKind::National2010:
            return {StepPercent(National2010Rule().moisture, standard, reading)};
        case RuleKind::Station:
            return StationMoisture(rules.station, standard, reading);
        case RuleKind::Designed:
            break;
    }
    return {};
}

RulePercent ImpurityPercent(const RuleSet& rules, FixedDecimal standard, FixedDecimal reading) {
    switch (rules.kind) {
        case RuleKind::National2024:
            return StepPercent(National2024Rule().impurity, standard, reading);
        case RuleKind::National2010:
            return StepPercent(National2010Rule().impurity, standard, reading);
        case RuleKind::Station: {
            const StationImpurity& impurity = rules.station.impurity;
            // In this mode a reading below the standard can add weight, if the station's
            // percentBelow is not zero; the flat mode never adds.
            if (impurity.mode == ImpurityMode::Steps)
                return StepPercent(impurity.steps, standard, reading);
            if (reading <= standard)
                return {};
            return PercentProduct({(reading - standard).units(), impurity.flatRatio.units()},
                                  false);
        }
        case RuleKind::Designed:
            break;
    }
    return {};
}

std::array<VarietyStandard, 5> NationalVarietyStandards() {
    // The outer braces are the std::array and its inner array. A missing row would still compile
    // and leave an empty variety at the end, so the size in the return type must follow the list.
    return {{{"小麦", 12.5_fd, 1.0_fd},
             {"玉米", 14.0_fd, 1.0_fd},
             {"籼稻", 13.5_fd, 1.0_fd},
             {"粳稻", 14.5_fd, 1.0_fd},
             {"大豆", 13.0_fd, 1.0_fd}}};
}

}  // namespace velmora
