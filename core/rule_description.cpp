// The rule in force in sentences.
#include "core/rule_description.hpp"

namespace velmora {
namespace {

std::string Text(FixedDecimal value) {
    return FixedDecimalText(value);
}

// "以标准水分 14% 为基数，每高 0.5 个百分点扣量 0.65%，..." for a step rule.
std::string DescribeSteps(const std::string& what, const StepRule& rule, FixedDecimal standard) {
    // The step's text appears up to three times in the sentence, so it is made once.
    const std::string step = Text(rule.step);
    std::string sentence = what + "：以标准" + what + " " + Text(standard) + "% 为基数，每高 " +
                           step + " 个百分点扣量 " + Text(rule.percentAbove) + "%";
    // A rule whose percentBelow is zero gives nothing back below the standard, and the sentence
    // then leaves this clause out.
    if (rule.percentBelow > FixedDecimal())
        sentence += "，每低 " + step + " 个百分点增量 " + Text(rule.percentBelow) + "%";
    sentence += "，不足 " + step + " 个百分点不计";
    // The cap limits the addition below the standard, so it is told only when there is such an
    // addition.
    if (rule.capStepsBelow && rule.percentBelow > FixedDecimal()) {
        const std::int64_t cap = *rule.capStepsBelow;
        // Both limits are the cap times a per-step value, multiplied in whole units so that
        // nothing is rounded: 5 steps of 0.5 points at 0.75% a step read as 2.5 points and 3.75%
        // in all.
        sentence += "；低于标准 " + Text(FixedDecimal::fromUnits(cap * rule.step.units())) +
                    " 个百分点及以上不再增量（最多 " + std::to_string(cap) + " 步，共增 " +
                    Text(FixedDecimal::fromUnits(cap * rule.percentBelow.units())) + "%）";
    }
    return sentence;
}

// Appends after the title the caller has already put in `lines`. The bands keep the table's own
// order; nothing is sorted here.
void DescribeStation(const StationTable& table, FixedDecimal standardMoisture,
                     FixedDecimal standardImpurity, std::vector<std::string>& lines) {
    lines.push_back(table.name + "：以标准水分 " + Text(standardMoisture) +
                    "% 为基数，低于标准不增量");
    for (const MoistureBand& band : table.bands)
        lines.push_back("水分 " + Text(band.from) + "%–" + Text(band.to) +
                        "%：每超 1 个百分点扣量 " + Text(band.ratio) +
                        "%（1 : " + Text(band.ratio) + "）");
    // The reach changes the result for the same bands. With 14%–15% at 1 and 15%–17% at 2, grain
    // at 16% against a standard of 14% loses 4% when the last ratio covers the whole excess, and
    // 3% when each band covers its own part.
    lines.push_back(table.reach == BandReach::WholeExcess
                        ? "水分所在段的比例适用于全部超出部分"
                        : "各段的比例只适用于落在该段内的超出部分");
    lines.push_back("水分超过 " + Text(table.rejectAbove) + "% 不收购");
    const StationImpurity& impurity = table.impurity;
    if (impurity.mode == ImpurityMode::Steps)
        lines.push_back(DescribeSteps("杂质", impurity.steps, standardImpurity));
    else
        lines.push_back("杂质：以标准杂质 " + Text(standardImpurity) +
                        "% 为基数，每超 1 个百分点扣量 " + Text(impurity.flatRatio) +
                        "%，低于标准不增量");
}

}  // namespace

std::vector<std::string> DescribeRule(const RuleSet& rules, FixedDecimal standardMoisture,
                                      FixedDecimal standardImpurity) {
    std::vector<std::string> lines;
    std::string title(RuleName(rules.kind));
    // A kind without a source gets a bare title instead of empty brackets.
    if (!RuleSource(rules.kind).empty())
        title += "（" + std::string(RuleSource(rules.kind)) + "）";
    lines.push_back(title);
    switch (rules.kind) {
        case RuleKind::Designed:
            lines.push_back("水分扣量按计算器的安全水分、扣量比例和步长计算，不计杂质");
            // Returns before the totals line: impurity does not count here, so there are no two
            // percentages to combine.
            return lines;
        case RuleKind::National2024:
        case RuleKind::National2010: {
            // The steps come from the built-in national rule; `rules` supplies only the kind and
            // the totals mode on this path.
            const NationalRule rule =
                rules.kind == RuleKind::National2024 ? National2024Rule() : National2010Rule();
            lines.push_back(DescribeSteps("水分", rule.moisture, standardMoisture));
            lines.push_back(DescribeSteps("杂质", rule.impurity, standardImpurity));
            break;
        }
        case RuleKind::Station:
            DescribeStation(rules.station, standardMoisture, standardImpurity, lines);
            break;
    }
    lines.push_back(rules.totals == TotalsMode::Additive
                        ? "水分与杂质的增扣量百分比相加，按净重计算"
                        : "先按净重计算水分增扣量，杂质增扣量按扣除水分后的重量计算");
    return lines;
}

}  // namespace velmora
