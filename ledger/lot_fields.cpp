// The table of a lot's fields.
#include "ledger/lot_fields.hpp"

#include <array>
#include <cstddef>

#include "core/decimal_sum.hpp"

namespace velmora::ledger {
namespace {

using enum FieldValue;
using enum FieldSum;

constexpr std::string_view kKilograms = "公斤";

constexpr std::array<LotFieldInfo, 24> kFields = {{
    {LotField::Seller, "售粮人", "", "", Text, None, false, &LotEntry::seller},
    {LotField::Variety, "品种", "", "", Text, None, false, &LotEntry::variety},
    {LotField::Grade, "等级", "", "", Text, None, false, &LotEntry::grade},
    {LotField::NaturalMoisture, "自然水分", "水分", "%", Number, None, false,
     &LotEntry::naturalMoisture},
    {LotField::SafeMoisture, "安全水分", "", "%", Number, None, false, &LotEntry::safeMoisture},
    {LotField::Gross, "毛重", "", kKilograms, Number, Summed, false, &LotEntry::gross},
    {LotField::Tare, "皮重", "", kKilograms, Number, Summed, false, &LotEntry::tare},
    {LotField::NetBefore, "扣前净重", "", kKilograms, Number, Summed, false, &LotEntry::netBefore},
    {LotField::Deduction, "水分扣量", "", kKilograms, Number, Summed, false, &LotEntry::deduction},
    {LotField::NetAfter, "扣后净重", "", kKilograms, Number, Summed, false, &LotEntry::netAfter},
    {LotField::Payment, "粮食价款", "金额", "元", Number, Summed, true, &LotEntry::payment},
    {LotField::StandardPrice, "标准价格", "单价", "元/公斤", Number, None, false,
     &LotEntry::standardPrice},
    {LotField::Step, "步长", "", "", Number, None, false, &LotEntry::step},
    {LotField::DeductionRatio, "扣量比", "", "%", Number, None, false, &LotEntry::deductionRatio},
    {LotField::RuleName, "扣量规则", "", "", Text, None, false, &LotEntry::ruleName},
    {LotField::MeasuredImpurity, "实测杂质", "", "%", Number, None, false,
     &LotEntry::measuredImpurity},
    {LotField::StandardImpurity, "标准杂质", "", "%", Number, None, false,
     &LotEntry::standardImpurity},
    {LotField::ImpurityDeduction, "杂质扣量", "", kKilograms, Number, SummedWherePresent, false,
     &LotEntry::impurityDeduction},
    {LotField::GradingReading, "定等读数", "", "", Number, None, false, &LotEntry::gradingReading},
    {LotField::GradeFound, "定等结果", "", "", Text, None, false, &LotEntry::gradeFound},
    {LotField::PriceUsed, "执行价格", "", "元/公斤", Number, None, false, &LotEntry::priceUsed},
    {LotField::GrossSource, "毛重来源", "", "", Source, None, false, &LotEntry::grossSource},
    {LotField::TareSource, "皮重来源", "", "", Source, None, false, &LotEntry::tareSource},
    {LotField::TicketNumber, "过磅单号", "", "", Text, None, false, &LotEntry::ticketNumber},
}};

constexpr std::array<LotField, 6> kSummed = {LotField::Gross,     LotField::Tare,
                                             LotField::NetBefore, LotField::Deduction,
                                             LotField::NetAfter,  LotField::Payment};
constexpr std::array<LotField, 1> kSummedWherePresent = {LotField::ImpurityDeduction};

constexpr std::array<LotField, 10> kRuleAndSource = {
    LotField::RuleName,          LotField::MeasuredImpurity, LotField::StandardImpurity,
    LotField::ImpurityDeduction, LotField::GradingReading,   LotField::GradeFound,
    LotField::PriceUsed,         LotField::GrossSource,      LotField::TareSource,
    LotField::TicketNumber};

// Every summed figure: those of every lot, then those of the lots that have them.
constexpr std::array<LotField, 7> kAllSummed = {
    LotField::Gross,    LotField::Tare,    LotField::NetBefore,        LotField::Deduction,
    LotField::NetAfter, LotField::Payment, LotField::ImpurityDeduction};

constexpr bool InTableOrder() {
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (static_cast<std::size_t>(kFields[i].field) != i)
            return false;
    }
    for (const LotField field : kSummed) {
        if (kFields[static_cast<std::size_t>(field)].sum != Summed)
            return false;
    }
    for (const LotField field : kSummedWherePresent) {
        if (kFields[static_cast<std::size_t>(field)].sum != SummedWherePresent)
            return false;
    }
    std::size_t summed = 0;
    for (const LotFieldInfo& info : kFields)
        summed += info.sum == None ? 0 : 1;
    return summed == kAllSummed.size() &&
           kSummed.size() + kSummedWherePresent.size() == kAllSummed.size();
}
static_assert(InTableOrder(), "the table of fields follows LotField");

}  // namespace

std::span<const LotFieldInfo> LotFields() {
    return kFields;
}

const LotFieldInfo& FieldInfo(LotField field) {
    return kFields[static_cast<std::size_t>(field)];
}

std::span<const LotField> SummedFields() {
    return kSummed;
}

std::span<const LotField> SummedWherePresentFields() {
    return kSummedWherePresent;
}

std::span<const LotField> RuleAndSourceFields() {
    return kRuleAndSource;
}

const std::string& FieldText(const LotEntry& lot, LotField field) {
    return lot.*FieldInfo(field).text;
}

std::string ColumnHeading(LotField field) {
    const LotFieldInfo& info = FieldInfo(field);
    std::string heading(info.columnCaption.empty() ? info.caption : info.columnCaption);
    if (!info.unit.empty())
        heading.append("(").append(info.unit).append(")");
    return heading;
}

std::string ShownFieldText(const LotEntry& lot, LotField field) {
    const std::string& stored = FieldText(lot, field);
    if (FieldInfo(field).value == Source) {
        if (stored == kScaleSource)
            return "磅取";
        if (stored == kTypedSource)
            return "手输";
        return stored;
    }
    return ShownFigure(field, stored);
}

std::string WeightText(const LotEntry& lot, LotField weight) {
    std::string text = WithUnit(weight, FieldText(lot, weight));
    const LotField source = weight == LotField::Tare ? LotField::TareSource : LotField::GrossSource;
    const std::string shown = ShownFieldText(lot, source);
    if (!shown.empty())
        text.append("（").append(shown).append("）");
    return text;
}

std::string ImpurityText(const LotEntry& lot) {
    if (lot.measuredImpurity.empty())
        return {};
    std::string text = WithUnit(LotField::MeasuredImpurity, lot.measuredImpurity);
    if (!lot.standardImpurity.empty()) {
        text.append("（标准 ")
            .append(WithUnit(LotField::StandardImpurity, lot.standardImpurity))
            .append("）");
    }
    return text;
}

std::string_view DeductionCaption(const LotEntry& lot) {
    return lot.impurityDeduction.empty() ? FieldInfo(LotField::Deduction).caption
                                         : kTotalDeductionCaption;
}

std::string WithUnit(LotField field, std::string_view value) {
    const std::string_view unit = FieldInfo(field).unit;
    std::string text(value);
    if (unit.empty())
        return text;
    if (unit != "%")
        text += ' ';
    return text.append(unit);
}

std::string GrainText(const LotEntry& lot) {
    return lot.variety + " " + lot.grade + "等";
}

std::optional<std::string> StoredFigure(LotField field, std::string_view shown) {
    const DecimalReading reading = ReadDecimalText(shown, FieldInfo(field).unit);
    if (!reading.ok())
        return std::nullopt;
    return DecimalText(reading.value, false);
}

bool IsStoredFigure(std::string_view text) {
    const DecimalReading reading = ReadDecimalText(text);
    return reading.ok() && DecimalText(reading.value, false) == text;
}

std::string ShownFigure(LotField field, const std::string& stored) {
    if (!FieldInfo(field).groupThousands)
        return stored;
    const DecimalReading reading = ReadDecimalText(stored);
    if (!reading.ok())
        return stored;
    return DecimalText(reading.value, true);
}

LedgerResult<LotEntry> StoredEntry(const LotEntry& shown) {
    LotEntry stored = shown;
    for (const LotField field : kAllSummed) {
        const std::string& text = FieldText(shown, field);
        if (text.empty() && FieldInfo(field).sum == SummedWherePresent)
            continue;
        std::optional<std::string> figure = StoredFigure(field, text);
        if (!figure) {
            return LedgerError{LedgerErrorKind::InvalidInput,
                               std::string(FieldInfo(field).caption) + "“" + text +
                                   "”不是可以合计的数字，不能入账。"};
        }
        stored.*FieldInfo(field).text = std::move(*figure);
    }
    return stored;
}

std::optional<LotField> FirstUnstoredFigure(const LotEntry& lot) {
    for (const LotField field : kAllSummed) {
        const std::string& text = FieldText(lot, field);
        if (text.empty() && FieldInfo(field).sum == SummedWherePresent)
            continue;
        if (!IsStoredFigure(text))
            return field;
    }
    return std::nullopt;
}

}  // namespace velmora::ledger
