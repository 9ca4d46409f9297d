// One press of the calculate button: CalculateLot from seven texts to four.
#include <benchmark/benchmark.h>

#include "core/lot_calculation.hpp"

namespace {

void BM_CalculateLot_WholeSteps(benchmark::State& state) {
    const velmora::LotInput input{"16", "1000", "50", "14", "0.75", "0.5", "2.35"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::CalculateLot(input));
    }
}
BENCHMARK(BM_CalculateLot_WholeSteps);

void BM_CalculateLot_TenthSteps(benchmark::State& state) {
    const velmora::LotInput input{"17", "850.5", "20.25", "14", "0.15", "0.1", "2.35"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::CalculateLot(input));
    }
}
BENCHMARK(BM_CalculateLot_TenthSteps);

}  // namespace

BENCHMARK_MAIN();
