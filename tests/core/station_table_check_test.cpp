/*
 * Changes one thing at a time in the example table and compares the complete list of messages from
 * CheckStationTable. Since the whole list must agree, a row fails on a missing message, on a
 * second one that merely follows from the first, and on a changed order.
 */
#include "core/station_table_check.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace velmora {
namespace {

struct CheckCase {
    std::string name;
    // Works on a table made anew for each row, so no change reaches another row.
    std::function<void(StationTable&)> change;
    FixedDecimal standard;
    std::vector<std::string> problems;
};

// Lets the test framework print a failing row by its name.
std::ostream& operator<<(std::ostream& out, const CheckCase& c) {
    return out << c.name;
}

class StationTableCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(StationTableCheck, ClearMessages) {
    const CheckCase& c = GetParam();
    StationTable table = ExampleStationTable();
    c.change(table);
    EXPECT_EQ(CheckStationTable(table, c.standard), c.problems);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StationTableCheck,
    ::testing::Values(CheckCase{"example", [](StationTable&) {}, 14_fd, {}},
                      CheckCase{"overlap",
                                [](StationTable& t) { t.bands[1].from = 18_fd; },
                                14_fd,
                                {"第2段（18%–30%）与第1段（14%–20%）重叠"}},
                      CheckCase{"gap",
                                [](StationTable& t) { t.bands[1].from = 21_fd; },
                                14_fd,
                                {"第1段与第2段之间有空缺（20%–21%）"}},
                      CheckCase{"negative ratio",
                                [](StationTable& t) { t.bands[2].ratio = -0.5_fd; },
                                14_fd,
                                {"第3段的比例 1 : -0.5 不能小于 0"}},
                      CheckCase{"empty band",
                                [](StationTable& t) {
                                    t.bands[0].to = 14_fd;
                                    // Moved along with the end of the first band; otherwise the
                                    // hole from 14 to 20 would be reported as well.
                                    t.bands[1].from = 14_fd;
                                },
                                14_fd,
                                {"第1段（14%–14%）的终点应高于起点"}},
                      CheckCase{"reject limit under the standard",
                                [](StationTable& t) { t.rejectAbove = 13.5_fd; },
                                14_fd,
                                {"拒收水分 13.5% 低于标准水分 14%"}},
                      CheckCase{"reject limit inside the last band",
                                [](StationTable& t) { t.rejectAbove = 33_fd; },
                                14_fd,
                                {"拒收水分 33% 低于第3段的终点 35%"}},
                      CheckCase{"no name and no band",
                                [](StationTable& t) {
                                    t.name.clear();
                                    // With no bands left there is no last end to hold the reject
                                    // limit against, so no message about it may appear.
                                    t.bands.clear();
                                },
                                14_fd,
                                {"表名不能为空", "至少要有一个水分段"}},
                      CheckCase{"impurity",
                                [](StationTable& t) {
                                    t.impurity.mode = ImpurityMode::Steps;
                                    // A step of zero and a percentage of -1 break one rule each,
                                    // and both must be reported together.
                                    t.impurity.steps = {0_fd, -1_fd, 0_fd, std::nullopt};
                                },
                                14_fd,
                                {"杂质的每步应大于 0", "杂质每步的增扣百分比不能小于 0"}},
                      CheckCase{"flat impurity ratio",
                                [](StationTable& t) { t.impurity.flatRatio = -1_fd; },
                                14_fd,
                                {"杂质的比例 1 : -1 不能小于 0"}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) {
        std::string name;
        // Test names may hold letters, digits and underscores, so "empty band" becomes empty_band.
        // Two names that differ just in such characters would clash. The cast is needed because
        // isalnum is undefined for negative values.
        for (const char ch : info.param.name)
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

}  // namespace
}  // namespace velmora
