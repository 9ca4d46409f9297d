// One lot under each rule set against today's moisture-only lot (CalculateLot), from the same
// texts of the row. The goal: any rule within twice the moisture-only lot.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/lot_under_rule.hpp"

namespace {

using velmora::GbkText;

// Both callers keep `tables` in a local declared before the row, so it outlives the row and
// anything in `gradeTable` that may refer to it.
velmora::RuleLotInput Row(const std::vector<velmora::GradeTable>& tables) {
    velmora::RuleLotInput input;
    // The moisture is not a whole number of steps above 14: 16.3 - 14 = 2.3, or 4.6 steps of 0.5.
    input.lot = {GbkText("16.3"), GbkText("25000"), GbkText("5000.5"), GbkText("14"),
                 GbkText("0.75"), GbkText("0.5"),   GbkText("2.35")};
    input.impurityText = GbkText("1.7");
    input.standardImpurityText = GbkText("1");
    input.gradingText = GbkText("675");
    input.gradeTable = velmora::FindGradeTable(tables, "玉米");
    return input;
}

void BM_MoistureOnlyLot(benchmark::State& state) {
    const std::vector<velmora::GradeTable> tables = velmora::StandardGradeTables();
    const velmora::RuleLotInput input = Row(tables);
    for (auto _ : state) {
        // Only the `lot` part is passed, so the impurity and grading texts of the row play no role
        // in this baseline.
        benchmark::DoNotOptimize(velmora::CalculateLot(input.lot));
    }
}
BENCHMARK(BM_MoistureOnlyLot);

void LotUnderRule(benchmark::State& state, velmora::RuleKind kind, velmora::TotalsMode totals,
                  velmora::BandReach reach, bool graded) {
    const std::vector<velmora::GradeTable> tables = velmora::StandardGradeTables();
    const velmora::RuleLotInput input = Row(tables);
    velmora::RuleSet rules;
    rules.kind = kind;
    rules.totals = totals;
    // The whole station table is assigned first and `reach` set after it; in the other order the
    // assignment would overwrite the chosen reach.
    rules.station = velmora::ExampleStationTable();
    rules.station.reach = reach;
    velmora::GradingSettings grading;
    grading.enabled = graded;
    for (auto _ : state) {
        // Rules, grading settings and the grade table lookup are prepared before the loop, so only
        // the calculation itself is timed.
        benchmark::DoNotOptimize(velmora::CalculateLotUnderRule(input, rules, grading));
    }
}

using velmora::BandReach;
using velmora::RuleKind;
using velmora::TotalsMode;
BENCHMARK_CAPTURE(LotUnderRule, Designed, RuleKind::Designed, TotalsMode::Additive,
                  BandReach::WholeExcess, false);
BENCHMARK_CAPTURE(LotUnderRule, National2024, RuleKind::National2024, TotalsMode::Additive,
                  BandReach::WholeExcess, false);
// Differs from National2024 only in the last argument, so the gap between the two times is the
// cost of enabling grading.
BENCHMARK_CAPTURE(LotUnderRule, National2024Graded, RuleKind::National2024, TotalsMode::Additive,
                  BandReach::WholeExcess, true);
BENCHMARK_CAPTURE(LotUnderRule, National2010Sequential, RuleKind::National2010,
                  TotalsMode::Sequential, BandReach::WholeExcess, true);
BENCHMARK_CAPTURE(LotUnderRule, StationWholeExcess, RuleKind::Station, TotalsMode::Additive,
                  BandReach::WholeExcess, true);
// Differs from StationWholeExcess in the totals mode as well as the reach, so a gap between those
// two times cannot be put down to the reach alone.
BENCHMARK_CAPTURE(LotUnderRule, StationPartInBand, RuleKind::Station, TotalsMode::Sequential,
                  BandReach::PartInBand, true);

}  // namespace

BENCHMARK_MAIN();
