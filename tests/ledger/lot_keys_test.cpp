/*
 * Runs tables of cases through two checks of text: whether a text is a real local time, and
 * whether a text is a lot number and which year and sequence it holds. Each table feeds one
 * parameterised test, so a new case is a new row and the test body stays as it is. A valid lot
 * number is also written back from its expected value and compared with the input, so its row must
 * hold the exact spelling the writer gives.
 */
#include "ledger/lot_keys.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velmora::ledger {
namespace {

struct TimeCase {
    std::string text;
    bool valid;
};

class LocalTimeText : public ::testing::TestWithParam<TimeCase> {};

TEST_P(LocalTimeText, AcceptsRealTimesOnly) {
    EXPECT_EQ(IsLocalTimeText(GetParam().text), GetParam().valid) << GetParam().text;
}

// Some refused rows have the right shape but a field out of range, others the wrong shape. 1900
// divides by 100 but not by 400, so it has no 29 February.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalTimeText,
    ::testing::Values(
        TimeCase{"2026-03-01 08:15:00", true}, TimeCase{"0001-01-01 00:00:00", true},
        TimeCase{"9999-12-31 23:59:59", true}, TimeCase{"2024-02-29 12:00:00", true},
        TimeCase{"2000-02-29 12:00:00", true},  // divisible by 400
        TimeCase{"1900-02-29 12:00:00", false}, TimeCase{"2026-02-29 12:00:00", false},
        TimeCase{"2026-04-31 12:00:00", false}, TimeCase{"2026-13-01 12:00:00", false},
        TimeCase{"2026-00-10 12:00:00", false}, TimeCase{"2026-01-00 12:00:00", false},
        TimeCase{"0000-01-01 00:00:00", false}, TimeCase{"2026-01-01 24:00:00", false},
        TimeCase{"2026-01-01 23:60:00", false}, TimeCase{"2026-01-01 23:59:60", false},
        TimeCase{"2026-1-01 08:00:00", false}, TimeCase{"2026-01-01T08:00:00", false},
        TimeCase{"2026-01-01 08:00", false}, TimeCase{"2026-01-01 08:00:00 ", false},
        TimeCase{"2026/01/01 08:00:00", false}, TimeCase{"2026-01-01 08:0a:00", false},
        TimeCase{"+026-01-01 08:00:00", false}, TimeCase{"", false}));

struct NumberCase {
    std::string text;
    std::optional<LotNumber> number;
};

class LotNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LotNumbers, ReadAndWrittenTheSameWay) {
    const NumberCase& c = GetParam();
    const std::optional<LotNumber> read = ReadLotNumber(c.text);
    ASSERT_EQ(read.has_value(), c.number.has_value()) << c.text;
    // Both are empty here, as the assertion has ended the test on a mismatch; the lines below
    // would dereference an empty optional.
    if (!read)
        return;
    EXPECT_EQ(read->year, c.number->year);
    EXPECT_EQ(read->sequence, c.number->sequence);
    EXPECT_EQ(LotNumberText(*c.number), c.text);
}

// 2026-0001234 is refused because padding stops at six digits: 1234 is written 2026-001234. The
// twenty nines are more than 64 bits can hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, LotNumbers,
    ::testing::Values(
        NumberCase{"2026-000123", LotNumber{2026, 123}},
        NumberCase{"2026-000001", LotNumber{2026, 1}},
        NumberCase{"0001-999999", LotNumber{1, 999999}},
        // Past 999999 the number grows a digit instead of wrapping.
        NumberCase{"2026-1000000", LotNumber{2026, 1000000}},
        NumberCase{"2026-000000", std::nullopt}, NumberCase{"2026-0001234", std::nullopt},
        NumberCase{"2026-00123", std::nullopt}, NumberCase{"0000-000001", std::nullopt},
        NumberCase{"26-000001", std::nullopt}, NumberCase{"2026000001", std::nullopt},
        NumberCase{"2026-00012a", std::nullopt}, NumberCase{"2026--00001", std::nullopt},
        NumberCase{"2026-99999999999999999999", std::nullopt}, NumberCase{"", std::nullopt}));

}  // namespace
}  // namespace velmora::ledger
