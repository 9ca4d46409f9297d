/*
 * Checks how a lot's texts pass from the calculator to the ledger and back to the windows. Figures
 * are turned from their shown form into plain decimals for storage, or refused by name, and
 * grouped again when shown. A second set of tests pins the field table: captions, headings, units,
 * which fields are summed and which are optional. The last ones pin the order of the rows in the
 * dialog and the slip and of the ledger's columns. Two sample lots, one without a rule and one
 * built on it with a rule, feed most of these checks.
 */
#include "ledger/lot_fields.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace velmora::ledger {
namespace {

// Only the payment is in a form that can't be stored, with its comma and unit; the other figures
// are plain already. The figures are samples of form and are not worked out from one another, so
// don't use this lot to test arithmetic. The seller stays empty on purpose, as the dialog and the
// slip show that differently.
LotEntry ShownLot() {
    LotEntry lot;
    lot.variety = "玉米";
    lot.grade = "二";
    lot.naturalMoisture = "18.5";
    lot.safeMoisture = "14";
    lot.gross = "12500";
    lot.tare = "350";
    lot.netBefore = "12150";
    lot.deduction = "-8";
    lot.netAfter = "10510.25";
    lot.payment = "24,698.50元";
    lot.standardPrice = "2.35";
    lot.step = "0.5";
    lot.deductionRatio = "1.5";
    return lot;
}

struct FigureCase {
    const char* name;
    LotField field;
    const char* shown;                  // as the calculator shows it
    // Empty optional and empty text differ: nothing means the figure was refused.
    std::optional<std::string> stored;  // as the ledger stores it; nothing when refused
    const char* shownAgain;             // the stored text as the windows show it
};

std::ostream& operator<<(std::ostream& out, const FigureCase& c) {
    return out << c.name;
}

// One test for each FigureCase.
class StoredFigureTable : public ::testing::TestWithParam<FigureCase> {};

TEST_P(StoredFigureTable, PlainDecimalsStoredAndShownAsBefore) {
    const FigureCase& c = GetParam();
    // The field matters as well as the text: it decides whether a unit may follow and whether the
    // figure is grouped when shown again.
    const std::optional<std::string> stored = StoredFigure(c.field, c.shown);
    EXPECT_EQ(stored, c.stored);
    // A refused figure has no stored text, so the checks below, which read it, would have nothing
    // to read.
    if (!stored)
        return;
    EXPECT_TRUE(IsStoredFigure(*stored));
    EXPECT_EQ(ShownFigure(c.field, *stored), c.shownAgain);
    // A stored text is stored as it is.
    EXPECT_EQ(StoredFigure(c.field, *stored), stored);
}

// Commas are accepted only where they split groups of three, so "1,0000" is refused rather than
// read as 10000. One unit directly after the digits is dropped; a blank before it or a second one
// is refused. "-0" is stored as "0", so a zero never carries a sign, and decimals are kept as
// typed: "15230.50" does not become "15230.5".
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredFigureTable,
    ::testing::Values(
        FigureCase{"payment_grouped", LotField::Payment, "27,142.50元", "27142.50", "27,142.50"},
        FigureCase{"payment_millions", LotField::Payment, "1,234,567.08元", "1234567.08",
                   "1,234,567.08"},
        FigureCase{"payment_small", LotField::Payment, "950.00元", "950.00", "950.00"},
        FigureCase{"payment_negative", LotField::Payment, "-1,005.07元", "-1005.07", "-1,005.07"},
        FigureCase{"payment_without_unit", LotField::Payment, "2164.35", "2164.35", "2,164.35"},
        FigureCase{"payment_not_finite", LotField::Payment, "1.#INF元", std::nullopt, ""},
        FigureCase{"payment_exponent", LotField::Payment, "1.234567890123e+013元", std::nullopt,
                   ""},
        FigureCase{"payment_blank_before_unit", LotField::Payment, "2,164.35 元", std::nullopt, ""},
        FigureCase{"payment_unit_twice", LotField::Payment, "2164.35元元", std::nullopt, ""},
        // The weights keep their own decimals and are never grouped.
        FigureCase{"weight_decimals", LotField::Gross, "15230.50", "15230.50", "15230.50"},
        FigureCase{"weight_whole", LotField::NetAfter, "12150", "12150", "12150"},
        FigureCase{"deduction_negative", LotField::Deduction, "-390", "-390", "-390"},
        FigureCase{"deduction_negative_zero", LotField::Deduction, "-0", "0", "0"},
        FigureCase{"weight_empty", LotField::Tare, "", std::nullopt, ""},
        FigureCase{"weight_misgrouped", LotField::Gross, "1,0000", std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Comparing the whole entry shows that nothing but the payment changed. The result must also
// satisfy FirstUnstoredFigure, which ties the two functions to the same idea of a stored form.
TEST(StoredEntry, StoresTheFiguresPlainAndKeepsTheOtherTexts) {
    const LedgerResult<LotEntry> stored = StoredEntry(ShownLot());
    // Streams the error's reason only on failure, when there is an error to read.
    ASSERT_TRUE(stored.ok()) << stored.error().reason;
    LotEntry expected = ShownLot();
    expected.payment = "24698.50";
    EXPECT_EQ(stored.value(), expected);
    EXPECT_EQ(FirstUnstoredFigure(stored.value()), std::nullopt);
}

// One bad figure refuses the whole lot, so no partly converted entry comes out. The message
// carries the field's caption and the text as it was given, which lets the user find the figure.
TEST(StoredEntry, RefusesAFigureThatIsNoNumberNamingIt) {
    LotEntry lot = ShownLot();
    lot.deduction = "1.#INF";
    const LedgerResult<LotEntry> stored = StoredEntry(lot);
    ASSERT_FALSE(stored.ok());
    EXPECT_EQ(stored.error().kind, LedgerErrorKind::InvalidInput);
    EXPECT_EQ(stored.error().reason, "水分扣量“1.#INF”不是可以合计的数字，不能入账。");
}

// The faults pile up without being mended, payment first, then tare, then gross, and each time the
// answer moves to the earlier field. This shows that the search goes by field order and not by
// which fault came last. A grouped payment and one with its unit both count as not stored, though
// StoredFigure would accept either as input.
TEST(FirstUnstoredFigure, NamesTheFirstFigureNotInItsStoredForm) {
    LotEntry lot = StoredEntry(ShownLot()).value();
    EXPECT_EQ(FirstUnstoredFigure(lot), std::nullopt);
    lot.payment = "24,698.50";
    EXPECT_EQ(FirstUnstoredFigure(lot), LotField::Payment);
    lot.payment = "2164.35元";
    EXPECT_EQ(FirstUnstoredFigure(lot), LotField::Payment);
    lot.tare = "";
    EXPECT_EQ(FirstUnstoredFigure(lot), LotField::Tare);
    lot.gross = "1,0000";
    EXPECT_EQ(FirstUnstoredFigure(lot), LotField::Gross);
}

// The captions and units that the record dialog, the slip and the ledger's table showed before
// they came from one table.
struct CaptionCase {
    LotField field;
    const char* caption;
    const char* heading;
    // Tells the spacing apart too: the percent sign follows the number directly, other units after
    // a blank, and a field without a unit gives the text alone.
    const char* withUnit;  // "1" with its unit
};

// One test for each CaptionCase.
class FieldCaptionTable : public ::testing::TestWithParam<CaptionCase> {};

// The three texts are checked together because a heading can't always be made from the caption:
// 标准价格 is headed 单价(元/公斤), and 自然水分 is shortened to 水分(%).
TEST_P(FieldCaptionTable, CaptionHeadingAndUnit) {
    const CaptionCase& c = GetParam();
    EXPECT_EQ(FieldInfo(c.field).caption, c.caption);
    EXPECT_EQ(ColumnHeading(c.field), c.heading);
    EXPECT_EQ(WithUnit(c.field, "1"), c.withUnit);
}

// No name generator is passed, so these tests are numbered by position and a failure shows an
// index; the failing caption in the message tells which field it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldCaptionTable,
    ::testing::Values(
        CaptionCase{LotField::Seller, "售粮人", "售粮人", "1"},
        CaptionCase{LotField::NaturalMoisture, "自然水分", "水分(%)", "1%"},
        CaptionCase{LotField::SafeMoisture, "安全水分", "安全水分(%)", "1%"},
        CaptionCase{LotField::Gross, "毛重", "毛重(公斤)", "1 公斤"},
        CaptionCase{LotField::Tare, "皮重", "皮重(公斤)", "1 公斤"},
        CaptionCase{LotField::NetBefore, "扣前净重", "扣前净重(公斤)", "1 公斤"},
        CaptionCase{LotField::Deduction, "水分扣量", "水分扣量(公斤)", "1 公斤"},
        CaptionCase{LotField::NetAfter, "扣后净重", "扣后净重(公斤)", "1 公斤"},
        CaptionCase{LotField::StandardPrice, "标准价格", "单价(元/公斤)", "1 元/公斤"},
        CaptionCase{LotField::Payment, "粮食价款", "金额(元)", "1 元"},
        CaptionCase{LotField::RuleName, "扣量规则", "扣量规则", "1"},
        CaptionCase{LotField::MeasuredImpurity, "实测杂质", "实测杂质(%)", "1%"},
        CaptionCase{LotField::StandardImpurity, "标准杂质", "标准杂质(%)", "1%"},
        CaptionCase{LotField::ImpurityDeduction, "杂质扣量", "杂质扣量(公斤)", "1 公斤"},
        CaptionCase{LotField::GradingReading, "定等读数", "定等读数", "1"},
        CaptionCase{LotField::GradeFound, "定等结果", "定等结果", "1"},
        CaptionCase{LotField::PriceUsed, "执行价格", "执行价格(元/公斤)", "1 元/公斤"},
        CaptionCase{LotField::GrossSource, "毛重来源", "毛重来源", "1"},
        CaptionCase{LotField::TareSource, "皮重来源", "皮重来源", "1"},
        CaptionCase{LotField::TicketNumber, "过磅单号", "过磅单号", "1"}));

// The rule's impurity deduction as the calculator shows it is stored as a plain decimal like
// the other figures; a lot without one (the designed rule, an older lot) keeps it empty, and
// an empty one is never a figure that is missing.
struct RuleFigureCase {
    const char* name;
    const char* shown;
    // An empty text here is a valid stored value, the lot without an impurity deduction; only
    // std::nullopt means refusal.
    std::optional<std::string> stored;  // nothing when the lot is refused
};

std::ostream& operator<<(std::ostream& out, const RuleFigureCase& c) {
    return out << c.name;
}

class ImpurityDeductionTable : public ::testing::TestWithParam<RuleFigureCase> {};

TEST_P(ImpurityDeductionTable, StoredPlainOrLeftEmpty) {
    const RuleFigureCase& c = GetParam();
    // The payment keeps its shown form, so the accepted cases also show that both figures are
    // converted in the same call.
    LotEntry lot = ShownLot();
    lot.ruleName = "国家标准 2024";
    lot.impurityDeduction = c.shown;
    const LedgerResult<LotEntry> stored = StoredEntry(lot);
    if (!c.stored) {
        ASSERT_FALSE(stored.ok());
        // The reason is built from the case's own text, which checks that the message quotes the
        // input unchanged.
        EXPECT_EQ(stored.error().reason,
                  std::string("杂质扣量“") + c.shown + "”不是可以合计的数字，不能入账。");
        // FirstUnstoredFigure reports the earliest field, and the payment comes before the
        // impurity deduction. Left as "24,698.50元" it would be named instead, so it is made plain
        // first.
        lot.payment = "24698.50";
        EXPECT_EQ(FirstUnstoredFigure(lot), LotField::ImpurityDeduction);
        return;
    }
    ASSERT_TRUE(stored.ok()) << stored.error().reason;
    EXPECT_EQ(stored.value().impurityDeduction, *c.stored);
    EXPECT_EQ(stored.value().payment, "24698.50");
    // Covers the absent case as well: an empty impurity deduction must not be reported as
    // unstored, whereas an empty tare is.
    EXPECT_EQ(FirstUnstoredFigure(stored.value()), std::nullopt);
}

// The same reading rules as for the other figures apply: "1,350" becomes "1350", "450公斤" loses its
// unit, "1,3500" is refused. The one difference is that an empty text passes and stays empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImpurityDeductionTable,
    ::testing::Values(RuleFigureCase{"whole", "450", "450"},
                      RuleFigureCase{"negative_for_clean_grain", "-270", "-270"},
                      RuleFigureCase{"negative_zero", "-0", "0"}, RuleFigureCase{"absent", "", ""},
                      RuleFigureCase{"grouped", "1,350", "1350"},
                      RuleFigureCase{"with_unit", "450公斤", "450"},
                      RuleFigureCase{"misgrouped", "1,3500", std::nullopt},
                      RuleFigureCase{"words", "四百五", std::nullopt},
                      RuleFigureCase{"not_finite", "1.#INF", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// What the windows show of a lot's texts: the sources as words, empty texts empty.
struct ShownTextCase {
    const char* name;
    LotField field;
    const char* stored;
    const char* shown;
};

std::ostream& operator<<(std::ostream& out, const ShownTextCase& c) {
    return out << c.name;
}

class ShownFieldTextTable : public ::testing::TestWithParam<ShownTextCase> {};

TEST_P(ShownFieldTextTable, AsTheWindowsShowIt) {
    const ShownTextCase& c = GetParam();
    LotEntry lot;
    // The table holds a pointer to the member that carries the field's text, so one line can fill
    // whichever field the case names. All other texts stay empty, and the result can come from
    // this field only.
    lot.*FieldInfo(c.field).text = c.stored;
    EXPECT_EQ(ShownFieldText(lot, c.field), c.shown);
}

// Only the two known sources are turned into words. An unknown one such as "manual" is shown as
// stored, so that it stays visible, and an empty one gives no word at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownFieldTextTable,
    ::testing::Values(
        ShownTextCase{"gross_from_scale", LotField::GrossSource, "scale", "磅取"},
        ShownTextCase{"tare_typed", LotField::TareSource, "typed", "手输"},
        ShownTextCase{"source_absent", LotField::GrossSource, "", ""},
        ShownTextCase{"source_unknown_as_stored", LotField::TareSource, "manual", "manual"},
        ShownTextCase{"payment_grouped", LotField::Payment, "27142.50", "27,142.50"},
        ShownTextCase{"impurity_deduction", LotField::ImpurityDeduction, "1350", "1350"},
        ShownTextCase{"impurity_deduction_absent", LotField::ImpurityDeduction, "", ""},
        ShownTextCase{"rule_name", LotField::RuleName, "国家标准 2024", "国家标准 2024"}),
    [](const auto& info) { return std::string(info.param.name); });

// What counts is whether the text is there, not its value: "0" is a lot whose impurity was
// reckoned and came to nothing, and its caption already says total. An empty text means that
// impurity played no part.
TEST(LotFields, DeductionCaptionSaysTotalWhereImpurityIsPartOfIt) {
    LotEntry lot = ShownLot();
    EXPECT_EQ(DeductionCaption(lot), "水分扣量");
    lot.impurityDeduction = "0";
    EXPECT_EQ(DeductionCaption(lot), "扣量合计");
}

TEST(LotFields, EveryFieldOnceInOrderAndTheSummedOnesAreNumbers) {
    // Collects the members seen so far, to catch two rows of the table that point at the same text
    // by mistake.
    std::vector<std::string LotEntry::*> texts;
    for (std::size_t i = 0; i < LotFields().size(); ++i) {
        const LotFieldInfo& info = LotFields()[i];
        // Each row must stand at the position of its enumerator. A field added to the enumeration
        // but put elsewhere in the table fails here.
        EXPECT_EQ(static_cast<std::size_t>(info.field), i);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), info.text), 0) << info.caption;
        texts.push_back(info.text);
        // A summed field of another kind would hold texts that can't be added, and every lot would
        // become faulty.
        if (info.sum == FieldSum::Summed) {
            EXPECT_EQ(info.value, FieldValue::Number) << info.caption;
        }
    }
    // The counts are fixed on purpose: adding a summed field changes the totals and must be a
    // decision, not a side effect. The one field summed only where present is kept in a list of
    // its own, since an empty text there is no fault.
    EXPECT_EQ(SummedFields().size(), 6u);
    EXPECT_EQ(SummedWherePresentFields().size(), 1u);
    EXPECT_EQ(FieldInfo(SummedWherePresentFields()[0]).sum, FieldSum::SummedWherePresent);
    EXPECT_EQ(FieldInfo(LotField::ImpurityDeduction).value, FieldValue::Number);
    EXPECT_EQ(RuleAndSourceFields().size(), 10u);
    // DeductionRatio is the last of the fields every lot has, so the rule's and the sources'
    // fields must all come after it in the enumeration.
    for (const LotField field : RuleAndSourceFields())
        EXPECT_GT(static_cast<int>(field), static_cast<int>(LotField::DeductionRatio));
    // The grade is stored as "二" and the suffix 等 is added for display.
    EXPECT_EQ(GrainText(ShownLot()), "玉米 二等");
}

// --- The orders of the record dialog, the settlement slip and the ledger's table -------------

LotEntry RuleShownLot() {
    // Starts from ShownLot so that the two cases of rows differ only by what is set here. The two
    // weights get different sources, which shows that each row reads its own, and the used price
    // differs from the standard one for the same reason.
    LotEntry lot = ShownLot();
    lot.seller = "张三";
    lot.ruleName = "国家标准 2024";
    lot.measuredImpurity = "1.9";
    lot.standardImpurity = "1.0";
    lot.impurityDeduction = "8";
    lot.gradingReading = "700";
    lot.gradeFound = "二等";
    lot.priceUsed = "2.39";
    lot.grossSource = "scale";
    lot.tareSource = "typed";
    lot.ticketNumber = "B2026-000001";
    return lot;
}

using Rows = std::vector<std::pair<std::string, std::string>>;

// The rows a lot shows in one order, as the dialog or the slip lays them out.
Rows RowsOf(const LotEntry& lot, std::span<const LotField> fields,
            std::optional<FieldRow> (*row)(const LotEntry&, LotField)) {
    // Takes the row function as a parameter because the dialog and the slip word some rows
    // differently, while the walk over the fields is the same.
    Rows rows;
    for (const LotField field : fields) {
        // The row function gives nothing for a field the lot doesn't show, such as the impurity of
        // a lot without a rule. Such a field leaves no blank row behind.
        if (const std::optional<FieldRow> shown = row(lot, field))
            rows.emplace_back(shown->caption, shown->text);
    }
    return rows;
}

// One lot with the rows expected in both places, so a change to a shared field is seen in each.
struct RowsCase {
    const char* name;
    LotEntry lot;
    Rows dialog;
    Rows slip;
};

std::ostream& operator<<(std::ostream& out, const RowsCase& c) {
    return out << c.name;
}

class DialogAndSlipRows : public ::testing::TestWithParam<RowsCase> {};

// Vectors of pairs compare in order, so a row that moved fails as well as one that changed.
TEST_P(DialogAndSlipRows, InTheirOrderEachShownAsBefore) {
    EXPECT_EQ(RowsOf(GetParam().lot, DialogFields(), DialogRow), GetParam().dialog);
    EXPECT_EQ(RowsOf(GetParam().lot, SlipFields(), SlipRow), GetParam().slip);
}

// The empty seller is an empty last row in the dialog, where 售粮人 closes the list, and a dash in
// the first row of the slip. The standard impurity and the sources get no rows of their own but
// stand in brackets after the figure they belong to. Without a rule the slip ends with the step
// and the ratio in words, made from "0.5" and "1.5"; with a rule its name takes that place. The
// payment and the grading reading appear in the dialog rows only.
INSTANTIATE_TEST_SUITE_P(Lots, DialogAndSlipRows,
                         ::testing::Values(RowsCase{"designed_rule_without_seller",
                                                    ShownLot(),
                                                    {{"品种等级", "玉米 二等"},
                                                     {"自然水分", "18.5%"},
                                                     {"毛重", "12500 公斤"},
                                                     {"皮重", "350 公斤"},
                                                     {"扣前净重", "12150 公斤"},
                                                     {"水分扣量", "-8 公斤"},
                                                     {"扣后净重", "10510.25 公斤"},
                                                     {"标准价格", "2.35 元/公斤"},
                                                     {"粮食价款", "24,698.50元"},
                                                     {"售粮人", ""}},
                                                    {{"售粮人", "—"},
                                                     {"品种等级", "玉米 二等"},
                                                     {"自然水分", "18.5%"},
                                                     {"安全水分", "14%"},
                                                     {"毛重", "12500 公斤"},
                                                     {"皮重", "350 公斤"},
                                                     {"扣前净重", "12150 公斤"},
                                                     {"水分扣量", "-8 公斤"},
                                                     {"扣后净重", "10510.25 公斤"},
                                                     {"标准价格", "2.35 元/公斤"},
                                                     {"扣量标准", "每超 0.5 个百分点扣 1.5%"}}},
                                           RowsCase{"rule_with_impurity_weighbridge_and_ticket",
                                                    RuleShownLot(),
                                                    {{"品种等级", "玉米 二等"},
                                                     {"扣量规则", "国家标准 2024"},
                                                     {"自然水分", "18.5%"},
                                                     {"实测杂质", "1.9%（标准 1.0%）"},
                                                     {"定等读数", "700"},
                                                     {"定等结果", "二等"},
                                                     {"毛重", "12500 公斤（磅取）"},
                                                     {"皮重", "350 公斤（手输）"},
                                                     {"过磅单号", "B2026-000001"},
                                                     {"扣前净重", "12150 公斤"},
                                                     {"扣量合计", "-8 公斤"},
                                                     {"杂质扣量", "8 公斤"},
                                                     {"扣后净重", "10510.25 公斤"},
                                                     {"标准价格", "2.35 元/公斤"},
                                                     {"执行价格", "2.39 元/公斤"},
                                                     {"粮食价款", "24,698.50元"},
                                                     {"售粮人", "张三"}},
                                                    {{"售粮人", "张三"},
                                                     {"品种等级", "玉米 二等"},
                                                     {"自然水分", "18.5%"},
                                                     {"安全水分", "14%"},
                                                     {"实测杂质", "1.9%（标准 1.0%）"},
                                                     {"定等结果", "二等"},
                                                     {"毛重", "12500 公斤（磅取）"},
                                                     {"皮重", "350 公斤（手输）"},
                                                     {"扣前净重", "12150 公斤"},
                                                     {"扣量合计", "-8 公斤"},
                                                     {"杂质扣量", "8 公斤"},
                                                     {"扣后净重", "10510.25 公斤"},
                                                     {"标准价格", "2.35 元/公斤"},
                                                     {"执行价格", "2.39 元/公斤"},
                                                     {"过磅单号", "B2026-000001"},
                                                     {"扣量规则", "国家标准 2024"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LotFields, TableOrderIsTheLedgersColumns) {
    using enum LotField;
    // Written out in full rather than taken from the table, as a list built from the code under
    // test would agree with any order.
    const std::vector<LotField> expected = {Seller,
                                            Variety,
                                            NaturalMoisture,
                                            Gross,
                                            Tare,
                                            NetBefore,
                                            Deduction,
                                            NetAfter,
                                            StandardPrice,
                                            Payment,
                                            RuleName,
                                            MeasuredImpurity,
                                            StandardImpurity,
                                            ImpurityDeduction,
                                            GradingReading,
                                            GradeFound,
                                            PriceUsed,
                                            GrossSource,
                                            TareSource,
                                            TicketNumber};
    const std::span<const LotField> table = TableFields();
    EXPECT_EQ(std::vector<LotField>(table.begin(), table.end()), expected);
    // Every list shows the fields every lot has; the optional ones follow them.
    const auto firstOptional = std::find_if(
        table.begin(), table.end(), [](LotField field) { return FieldInfo(field).optional; });
    // The first ten columns, from Seller to Payment, are the ones every lot fills.
    EXPECT_EQ(firstOptional - table.begin(), 10);
    // From there on each column must be optional. Together with the position above this rules out
    // a required field placed among the optional ones, where a list that leaves those out would
    // lose it.
    EXPECT_TRUE(std::all_of(firstOptional, table.end(),
                            [](LotField field) { return FieldInfo(field).optional; }));
}

// The fields a lot may lack, stored NULL when empty: those of a rule, the weights' sources and
// the weigh ticket, which lots recorded before them lack. Every other field every lot has.
TEST(LotFields, OptionalFieldsAreTheRuleAndSourceFields) {
    using enum LotField;
    // Given in no particular order; it is sorted below before it is compared.
    const std::vector<LotField> expected = {
        RuleName,         GradingReading,    GradeFound,  PriceUsed,  MeasuredImpurity,
        StandardImpurity, ImpurityDeduction, GrossSource, TareSource, TicketNumber};
    std::vector<LotField> optional;
    // Walks the table in its own order, which is that of the enumeration, so the fields collected
    // come out already sorted.
    for (const LotFieldInfo& info : LotFields()) {
        if (info.optional)
            optional.push_back(info.field);
    }
    std::vector<LotField> sorted = expected;
    // Sorts by the enumerators' values, so both lists must follow the enumeration.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(optional, sorted);
    const std::span<const LotField> ruleAndSource = RuleAndSourceFields();
    // The flag in the table and the separate list state the same set in two places; comparing both
    // with one expectation keeps them from drifting apart. RuleAndSourceFields() is not sorted
    // here, so its own order is checked too.
    EXPECT_EQ(std::vector<LotField>(ruleAndSource.begin(), ruleAndSource.end()), sorted);
}

}  // namespace
}  // namespace velmora::ledger
