// The check of a station's own table.
#include "core/station_table_check.hpp"

namespace velmora {
namespace {

std::string BandName(std::size_t index) {
    return "第" + std::to_string(index + 1) + "段";
}

std::string Range(const MoistureBand& band) {
    return FixedDecimalText(band.from) + "%–" + FixedDecimalText(band.to) + "%";
}

}  // namespace

std::vector<std::string> CheckStationTable(const StationTable& table,
                                           FixedDecimal standardMoisture) {
    std::vector<std::string> problems;
    if (table.name.empty())
        problems.push_back("表名不能为空");
    if (table.bands.empty())
        problems.push_back("至少要有一个水分段");
    // Bands are judged in the order stored, each against its direct predecessor only, so a table
    // listed from high to low is reported as overlapping.
    for (std::size_t i = 0; i < table.bands.size(); ++i) {
        const MoistureBand& band = table.bands[i];
        // Equal ends are refused too: a band from 14 to 14 would be empty.
        if (band.to <= band.from)
            problems.push_back(BandName(i) + "（" + Range(band) + "）的终点应高于起点");
        if (band.ratio < FixedDecimal())
            problems.push_back(BandName(i) + "的比例 1 : " + FixedDecimalText(band.ratio) +
                               " 不能小于 0");
        if (i == 0)
            continue;
        const MoistureBand& before = table.bands[i - 1];
        // Neighbours must meet exactly. After a band ending at 15, a start of 15 passes, 14.5 is
        // an overlap and 15.5 is a gap.
        if (band.from < before.to)
            problems.push_back(BandName(i) + "（" + Range(band) + "）与" + BandName(i - 1) + "（" +
                               Range(before) + "）重叠");
        else if (band.from > before.to)
            problems.push_back(BandName(i - 1) + "与" + BandName(i) + "之间有空缺（" +
                               FixedDecimalText(before.to) + "%–" + FixedDecimalText(band.from) +
                               "%）");
    }
    // At most one of the two messages on the reject limit is given, the standard moisture first.
    // Equality passes in both tests, and the empty check must come before back(), which needs a
    // band.
    if (table.rejectAbove < standardMoisture)
        problems.push_back("拒收水分 " + FixedDecimalText(table.rejectAbove) + "% 低于标准水分 " +
                           FixedDecimalText(standardMoisture) + "%");
    else if (!table.bands.empty() && table.rejectAbove < table.bands.back().to)
        problems.push_back("拒收水分 " + FixedDecimalText(table.rejectAbove) + "% 低于" +
                           BandName(table.bands.size() - 1) + "的终点 " +
                           FixedDecimalText(table.bands.back().to) + "%");
    // The mode decides which fields are checked, so a negative flatRatio left in a table that uses
    // steps is not reported.
    const StationImpurity& impurity = table.impurity;
    if (impurity.mode == ImpurityMode::Flat && impurity.flatRatio < FixedDecimal())
        problems.push_back("杂质的比例 1 : " + FixedDecimalText(impurity.flatRatio) +
                           " 不能小于 0");
    if (impurity.mode == ImpurityMode::Steps) {
        // The step must be above 0, while a percentage of 0 is accepted. Both percentages share
        // one message.
        if (impurity.steps.step <= FixedDecimal())
            problems.push_back("杂质的每步应大于 0");
        if (impurity.steps.percentAbove < FixedDecimal() ||
            impurity.steps.percentBelow < FixedDecimal())
            problems.push_back("杂质每步的增扣百分比不能小于 0");
    }
    return problems;
}

}  // namespace velmora
