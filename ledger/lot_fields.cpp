// The table of a lot's fields.
#include "ledger/lot_fields.hpp"

#include <array>
#include <cstddef>

#include "core/decimal_sum.hpp"

namespace velmora::ledger {
namespace {

using enum FieldValue;
using enum FieldSum;

// Evaluates the field table once at compile time and derives from it the lists of summed fields,
// of optional fields and of the fields in each display order. The functions below look up a
// field's row here and follow its member pointer into the lot, so captions, units and places are
// not repeated in them. Texts pass through in two directions: StoredEntry turns shown figures into
// plain decimals for the ledger, while the row and text functions turn stored ones back into what
// the windows show.
constexpr auto kFields = LotFieldTable();

// The fields whose `Member` is `value`, in the order of LotField.
template <auto Member, auto Value>
constexpr std::size_t CountWith() {
    std::size_t count = 0;
    for (const LotFieldInfo& info : kFields)
        count += info.*Member == Value ? 1 : 0;
    return count;
}

// Goes through the table twice: CountWith first fixes the array's size, which has to be a
// constant, then this loop fills it. Both use the same test, so no slot is left over.
template <auto Member, auto Value>
constexpr std::array<LotField, CountWith<Member, Value>()> FieldsWith() {
    std::array<LotField, CountWith<Member, Value>()> fields{};
    std::size_t next = 0;
    for (const LotFieldInfo& info : kFields) {
        if (info.*Member == Value)
            fields[next++] = info.field;
    }
    return fields;
}

constexpr auto kSummed = FieldsWith<&LotFieldInfo::sum, Summed>();
constexpr auto kSummedWherePresent = FieldsWith<&LotFieldInfo::sum, SummedWherePresent>();
// Chosen by the `optional` flag, not by position; with the present table that is RuleName through
// TicketNumber.
constexpr auto kRuleAndSource = FieldsWith<&LotFieldInfo::optional, true>();

// Every summed figure: those of every lot, then those of the lots that have them.
constexpr std::array<LotField, kSummed.size() + kSummedWherePresent.size()> AllSummed() {
    std::array<LotField, kSummed.size() + kSummedWherePresent.size()> fields{};
    std::size_t next = 0;
    for (const LotField field : kSummed)
        fields[next++] = field;
    for (const LotField field : kSummedWherePresent)
        fields[next++] = field;
    return fields;
}

// ImpurityDeduction comes last here, so StoredEntry and FirstUnstoredFigure report a bad payment
// before a bad impurity deduction.
constexpr auto kAllSummed = AllSummed();

// FieldInfo uses a LotField's value directly as an index into kFields, so a row out of order would
// hand out another field's caption and member. The assertion below stops the build in that case.
constexpr bool InTableOrder() {
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (static_cast<std::size_t>(kFields[i].field) != i)
            return false;
    }
    return true;
}
static_assert(InTableOrder(), "the table of fields follows LotField");

// The fields with a place in one order (the dialog's, the slip's, the table's), by place.
template <int LotFieldInfo::*Place>
constexpr std::size_t PlacedCount() {
    std::size_t count = 0;
    for (const LotFieldInfo& info : kFields)
        count += info.*Place > 0 ? 1 : 0;
    return count;
}

// Puts each field at index place - 1, whatever its position in the table: on the dialog the
// variety (place 1) goes to index 0 and the seller (place 17) to index 16. As there are as many
// slots as placed fields, and no place may repeat or exceed the count, every slot ends up filled.
template <int LotFieldInfo::*Place>
constexpr std::array<LotField, PlacedCount<Place>()> InPlaceOrder() {
    std::array<LotField, PlacedCount<Place>()> fields{};
    std::array<bool, PlacedCount<Place>()> taken{};
    for (const LotFieldInfo& info : kFields) {
        const int place = info.*Place;
        // Place 0 means no row or column in this order; PlacedCount leaves the same fields out.
        if (place <= 0)
            continue;
        // A place beyond the count or taken twice does not compile: the places are 1 .. count.
        if (static_cast<std::size_t>(place) > fields.size() || taken[place - 1])
            throw "the places of an order are 1, 2, 3, ... each once";
        taken[place - 1] = true;
        fields[place - 1] = info.field;
    }
    return fields;
}

constexpr auto kDialogFields = InPlaceOrder<&LotFieldInfo::dialogPlace>();
constexpr auto kSlipFields = InPlaceOrder<&LotFieldInfo::slipPlace>();
constexpr auto kTableFields = InPlaceOrder<&LotFieldInfo::tablePlace>();

// The row of a field on the dialog or the slip, shown as the table of fields says.
std::optional<FieldRow> ShownRow(const LotEntry& lot, LotField field) {
    const LotFieldInfo& info = FieldInfo(field);
    const std::string& text = lot.*info.text;
    // Comes before the switch so that a lot without an optional field gets no row, instead of a
    // caption beside a bare unit.
    if (info.optional && text.empty())
        return std::nullopt;
    std::string caption(info.caption);
    switch (info.shown) {
        case FieldShown::AsStored:
            return FieldRow{caption, text};
        case FieldShown::WithUnit:
            return FieldRow{caption, WithUnit(field, text)};
        case FieldShown::Weight:
            return FieldRow{caption, WeightText(lot, field)};
        case FieldShown::Impurity:
            return FieldRow{caption, ImpurityText(lot)};
        case FieldShown::Grain:
            return FieldRow{std::string(kGrainCaption), GrainText(lot)};
        case FieldShown::Deduction:
            return FieldRow{std::string(DeductionCaption(lot)), WithUnit(field, text)};
        case FieldShown::DeductionStandard:
            if (!lot.ruleName.empty())
                return std::nullopt;  // the rule's name says how the lot was deducted
            return FieldRow{std::string(kDeductionStandardCaption),
                            "每超 " + lot.step + " 个百分点扣 " + lot.deductionRatio + "%"};
    }
    return std::nullopt;
}

}  // namespace

std::span<const LotFieldInfo> LotFields() {
    return kFields;
}

// The index is not checked at run time; it relies on InTableOrder and on `field` being a named
// LotField.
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

std::span<const LotField> DialogFields() {
    return kDialogFields;
}

std::span<const LotField> SlipFields() {
    return kSlipFields;
}

std::span<const LotField> TableFields() {
    return kTableFields;
}

std::optional<FieldRow> DialogRow(const LotEntry& lot, LotField field) {
    // Needed because `shown` is shared by the dialog and the slip: SafeMoisture has a slip row,
    // and ShownRow would build one for the dialog as well.
    if (FieldInfo(field).dialogPlace == 0)
        return std::nullopt;
    return ShownRow(lot, field);
}

std::optional<FieldRow> SlipRow(const LotEntry& lot, LotField field) {
    if (FieldInfo(field).slipPlace == 0)
        return std::nullopt;
    // The seller is not an optional field, so ShownRow would give a row with an empty text.
    if (field == LotField::Seller && lot.seller.empty())
        return FieldRow{std::string(FieldInfo(field).caption), "—"};
    return ShownRow(lot, field);
}

// The reference points into `lot` and is valid only as long as that lot lives.
const std::string& FieldText(const LotEntry& lot, LotField field) {
    return lot.*FieldInfo(field).text;
}

// The short caption wins where there is one: NaturalMoisture is headed "水分(%)", not "自然水分(%)".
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
    // Any weight other than Tare takes the gross source, so this suits only Gross and Tare.
    const LotField source = weight == LotField::Tare ? LotField::TareSource : LotField::GrossSource;
    const std::string shown = ShownFieldText(lot, source);
    // A lot without a recorded source has an empty text here and gets no empty brackets.
    if (!shown.empty())
        text.append("（").append(shown).append("）");
    return text;
}

std::string ImpurityText(const LotEntry& lot) {
    // Without this test WithUnit would return a lone "%".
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

// Passing the field's unit lets the reader accept "27,142.50元" for the payment; writing the value
// back ungrouped gives "27142.50".
std::optional<std::string> StoredFigure(LotField field, std::string_view shown) {
    const DecimalReading reading = ReadDecimalText(shown, FieldInfo(field).unit);
    if (!reading.ok())
        return std::nullopt;
    return DecimalText(reading.value, false);
}

// Being readable is not enough: the text must equal what DecimalText writes for its value.
// "27,142.50" can be read but comes back as "27142.50", so it is no stored figure.
bool IsStoredFigure(std::string_view text) {
    const DecimalReading reading = ReadDecimalText(text);
    return reading.ok() && DecimalText(reading.value, false) == text;
}

std::string ShownFigure(LotField field, const std::string& stored) {
    // Only the payment is grouped in the present table; other fields return before any parsing.
    if (!FieldInfo(field).groupThousands)
        return stored;
    const DecimalReading reading = ReadDecimalText(stored);
    if (!reading.ok())
        return stored;
    return DecimalText(reading.value, true);
}

// Reads from `shown` and writes to a copy, so the caller's lot is unchanged. The first unreadable
// figure ends the loop with an error that quotes the text as shown, and no half-converted lot gets
// out.
LedgerResult<LotEntry> StoredEntry(const LotEntry& shown) {
    LotEntry stored = shown;
    for (const LotField field : kAllSummed) {
        const std::string& text = FieldText(shown, field);
        // An empty impurity deduction means the lot has none; the same empty text in a figure
        // every lot must have is refused below.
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

// Checks the same fields in the same order as StoredEntry, with the same exemption for an empty
// impurity deduction, but converts nothing: a payment still written "27,142.50" is reported here,
// though StoredEntry would accept it.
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
