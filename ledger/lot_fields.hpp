// The fields of a lot, in one table: what each is called, its unit, whether it holds a number
// or a text, and whether the ledger's totals add it. The record dialog, the settlement slip,
// the ledger's table and the ledger's messages all take their captions and units from here.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ledger/ledger_error.hpp"
#include "ledger/lot_record.hpp"

namespace velmora::ledger {

enum class LotField {
    Seller,
    Variety,
    Grade,
    NaturalMoisture,
    SafeMoisture,
    Gross,
    Tare,
    NetBefore,
    Deduction,
    NetAfter,
    Payment,
    StandardPrice,
    Step,
    DeductionRatio,
    // Under a rule other than the designed one, and where the weights came from: empty on lots
    // without them (the designed rule, lots recorded before).
    RuleName,
    MeasuredImpurity,
    StandardImpurity,
    ImpurityDeduction,
    GradingReading,
    GradeFound,
    PriceUsed,
    GrossSource,
    TareSource,
    TicketNumber,
};

enum class FieldValue {
    Text,
    Number,
    Source,  // where a weight came from: stored "scale" or "typed", shown 磅取 or 手输
};

enum class FieldSum {
    None,
    Summed,  // added up in the totals; stored as a plain decimal text (see StoredFigure)
    // Added up over the lots that have it, stored likewise; empty on a lot without it, which
    // is then left out of its total, neither a fault nor 0.
    SummedWherePresent,
};

// How the record dialog and the settlement slip show a field's row (DialogRow, SlipRow).
enum class FieldShown {
    AsStored,   // the text as it is
    WithUnit,   // followed by its unit (WithUnit): "16%", "950 公斤"
    Weight,     // with where it came from (WeightText): "36540 公斤（磅取）"
    Impurity,   // with the standard it is measured against (ImpurityText)
    Grain,      // the variety with the grade (GrainText) under kGrainCaption; in the table too
    Deduction,  // under DeductionCaption, with its unit
    // The designed rule's step with the deduction ratio under kDeductionStandardCaption
    // ("每超 0.5 个百分点扣 0.75%"), on a lot without a rule of its own.
    DeductionStandard,
};

struct LotFieldInfo {
    LotField field;
    std::string_view caption;  // "毛重", "水分扣量", "粮食价款"
    // The shorter caption of the ledger's column where it has one ("水分", "单价", "金额"),
    // else empty: the column is then headed by the caption.
    std::string_view columnCaption;
    std::string_view unit;  // "公斤", "%", "元/公斤", "元", or empty
    FieldValue value;
    FieldSum sum;
    bool groupThousands;  // shown grouped in threes by "," ("27,142.50")
    std::string LotEntry::*text;
    std::string_view column;  // its column in the file's table lot: "seller", "natural_moisture"
    // Stored NULL when empty: the texts of a rule and of the weights' sources and the weigh
    // ticket's number, which lots recorded before them lack. The dialog and the slip show such
    // a field only where the lot has it.
    bool optional;
    // Its place (from 1) among the rows of the record dialog, the rows of the settlement slip
    // and the lot's columns of the ledger's table; 0 where it has no row or column of its own
    // (the grade is shown with the variety, a weight's source with the weight).
    int dialogPlace;
    int slipPlace;
    int tablePlace;
    FieldShown shown;
};

// The table of a lot's fields, one row a field in the order of LotField: what each is called,
// its unit, value and sum, its member of LotEntry, its column in the file, whether a lot may
// lack it, and its places on the record dialog, the settlement slip and the ledger's table. A
// new field is a member of LotEntry, its LotField and its row here, and a schema step.
constexpr auto LotFieldTable() {
    using enum FieldValue;
    using enum FieldSum;
    constexpr std::string_view kKilograms = "公斤";
    return std::to_array<LotFieldInfo>({
        {LotField::Seller, "售粮人", "", "", Text, None, false, &LotEntry::seller, "seller", false,
         17, 1, 1, FieldShown::AsStored},
        {LotField::Variety, "品种", "", "", Text, None, false, &LotEntry::variety, "variety", false,
         1, 2, 2, FieldShown::Grain},
        {LotField::Grade, "等级", "", "", Text, None, false, &LotEntry::grade, "grade", false, 0, 0,
         0, FieldShown::AsStored},
        {LotField::NaturalMoisture, "自然水分", "水分", "%", Number, None, false,
         &LotEntry::naturalMoisture, "natural_moisture", false, 3, 3, 3, FieldShown::WithUnit},
        {LotField::SafeMoisture, "安全水分", "", "%", Number, None, false, &LotEntry::safeMoisture,
         "safe_moisture", false, 0, 4, 0, FieldShown::WithUnit},
        {LotField::Gross, "毛重", "", kKilograms, Number, Summed, false, &LotEntry::gross, "gross",
         false, 7, 7, 4, FieldShown::Weight},
        {LotField::Tare, "皮重", "", kKilograms, Number, Summed, false, &LotEntry::tare, "tare",
         false, 8, 8, 5, FieldShown::Weight},
        {LotField::NetBefore, "扣前净重", "", kKilograms, Number, Summed, false,
         &LotEntry::netBefore, "net_before", false, 10, 9, 6, FieldShown::WithUnit},
        {LotField::Deduction, "水分扣量", "", kKilograms, Number, Summed, false,
         &LotEntry::deduction, "deduction", false, 11, 10, 7, FieldShown::Deduction},
        {LotField::NetAfter, "扣后净重", "", kKilograms, Number, Summed, false, &LotEntry::netAfter,
         "net_after", false, 13, 12, 8, FieldShown::WithUnit},
        {LotField::Payment, "粮食价款", "金额", "元", Number, Summed, true, &LotEntry::payment,
         "payment", false, 16, 0, 10, FieldShown::AsStored},
        {LotField::StandardPrice, "标准价格", "单价", "元/公斤", Number, None, false,
         &LotEntry::standardPrice, "standard_price", false, 14, 13, 9, FieldShown::WithUnit},
        {LotField::Step, "步长", "", "", Number, None, false, &LotEntry::step, "step", false, 0, 16,
         0, FieldShown::DeductionStandard},
        {LotField::DeductionRatio, "扣量比", "", "%", Number, None, false,
         &LotEntry::deductionRatio, "deduction_ratio", false, 0, 0, 0, FieldShown::AsStored},
        {LotField::RuleName, "扣量规则", "", "", Text, None, false, &LotEntry::ruleName,
         "rule_name", true, 2, 17, 11, FieldShown::AsStored},
        {LotField::MeasuredImpurity, "实测杂质", "", "%", Number, None, false,
         &LotEntry::measuredImpurity, "measured_impurity", true, 4, 5, 12, FieldShown::Impurity},
        {LotField::StandardImpurity, "标准杂质", "", "%", Number, None, false,
         &LotEntry::standardImpurity, "standard_impurity", true, 0, 0, 13, FieldShown::AsStored},
        {LotField::ImpurityDeduction, "杂质扣量", "", kKilograms, Number, SummedWherePresent, false,
         &LotEntry::impurityDeduction, "impurity_deduction", true, 12, 11, 14,
         FieldShown::WithUnit},
        {LotField::GradingReading, "定等读数", "", "", Number, None, false,
         &LotEntry::gradingReading, "grading_reading", true, 5, 0, 15, FieldShown::AsStored},
        {LotField::GradeFound, "定等结果", "", "", Text, None, false, &LotEntry::gradeFound,
         "grade_found", true, 6, 6, 16, FieldShown::AsStored},
        {LotField::PriceUsed, "执行价格", "", "元/公斤", Number, None, false, &LotEntry::priceUsed,
         "price_used", true, 15, 14, 17, FieldShown::WithUnit},
        {LotField::GrossSource, "毛重来源", "", "", Source, None, false, &LotEntry::grossSource,
         "gross_source", true, 0, 0, 18, FieldShown::AsStored},
        {LotField::TareSource, "皮重来源", "", "", Source, None, false, &LotEntry::tareSource,
         "tare_source", true, 0, 0, 19, FieldShown::AsStored},
        {LotField::TicketNumber, "过磅单号", "", "", Text, None, false, &LotEntry::ticketNumber,
         "ticket_number", true, 9, 15, 20, FieldShown::AsStored},
    });
}

// Every field, in the order of LotField.
std::span<const LotFieldInfo> LotFields();
const LotFieldInfo& FieldInfo(LotField field);

// The fields the totals add, in the order of LotField: gross, tare, the net weights before and
// after the deduction, the deduction, the payment. Every lot has them.
std::span<const LotField> SummedFields();

// The fields the totals add over the lots that have them: the impurity deduction.
std::span<const LotField> SummedWherePresentFields();

// The fields of a rule other than the designed one and of the weights' sources, in the order
// of LotField, each empty on a lot without it.
std::span<const LotField> RuleAndSourceFields();

// The fields in the order of the record dialog's rows: the grain, the rule, the moisture, ...,
// the payment (as the calculator shows it), and last the seller, whom the operator types.
std::span<const LotField> DialogFields();
// The fields in the order of the settlement slip's rows, the seller first; the payment is not
// among them (the slip shows it as its amount).
std::span<const LotField> SlipFields();
// The fields in the order of the ledger's columns that show a lot's field: the seller, the grain
// (the variety's place), the moisture, the weights, the prices and the payment, which every list
// shows, then the optional fields, which a list shows where some lot of it has them.
std::span<const LotField> TableFields();

// A row of the record dialog or of the settlement slip: its caption and its text (UTF-8).
struct FieldRow {
    std::string caption;
    std::string text;
    friend bool operator==(const FieldRow&, const FieldRow&) = default;
};

// The row of `field` on the record dialog for `lot`, shown as FieldInfo(field).shown says, or
// nothing where the lot lacks the field (an optional field left empty) or the dialog has no
// row for it. The seller's row gives the caption of the seller's editor and the seller as given.
std::optional<FieldRow> DialogRow(const LotEntry& lot, LotField field);
// The same for the settlement slip; a lot without a seller shows "—" there.
std::optional<FieldRow> SlipRow(const LotEntry& lot, LotField field);

inline constexpr std::string_view kDeductionStandardCaption = "扣量标准";

const std::string& FieldText(const LotEntry& lot, LotField field);

// The heading of the field's column in the ledger: "毛重(公斤)", "水分(%)", "售粮人".
std::string ColumnHeading(LotField field);

// A stored text as the windows show it: a summed figure through ShownFigure, a weight's
// source as its word (磅取, 手输; a code the program does not know as it is stored), any other
// text as stored. An empty text stays empty.
std::string ShownFieldText(const LotEntry& lot, LotField field);

// A weight with its unit and, where the lot has it, where it came from: "36540 公斤（磅取）",
// "12380 公斤（手输）", "950 公斤".
std::string WeightText(const LotEntry& lot, LotField weight);

// The measured impurity with its unit and, where the lot has it, the standard it is measured
// against: "1.9%（标准 1.0%）". Empty for a lot without a measured impurity.
std::string ImpurityText(const LotEntry& lot);

// The caption of the lot's deduction: "水分扣量", or "扣量合计" for a lot with an impurity
// deduction, whose `deduction` holds moisture and impurity together.
std::string_view DeductionCaption(const LotEntry& lot);
inline constexpr std::string_view kTotalDeductionCaption = "扣量合计";

// The stored codes of a weight's source.
inline constexpr std::string_view kScaleSource = "scale";
inline constexpr std::string_view kTypedSource = "typed";

// A value followed by the field's unit as the dialog and the slip write it: "%" right after
// the number ("16%"), any other unit after a blank ("950 公斤", "2.35 元/公斤").
std::string WithUnit(LotField field, std::string_view value);

// The caption of the variety and the grade together.
inline constexpr std::string_view kGrainCaption = "品种等级";

// "玉米 二等等": the variety and the grade as the dialog, the slip and the ledger show them.
std::string GrainText(const LotEntry& lot);

// A summed figure as the calculator shows it ("27,142.50元", "950", "-8") in the form the
// ledger stores: the plain decimal text with the same decimals, without grouping and without
// the unit ("27142.50"). Nothing when the text holds no such number ("1.#INF元", "").
std::optional<std::string> StoredFigure(LotField field, std::string_view shown);

// Whether a text is a figure as the ledger stores it: what StoredFigure gives.
bool IsStoredFigure(std::string_view text);

// A stored figure as the windows show it: grouped in threes where the field is ("27,142.50"),
// else as stored. A text that is no stored figure comes back unchanged.
std::string ShownFigure(LotField field, const std::string& stored);

// The lot as the ledger stores it, from the lot as the calculator shows it: every summed figure
// through StoredFigure (an empty figure summed where present stays empty), the other texts as
// they are. Refused (InvalidInput, the figure named) when a figure holds no number:
// "粮食价款“1.#INF元”不是可以合计的数字，不能入账。"
LedgerResult<LotEntry> StoredEntry(const LotEntry& shown);

// The first summed figure of a lot that is no stored figure (an empty one summed where
// present is none), or none.
std::optional<LotField> FirstUnstoredFigure(const LotEntry& lot);

}  // namespace velmora::ledger
