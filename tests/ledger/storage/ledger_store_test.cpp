// Recording, numbering, listing and voiding lots on a real file.
#include "ledger/storage/ledger_store.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ledger/lot_fields.hpp"
#include "ledger/storage/ledger_file.hpp"
#include "ledger/storage/sqlite_connection.hpp"
#include "tests/ledger/storage/ledger_test_support.hpp"

namespace velmora::ledger {
namespace {

using test::SampleLot;
using test::ScratchFolder;

// GoogleTest builds a new fixture object for each test, so every test and every parameter starts
// with its own folder and, on the first openFile, an empty ledger. The helpers return values, and
// the ASSERT macros work only in functions returning void. They therefore throw when the ledger
// refuses, which GoogleTest reports as a failure of the running test with the ledger's reason.
class LedgerStoreTest : public ::testing::Test {
  protected:
    // Opens the same path on each call. A test that lets the first LedgerFile go out of scope and
    // calls this again therefore reads what the first one left on disk.
    LedgerFile openFile() {
        LedgerResult<LedgerFile> store = LedgerFile::open(folder_ / "ledger.sqlite3");
        if (!store)
            throw std::runtime_error(store.error().reason);
        // The value lives inside the local result, so the move has to be spelled out; a plain
        // return of store.value() would ask for a copy.
        return std::move(store.value());
    }

    // The argument i only selects the contents of the sample lot. The ledger number comes from the
    // store, so i = 3 may well be recorded as 2026-000002. Tests that don't care about the
    // contents leave it at 1.
    LotRecord record(LedgerStore& store, const std::string& time, long long i = 1) {
        LedgerResult<LotRecord> lot = store.recordLot(SampleLot(i, time));
        if (!lot)
            throw std::runtime_error(lot.error().reason);
        return lot.value();
    }

    // Gives the numbers in the order in which the store returned the lots, without sorting, so a
    // comparison with an expected list checks the order too. An error throws and can't be mistaken
    // for a range without lots.
    std::vector<std::string> numbersBetween(LedgerStore& store, const std::string& from,
                                            const std::string& to) {
        LedgerResult<std::vector<LotRecord>> lots = store.lotsBetween(from, to);
        if (!lots)
            throw std::runtime_error(lots.error().reason);
        std::vector<std::string> numbers;
        for (const LotRecord& lot : lots.value())
            numbers.push_back(lot.number);
        return numbers;
    }

    // A fixture member outlives the local variables of the test body, so each LedgerFile opened in
    // a test is destroyed before the folder object.
    ScratchFolder folder_;
};

// Records one lot, closes the file, opens it again and looks the lot up by number and by id. The
// texts must survive this round trip character for character.
TEST_F(LedgerStoreTest, StoresTheTextsAsGivenAndReadsThemBackAfterReopening) {
    LotEntry entry = SampleLot(1, "2026-03-01 09:15:00");
    // Both texts would show a conversion on the way: the name has non-ASCII characters, a blank
    // and brackets, and the payment ends in a zero that a numeric column would drop (27142.50
    // would come back as 27142.5).
    entry.seller = "李四 (东村)";
    entry.payment = "27142.50";
    std::int64_t id = 0;
    {
        // The inner block ends the life of the first LedgerFile before the second is opened, so
        // the lookups below can't be answered from anything the first one held in memory. Only the
        // id is carried out, for lotById.
        LedgerFile opened = openFile();
        LedgerStore& store = opened.lots();
        const LedgerResult<LotRecord> recorded = store.recordLot(entry);
        ASSERT_TRUE(recorded) << recorded.error().reason;
        EXPECT_EQ(recorded->number, "2026-000001");
        EXPECT_EQ(recorded->state, LotState::Recorded);
        EXPECT_TRUE(test::SameTexts(recorded.value(), entry));
        id = recorded->id;
    }
    LedgerFile opened = openFile();
    LedgerStore& store = opened.lots();
    // Both ways of finding a lot go through the same checks, so a column read by one lookup and
    // left out by the other would fail here.
    for (const LedgerResult<LotRecord>& found :
         {store.lotByNumber("2026-000001"), store.lotById(id)}) {
        ASSERT_TRUE(found) << found.error().reason;
        EXPECT_EQ(found->number, "2026-000001");
        EXPECT_EQ(found->id, id);
        EXPECT_TRUE(test::SameTexts(found.value(), entry));
        EXPECT_TRUE(found->voidReason.empty());
        EXPECT_TRUE(found->voidedAt.empty());
    }
}

// A lot under a rule, with its weights' sources, next to lots without them: each keeps what it
// was given, and the texts a lot lacks are NULL in the file and empty in the lot, never "0".
TEST_F(LedgerStoreTest, RuleAndSourceTextsStoredWhereGivenAndNullWhereNot) {
    const LotEntry plain = SampleLot(1, "2026-03-01 09:15:00");
    LotEntry rule = test::RuleLot(2, "2026-03-01 09:20:00");
    // Third kind of lot: sources of the weights but no rule. It shows that the two groups of
    // optional texts are stored independently of each other.
    LotEntry typedOnly = SampleLot(3, "2026-03-01 09:25:00");
    typedOnly.grossSource = "typed";
    typedOnly.tareSource = "typed";
    {
        LedgerFile opened = openFile();
        // The ticket has to be finished before the lot that names it is recorded, as an unfinished
        // one refuses the lot. The number must also be set before the vector below is built,
        // because the vector copies the entries.
        rule.ticketNumber = test::FinishedTicket(opened, "吉A12345", "2026-03-01 09:00:00");
        LedgerStore& store = opened.lots();
        const std::vector<LotEntry> lots = {plain, rule, typedOnly};
        ASSERT_TRUE(store.recordLots(lots));
    }
    LedgerFile opened = openFile();
    LedgerStore& store = opened.lots();
    const LedgerResult<std::vector<LotRecord>> found =
        store.lotsBetween("2026-03-01 00:00:00", "2026-03-02 00:00:00");
    ASSERT_TRUE(found) << found.error().reason;
    // The elements are read by index below, so a wrong count has to end the test here. The three
    // times ascend, so the indexes follow the order of recording.
    ASSERT_EQ(found->size(), 3u);
    EXPECT_TRUE(test::SameTexts(found.value()[0], plain));
    EXPECT_TRUE(test::SameTexts(found.value()[1], rule));
    EXPECT_TRUE(test::SameTexts(found.value()[2], typedOnly));
    // 0.9 % of 950 kg is 8.55 kg, and the stored text is 8: the fraction is dropped, as rounding
    // would give 9.
    EXPECT_EQ(found.value()[1].impurityDeduction, "8");  // 950 kg at 0.9 %
    for (const LotField field : RuleAndSourceFields())
        EXPECT_EQ(FieldText(found.value()[0], field), "") << FieldInfo(field).caption;

    // The empty text in a record does not prove that its column is NULL, so the columns themselves
    // are read through a connection of the test's own. Missing::Fail keeps a wrong path from
    // quietly producing a new, empty file.
    SqliteConnection connection =
        SqliteConnection::open(folder_ / "ledger.sqlite3", SqliteConnection::Missing::Fail);
    // coalesce gives its first argument that is not NULL, so the condition holds only if all ten
    // columns are NULL. A single empty string or zero among them would bring the count to 0.
    EXPECT_EQ(connection.queryInteger(
                  "SELECT count(*) FROM lot WHERE seq = 1 AND coalesce(rule_name, "
                  "measured_impurity, standard_impurity, impurity_deduction, grading_reading, "
                  "grade_found, price_used, gross_source, tare_source, ticket_number) IS NULL"),
              1);
    // In SQL, joining with || gives NULL as soon as one operand is NULL, so this one comparison
    // also proves that all three columns are filled.
    EXPECT_EQ(connection.queryText("SELECT gross_source || '/' || tare_source || '/' || "
                                   "impurity_deduction FROM lot WHERE seq = 2"),
              "scale/typed/8");
    EXPECT_EQ(
        connection.queryInteger("SELECT count(*) FROM lot WHERE seq = 3 AND rule_name IS NULL AND "
                                "impurity_deduction IS NULL AND gross_source = 'typed'"),
        1);
}

// Lots recorded one after another at the given times get these numbers: consecutive per year
// of the recorded time, whatever the order of the times.
struct NumberingCase {
    const char* name;
    // The lots are recorded in the order of this list, which need not be the order of time;
    // numbers holds the expected number at the same index.
    std::vector<std::string> times;
    std::vector<std::string> numbers;
};

// GoogleTest uses this operator to name the parameter in its messages; without it a struct is
// printed as raw bytes. It has to stay in the namespace of the struct to be found.
std::ostream& operator<<(std::ostream& out, const NumberingCase& c) {
    return out << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from LedgerStoreTest.
class Numbering : public LedgerStoreTest, public ::testing::WithParamInterface<NumberingCase> {};

// All lots of a case go into one new file, so each year's count starts at 1 and depends only on
// the lots of that year recorded before.
TEST_P(Numbering, ConsecutivePerYear) {
    const NumberingCase& c = GetParam();
    LedgerFile opened = openFile();
    LedgerStore& store = opened.lots();
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < c.times.size(); ++i)
        numbers.push_back(record(store, c.times[i], static_cast<long long>(i) + 1).number);
    EXPECT_EQ(numbers, c.numbers);
}

// The name comes from the case and becomes part of the test's name, so it must be unique in the
// list and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, Numbering,
    ::testing::Values(
        NumberingCase{"one_day",
                      {"2026-03-01 08:00:00", "2026-03-01 08:00:00", "2026-03-01 17:30:00"},
                      {"2026-000001", "2026-000002", "2026-000003"}},
        NumberingCase{"across_new_year",
                      {"2025-12-31 23:59:58", "2025-12-31 23:59:59", "2026-01-01 00:00:00",
                       "2026-01-01 00:00:01"},
                      {"2025-000001", "2025-000002", "2026-000001", "2026-000002"}},
        // A lot of last year recorded late (a clock set back) continues last year's numbers.
        NumberingCase{"late_lot_of_last_year",
                      {"2025-12-31 22:00:00", "2026-01-01 08:00:00", "2025-12-31 23:00:00",
                       "2026-01-01 09:00:00"},
                      {"2025-000001", "2026-000001", "2025-000002", "2026-000002"}},
        NumberingCase{"earlier_time_same_year",
                      {"2026-05-01 10:00:00", "2026-04-01 10:00:00"},
                      {"2026-000001", "2026-000002"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The voided lot is the last one, the case in which a number could most easily be given out twice:
// counting only valid lots would make the third lot 2026-000002 again. The listing must still show
// all three.
TEST_F(LedgerStoreTest, AVoidedLotKeepsItsNumberAndTheNextLotTakesANewOne) {
    LedgerFile opened = openFile();
    LedgerStore& store = opened.lots();
    record(store, "2026-03-01 08:00:00", 1);
    record(store, "2026-03-01 08:01:00", 2);
    ASSERT_TRUE(store.voidLot("2026-000002", "称重有误", "2026-03-01 08:05:00"));
    EXPECT_EQ(record(store, "2026-03-01 08:06:00", 3).number, "2026-000003");
    EXPECT_EQ(numbersBetween(store, "2026-03-01 00:00:00", "2026-03-02 00:00:00"),
              (std::vector<std::string>{"2026-000001", "2026-000002", "2026-000003"}));
}

// A lot that the ledger refuses is not stored and uses up no number.
struct RefusedLotCase {
    const char* name;
    // A pointer to a member of LotEntry, so that one test body can spoil whichever text the case
    // names.
    std::string LotEntry::*field;
    std::string text;
};

std::ostream& operator<<(std::ostream& out, const RefusedLotCase& c) {
    return out << c.name;
}

class RefusedLot : public LedgerStoreTest, public ::testing::WithParamInterface<RefusedLotCase> {};

// Spoils a single text of an otherwise valid lot, tries it alone and then in a batch, and proves
// by the next number and the listing that neither attempt left a trace.
TEST_P(RefusedLot, NothingStoredNoNumberUsed) {
    const RefusedLotCase& c = GetParam();
    LedgerFile opened = openFile();
    LedgerStore& store = opened.lots();
    record(store, "2026-03-01 08:00:00", 1);
    LotEntry bad = SampleLot(2, "2026-03-01 08:01:00");
    // Member access binds tighter than .*, so this reads as bad.*(c.field): the field chosen by
    // the case is overwritten and the rest of the sample stays valid. The refusal can then only
    // come from that text.
    bad.*c.field = c.text;
    const LedgerResult<LotRecord> refused = store.recordLot(bad);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, LedgerErrorKind::InvalidInput);
    // The reason has to quote the refused text, so that the user can see which input was meant.
    EXPECT_NE(refused.error().reason.find(c.text), std::string::npos) << refused.error().reason;
    // All or none for several lots at once.
    const std::vector<LotEntry> batch = {SampleLot(3, "2026-03-01 08:02:00"), bad};
    // The valid lot stands first in the batch. If the lots were stored one by one without a common
    // rollback, it would remain and take 2026-000002.
    EXPECT_FALSE(store.recordLots(batch));
    // Three entries were refused by now, one alone and two in the batch, yet the next lot follows
    // directly on 2026-000001.
    EXPECT_EQ(record(store, "2026-03-01 08:03:00", 4).number, "2026-000002");
    EXPECT_EQ(numbersBetween(store, "2000-01-01 00:00:00", "2100-01-01 00:00:00"),
              (std::vector<std::string>{"2026-000001", "2026-000002"}));
}

// The times fail by form, or by calendar as 30 February does. The weights and amounts fail as
// texts that are no plain decimal number: empty, words, an exponent, or the forms some C runtimes
// print for infinity and NaN. Thousands separators are refused too, while 27142.50 is accepted
// above. The sources must match exactly: "Scale" is refused although "scale" is a valid source.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedLot,
    ::testing::Values(
        RefusedLotCase{"time_no_seconds", &LotEntry::recordedAt, "2026-03-01 08:01"},
        RefusedLotCase{"time_30_february", &LotEntry::recordedAt, "2026-02-30 08:00:00"},
        RefusedLotCase{"time_with_T", &LotEntry::recordedAt, "2026-03-01T08:00:00"},
        RefusedLotCase{"gross_empty", &LotEntry::gross, ""},
        RefusedLotCase{"deduction_infinite", &LotEntry::deduction, "1.#INF"},
        RefusedLotCase{"net_after_exponent", &LotEntry::netAfter, "1.234567890123e+013"},
        RefusedLotCase{"payment_not_finite", &LotEntry::payment, "-1.#IND元"},
        RefusedLotCase{"payment_blank_before_unit", &LotEntry::payment, "2,164.35 元"},
        RefusedLotCase{"payment_as_shown", &LotEntry::payment, "27,142.50元"},
        RefusedLotCase{"tare_words", &LotEntry::tare, "五十"},
        RefusedLotCase{"impurity_deduction_as_shown", &LotEntry::impurityDeduction, "1,350"},
        RefusedLotCase{"impurity_deduction_with_unit", &LotEntry::impurityDeduction, "90公斤"},
        RefusedLotCase{"impurity_deduction_infinite", &LotEntry::impurityDeduction, "1.#INF"},
        RefusedLotCase{"gross_source_unknown", &LotEntry::grossSource, "磅取"},
        RefusedLotCase{"tare_source_unknown", &LotEntry::tareSource, "Scale"}),
    [](const auto& info) { return std::string(info.param.name); });

// The lots of a range: from <= time < to, ordered by time, then number; voided ones included.
struct RangeCase {
    const char* name;
    std::string from, to;
    std::vector<std::string> numbers;
};

std::ostream& operator<<(std::ostream& out, const RangeCase& c) {
    return out << c.name;
}

class Ranges : public LedgerStoreTest, public ::testing::WithParamInterface<RangeCase> {};

// The lots are recorded out of time order on purpose, so that a listing by number or by insertion
// differs from the expected one by time. In order of time they are 2025-000001, then of 2026 the
// numbers 000006, 000003, 000004, 000005, 000002 and 000001.
TEST_P(Ranges, LotsBetween) {
    const RangeCase& c = GetParam();
    LedgerFile opened = openFile();
    LedgerStore& store = opened.lots();
    // Recorded in this order; numbers 2026-000001 .. 000006 and 2025-000001.
    record(store, "2026-03-02 08:00:00", 1);  // 2026-000001
    record(store, "2026-03-01 23:59:59", 2);  // 2026-000002
    record(store, "2026-03-01 00:00:00", 3);  // 2026-000003
    record(store, "2026-03-01 12:00:00", 4);  // 2026-000004
    record(store, "2026-03-01 12:00:00", 5);  // 2026-000005, same time: after 000004
    record(store, "2025-12-31 23:59:59", 6);  // 2025-000001
    // The seventh lot gets 000006, because the sixth was counted in 2025.
    record(store, "2026-02-28 23:59:59", 7);  // 2026-000006
    // Lot 000004 is voided before the listings, and the expected lists below still contain it.
    ASSERT_TRUE(store.voidLot("2026-000004", "重复录入", "2026-03-01 12:01:00"));
    EXPECT_EQ(numbersBetween(store, c.from, c.to), c.numbers);
}

// The end is exclusive to the second: with the end at 12:00:00 the two lots of that time are left
// out, and 12:00:01 lets them in. A range whose start lies after its end is no error but has no
// lots; an error would throw in numbersBetween.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ranges,
    ::testing::Values(
        RangeCase{"one_day",
                  "2026-03-01 00:00:00",
                  "2026-03-02 00:00:00",
                  {"2026-000003", "2026-000004", "2026-000005", "2026-000002"}},
        RangeCase{"end_excluded", "2026-03-01 00:00:00", "2026-03-01 12:00:00", {"2026-000003"}},
        RangeCase{"start_included",
                  "2026-03-01 12:00:00",
                  "2026-03-01 12:00:01",
                  {"2026-000004", "2026-000005"}},
        RangeCase{"across_years",
                  "2025-12-31 00:00:00",
                  "2026-03-01 00:00:01",
                  {"2025-000001", "2026-000006", "2026-000003"}},
        RangeCase{"empty_range", "2026-03-02 00:00:00", "2026-03-01 00:00:00", {}},
        RangeCase{"no_lots", "2027-01-01 00:00:00", "2028-01-01 00:00:00", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only 2026-000001 exists. Several of the texts would lead to it if they were split into year and
// number leniently, such as 2026-1, the one with a seventh digit or the one with a trailing blank.
// The lookup accepts the exact form only, and reports the others as not found rather than as
// invalid input.
TEST_F(LedgerStoreTest, LookupsOfMissingOrMalformedNumbersFindNothing) {
    LedgerFile opened = openFile();
    LedgerStore& store = opened.lots();
    record(store, "2026-03-01 08:00:00");
    for (const char* number : {"2026-000002", "2025-000001", "2026-1", "2026-0000001", "",
                               "2026-000001 ", "26-000001"}) {
        const LedgerResult<LotRecord> found = store.lotByNumber(number);
        ASSERT_FALSE(found) << number;
        EXPECT_EQ(found.error().kind, LedgerErrorKind::NotFound) << number;
    }
    EXPECT_EQ(store.lotById(999).error().kind, LedgerErrorKind::NotFound);
    // A range bound is stricter than a lookup: a date without a time of day is refused as invalid
    // input and not taken as midnight.
    EXPECT_EQ(store.lotsBetween("2026-03-01", "2026-03-02 00:00:00").error().kind,
              LedgerErrorKind::InvalidInput);
}

// Voiding: the reason is required, once only, and the lot stays as it was apart from that.
struct VoidCase {
    const char* name;
    std::string number;
    std::string reason;
    std::string time;
    // Empty when the voiding is to succeed, otherwise the kind of the expected refusal.
    std::optional<LedgerErrorKind> error;
};

std::ostream& operator<<(std::ostream& out, const VoidCase& c) {
    return out << c.name;
}

class Voiding : public LedgerStoreTest, public ::testing::WithParamInterface<VoidCase> {};

// Each case acts on a file with a valid lot, 2026-000001, and an already voided one, 2026-000002.
// After a refusal the first lot must be as before; after a success it must carry the reason and
// time, and refuse a second voiding.
TEST_P(Voiding, RulesOfVoiding) {
    const VoidCase& c = GetParam();
    LedgerFile opened = openFile();
    LedgerStore& store = opened.lots();
    const LotRecord first = record(store, "2026-03-01 08:00:00", 1);
    record(store, "2026-03-01 08:01:00", 2);
    ASSERT_TRUE(store.voidLot("2026-000002", "价格输错", "2026-03-01 08:02:00"));

    const LedgerResult<LotRecord> voided = store.voidLot(c.number, c.reason, c.time);
    // Reads the first lot whatever number the case names, so the cases aimed at 2026-000002 or the
    // unknown 2026-000009 also prove that no other lot was hit.
    const LedgerResult<LotRecord> after = store.lotByNumber("2026-000001");
    ASSERT_TRUE(after);
    if (c.error) {
        ASSERT_FALSE(voided);
        EXPECT_EQ(voided.error().kind, *c.error);
        EXPECT_EQ(after->state, LotState::Recorded);
        EXPECT_TRUE(after->voidReason.empty());
        return;
    }
    ASSERT_TRUE(voided) << voided.error().reason;
    // The record returned by voidLot and the one read back from the file must agree, so the
    // returned one can be shown without another lookup.
    for (const LotRecord* lot : {&voided.value(), &after.value()}) {
        EXPECT_EQ(lot->state, LotState::Voided);
        EXPECT_EQ(lot->voidReason, c.reason);
        EXPECT_EQ(lot->voidedAt, c.time);
        EXPECT_EQ(lot->number, first.number);
        EXPECT_EQ(lot->id, first.id);
        EXPECT_TRUE(test::SameTexts(*lot, first));
    }
    // Voided once is voided for good.
    const LedgerResult<LotRecord> again =
        store.voidLot(c.number, "再次作废", "2026-03-01 09:00:00");
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind, LedgerErrorKind::AlreadyVoided);
    // The refused second voiding must not have replaced the first reason.
    EXPECT_EQ(store.lotByNumber(c.number)->voidReason, c.reason);
}

// Blanks around a reason are kept as given, but a reason of blanks alone counts as none. The blank
// case includes a non-ASCII blank written as bytes, so a test for ASCII spaces and tabs would not
// be enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, Voiding,
    ::testing::Values(VoidCase{"with_reason", "2026-000001", "卖粮人取消", "2026-03-01 10:00:00",
                               std::nullopt},
                      VoidCase{"reason_with_blanks_around", "2026-000001", " 重复 ",
                               "2026-03-01 10:00:00", std::nullopt},
                      VoidCase{"empty_reason", "2026-000001", "", "2026-03-01 10:00:00",
                               LedgerErrorKind::InvalidInput},
                      VoidCase{"blank_reason", "2026-000001", " \t\xE3\x80\x80 ",
                               "2026-03-01 10:00:00", LedgerErrorKind::InvalidInput},
                      VoidCase{"bad_time", "2026-000001", "重复", "2026-03-01 10:00",
                               LedgerErrorKind::InvalidInput},
                      VoidCase{"already_voided", "2026-000002", "重复", "2026-03-01 10:00:00",
                               LedgerErrorKind::AlreadyVoided},
                      VoidCase{"unknown_number", "2026-000009", "重复", "2026-03-01 10:00:00",
                               LedgerErrorKind::NotFound}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Lots from weigh tickets -------------------------------------------------------------------

// A lot from a ticket is stored only together with its number on the ticket: a ticket that
// cannot take it refuses the lot, and then nothing is stored and no number used up.
struct FromTicketCase {
    const char* name;
    const char* ticket;  // the lot's ticketNumber
    // What becomes of the file's ticket B2026-000001 (吉A12345) before the lot: "finished",
    // "on_site" or "voided".
    const char* ticketState;
    // When this is true, kind and words are not looked at; the "finished" case fills them with
    // placeholders.
    bool recorded;
    LedgerErrorKind kind;  // of the refusal
    const char* words;     // a part of its reason
};

std::ostream& operator<<(std::ostream& out, const FromTicketCase& c) {
    return out << c.name;
}

class LotFromTicket : public LedgerStoreTest,
                      public ::testing::WithParamInterface<FromTicketCase> {};

TEST_P(LotFromTicket, StoredWithItsNumberOnTheTicketOrNotAtAll) {
    const FromTicketCase& c = GetParam();
    LedgerFile opened = openFile();
    const std::string typed(kTypedOrigin);
    // The first ticket in a new file gets the number B2026-000001, on which the cases, voidTicket
    // and the lookup below rely.
    ASSERT_TRUE(opened.tickets().openTicket(
        {"吉A12345", "张三", "玉米", Weighing{"36540", typed, "", "2026-12-16 08:10:00"}}));
    // "on_site" needs no branch: a ticket with only its first weighing is on site already. Closing
    // finds the ticket by its plate, voiding by its number.
    if (std::string(c.ticketState) == "finished") {
        ASSERT_TRUE(opened.tickets().closeTicket(
            "吉A12345", Weighing{"14200", typed, "", "2026-12-16 08:40:00"}));
    } else if (std::string(c.ticketState) == "voided") {
        ASSERT_TRUE(opened.tickets().voidTicket("B2026-000001", "车号输错", "2026-12-16 08:20:00"));
    }
    LotEntry lot = SampleLot(1, "2026-12-16 09:00:00");
    lot.ticketNumber = c.ticket;
    const LedgerResult<LotRecord> recorded = opened.lots().recordLot(lot);
    // Read only after the attempt to record, so that its lotNumber shows what the attempt did to
    // the ticket.
    const LedgerResult<WeighTicket> ticket = opened.tickets().ticketByNumber("B2026-000001");
    ASSERT_TRUE(ticket) << ticket.error().reason;
    if (c.recorded) {
        ASSERT_TRUE(recorded) << recorded.error().reason;
        EXPECT_EQ(recorded->number, "2026-000001");
        EXPECT_EQ(recorded->ticketNumber, "B2026-000001");
        EXPECT_EQ(ticket->lotNumber, "2026-000001");
        return;
    }
    ASSERT_FALSE(recorded);
    EXPECT_EQ(recorded.error().kind, c.kind) << recorded.error().reason;
    EXPECT_NE(recorded.error().reason.find(c.words), std::string::npos) << recorded.error().reason;
    EXPECT_EQ(ticket->lotNumber, "");
    EXPECT_EQ(numbersBetween(opened.lots(), "2026-01-01 00:00:00", "2027-01-01 00:00:00"),
              std::vector<std::string>{});
    // No number was used up.
    EXPECT_EQ(record(opened.lots(), "2026-12-16 09:05:00", 2).number, "2026-000001");
}

// A ticket in the wrong state is invalid input, a ticket that can't be found is NotFound. That
// also goes for a text such as GB1002, which does not have the form of a ticket number.
INSTANTIATE_TEST_SUITE_P(
    Cases, LotFromTicket,
    ::testing::Values(
        FromTicketCase{"finished", "B2026-000001", "finished", true, LedgerErrorKind::Other, ""},
        FromTicketCase{"on_site", "B2026-000001", "on_site", false, LedgerErrorKind::InvalidInput,
                       "磅单“B2026-000001”在场，不能入账。"},
        FromTicketCase{"voided", "B2026-000001", "voided", false, LedgerErrorKind::InvalidInput,
                       "磅单“B2026-000001”已作废，不能入账。"},
        FromTicketCase{"no_such_ticket", "B2026-000002", "finished", false,
                       LedgerErrorKind::NotFound, "没有磅单号为“B2026-000002”的磅单。"},
        FromTicketCase{"no_ticket_number", "GB1002", "finished", false, LedgerErrorKind::NotFound,
                       "没有磅单号为“GB1002”的磅单。"}),
    [](const auto& info) { return std::string(info.param.name); });

// Several lots in one transaction: one ticket that refuses leaves all of them out, and the
// ticket of an earlier lot of the same call without a number.
TEST_F(LedgerStoreTest, LotsFromTicketsAllOrNone) {
    // The first lot could be stored with its ticket, and only the second names a missing one. The
    // refusal therefore has to undo work on both the lot table and the ticket.
    LedgerFile opened = openFile();
    const std::string good = test::FinishedTicket(opened, "吉A12345", "2026-12-16 08:10:00");
    LotEntry first = SampleLot(1, "2026-12-16 09:00:00");
    first.ticketNumber = good;
    LotEntry second = SampleLot(2, "2026-12-16 09:05:00");
    second.ticketNumber = "B2026-000009";
    const std::vector<LotEntry> lots = {first, second};
    const LedgerResult<std::vector<LotRecord>> refused = opened.lots().recordLots(lots);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, LedgerErrorKind::NotFound) << refused.error().reason;
    EXPECT_EQ(opened.tickets().ticketByNumber(good)->lotNumber, "");
    EXPECT_EQ(numbersBetween(opened.lots(), "2026-01-01 00:00:00", "2027-01-01 00:00:00"),
              std::vector<std::string>{});

    // Without a ticket number the second lot is an ordinary lot. The first is submitted again
    // unchanged, which succeeds only if its ticket was really left free by the refused call.
    second.ticketNumber.clear();
    const std::vector<LotEntry> fixed = {first, second};
    const LedgerResult<std::vector<LotRecord>> recorded = opened.lots().recordLots(fixed);
    ASSERT_TRUE(recorded) << recorded.error().reason;
    ASSERT_EQ(recorded->size(), 2u);
    EXPECT_EQ(recorded.value()[0].number, "2026-000001");
    EXPECT_EQ(opened.tickets().ticketByNumber(good)->lotNumber, "2026-000001");
}

// The lots and the tickets are views on one open file: both stay usable after the file is moved.
TEST_F(LedgerStoreTest, ViewsFollowAMovedFile) {
    // The references are taken before the move and used after it. The stores must therefore keep
    // their addresses when a LedgerFile is moved, which they could not do as direct members of it.
    LedgerFile first = openFile();
    LedgerStore& lots = first.lots();
    TicketStore& tickets = first.tickets();
    LedgerFile moved = std::move(first);
    EXPECT_EQ(&moved.lots(), &lots);
    EXPECT_EQ(&moved.tickets(), &tickets);
    // From here on the old references do the work: equal addresses alone would not show that the
    // stores still reach the open file.
    EXPECT_EQ(record(lots, "2026-03-01 08:00:00").number, "2026-000001");
    const std::string ticket = test::FinishedTicket(moved, "吉A12345", "2026-03-01 08:10:00");
    EXPECT_EQ(tickets.ticketByNumber(ticket)->state, TicketState::Finished);
    EXPECT_EQ(moved.file(), folder_ / "ledger.sqlite3");
    EXPECT_EQ(lots.file(), moved.file());
}

}  // namespace
}  // namespace velmora::ledger
