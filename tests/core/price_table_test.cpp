// The moisture price table: levels, prices and their texts.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "core/price_table.hpp"

namespace velmora {
namespace {

// The inputs of the usual corn list: 2.35 yuan/kg, safe moisture 14, ratio 1.5, 4 decimals.
constexpr double kPrice = 2.35;
// Kept apart from the start level, which is 14 as well in many tests: prices count points from
// this value, not from the first row, so a table starting at 14.25 is still priced against 14.
constexpr double kSafe = 14;
// Each point of moisture above the safe level takes 1.5 percent off the base price and each point
// below adds as much. At 24.0 that is 10 points, so the factor is 0.85 and 1.175 becomes 0.99875.
constexpr double kRatio = 1.5;
// PriceTest uses this; Example has its own default of 4, so changing one does not change the
// other.
constexpr std::int32_t kDecimals = 4;

// Fixes the three price inputs so that a test varies only the levels and the decimals. The price
// texts expected below were worked out from these constants and change with them.
PriceTable Example(double start, double step, std::int32_t rows, std::int32_t decimals = 4) {
    return ComputePriceTable(start, step, rows, kPrice, kSafe, kRatio, decimals);
}

// Row 0 repeats the same two header texts over four pairs of columns: even column 2 * pair heads
// moisture, odd column 2 * pair + 1 heads price. The texts are compared as raw bytes, so the
// encoding of this source file has no part in it.
void ExpectHeader(const PriceTable& table) {
    for (std::int32_t pair = 0; pair < 4; ++pair) {
        EXPECT_EQ(table.text(0, 2 * pair).bytes(), "\xCB\xAE\xA1\xA1\xB7\xD6") << "pair " << pair;
        EXPECT_EQ(table.text(0, 2 * pair + 1).bytes(),
                  "\xBC\xDB\xB8\xF1(\xD4\xAA/\xCA\xD0\xBD\xEF)")
            << "pair " << pair;
    }
}

// Expected texts of one table row in column order, moisture and price alternating. Row numbers
// count the header as 0, so the first level is in row 1.
struct ExampleRow {
    std::int32_t row;
    std::array<const char*, 8> texts;
};

// With 20 rows of 0.5, pair 0 runs from 14.0 to 23.5 and pair 1 goes on at 24.0, so levels run
// down a pair before they move right. The first, second and last rows pin both ends of each pair.
TEST(PriceTableTest, WorkedExample) {
    const PriceTable table = Example(14, 0.5, 20);
    ASSERT_EQ(table.rowCount(), 21);
    ExpectHeader(table);
    const ExampleRow rows[] = {
        {1, {"14.0", "1.1750", "24.0", "0.9988", "34.0", "0.8225", "44.0", "0.6463"}},
        {2, {"14.5", "1.1662", "24.5", "0.9899", "34.5", "0.8137", "44.5", "0.6374"}},
        {20, {"23.5", "1.0076", "33.5", "0.8313", "43.5", "0.6551", "53.5", "0.4788"}},
    };
    for (const auto& expected : rows)
        for (std::int32_t column = 0; column < 8; ++column)
            EXPECT_EQ(table.text(expected.row, column).bytes(), expected.texts[column])
                << "row " << expected.row << " column " << column;
}

// Where each pair begins and a few later levels, for steps of one decimal and of finer grain.
struct LevelCase {
    // Becomes the test's name through the lambda at the end of the instantiation, so it must be
    // unique and hold only letters, digits and underscores, as GoogleTest demands.
    const char* name;
    double start;
    double step;
    // Levels in each pair, not in the whole table: the table shows four times as many and has one
    // row more, for the header.
    std::int32_t rows;
    std::int32_t row;
    std::array<const char*, 4> pairs;  // moisture texts of `row` in pairs 0..3
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LevelCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "start " << c.start << ", step " << c.step << ", R " << c.rows << ", row " << c.row;
}

class LevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelTest, MoistureColumns) {
    const LevelCase& c = GetParam();
    const PriceTable table = Example(c.start, c.step, c.rows);
    // ASSERT rather than EXPECT, so that a table of the wrong size ends the test before a row it
    // lacks is read.
    ASSERT_EQ(table.rowCount(), c.rows + 1);
    for (std::int32_t pair = 0; pair < 4; ++pair)
        EXPECT_EQ(table.text(c.row, 2 * pair).bytes(), c.pairs[pair]) << "pair " << pair;
}

// With 5 rows of 0.1, pair 0 covers 14.0 to 14.4, so pair 1 starts at 14.5. The case below zero
// shows that levels are not held at 0, and a step of 0 leaves every pair on the start.
INSTANTIATE_TEST_SUITE_P(
    PriceTable, LevelTest,
    ::testing::Values(
        LevelCase{"step01_first", 14, 0.1, 5, 1, {"14.0", "14.5", "15.0", "15.5"}},
        LevelCase{"step01_last", 14, 0.1, 20, 20, {"15.9", "17.9", "19.9", "21.9"}},
        // The extra advance and the step back do not cancel with a step of 0.25.
        LevelCase{"step025_row1", 14, 0.25, 3, 1, {"14.0", "15.0", "16.0", "17.0"}},
        LevelCase{"step025_row2", 14, 0.25, 3, 2, {"14.3", "15.3", "16.3", "17.3"}},
        LevelCase{"step025_row3", 14, 0.25, 3, 3, {"14.6", "15.6", "16.6", "17.6"}},
        // Row 1 shows the unrounded start, rounded by the text alone; the running level
        // rounds to one place from the first advance on.
        LevelCase{"start1425_row1", 14.25, 0.5, 20, 1, {"14.3", "24.3", "34.3", "44.3"}},
        LevelCase{"start1425_row2", 14.25, 0.5, 20, 2, {"14.8", "24.8", "34.8", "44.8"}},
        LevelCase{"start0_row1", 0, 0.5, 2, 1, {"0.0", "1.0", "2.0", "3.0"}},
        LevelCase{"start0_row2", 0, 0.5, 2, 2, {"0.5", "1.5", "2.5", "3.5"}},
        LevelCase{"below_zero", -1, 0.5, 2, 2, {"-0.5", "0.5", "1.5", "2.5"}},
        LevelCase{"step0", 14, 0, 3, 3, {"14.0", "14.0", "14.0", "14.0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PriceTableTest, Step025PairsContinueFromTheSteppedBackLevel) {
    // Pair 0 ends at 14.6; the level then advances to 14.9 (row 4 that does not exist),
    // once more to 15.2 and steps back to 15.0, where pair 1 begins (not at 14.9).
    const PriceTable table = Example(14, 0.25, 3);
    EXPECT_EQ(table.text(3, 0).bytes(), "14.6");
    EXPECT_EQ(table.text(1, 2).bytes(), "15.0");
}

TEST(PriceTableTest, PriceFollowsTheMoistureTextNotTheRunningLevel) {
    // 14.25 shows as 14.3, so the price is that of 14.3 (1.1697), not of 14.25 (1.1706).
    const PriceTable table = Example(14.25, 0.5, 2);
    EXPECT_EQ(table.text(1, 0).bytes(), "14.3");
    EXPECT_EQ(table.text(1, 1).bytes(), "1.1697");
    // Compares the cell with the price computed directly from 14.3, so the link between the two
    // columns is tested apart from the literal text above.
    EXPECT_EQ(table.text(1, 1), PriceCellText(PriceAtMoisture(14.3, kPrice, kSafe, kRatio), 4));
}

// A count of zero or less must neither fail nor shrink the table below its header row.
TEST(PriceTableTest, ZeroAndNegativeRowCountsGiveTheHeaderAlone) {
    for (std::int32_t rows : {0, -1, -5}) {
        const PriceTable table = Example(14, 0.5, rows);
        EXPECT_EQ(table.rowCount(), 1) << rows;
        ExpectHeader(table);
    }
}

// Advancing and stepping back by 0 both leave 14 unchanged, so later pairs cannot drift from the
// first.
TEST(PriceTableTest, StepZeroRepeatsTheStartEverywhere) {
    const PriceTable table = Example(14, 0, 4);
    for (std::int32_t row = 1; row <= 4; ++row)
        for (std::int32_t pair = 0; pair < 4; ++pair) {
            EXPECT_EQ(table.text(row, 2 * pair).bytes(), "14.0") << row << "," << pair;
            EXPECT_EQ(table.text(row, 2 * pair + 1).bytes(), "1.1750") << row << "," << pair;
        }
}

// The smallest table with data shows the move between pairs by itself: from 14.0 the level
// advances to 14.5 and 15.0, then steps back to 14.5 for pair 1.
TEST(PriceTableTest, OneRowHoldsFourLevels) {
    const PriceTable table = Example(14, 0.5, 1);
    ASSERT_EQ(table.rowCount(), 2);
    const std::array<const char*, 8> expected = {"14.0", "1.1750", "14.5", "1.1662",
                                                 "15.0", "1.1574", "15.5", "1.1486"};
    for (std::int32_t column = 0; column < 8; ++column)
        EXPECT_EQ(table.text(1, column).bytes(), expected[column]) << column;
}

struct PriceCase {
    double moisture;
    const char* text;
};

void PrintTo(const PriceCase& c, std::ostream* os) {
    *os << c.moisture << " -> " << c.text;
}

class PriceTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceTest, PriceText) {
    const PriceCase& c = GetParam();
    // Goes from moisture to text without building a table, so a failure here points at the price
    // formula or its formatting and not at the level walk.
    EXPECT_EQ(PriceCellText(PriceAtMoisture(c.moisture, kPrice, kSafe, kRatio), kDecimals).bytes(),
              c.text);
}

// The factor reaches zero at 14 + 100 / 1.5, about 80.67 points, so 80 still gives a small
// positive price and 81 a negative one. At 100 the factor is -0.29, which gives -0.34075, shown as
// -0.3408.
INSTANTIATE_TEST_SUITE_P(PriceTable, PriceTest,
                         ::testing::Values(PriceCase{0.0, "1.4218"}, PriceCase{13.0, "1.1926"},
                                           PriceCase{14.0, "1.1750"}, PriceCase{80.0, "0.0118"},
                                           PriceCase{81.0, "-0.0059"},
                                           PriceCase{100.0, "-0.3408"}));

// Dry grain is priced above the base of 1.175, which is half of 2.35, and very wet grain below
// zero; neither end is cut off.
TEST(PriceTableTest, PriceStepsAreUnclamped) {
    EXPECT_DOUBLE_EQ(PriceAtMoisture(14, 2.35, 14, 1.5), 1.175);
    EXPECT_GT(PriceAtMoisture(0, 2.35, 14, 1.5), 1.175);
    EXPECT_LT(PriceAtMoisture(100, 2.35, 14, 1.5), 0);
}

struct DecimalsCase {
    double price;
    std::int32_t decimals;
    const char* text;
};

void PrintTo(const DecimalsCase& c, std::ostream* os) {
    *os << c.price << " at " << c.decimals << " places -> " << c.text;
}

class DecimalsTest : public ::testing::TestWithParam<DecimalsCase> {};

TEST_P(DecimalsTest, PriceText) {
    const DecimalsCase& c = GetParam();
    EXPECT_EQ(PriceCellText(c.price, c.decimals).bytes(), c.text);
}

// Ties go up, as 1.175 to 1.18, trailing zeros are kept, as in 0.5000, and thousands get no
// separator.
INSTANTIATE_TEST_SUITE_P(PriceTable, DecimalsTest,
                         ::testing::Values(DecimalsCase{1.175, 0, "1"},
                                           DecimalsCase{0.99875, 2, "1.00"},
                                           DecimalsCase{1.175, 2, "1.18"},
                                           DecimalsCase{0.5, 4, "0.5000"},
                                           DecimalsCase{1234.5, 2, "1234.50"}));

// Passes the count through ComputePriceTable, where DecimalsTest calls the formatter directly.
// Column 1 is the price of pair 0 and column 3 that of pair 1.
TEST(PriceTableTest, DecimalsReachTheTable) {
    EXPECT_EQ(Example(14, 0.5, 1, 0).text(1, 1).bytes(), "1");
    EXPECT_EQ(Example(14, 0.5, 20, 2).text(1, 3).bytes(), "1.00");  // 24.0 gives 0.99875
}

struct MoistureCase {
    double moisture;
    const char* text;
};

void PrintTo(const MoistureCase& c, std::ostream* os) {
    *os << c.moisture << " -> " << c.text;
}

class MoistureTextTest : public ::testing::TestWithParam<MoistureCase> {};

TEST_P(MoistureTextTest, OneDecimalWithoutSeparators) {
    EXPECT_EQ(MoistureCellText(GetParam().moisture).bytes(), GetParam().text);
}

// 14.25 is exact in binary, so it is a true tie: half up gives 14.3 where rounding half to even
// would give 14.2.
INSTANTIATE_TEST_SUITE_P(PriceTable, MoistureTextTest,
                         ::testing::Values(MoistureCase{14, "14.0"}, MoistureCase{14.25, "14.3"},
                                           MoistureCase{14.45, "14.5"}, MoistureCase{0, "0.0"},
                                           MoistureCase{-0.5, "-0.5"},
                                           MoistureCase{1234.5, "1234.5"}));

// Each move rounds its result, so errors of a fine step build up: 14.9 + 0.25 is 15.15 and becomes
// 15.2, and 15.2 - 0.25 is 14.95 and becomes 15.0, not 14.9.
TEST(PriceTableTest, RunningLevelRoundsToOnePlace) {
    EXPECT_DOUBLE_EQ(AdvanceMoisture(14, 0.25), 14.3);
    EXPECT_DOUBLE_EQ(AdvanceMoisture(14.9, 0.25), 15.2);
    EXPECT_DOUBLE_EQ(StepBackMoisture(15.2, 0.25), 15.0);
    EXPECT_DOUBLE_EQ(StepBackMoisture(0.2, 0.5), -0.3);
}

// The walk visits each pair's rows in order and carries the level from pair to pair, with the
// extra advance and step back between pairs.
TEST(PriceTableTest, WalkVisitsPairAfterPair) {
    std::vector<std::string> seen;
    const double last =
        WalkMoistureLevels(14, 0.25, 3, [&seen](std::int32_t pair, std::int32_t row, double level) {
            // Records pair, row and level as one string, so a single vector comparison checks the
            // order of visits as well as the values.
            seen.push_back(std::to_string(pair) + "/" + std::to_string(row) + " " +
                           MoistureCellText(level).bytes());
        });
    const std::vector<std::string> expected = {"0/1 14.0", "0/2 14.3", "0/3 14.6", "1/1 15.0",
                                               "1/2 15.3", "1/3 15.6", "2/1 16.0", "2/2 16.3",
                                               "2/3 16.6", "3/1 17.0", "3/2 17.3", "3/3 17.6"};
    EXPECT_EQ(seen, expected);
    // The walk returns the level after the last pair's own extra advance and step back: 17.6 goes
    // to 17.9 and 18.2, then back to 18.0, where a fifth pair would begin.
    EXPECT_DOUBLE_EQ(last, 18.0);

    int visits = 0;
    // With no rows the callback is not called and the start comes back unchanged.
    EXPECT_DOUBLE_EQ(WalkMoistureLevels(14, 0.5, 0, [&visits](auto...) { ++visits; }), 14.0);
    EXPECT_EQ(visits, 0);
}

struct PointRatioCase {
    double ratio;
    double step;
    double pointRatio;
};

void PrintTo(const PointRatioCase& c, std::ostream* os) {
    *os << c.ratio << " per step " << c.step << " -> " << c.pointRatio;
}

class PointRatioTest : public ::testing::TestWithParam<PointRatioCase> {};

TEST_P(PointRatioTest, RatioTimesWholeStepsInAPoint) {
    // Compares exactly, without a tolerance, so 0.15 over steps of 0.1 has to come out as the same
    // double as 1.5.
    EXPECT_EQ(PointRatio(GetParam().ratio, GetParam().step), GetParam().pointRatio);
}

// The number of steps in a point loses its fraction before it multiplies the ratio: 1 / 0.3 is
// 3.33, so 3 steps count, and a step of 2 fits no whole time into a point and gives 0. A negative
// step keeps its sign.
INSTANTIATE_TEST_SUITE_P(
    PriceTable, PointRatioTest,
    ::testing::Values(PointRatioCase{0.75, 0.5, 1.5},
                      // 1 / 0.1 rounds to exactly 10 before the fraction goes, not 9.
                      PointRatioCase{0.15, 0.1, 1.5}, PointRatioCase{1, 0.3, 3},
                      PointRatioCase{1, 0.7, 1}, PointRatioCase{2, 2, 0},
                      // A step of 0: 1 / 0 is infinite, which truncates to 0.
                      PointRatioCase{0.75, 0, 0}, PointRatioCase{0.75, -0.5, -1.5}));

}  // namespace
}  // namespace velmora
