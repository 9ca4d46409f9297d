// One RebuildPriceTable of the real price list window, offscreen, at several row counts, and
// the memory it takes. Counters: "per_cell" seconds per cell; "peak_B_per_cell" the growth
// of the peak resident size over the window at 20 rows, per cell; "grid_B_per_cell" what the
// grid's cell store holds per cell; "grow_build_s" the wall time of the build that grew the
// grid to this size from the previous one (the row count typed).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <map>
#include <memory>

#include "ui/grid/price_list_grid.hpp"
#include "ui/price_list/price_list_window.hpp"

namespace {

velmora::PriceListWindow* g_window = nullptr;
long g_baselinePeakKb = 0;

long PeakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_RebuildPriceTable(benchmark::State& state) {
    const auto rows = state.range(0);
    auto* rowsField = g_window->findChild<QLineEdit*>(QStringLiteral("编辑框_打印行数"));
    // Typing the count rebuilds once, growing the grid from the previous size.
    static std::map<std::int64_t, double> firstBuildSeconds;
    if (rowsField->text() != QString::number(rows)) {
        QElapsedTimer timer;
        timer.start();
        rowsField->setText(QString::number(rows));
        firstBuildSeconds[rows] = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        g_window->RebuildPriceTable();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    velmora::PriceListGrid* grid = g_window->grid();
    const double cells = static_cast<double>(grid->rowCount()) * grid->columnCount();
    state.counters["per_cell"] = benchmark::Counter(
        cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_B_per_cell"] =
        static_cast<double>(PeakKb() - g_baselinePeakKb) * 1024.0 / cells;
    state.counters["grid_B_per_cell"] = static_cast<double>(grid->cellMemoryBytes()) / cells;
    state.counters["rows"] = static_cast<double>(grid->rowCount());
    state.counters["grow_build_s"] = firstBuildSeconds[rows];
}
// In rising order, so that each peak is the one of its own size.
BENCHMARK(BM_RebuildPriceTable)
    ->Arg(20)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1048575)
    ->Unit(benchmark::kMillisecond);

// The grid's own share of a build: the same operations in the same order with ready-made
// texts, so that no conversion is timed.
void BM_GridOperationsOnly(benchmark::State& state) {
    const auto total = static_cast<std::int32_t>(state.range(0) + 1);
    velmora::PriceListGrid grid;
    for (auto _ : state) {
        grid.beginUpdate();
        grid.ResetGrid();
        grid.setRowCount(total);
        grid.setColumnCount(8);
        grid.SetRangeAlignment(0, 0, total, 8, velmora::CellAlignment::Centred);
        for (std::int32_t c = 0; c < 8; ++c)
            grid.SetCellText(0, c, velmora::GbkView("\xCB\xAE\xA1\xA1\xB7\xD6"));
        for (std::int32_t c = 0; c < 8; c += 2)
            for (std::int32_t r = 1; r < total; ++r)
                grid.SetCellText(r, c, velmora::GbkView("14.0"));
        grid.SetRangeFontHeight(1, 0, total + 1, 8, 20);
        for (std::int32_t c = 0; c < 8; c += 2)
            for (std::int32_t r = 1; r < total; ++r) {
                const velmora::GbkText moisture = grid.GetCellText(r, c);
                benchmark::DoNotOptimize(moisture.bytes().data());
                grid.SetCellText(r, c + 1, velmora::GbkView("1.1750"));
            }
        grid.endUpdate();
    }
    const double cells = static_cast<double>(total) * 8;
    state.counters["per_cell"] = benchmark::Counter(
        cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GridOperationsOnly)->Arg(20)->Arg(100000)->Arg(1048575)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    velmora::PriceListSettings settings;
    settings.title = velmora::GbkText("\xD3\xF1\xC3\xD7 (2\xB5\xC8) ");  // 玉米 (2等)
    settings.standardPrice = 2.35;
    settings.safeMoisture = 14;
    settings.pointRatio = 1.5;
    settings.step = 0.5;
    settings.decimals = 4;
    auto window = std::make_unique<velmora::PriceListWindow>(settings);
    window->show();
    QCoreApplication::processEvents();
    g_window = window.get();
    g_baselinePeakKb = PeakKb();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
