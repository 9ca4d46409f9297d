/*
 * Feeds grain readings to the standard grade tables and checks the grade, price and grade name
 * that come out. The table tests build the tables afresh, find one by its variety name and ask for
 * the grade of a reading; many readings sit on a grade's minimum or just below it, where a wrong
 * comparison would show. Two tests edit a copied table and run the lookup or the table check on
 * the copy. Prices and names are tested from the grade number, without a table.
 */
#include "core/grading.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/core/fixed_decimal_print.hpp"

namespace velmora {
namespace {

struct GradeCase {
    std::string variety;
    FixedDecimal reading;
    int grade;
};

// The expected grade is left out, since a failed comparison prints it anyway.
std::ostream& operator<<(std::ostream& out, const GradeCase& c) {
    return out << c.variety << " " << FixedDecimalText(c.reading);
}

class GradeTableEdges : public ::testing::TestWithParam<GradeCase> {};

TEST_P(GradeTableEdges, GradeAtEachEdge) {
    const GradeCase& c = GetParam();
    const std::vector<GradeTable> tables = StandardGradeTables();
    const GradeTable* table = FindGradeTable(tables, c.variety);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(FindGrade(*table, c.reading), c.grade);
}

INSTANTIATE_TEST_SUITE_P(
    Wheat, GradeTableEdges,
    ::testing::Values(GradeCase{"小麦", 800_fd, 1}, GradeCase{"小麦", 790_fd, 1},
                      GradeCase{"小麦", 789_fd, 2}, GradeCase{"小麦", 770_fd, 2},
                      GradeCase{"小麦", 769.9_fd, 3}, GradeCase{"小麦", 750_fd, 3},
                      GradeCase{"小麦", 749_fd, 4}, GradeCase{"小麦", 730_fd, 4},
                      GradeCase{"小麦", 729_fd, 5}, GradeCase{"小麦", 710_fd, 5},
                      GradeCase{"小麦", 709_fd, kOffGrade}));
INSTANTIATE_TEST_SUITE_P(
    Maize, GradeTableEdges,
    ::testing::Values(GradeCase{"玉米", 720_fd, 1}, GradeCase{"玉米", 719_fd, 2},
                      GradeCase{"玉米", 690_fd, 2}, GradeCase{"玉米", 660_fd, 3},
                      GradeCase{"玉米", 630_fd, 4}, GradeCase{"玉米", 629_fd, 5},
                      GradeCase{"玉米", 600_fd, 5}, GradeCase{"玉米", 599_fd, kOffGrade}));
INSTANTIATE_TEST_SUITE_P(
    RiceAndSoybean, GradeTableEdges,
    ::testing::Values(GradeCase{"粳稻", 81_fd, 1}, GradeCase{"粳稻", 80.9_fd, 2},
                      GradeCase{"粳稻", 77_fd, 3}, GradeCase{"粳稻", 73_fd, 5},
                      GradeCase{"粳稻", 72.9_fd, kOffGrade}, GradeCase{"籼稻", 79_fd, 1},
                      GradeCase{"籼稻", 70.9_fd, kOffGrade}, GradeCase{"大豆", 95_fd, 1},
                      GradeCase{"大豆", 94.9_fd, 2}, GradeCase{"大豆", 85_fd, 3},
                      GradeCase{"大豆", 75_fd, 5}, GradeCase{"大豆", 74.9_fd, kOffGrade}));

TEST(GradeTables, ReadingNamesAndUnknownVariety) {
    const std::vector<GradeTable> tables = StandardGradeTables();
    EXPECT_EQ(FindGradeTable(tables, "小麦")->readingName, "容重");
    EXPECT_EQ(FindGradeTable(tables, "粳稻")->readingName, "出糙率");
    EXPECT_EQ(FindGradeTable(tables, "大豆")->readingName, "完整粒率");
    EXPECT_EQ(FindGradeTable(tables, "高粱"), nullptr);
}

TEST(GradeTables, AStationCorrectsATableAsData) {
    // The vector passed here dies at the end of the statement, so the table is copied out of it
    // rather than kept by pointer.
    GradeTable wheat = *FindGradeTable(StandardGradeTables(), "小麦");
    wheat.edition = "GB 1351-2023";
    // Index 2 holds the minimum of grade 3. Raised from 750 to 755, it moves a reading of 750 into
    // grade 4, whose minimum is 730.
    wheat.minimums[2] = 755_fd;
    EXPECT_EQ(FindGrade(wheat, 750_fd), 4);
    EXPECT_TRUE(CheckGradeTable(wheat).empty());
}

TEST(GradeTables, CheckRefusesGradesOutOfOrderAndNegative) {
    GradeTable wheat = *FindGradeTable(StandardGradeTables(), "小麦");
    // 760 for grade 4 is above grade 3's 750, while -1 for grade 5 keeps the order but is
    // negative, so each change causes one problem.
    wheat.minimums[3] = 760_fd;
    wheat.minimums[4] = -1_fd;
    const std::vector<std::string> problems = CheckGradeTable(wheat);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "四等的容重 760 应低于三等的 750");
    EXPECT_EQ(problems[1], "五等的容重不能小于 0");
}

struct PriceCase {
    int grade;
    FixedDecimal price;
};

class GradePriceTable : public ::testing::TestWithParam<PriceCase> {};

// The standard price 2.35 元/kg is grade 3's; 0.04 元/kg (0.02 元/斤) a grade either way.
TEST_P(GradePriceTable, StandardPriceIsGradeThree) {
    // Each grade away from 3 moves the price by one step: grade 1 gives 2.35 + 2 * 0.04 = 2.43 and
    // grade 5 gives 2.35 - 2 * 0.04 = 2.27.
    EXPECT_EQ(GradePrice(2.35_fd, GetParam().grade, 0.04_fd), GetParam().price);
}

INSTANTIATE_TEST_SUITE_P(Cases, GradePriceTable,
                         ::testing::Values(PriceCase{1, 2.43_fd}, PriceCase{2, 2.39_fd},
                                           PriceCase{3, 2.35_fd}, PriceCase{4, 2.31_fd},
                                           PriceCase{5, 2.27_fd}));

TEST(GradeName, EachGradeAndOffGrade) {
    EXPECT_EQ(GradeName(1), "一等");
    EXPECT_EQ(GradeName(5), "五等");
    EXPECT_EQ(GradeName(kOffGrade), "等外");
}

}  // namespace
}  // namespace velmora
