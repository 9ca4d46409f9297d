// Grades (定等) from a grading reading, by tables a station can correct, and the price of a
// grade. Names are UTF-8.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fixed_decimal.hpp"

namespace velmora {

// Below grade 5: 等外.
inline constexpr int kOffGrade = 0;

// The lowest reading of each grade, grade 1 first; a reading at or above minimums[g - 1] (and
// below the grades before) is grade g.
struct GradeTable {
    std::string variety;      // "小麦"
    std::string readingName;  // "容重"
    std::string unit;         // "g/L", "%"
    std::string edition;      // "GB 1351-2008"
    std::array<FixedDecimal, 5> minimums;
};

// The tables as the standards give them: 小麦 容重 (GB 1351-2008), 玉米 容重 (GB 1353-2018),
// 籼稻 and 粳稻 出糙率 (GB 1350-2009), 大豆 完整粒率 (GB 1352-2009).
std::vector<GradeTable> StandardGradeTables();
// The table of a variety among `tables`, or none.
const GradeTable* FindGradeTable(const std::vector<GradeTable>& tables, std::string_view variety);

// The grade of a reading: 1 to 5, or kOffGrade below grade 5.
int FindGrade(const GradeTable& table, FixedDecimal reading);

// "一等" ... "五等", "等外".
std::string_view GradeName(int grade);

// Grading as the station sets it up.
struct GradingSettings {
    bool enabled = false;
    // Each grade away from grade 3 (the standard price) adds or takes this much per kilogram.
    FixedDecimal priceStepPerKg = 0.04_fd;
    // 等外: priced by hand (the price typed) instead of refused.
    bool offGradeByHand = false;
};

// The price of a grade per kilogram: the standard price (grade 3) plus (3 - grade) steps.
// Only for grades 1 to 5.
FixedDecimal GradePrice(FixedDecimal standardPrice, int grade, FixedDecimal priceStepPerKg);

// The problems of a grade table, in Chinese, none when it can be used: the grades' lowest
// readings must fall from grade 1 to grade 5 and not be negative.
std::vector<std::string> CheckGradeTable(const GradeTable& table);

}  // namespace velmora
