// One lot under any rule set: the designed rule is CalculateLot itself; the national rules and
// the station's table add the impurity deduction, and grading sets the price.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/fixed_decimal.hpp"
#include "core/gbk_text.hpp"
#include "core/grading.hpp"
#include "core/lot_calculation.hpp"
#include "core/quality_rules.hpp"

namespace velmora {

// The texts of the lot row. Under the designed rule only `lot` is read, exactly as CalculateLot
// reads it. Under the other rules `lot.safeMoistureText` is the standard moisture (the
// variety's), `lot.ratioText` and `lot.stepText` are not read (the rule has its own), and
// `lot.priceText` is the standard price (grade 3) per kilogram.
struct RuleLotInput {
    LotInput lot;
    GbkText impurityText;                    // 实测杂质, percent
    GbkText standardImpurityText;            // 标准杂质, percent
    GbkText gradingText;                     // the grading reading, when grading is on
    const GradeTable* gradeTable = nullptr;  // the variety's, when grading is on
};

// Why a lot with all its weights is not calculated under the rule.
enum class RuleRefusal {
    None,
    ImpurityMissing,   // no 实测杂质
    GradingMissing,    // grading on, no reading
    NoGradeTable,      // grading on, the variety has no grade table
    Unreadable,        // a reading that is no decimal of at most four places below 10^10
    AboveRejectLimit,  // the station does not buy it
    OffGrade,          // 等外, and the station does not price it by hand
    BeyondNetWeight    // the deductions take more than the net weight
};

struct RuleLotResult {
    // None: `lot.outcome` tells how the calculation went, as CalculateLot's does.
    RuleRefusal refusal = RuleRefusal::None;
    std::string message;  // the refusal in Chinese (UTF-8), for the operator

    // netBeforeText, deductionText (moisture and impurity together), netAfterText and
    // paymentText, as the designed rule writes them.
    LotResult lot;
    GbkText moistureDeductionText;    // whole kilograms; under the designed rule lot.deductionText
    GbkText impurityDeductionText;    // whole kilograms; empty under the designed rule
    std::string moisturePercentText;  // "3", "-3.25"; empty under the designed rule
    std::string impurityPercentText;
    // With grading on: the grade found (1 to 5, or kOffGrade priced by hand).
    std::optional<int> grade;
    GbkText priceText;  // the price per kilogram used; empty under the designed rule

    bool calculated() const {
        return refusal == RuleRefusal::None && lot.outcome == LotOutcome::Calculated;
    }
};

// The kilograms the two percentages take from a net weight: the exact total (to 10^-4 kg), the
// total rounded to whole kilograms half away from zero as the designed deduction is, the
// moisture's share rounded the same way, and the impurity's share as what is left of the
// total, so that the two shown always add up to the total. Empty when the weight is too large
// to be counted exactly.
struct DeductionKilograms {
    FixedDecimal exactTotal;
    std::int64_t total = 0;
    std::int64_t moisture = 0;
    std::int64_t impurity = 0;
};
std::optional<DeductionKilograms> SplitDeduction(FixedDecimal netWeight, RulePercent moisture,
                                                 RulePercent impurity, TotalsMode totals);

// One lot under `rules`. The designed rule returns CalculateLot(input.lot) unchanged.
RuleLotResult CalculateLotUnderRule(const RuleLotInput& input, const RuleSet& rules,
                                    const GradingSettings& grading);

}  // namespace velmora
