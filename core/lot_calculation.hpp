// The deduction and payment for one lot of grain, from the texts of the calculator's fields.
#pragma once

#include <string>

namespace velmora {

struct LotInput {
    std::string moistureText;
    std::string grossText;
    std::string tareText;
    std::string safeMoistureText;
    std::string ratioText;
    std::string stepText;
    std::string priceText;
};

enum class LotOutcome {
    MoistureMissing,
    GrossMissing,
    TareMissing,
    TareAboveGross,
    NoNetWeight,
    Calculated
};

struct LotResult {
    LotOutcome outcome = LotOutcome::MoistureMissing;
    std::string netBeforeText;
    std::string deductionText;
    std::string netAfterText;
    std::string paymentText;
};

LotResult CalculateLot(const LotInput& input);

// The whole kilograms to deduct for moisture (negative when weight is added), returned as a
// whole-valued double so that a deduction beyond the 32-bit range is never wrapped. A NaN or
// infinite net weight or ratio passes through as NaN or an infinity.
double MoistureDeduction(double netWeight, double moisture, double safeMoisture, double ratioAbove,
                         double ratioBelow, double step);

}  // namespace velmora
