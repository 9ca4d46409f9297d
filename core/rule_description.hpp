// The rule in force in plain Chinese sentences, for the rule card and the posted notice
// (收购质量标准及增扣量公示): what each step, band, cap and limit means, with the standard values
// of the variety.
#pragma once

#include <string>
#include <vector>

#include "core/fixed_decimal.hpp"
#include "core/quality_rules.hpp"

namespace velmora {

// One sentence a line, UTF-8: the moisture rule (with its cap below the standard, or its bands
// and reject limit), the impurity rule, and how the two make one deduction.
std::vector<std::string> DescribeRule(const RuleSet& rules, FixedDecimal standardMoisture,
                                      FixedDecimal standardImpurity);

}  // namespace velmora
