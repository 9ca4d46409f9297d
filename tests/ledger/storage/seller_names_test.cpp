// The sellers recorded in a period, as the seller's statement offers them: each name once, exactly
// as recorded, voided lots' sellers included, the empty name and other periods left out; and the
// lots of one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ledger/storage/ledger_file.hpp"
#include "ledger/storage/ledger_store.hpp"
#include "tests/ledger/storage/ledger_test_support.hpp"

namespace velmora::ledger {
namespace {

using test::SampleLot;
using test::ScratchFolder;

struct Recorded {
    const char* time;
    const char* seller;
};

TEST(SellerNames, EachNameOfThePeriodOnceAsRecorded) {
    ScratchFolder folder;
    LedgerResult<LedgerFile> store = LedgerFile::open(folder / "ledger.sqlite3");
    ASSERT_TRUE(store.ok()) << store.error().reason;
    const std::vector<Recorded> lots = {
        {"2026-11-30 23:59:59", "赵六"},  // the day before
        {"2026-12-01 00:00:00", "张三"},  {"2026-12-01 08:00:00", "李四"},
        {"2026-12-02 09:00:00", "张三 "},  // another name: a blank at the end
        {"2026-12-02 10:00:00", ""},      {"2026-12-03 11:00:00", "张三"},
        {"2026-12-03 12:00:00", "王五"},  // voided below
        {"2026-12-04 00:00:00", "孙七"},  // the day after
    };
    long long i = 0;
    for (const Recorded& lot : lots) {
        LotEntry entry = SampleLot(++i, lot.time);
        entry.seller = lot.seller;
        ASSERT_TRUE(store->lots().recordLot(entry).ok());
    }
    ASSERT_TRUE(store->lots().voidLot("2026-000007", "称重有误", "2026-12-03 13:00:00").ok());

    const LedgerResult<std::vector<std::string>> names =
        store->lots().sellersBetween("2026-12-01 00:00:00", "2026-12-04 00:00:00");
    ASSERT_TRUE(names.ok()) << names.error().reason;
    std::vector<std::string> expected = {"张三", "李四", "张三 ", "王五"};
    std::sort(expected.begin(), expected.end());  // in the order of their bytes
    EXPECT_EQ(names.value(), expected);

    // A seller's lots: the name matched exactly, voided lots included.
    const auto numbersOf = [&store](const std::string& seller) {
        std::vector<std::string> numbers;
        const LedgerResult<std::vector<LotRecord>> found =
            store->lots().sellerLotsBetween(seller, "2026-12-01 00:00:00", "2026-12-04 00:00:00");
        EXPECT_TRUE(found.ok());
        if (found) {
            for (const LotRecord& lot : found.value())
                numbers.push_back(lot.number + (lot.state == LotState::Voided ? " voided" : ""));
        }
        return numbers;
    };
    EXPECT_EQ(numbersOf("张三"), (std::vector<std::string>{"2026-000002", "2026-000006"}));
    EXPECT_EQ(numbersOf("张三 "), std::vector<std::string>{"2026-000004"});
    EXPECT_EQ(numbersOf("王五"), std::vector<std::string>{"2026-000007 voided"});
    EXPECT_TRUE(numbersOf("赵六").empty());

    const LedgerResult<std::vector<std::string>> none =
        store->lots().sellersBetween("2026-12-05 00:00:00", "2026-12-06 00:00:00");
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->empty());
}

TEST(SellerNames, APeriodThatIsNoTimeIsRefused) {
    ScratchFolder folder;
    LedgerResult<LedgerFile> store = LedgerFile::open(folder / "ledger.sqlite3");
    ASSERT_TRUE(store.ok());
    EXPECT_EQ(store->lots().sellersBetween("2026-12-01", "2026-12-02 00:00:00").error().kind,
              LedgerErrorKind::InvalidInput);
}

}  // namespace
}  // namespace velmora::ledger
