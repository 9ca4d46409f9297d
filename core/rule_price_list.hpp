// The moisture price list under the rule in force: the price of one 市斤 at a moisture level,
// after the rule's moisture percentage, so that the posted prices and the slip never disagree.
// Under the designed rule the price list is the designed table (price_table), not this.
#pragma once

#include <cstdint>

#include "core/fixed_decimal.hpp"
#include "core/gbk_text.hpp"
#include "core/quality_rules.hpp"

namespace velmora {

struct RulePriceCell {
    bool refused = false;  // above the station's reject limit: not bought, no price
    GbkText text;          // `decimals` places, no thousands separators ("1.1675" at 4)
};

// standardPrice per kilogram, halved for the 市斤 after the moisture percentage of `moisture`:
// price * (1 - percent / 100) / 2, exact, rounded half away from zero to `decimals` places
// (taken as 0 to 8). A level on the running walk (a double) is read as MoistureCellText shows it.
RulePriceCell RulePriceAtMoisture(const RuleSet& rules, FixedDecimal standardPrice,
                                  FixedDecimal standardMoisture, FixedDecimal moisture,
                                  std::int32_t decimals);
RulePriceCell RulePriceAtLevel(const RuleSet& rules, FixedDecimal standardPrice,
                               FixedDecimal standardMoisture, double level, std::int32_t decimals);

}  // namespace velmora
