// Weigh tickets on a real ledger file: opening, closing by plate and by number, the refusals,
// voiding, stored tares.
#include "ledger/storage/ticket_store.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ledger/storage/ledger_file.hpp"
#include "ledger/storage/sqlite_connection.hpp"
#include "tests/ledger/storage/ledger_test_support.hpp"

namespace velmora::ledger {
namespace {

using test::ScratchFolder;

// A weighing entered by hand: the third text, the scale's frame, stays empty.
Weighing Typed(const std::string& kilograms, const std::string& at) {
    return Weighing{kilograms, std::string(kTypedOrigin), "", at};
}

// A weighing read from the scale, with the frame it came in. The tests compare whole weighings, so
// a frame lost or altered in storage fails them.
Weighing FromScale(const std::string& kilograms, const std::string& frame, const std::string& at) {
    return Weighing{kilograms, std::string(kScaleOrigin), frame, at};
}

// Gives each test its own folder and a newly created ledger file, so ticket numbers start at
// 000001 and the tests can expect fixed numbers.
class TicketStoreTest : public ::testing::Test {
  protected:
    TicketStoreTest() {
        LedgerResult<LedgerFile> opened = LedgerFile::open(file());
        // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor;
        // an exception here fails the test before its body runs.
        if (!opened)
            throw std::runtime_error(opened.error().reason);
        ledger_.emplace(std::move(opened.value()));
        // Asked for after the move, from the ledger in its lasting place: `opened` ends with this
        // constructor, and a pointer obtained through it could be left dangling.
        store_ = &ledger_->tickets();
    }

    std::filesystem::path file() const { return folder_ / "ledger.sqlite3"; }

    // For openings a test takes for granted: a refusal throws, so it cannot go unnoticed. Tests
    // that expect a refusal call openTicket on the store themselves.
    WeighTicket open(const std::string& plate, const Weighing& gross,
                     const std::string& variety = "玉米") {
        LedgerResult<WeighTicket> ticket = store_->openTicket({plate, "张三", variety, gross});
        if (!ticket)
            throw std::runtime_error(ticket.error().reason);
        return ticket.value();
    }

    // Flattens the tickets to "number plate" in the order the store gives them, so one comparison
    // checks which tickets are there, how many and in what order.
    std::vector<std::string> onSite() {
        LedgerResult<std::vector<WeighTicket>> tickets = store_->ticketsOnSite();
        if (!tickets)
            throw std::runtime_error(tickets.error().reason);
        std::vector<std::string> numbers;
        for (const WeighTicket& ticket : tickets.value())
            numbers.push_back(ticket.number + " " + ticket.plate);
        return numbers;
    }

    // Declared before the ledger and so destroyed after it: the file is closed by the time the
    // folder is removed. In the other order, a system that refuses to delete open files would keep
    // the folder, and the destructor would not report it.
    ScratchFolder folder_;
    // Optional because the ledger comes out of a call that can fail and is put in place in the
    // constructor's body.
    std::optional<LedgerFile> ledger_;
    // Not owned; usable as long as `ledger_` holds its ledger.
    TicketStore* store_ = nullptr;
};

TEST_F(TicketStoreTest, OpenedTicketsStayOnSiteNumberedPerYear) {
    // Lower case and a blank in the plate on purpose: the ticket must carry the normalized
    // "吉A12345".
    const WeighTicket first =
        open("吉a 12345", FromScale("36540", "022B303336353430303146 03", "2026-12-16 08:10:00"));
    EXPECT_EQ(first.number, "B2026-000001");
    EXPECT_EQ(first.plate, "吉A12345");
    EXPECT_EQ(first.state, TicketState::OnSite);
    EXPECT_EQ(first.gross, FromScale("36540", "022B303336353430303146 03", "2026-12-16 08:10:00"));
    EXPECT_FALSE(first.tare);
    open("吉B77777", Typed("28000", "2026-12-16 08:20:00"));
    // Five seconds into 2027: the year in the number comes from the time of weighing, and the
    // count starts again at 000001.
    open("吉C00001", Typed("15000", "2027-01-01 00:00:05"));
    EXPECT_EQ(onSite(), (std::vector<std::string>{"B2026-000001 吉A12345", "B2026-000002 吉B77777",
                                                  "B2027-000001 吉C00001"}));
    // Another opening of the file (the next start) sees them all.
    LedgerResult<LedgerFile> again = LedgerFile::open(file());
    ASSERT_TRUE(again);
    LedgerResult<std::vector<WeighTicket>> seen = again->tickets().ticketsOnSite();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->size(), 3U);
}

// Closing by plate (written as the operator types it) and by number.
class ClosingTicket : public TicketStoreTest, public ::testing::WithParamInterface<const char*> {};

// Runs once for each way of writing the key. The second ticket, 吉B77777, is there so that closing
// the wrong ticket, or more than one, shows in the list of those on site.
TEST_P(ClosingTicket, FinishesTheTicketOnSiteAndNoOther) {
    open("吉A12345", Typed("36540", "2026-12-16 08:10:00"));
    open("吉B77777", Typed("28000", "2026-12-16 08:20:00"));
    const LedgerResult<WeighTicket> closed = store_->closeTicket(
        GetParam(), FromScale("14200", "022B303134323030303144 03", "2026-12-16 09:00:00"));
    // Asserted, not merely expected, since the lines below read the value, which a refused result
    // does not have.
    ASSERT_TRUE(closed) << closed.error().reason;
    EXPECT_EQ(closed->number, "B2026-000001");
    EXPECT_EQ(closed->state, TicketState::Finished);
    ASSERT_TRUE(closed->tare);
    EXPECT_EQ(*closed->tare,
              FromScale("14200", "022B303134323030303144 03", "2026-12-16 09:00:00"));
    // The date is filled when a stored tare was used; this one was weighed.
    EXPECT_EQ(closed->storedTareDate, "");
    EXPECT_EQ(onSite(), std::vector<std::string>{"B2026-000002 吉B77777"});
    // A finished ticket is not found on site any more.
    const LedgerResult<WeighTicket> again =
        store_->closeTicket(GetParam(), Typed("14000", "2026-12-16 09:05:00"));
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind, LedgerErrorKind::NotFound);
}

// The keys vary in case, outer blanks and a hyphen, and all mean the first ticket: " 吉a-12345 "
// normalizes to 吉A12345, and the "b" of a number may be small.
INSTANTIATE_TEST_SUITE_P(ByPlateOrNumber, ClosingTicket,
                         ::testing::Values("吉A12345", " 吉a-12345 ", "B2026-000001",
                                           "b2026-000001"));

struct Refusal {
    const char* name;
    const char* key;       // plate or number of the closing
    const char* tare;      // its kilograms
    LedgerErrorKind kind;  // the refusal
    const char* words;     // a part of its reason
};

// GoogleTest prints a parameter through this operator when a case fails; without it the output
// would be the raw bytes of the struct. It must stay in the struct's namespace to be found.
std::ostream& operator<<(std::ostream& out, const Refusal& refusal) {
    return out << refusal.name;
}

class RefusedClosing : public TicketStoreTest, public ::testing::WithParamInterface<Refusal> {};

// One ticket with a gross of 36540 is on site, and the closing must fail with the given kind and
// words. The last check shows that the refusal changed nothing: the ticket still waits under its
// number.
TEST_P(RefusedClosing, LeavesTheTicketOnSite) {
    open("吉A12345", Typed("36540", "2026-12-16 08:10:00"));
    const Refusal& refusal = GetParam();
    const LedgerResult<WeighTicket> closed =
        store_->closeTicket(refusal.key, Typed(refusal.tare, "2026-12-16 09:00:00"));
    ASSERT_FALSE(closed);
    EXPECT_EQ(closed.error().kind, refusal.kind);
    EXPECT_NE(closed.error().reason.find(refusal.words), std::string::npos)
        << closed.error().reason;
    EXPECT_EQ(onSite(), std::vector<std::string>{"B2026-000001 吉A12345"});
}

// The first two cases fail on finding the ticket, the others on the tare. Equal weights are
// refused as well, since the net would be zero. The function at the end names each case after its
// `name`, which must therefore be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedClosing,
    ::testing::Values(
        Refusal{"NoTicketForThePlate", "吉Z99999", "14200", LedgerErrorKind::NotFound,
                "没有车号或磅单号为“吉Z99999”的在场磅单"},
        Refusal{"NoTicketOfThatNumber", "B2026-000002", "14200", LedgerErrorKind::NotFound,
                "在场磅单"},
        Refusal{"TareEqualToGross", "吉A12345", "36540", LedgerErrorKind::InvalidInput,
                "皮重 36540 公斤不小于毛重 36540 公斤"},
        Refusal{"TareAboveGross", "吉A12345", "36540.5", LedgerErrorKind::InvalidInput,
                "不小于毛重"},
        Refusal{"TareNotANumber", "吉A12345", "1,420", LedgerErrorKind::InvalidInput,
                "不是大于零的公斤数"},
        Refusal{"TareZero", "吉A12345", "0", LedgerErrorKind::InvalidInput, "不是大于零的公斤数"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(TicketStoreTest, APlateIsOnSiteOnceAtATime) {
    open("吉A12345", Typed("36540", "2026-12-16 08:10:00"));
    // Other letter case, other seller and other variety: the normalized plate alone decides that
    // the truck is already on site.
    const LedgerResult<WeighTicket> second =
        store_->openTicket({"吉a12345", "李四", "小麦", Typed("30000", "2026-12-16 08:30:00")});
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().kind, LedgerErrorKind::InvalidInput);
    EXPECT_NE(second.error().reason.find("已有在场磅单 B2026-000001"), std::string::npos)
        << second.error().reason;
    // Once the first is finished the plate is weighed again under the next number.
    ASSERT_TRUE(store_->closeTicket("吉A12345", Typed("14200", "2026-12-16 09:00:00")));
    // Number 000002 and not 000003: the refused opening above used up no number.
    EXPECT_EQ(open("吉A12345", Typed("30000", "2026-12-16 10:00:00")).number, "B2026-000002");
}

TEST_F(TicketStoreTest, OpeningRefusesWhatItCannotKeep) {
    // In turn: a plate of nothing but a blank, a weight below zero, a date without a time of day,
    // and an origin that is neither typed nor from the scale.
    for (const TicketOpening& opening : {
             TicketOpening{" ", "", "玉米", Typed("36540", "2026-12-16 08:10:00")},
             TicketOpening{"吉A1", "", "玉米", Typed("-5", "2026-12-16 08:10:00")},
             TicketOpening{"吉A1", "", "玉米", Typed("36540", "2026-12-16")},
             TicketOpening{"吉A1", "", "玉米",
                           Weighing{"36540", "guess", "", "2026-12-16 08:10:00"}},
         }) {
        const LedgerResult<WeighTicket> refused = store_->openTicket(opening);
        ASSERT_FALSE(refused) << opening.plate << " " << opening.gross.kilograms;
        EXPECT_EQ(refused.error().kind, LedgerErrorKind::InvalidInput);
    }
    // A refusal must not leave a ticket behind.
    EXPECT_TRUE(onSite().empty());
}

TEST_F(TicketStoreTest, VoidedWithAReasonAndNeverDeleted) {
    open("吉A12345", Typed("36540", "2026-12-16 08:10:00"));
    // The reason is a full-width blank and an ordinary one, which counts as no reason. The ticket
    // stays open to voiding, as the next call shows.
    const LedgerResult<WeighTicket> noReason =
        store_->voidTicket("B2026-000001", "　 ", "2026-12-16 08:15:00");
    ASSERT_FALSE(noReason);
    EXPECT_EQ(noReason.error().kind, LedgerErrorKind::InvalidInput);

    const LedgerResult<WeighTicket> voided =
        store_->voidTicket("B2026-000001", "车号输错", "2026-12-16 08:15:00");
    ASSERT_TRUE(voided) << voided.error().reason;
    EXPECT_EQ(voided->state, TicketState::Voided);
    EXPECT_EQ(voided->voidReason, "车号输错");
    EXPECT_EQ(voided->voidedAt, "2026-12-16 08:15:00");
    EXPECT_TRUE(onSite().empty());
    // Still there under its number, and the plate may be weighed again.
    const LedgerResult<WeighTicket> kept = store_->ticketByNumber("B2026-000001");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->state, TicketState::Voided);
    EXPECT_EQ(kept->gross.kilograms, "36540");
    // A second voiding has its own error kind and does not pass for a success.
    const LedgerResult<WeighTicket> twice =
        store_->voidTicket("B2026-000001", "再次", "2026-12-16 08:16:00");
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error().kind, LedgerErrorKind::AlreadyVoided);
    EXPECT_EQ(open("吉A12345", Typed("36000", "2026-12-16 08:20:00")).number, "B2026-000002");
    // By now the same plate is on site again as 000002. Closing by the voided number must not fall
    // through to that ticket; as the search covers tickets on site, the answer is NotFound.
    const LedgerResult<WeighTicket> closedVoided =
        store_->closeTicket("B2026-000001", Typed("14000", "2026-12-16 09:00:00"));
    ASSERT_FALSE(closedVoided);
    EXPECT_EQ(closedVoided.error().kind, LedgerErrorKind::NotFound);
    // The ticket's row is still in the file.
    SqliteConnection connection = SqliteConnection::open(file());
    EXPECT_EQ(connection.queryInteger("SELECT count(*) FROM weigh_ticket"), 2);
}

TEST_F(TicketStoreTest, StoredTareIsDatedAndItsUseMarkedOnTheTicket) {
    // Having no stored tare is a normal answer when asked for, an empty optional in a successful
    // result; it becomes an error once a closing depends on it, as below.
    const LedgerResult<std::optional<StoredTare>> none = store_->storedTare("吉A12345");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none.value());
    open("吉A12345", Typed("36540", "2026-12-16 08:10:00"));
    const LedgerResult<WeighTicket> withoutTare =
        store_->closeWithStoredTare("吉A12345", "2026-12-16 09:00:00");
    ASSERT_FALSE(withoutTare);
    EXPECT_EQ(withoutTare.error().kind, LedgerErrorKind::NotFound);
    // The kind alone would not do: NotFound also stands for a missing ticket, so the words tell
    // which of the two was missing.
    EXPECT_NE(withoutTare.error().reason.find("没有存皮"), std::string::npos);

    const LedgerResult<StoredTare> stored = store_->storeTare(
        "吉a12345", FromScale("14180", "022B303134313830303143 03", "2026-12-01 07:45:10"));
    ASSERT_TRUE(stored) << stored.error().reason;
    EXPECT_EQ(stored->plate, "吉A12345");
    // A later one replaces it, with its own date.
    ASSERT_TRUE(store_->storeTare("吉A12345", Typed("14200", "2026-12-02 07:00:00")));
    const LedgerResult<std::optional<StoredTare>> read = store_->storedTare("吉A12345");
    ASSERT_TRUE(read && read.value());
    // The whole weighing is replaced: weight, origin and time are the later ones, and the first
    // one's frame is gone.
    EXPECT_EQ(read.value()->tare, Typed("14200", "2026-12-02 07:00:00"));

    // Named by ticket number this time: the store gets from the ticket to its plate and from there
    // to the stored tare. That the ticket can still be closed also shows that the failed attempt
    // above left it on site.
    const LedgerResult<WeighTicket> closed =
        store_->closeWithStoredTare("B2026-000001", "2026-12-16 09:00:00");
    ASSERT_TRUE(closed) << closed.error().reason;
    EXPECT_EQ(closed->state, TicketState::Finished);
    EXPECT_EQ(closed->storedTareDate, "2026-12-02 07:00:00");
    ASSERT_TRUE(closed->tare);
    // The ticket's tare takes weight and origin from the stored one but the time of the closing;
    // when the tare was really weighed, 2026-12-02, is kept in storedTareDate.
    EXPECT_EQ(*closed->tare, Typed("14200", "2026-12-16 09:00:00"));
    // A weighed tare leaves the mark off.
    open("吉A12345", Typed("36000", "2026-12-16 10:00:00"));
    // The plate still has a stored tare of 14200, yet closeTicket uses the 14100 it is given.
    const LedgerResult<WeighTicket> weighed =
        store_->closeTicket("吉A12345", Typed("14100", "2026-12-16 10:30:00"));
    ASSERT_TRUE(weighed);
    EXPECT_EQ(weighed->storedTareDate, "");
    // A stored tare above the gross is refused like a weighed one.
    ASSERT_TRUE(store_->storeTare("吉B1", Typed("20000", "2026-12-02 07:00:00")));
    open("吉B1", Typed("19000", "2026-12-16 11:00:00"));
    const LedgerResult<WeighTicket> above =
        store_->closeWithStoredTare("吉B1", "2026-12-16 11:30:00");
    ASSERT_FALSE(above);
    EXPECT_EQ(above.error().kind, LedgerErrorKind::InvalidInput);
}

TEST_F(TicketStoreTest, TheLotRecordedFromAFinishedTicketIsNoted) {
    open("吉A12345", Typed("36540", "2026-12-16 08:10:00"));
    // The sample's weights, 1001 and 51, are not the ticket's; the test is about the link between
    // the two, made by the ticket number alone.
    LotEntry lot = test::SampleLot(1, "2026-12-16 09:05:00");
    lot.ticketNumber = "B2026-000001";
    // Refused while the ticket has no tare. The same lot is accepted after the closing and becomes
    // 2026-000001, so the refused attempt used up no number.
    const LedgerResult<LotRecord> early = ledger_->lots().recordLot(lot);
    ASSERT_FALSE(early);
    ASSERT_TRUE(store_->closeTicket("吉A12345", Typed("14200", "2026-12-16 09:00:00")));
    const LedgerResult<LotRecord> recorded = ledger_->lots().recordLot(lot);
    ASSERT_TRUE(recorded) << recorded.error().reason;
    EXPECT_EQ(recorded->number, "2026-000001");
    // Read anew from the store, because recording the lot is what writes the lot's number on the
    // ticket.
    const LedgerResult<WeighTicket> noted = store_->ticketByNumber("B2026-000001");
    ASSERT_TRUE(noted) << noted.error().reason;
    EXPECT_EQ(noted->lotNumber, "2026-000001");
}

// A ledger of the lots alone, written before the tickets' tables came: opened, it has the
// tables and none on site.
TEST(TicketsOfAnEarlierFile, NoneOnSiteOnceOpened) {
    // Without the fixture class, whose constructor would create a new file where this test needs
    // an existing one.
    ScratchFolder folder;
    const std::filesystem::path file = folder / "ledger.sqlite3";
    // Works on a copy: opening adds tables to the file, and the original must keep its earlier
    // form for the next run.
    std::filesystem::copy_file(
        std::filesystem::path(VELMORA_LEDGER_FIXTURES) / "ledger-version-2.sqlite3", file);
    LedgerResult<LedgerFile> opened = LedgerFile::open(file);
    ASSERT_TRUE(opened) << opened.error().reason;
    const LedgerResult<std::vector<WeighTicket>> onSite = opened->tickets().ticketsOnSite();
    ASSERT_TRUE(onSite) << onSite.error().reason;
    EXPECT_TRUE(onSite->empty());
}

TEST(WeighTicketTexts, NumbersPlatesAndWeights) {
    EXPECT_EQ(TicketNumberText({2026, 123}), "B2026-000123");
    ASSERT_TRUE(ReadTicketNumber("B2026-000123"));
    EXPECT_EQ(ReadTicketNumber("B2026-000123")->sequence, 123);
    // Without the leading B it is the form of a lot's number, which must not be taken for a
    // ticket's.
    EXPECT_FALSE(ReadTicketNumber("2026-000123"));
    EXPECT_FALSE(ReadTicketNumber("吉A12345"));
    // Blanks of both widths, the middle dot and the hyphen are dropped and letters made capital,
    // so different ways of writing a plate meet in one text.
    EXPECT_EQ(NormalizedPlate(" 吉a·123-45　"), "吉A12345");
    for (const char* good : {"36540", "0.5", "830.25"})
        EXPECT_TRUE(IsWeightText(good)) << good;
    // Zero in either form, signs, separators, blanks, units and a point without digits on both
    // sides are refused.
    for (const char* bad : {"", "0", "0.00", "-5", "1,000", "+5", " 5", "5.", ".5", "5kg"})
        EXPECT_FALSE(IsWeightText(bad)) << bad;
    EXPECT_TRUE(TareBelowGross("14200", "36540"));
    EXPECT_TRUE(TareBelowGross("36539.9", "36540"));
    // Compared as numbers and strictly: 36540.0 equals 36540 in spite of the different text, and
    // equal is not below.
    EXPECT_FALSE(TareBelowGross("36540.0", "36540"));
    EXPECT_FALSE(TareBelowGross("99999", "36540"));
}

}  // namespace
}  // namespace velmora::ledger
