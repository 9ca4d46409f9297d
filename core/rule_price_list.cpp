// Prices of the moisture price list under the rule in force.
#include "core/rule_price_list.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "core/price_table.hpp"

namespace velmora {

// A refusal by the rule and a product that cannot be given both return a refused cell with empty
// text.
RulePriceCell RulePriceAtMoisture(const RuleSet& rules, FixedDecimal standardPrice,
                                  FixedDecimal standardMoisture, FixedDecimal moisture,
                                  std::int32_t decimals) {
    const MoisturePercentOutcome percent = MoisturePercent(rules, standardMoisture, moisture);
    if (percent.refused)
        return {true, GbkText()};
    // The clamp keeps the divisor's exponent below between 7 and 15, and `scale` within 10^8.
    const int places = std::clamp(decimals, std::int32_t{0}, std::int32_t{8});
    // Price in 10^-4 yuan times the share left in 10^-10, halved (times 5 over 10).
    const std::int64_t left = 100 * RulePercent::kScale - percent.percent.units;
    // The exponent 15 is 4 for the price, 10 for the share and 1 for the halving, less the places
    // kept. 2.40 yuan at 1.3% off: 24000 × 9870000000 × 5 over 10^11 is 11844, shown as 1.1844.
    const std::optional<std::int64_t> units =
        ScaledProduct({standardPrice.units(), left, 5}, 15 - places);
    if (!units)
        return {true, GbkText()};
    // Negated as unsigned, since the lowest int64 has no positive counterpart.
    const std::uint64_t magnitude = *units < 0
                                        ? std::uint64_t{0} - static_cast<std::uint64_t>(*units)
                                        : static_cast<std::uint64_t>(*units);
    std::uint64_t scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    std::string text = *units < 0 ? "-" : "";
    text += std::to_string(magnitude / scale);
    // Adding `scale` and dropping the first digit keeps leading zeros: 50 at four places becomes
    // 10050, then 0050.
    if (places > 0)
        text += '.' + std::to_string(magnitude % scale + scale).substr(1);
    return {false, GbkText(std::move(text))};
}

RulePriceCell RulePriceAtLevel(const RuleSet& rules, FixedDecimal standardPrice,
                               FixedDecimal standardMoisture, double level, std::int32_t decimals) {
    // Going through the shown text drops the double's binary residue.
    const std::optional<FixedDecimal> moisture = ReadFixedDecimal(MoistureCellText(level));
    if (!moisture)
        return {true, GbkText()};
    return RulePriceAtMoisture(rules, standardPrice, standardMoisture, *moisture, decimals);
}

}  // namespace velmora
