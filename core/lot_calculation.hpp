// The deduction and payment for one lot of grain, from the texts of the calculator's fields.
#pragma once

#include <string_view>

#include "core/gbk_text.hpp"

namespace velmora {

// "元", the unit that ends the payment text.
inline constexpr GbkView kYuanGbk{"\xD4\xAA"};

// The texts as the calculator's fields hold them, in GBK.
struct LotInput {
    GbkText moistureText;
    GbkText grossText;
    GbkText tareText;
    GbkText safeMoistureText;
    GbkText ratioText;
    GbkText stepText;
    GbkText priceText;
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
    GbkText netBeforeText;
    GbkText deductionText;
    GbkText netAfterText;
    GbkText paymentText;  // ends with kYuanGbk
};

// Checks the three weights, then makes the four result texts, each later one from the text of
// the one before it read back with TextToNumber. An infinity or NaN is carried as its value
// instead, because its text ("1.#INF", "-1.#IND") would read back as a plain number. A gross
// and tare whose difference is undefined (two infinities) give NoNetWeight.
LotResult CalculateLot(const LotInput& input);

// The whole kilograms to deduct for moisture (negative when weight is added), returned as a
// whole-valued double so that a deduction beyond the 32-bit range is never wrapped; the count
// of whole steps e / step is kept as a whole-valued double as well. A NaN or infinite net
// weight, excess or ratio passes through as NaN or an infinity.
double MoistureDeduction(double netWeight, double moisture, double safeMoisture, double ratioAbove,
                         double ratioBelow, double step);

// The text of a deduction: its decimal digits with "-" when negative ("0" for either zero)
// while it is finite and below 2^63 in magnitude, otherwise NumberToText of it ("1.#INF",
// "1.234567890123e+020", and "-1.#IND" for the NaN of an invalid operation).
GbkText DeductionText(double deduction);

}  // namespace velmora
