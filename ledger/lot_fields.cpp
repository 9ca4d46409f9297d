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

constexpr std::array<LotFieldInfo, 14> kFields = {{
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
}};

constexpr std::array<LotField, 6> kSummed = {LotField::Gross,     LotField::Tare,
                                             LotField::NetBefore, LotField::Deduction,
                                             LotField::NetAfter,  LotField::Payment};

constexpr bool InTableOrder() {
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (static_cast<std::size_t>(kFields[i].field) != i)
            return false;
    }
    for (const LotField field : kSummed) {
        if (kFields[static_cast<std::size_t>(field)].sum != Summed)
            return false;
    }
    return true;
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
    for (const LotField field : kSummed) {
        const std::string& text = FieldText(shown, field);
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
    for (const LotField field : kSummed) {
        if (!IsStoredFigure(FieldText(lot, field)))
            return field;
    }
    return std::nullopt;
}

}  // namespace velmora::ledger
