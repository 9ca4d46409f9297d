// One lot under any rule set, counted on exact decimals.
#include "core/lot_under_rule.hpp"

#include <string_view>
#include <utility>

namespace velmora {
namespace {

// 100 % in 10^-8 of a point.
constexpr std::int64_t kAllOfIt = 100 * RulePercent::kScale;

// lot.outcome keeps its default, MoistureMissing, so a reader of the result must look at `refusal`
// before the outcome.
RuleLotResult Refused(RuleRefusal refusal, std::string message) {
    RuleLotResult result;
    result.refusal = refusal;
    result.message = std::move(message);
    return result;
}

RuleLotResult Outcome(LotOutcome outcome) {
    RuleLotResult result;
    result.lot.outcome = outcome;
    return result;
}

// Money as the designed payment shows it: rounded to fen, grouped in threes, with "元". The
// digits, sign and point are ASCII: the same bytes in UTF-8 and GBK.
GbkText PaymentText(std::int64_t fen) {
    // The negation is done unsigned, so that the lowest int64 value, which has no positive
    // counterpart, still gets its magnitude.
    const std::uint64_t magnitude = fen < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(fen)
                                            : static_cast<std::uint64_t>(fen);
    const std::string whole = std::to_string(magnitude / 100);
    std::string text = fen < 0 ? "-" : "";
    text.reserve(whole.size() + whole.size() / 3 + 8);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A comma goes where the digits still to come are a multiple of three: 1234567 gets one at
        // i = 1 and i = 4, "1,234,567".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            text.push_back(',');
        text.push_back(whole[i]);
    }
    text.push_back('.');
    // Both fen digits are written even when they are zero: 5 fen give "0.05".
    text.push_back(static_cast<char>('0' + magnitude % 100 / 10));
    text.push_back(static_cast<char>('0' + magnitude % 10));
    return GbkText(std::move(text)) + kYuanGbk;
}

GbkText WholeKilogramText(std::int64_t kilograms) {
    return GbkText(std::to_string(kilograms));
}

// The readings of the lot row, each exact, or the name of the first that is not.
struct Readings {
    // `grading` is filled only when ReadAll is told that the lot is graded.
    FixedDecimal moisture, gross, tare, standardMoisture, impurity, standardImpurity, price,
        grading;
};

// Returns nothing when all went well. At the first unreadable field it returns the refusal, with
// `readings` filled only up to there. With `graded` set, input.gradeTable must not be null.
std::optional<RuleLotResult> ReadAll(const RuleLotInput& input, bool graded, Readings& readings) {
    struct Field {
        GbkView text;
        FixedDecimal* value;
        std::string_view name;
    };
    const Field fields[] = {
        {input.lot.moistureText, &readings.moisture, "水分"},
        {input.lot.grossText, &readings.gross, "毛重"},
        {input.lot.tareText, &readings.tare, "皮重"},
        {input.lot.safeMoistureText, &readings.standardMoisture, "标准水分"},
        {input.impurityText, &readings.impurity, "实测杂质"},
        {input.standardImpurityText, &readings.standardImpurity, "标准杂质"},
        {input.lot.priceText, &readings.price, "单价"},
    };
    for (const Field& field : fields) {
        const std::optional<FixedDecimal> value = ReadFixedDecimal(field.text);
        if (!value)
            return Refused(
                RuleRefusal::Unreadable,
                "“" + std::string(field.name) + "”的数值不能按扣量规则计算（至多四位小数）");
        *field.value = *value;
    }
    if (graded) {
        const std::optional<FixedDecimal> value = ReadFixedDecimal(input.gradingText);
        if (!value)
            return Refused(RuleRefusal::Unreadable, "“" + input.gradeTable->readingName +
                                                        "”的数值不能用于定等（至多四位小数）");
        readings.grading = *value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<DeductionKilograms> SplitDeduction(FixedDecimal netWeight, RulePercent moisture,
                                                 RulePercent impurity, TotalsMode totals) {
    const std::int64_t net = netWeight.units();
    const bool additive = totals == TotalsMode::Additive;
    // Kilograms in ten-thousandths times percentages in 10^-8 of a point: 10^-14 of a
    // kilogram; in sequence the impurity's share of what is left adds another 10^-10.
    const auto sum = [&](int power) {
        // In sequence the moisture term is multiplied by kAllOfIt to bring it to the scale of the
        // three-factor impurity term; only then can the two be added before the single rounding.
        return additive ? ScaledSum({{net, moisture.units}, {net, impurity.units}}, power)
                        : ScaledSum({{net, moisture.units, kAllOfIt},
                                     {net, kAllOfIt - moisture.units, impurity.units}},
                                    power + 10);
    };
    const std::optional<std::int64_t> exact = sum(14 - FixedDecimal::kPlaces);
    if (!exact)
        return std::nullopt;
    // The exact total to 10^-4 kg rounds to the same whole kilograms as the sum itself, unless
    // it lies on a half kilogram, which the sum may only approach: then the sum decides.
    std::optional<std::int64_t> total;
    // A sum of 49.49996 kg has the exact total 49.5000, and rounding that again would give 50
    // instead of 49. The negative half is tested as well because % keeps the sign of a negative
    // total.
    if (*exact % FixedDecimal::kScale == FixedDecimal::kScale / 2 ||
        *exact % FixedDecimal::kScale == -FixedDecimal::kScale / 2)
        total = sum(14);
    else
        total = ScaledProduct({*exact}, FixedDecimal::kPlaces);
    const std::optional<std::int64_t> moistureKilograms = ScaledProduct({net, moisture.units}, 14);
    if (!total || !moistureKilograms)
        return std::nullopt;
    // The impurity is not rounded by itself: shares of 3.4 and 3.4 kg total 6.8, shown as 7, so
    // moisture shows 3 and impurity 4.
    return DeductionKilograms{FixedDecimal::fromUnits(*exact), *total, *moistureKilograms,
                              *total - *moistureKilograms};
}

// Missing fields are reported first, then unreadable ones, then weights that leave no net, then
// the reject limit and the grade, and last the deductions. The first obstacle found ends the
// calculation.
RuleLotResult CalculateLotUnderRule(const RuleLotInput& input, const RuleSet& rules,
                                    const GradingSettings& grading) {
    // The designed rule leaves here, so impurity and grading have no effect on it.
    if (rules.kind == RuleKind::Designed) {
        RuleLotResult result;
        result.lot = CalculateLot(input.lot);
        result.moistureDeductionText = result.lot.deductionText;
        return result;
    }
    // The fields in the order of the row, as the designed rule checks them.
    if (input.lot.moistureText.empty())
        return Outcome(LotOutcome::MoistureMissing);
    if (input.lot.grossText.empty())
        return Outcome(LotOutcome::GrossMissing);
    if (input.lot.tareText.empty())
        return Outcome(LotOutcome::TareMissing);
    if (input.impurityText.empty())
        return Refused(RuleRefusal::ImpurityMissing, "请输入实测杂质");
    // This check must stay ahead of the next one and of ReadAll, which both take the reading's
    // name from the table.
    if (grading.enabled && input.gradeTable == nullptr)
        return Refused(RuleRefusal::NoGradeTable, "所选品种没有定等表，无法定等");
    if (grading.enabled && input.gradingText.empty())
        return Refused(RuleRefusal::GradingMissing, "请输入" + input.gradeTable->readingName);

    Readings readings;
    if (std::optional<RuleLotResult> refused = ReadAll(input, grading.enabled, readings))
        return *std::move(refused);

    // The decimals are exact, so the net weight is compared with zero itself, without the
    // tolerance CalculateLot needs.
    const FixedDecimal net = readings.gross - readings.tare;
    if (net < FixedDecimal())
        return Outcome(LotOutcome::TareAboveGross);
    if (net == FixedDecimal())
        return Outcome(LotOutcome::NoNetWeight);

    const MoisturePercentOutcome moisture =
        MoisturePercent(rules, readings.standardMoisture, readings.moisture);
    if (moisture.refused)
        return Refused(RuleRefusal::AboveRejectLimit,
                       "水分 " + FixedDecimalText(readings.moisture) + "% 超过本站拒收水分 " +
                           FixedDecimalText(rules.station.rejectAbove) + "%，本批不收购");
    const RulePercent impurity =
        ImpurityPercent(rules, readings.standardImpurity, readings.impurity);

    RuleLotResult result;
    // The typed price stands when grading is off, and also for an off-grade lot priced by hand.
    FixedDecimal price = readings.price;
    if (grading.enabled) {
        const GradeTable& table = *input.gradeTable;
        const int grade = FindGrade(table, readings.grading);
        if (grade == kOffGrade && !grading.offGradeByHand)
            return Refused(RuleRefusal::OffGrade,
                           table.readingName + " " + FixedDecimalText(readings.grading) +
                               table.unit + " 低于五等的 " + FixedDecimalText(table.minimums[4]) +
                               table.unit + "，为等外粮，本站不按等级收购");
        if (grade != kOffGrade)
            price = GradePrice(readings.price, grade, grading.priceStepPerKg);
        result.grade = grade;
    }

    // Added percentages must not pass 100 % together; in sequence each is held to 100 % alone,
    // since 60 % and then 60 % of the rest take only 84 %. Exactly 100 % is let through.
    const bool beyond = rules.totals == TotalsMode::Additive
                            ? moisture.percent.units + impurity.units > kAllOfIt
                            : moisture.percent.units > kAllOfIt || impurity.units > kAllOfIt;
    const std::optional<DeductionKilograms> kilograms =
        beyond ? std::nullopt : SplitDeduction(net, moisture.percent, impurity, rules.totals);
    // Only whole kilograms are deducted, so the net weight keeps its fraction: 1000.5 - 49 =
    // 951.5. The zero used without `kilograms` is never shown, because `fen` is then empty too.
    const FixedDecimal netAfter =
        kilograms ? net - FixedDecimal::whole(kilograms->total) : FixedDecimal();
    // Ten-thousandths of a kilogram times ten-thousandths of a yuan are 10^-8 yuan, and 10^6 of
    // those make a fen: 951.5 kg at 2.5 give 237875 fen.
    const std::optional<std::int64_t> fen =
        kilograms ? ScaledProduct({netAfter.units(), price.units()}, 6) : std::nullopt;
    // An empty `fen` also covers empty `kilograms`, so both can be read below. The net can still
    // fall below zero at 100 % or less: 0.6 kg at 100 % rounds to a deduction of 1 kg.
    if (!fen || netAfter < FixedDecimal())
        return Refused(RuleRefusal::BeyondNetWeight, "扣量超过净重或数值过大，无法计算");

    // Texts are filled in only after the last refusal, so a refused lot carries no partial
    // results.
    result.lot.outcome = LotOutcome::Calculated;
    result.lot.netBeforeText = GbkText(FixedDecimalText(net));
    result.lot.deductionText = WholeKilogramText(kilograms->total);
    result.lot.netAfterText = GbkText(FixedDecimalText(netAfter));
    result.lot.paymentText = PaymentText(*fen);
    result.moistureDeductionText = WholeKilogramText(kilograms->moisture);
    result.impurityDeductionText = WholeKilogramText(kilograms->impurity);
    result.moisturePercentText = RulePercentText(moisture.percent);
    result.impurityPercentText = RulePercentText(impurity);
    result.priceText = GbkText(FixedDecimalText(price));
    return result;
}

}  // namespace velmora
