// Grades from grading readings, and the price of a grade.
#include "core/grading.hpp"

namespace velmora {

std::vector<GradeTable> StandardGradeTables() {
    return {
        {"小麦", "容重", "g/L", "GB 1351-2008", {790_fd, 770_fd, 750_fd, 730_fd, 710_fd}},
        {"玉米", "容重", "g/L", "GB 1353-2018", {720_fd, 690_fd, 660_fd, 630_fd, 600_fd}},
        {"籼稻", "出糙率", "%", "GB 1350-2009", {79_fd, 77_fd, 75_fd, 73_fd, 71_fd}},
        {"粳稻", "出糙率", "%", "GB 1350-2009", {81_fd, 79_fd, 77_fd, 75_fd, 73_fd}},
        {"大豆", "完整粒率", "%", "GB 1352-2009", {95_fd, 90_fd, 85_fd, 80_fd, 75_fd}},
    };
}

// The match is byte for byte and the first one wins. The pointer looks into `tables`, so it holds
// only while that vector lives and is not resized.
const GradeTable* FindGradeTable(const std::vector<GradeTable>& tables, std::string_view variety) {
    for (const GradeTable& table : tables) {
        if (table.variety == variety)
            return &table;
    }
    return nullptr;
}

// Takes the first minimum the reading reaches, which is the best grade only while the minimums
// fall. For 小麦, 765 misses 790 and 770 and reaches 750 at i = 2: grade 3.
int FindGrade(const GradeTable& table, FixedDecimal reading) {
    for (std::size_t i = 0; i < table.minimums.size(); ++i) {
        if (reading >= table.minimums[i])
            return static_cast<int>(i) + 1;
    }
    return kOffGrade;
}

std::string_view GradeName(int grade) {
    static constexpr std::array<std::string_view, 6> kNames{"等外", "一等", "二等",
                                                            "三等", "四等", "五等"};
    return grade >= 1 && grade <= 5 ? kNames[static_cast<std::size_t>(grade)] : kNames[0];
}

// With a step of 0.04, grade 1 adds 0.08 and grade 5 takes 0.08. kOffGrade would come out three
// steps above the standard price, so callers must keep it out.
FixedDecimal GradePrice(FixedDecimal standardPrice, int grade, FixedDecimal priceStepPerKg) {
    return standardPrice + FixedDecimal::fromUnits((3 - grade) * priceStepPerKg.units());
}

std::vector<std::string> CheckGradeTable(const GradeTable& table) {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < table.minimums.size(); ++i) {
        const std::string grade(GradeName(static_cast<int>(i) + 1));
        if (table.minimums[i] < FixedDecimal())
            problems.push_back(grade + "的" + table.readingName + "不能小于 0");
        // Equal minimums are a problem too: FindGrade would stop at the better grade and never
        // give the lower one.
        if (i > 0 && table.minimums[i] >= table.minimums[i - 1])
            problems.push_back(grade + "的" + table.readingName + " " +
                               FixedDecimalText(table.minimums[i]) + " 应低于" +
                               std::string(GradeName(static_cast<int>(i))) + "的 " +
                               FixedDecimalText(table.minimums[i - 1]));
    }
    return problems;
}

}  // namespace velmora
