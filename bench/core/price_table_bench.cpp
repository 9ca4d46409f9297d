// ComputePriceTable alone: time per cell (the counter "per_cell" is seconds per cell).
#include <benchmark/benchmark.h>

#include "core/price_table.hpp"

namespace {

void BM_ComputePriceTable(benchmark::State& state) {
    const auto rows = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        // The table is declared inside the loop, so making and freeing its storage counts towards
        // the time per cell.
        velmora::PriceTable table = velmora::ComputePriceTable(14, 0.5, rows, 2.35, 14, 1.5, 4);
        benchmark::DoNotOptimize(table);
    }
    // The table is counted with one row more than asked for: 20 rows give 21 * kColumns cells.
    const double cells = (static_cast<double>(rows) + 1) * velmora::PriceTable::kColumns;
    // The rate flag multiplies the cells of one iteration by the iterations and divides by the
    // time; kInvert then turns cells per second into seconds per cell.
    state.counters["per_cell"] = benchmark::Counter(
        cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComputePriceTable)->Arg(20)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_PriceCell(benchmark::State& state) {
    double moisture = 14;
    for (auto _ : state) {
        velmora::GbkText text = velmora::MoistureCellText(moisture);
        benchmark::DoNotOptimize(text);
        velmora::GbkText price =
            velmora::PriceCellText(velmora::PriceAtMoisture(moisture, 2.35, 14, 1.5), 4);
        benchmark::DoNotOptimize(price);
        moisture = velmora::AdvanceMoisture(moisture, 0.5);
        // Starting again at 0 keeps the moisture within 0 to 100 however many iterations run.
        if (moisture > 100)
            moisture = 0;
    }
}
BENCHMARK(BM_PriceCell);

}  // namespace

BENCHMARK_MAIN();
