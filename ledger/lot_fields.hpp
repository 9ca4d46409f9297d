// The fields of a lot, in one table: what each is called, its unit, whether it holds a number
// or a text, and whether the ledger's totals add it. The record dialog, the settlement slip,
// the ledger's table and the ledger's messages all take their captions and units from here.
#pragma once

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
};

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
