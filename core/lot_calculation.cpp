#include "core/lot_calculation.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/conversions.hpp"
#include "core/extended_precision.hpp"

namespace velmora {
namespace {

bool IsEmpty(const GbkText& text) {
    return CompareText(text, GbkView()) == 0;
}

// The number a result text stands for, read back from the text. An infinity or NaN has a text
// ("1.#INF", "-1.#IND") that reads back as a plain number, so such a value is carried as it is.
double ReadBack(const GbkText& text, double value) {
    return std::isfinite(value) ? TextToNumber(text) : value;
}

}  // namespace

// The text of a deduction: the exact decimal digits of the whole number when it is finite and
// below 2^63 in magnitude ("-0" shows as "0"), otherwise NumberToText of the value ("1.#INF",
// "1.234567890123e+020", "-1.#IND").
GbkText DeductionText(double deduction) {
    if (!(std::fabs(deduction) < 9223372036854775808.0))
        return NumberToText(deduction);
    char buffer[24];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(deduction)).ptr;
    return GbkText(std::string_view(buffer, end));
}

double MoistureDeduction(double netWeight, double moisture, double safeMoisture, double ratioAbove,
                         double ratioBelow, double step) {
    // The comparisons look at the difference before it is rounded to double.
    const Extended excess = Extended{moisture} - Extended{safeMoisture};
    const double e = ToDouble(excess);
    const double ratio = excess >= -Extended{kTolerance} ? ratioAbove : ratioBelow;
    if (step <= kTolerance || ratio <= kTolerance)
        return 0;

    double deduction = 0;
    if (std::fabs(Extended{step} - Extended{0.1}) <= Extended{kTolerance}) {
        // Steps of 0.1 point: the excess counts continuously.
        const double k = ToDouble(Extended{ratio} * 10);
        const double product = ToDouble(Extended{netWeight} * e * k);
        deduction = ToDouble(Extended{product} / 100);
    } else {
        // Whole steps only, truncated toward zero. The count stays a whole-valued double, so a
        // count beyond the 32-bit range is never wrapped.
        const double steps = std::trunc(ToDouble(Extended{e} / step));
        const double percent = ToDouble(Extended{steps} * ratio);
        const double share = ToDouble(Extended{percent} / 100);
        deduction = ToDouble(Extended{netWeight} * share);
    }
    return RoundNumber(deduction, 0);
}

LotResult CalculateLot(const LotInput& input) {
    LotResult result;
    if (IsEmpty(input.moistureText)) {
        result.outcome = LotOutcome::MoistureMissing;
        return result;
    }
    if (IsEmpty(input.grossText)) {
        result.outcome = LotOutcome::GrossMissing;
        return result;
    }
    if (IsEmpty(input.tareText)) {
        result.outcome = LotOutcome::TareMissing;
        return result;
    }

    const double gross = TextToNumber(input.grossText);
    const double tare = TextToNumber(input.tareText);
    const Extended difference = Extended{gross} - Extended{tare};
    if (difference < -Extended{kTolerance}) {
        result.outcome = LotOutcome::TareAboveGross;
        return result;
    }
    // Also an undefined difference (an infinite gross and tare): there is no net weight.
    if (!(difference > Extended{kTolerance})) {
        result.outcome = LotOutcome::NoNetWeight;
        return result;
    }

    // Each result is made from the texts of the results before it.
    const double netBefore = ToDouble(difference);
    result.netBeforeText = NumberToText(netBefore);
    const double netWeight = ReadBack(result.netBeforeText, netBefore);

    const double ratio = TextToNumber(input.ratioText);
    const double deduction = MoistureDeduction(netWeight, TextToNumber(input.moistureText),
                                               TextToNumber(input.safeMoistureText), ratio, ratio,
                                               TextToNumber(input.stepText));
    result.deductionText = DeductionText(deduction);
    const double deducted = ReadBack(result.deductionText, deduction);

    const double netAfter = ToDouble(Extended{netWeight} - Extended{deducted});
    result.netAfterText = NumberToText(netAfter);
    const double netWeightAfter = ReadBack(result.netAfterText, netAfter);

    const double payment = ToDouble(Extended{TextToNumber(input.priceText)} * netWeightAfter);
    result.paymentText = FormatNumber(payment, 2, true) + kYuanGbk;
    result.outcome = LotOutcome::Calculated;
    return result;
}

}  // namespace velmora
