// One press of the calculate button: CalculateLot from seven texts to four.
#include <benchmark/benchmark.h>

#include "core/lot_calculation.hpp"

namespace {

using velmora::GbkText;

void BM_CalculateLot_WholeSteps(benchmark::State& state) {
    // The input stays as texts, so reading the numbers out of them is part of every timed call.
    // Here 16 - 14 = 2, which is exactly 4 steps of 0.5.
    const velmora::LotInput input{GbkText("16"),   GbkText("1000"), GbkText("50"),  GbkText("14"),
                                  GbkText("0.75"), GbkText("0.5"),  GbkText("2.35")};
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::CalculateLot(input));
    }
}
BENCHMARK(BM_CalculateLot_WholeSteps);

void BM_CalculateLot_TenthSteps(benchmark::State& state) {
    // Here 17 - 14 = 3 is 30 steps of 0.1, a step that a binary double cannot hold exactly.
    const velmora::LotInput input{GbkText("17"),  GbkText("850.5"), GbkText("20.25"),
                                  GbkText("14"),  GbkText("0.15"),  GbkText("0.1"),
                                  GbkText("2.35")};
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::CalculateLot(input));
    }
}
BENCHMARK(BM_CalculateLot_TenthSteps);

}  // namespace

BENCHMARK_MAIN();
