// Export of the price list grid to a workbook file: the default table (a header and 20 rows),
// 100,000 rows and the worksheet's 1,048,576 rows. The grid is filled before the timed loop, as
// the tests fill it (tests/ui/export/price_list_fill.hpp).
// Counters: the file's size, the resident memory before the export (the grid's own, mostly)
// and the peak resident memory during the exports above it. CheckExportedWorkbook times the
// read-back of the finished file alone, the part of every export that only checks.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

#include "tests/ui/export/price_list_fill.hpp"
#include "ui/export/excel_export.hpp"
#include "ui/export/workbook_check.hpp"
#include "ui/grid/price_list_grid.hpp"
#include "ui/price_list/price_list_table.hpp"

using namespace velmora;
using velmora::test::FillPriceList;

namespace {

double PeakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB on Linux
}

double ResidentMb() {
    long pages = 0;
    long resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// Filling a big grid peaks above what the grid keeps, so the peak is reset before an export
// ("5" into clear_refs, Linux) and ru_maxrss then gives the export's own peak.
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return static_cast<bool>(clear);
}

void ExportGrid(benchmark::State& state) {
    PriceListGrid grid;
    FillPriceList(grid, static_cast<std::int32_t>(state.range(0)));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("水份价格表.xlsx"));
    const double residentBefore = ResidentMb();
    if (!ResetPeak())
        state.SetLabel("peak not reset: peak_above_grid_MB includes the filling of the grid");
    for (auto _ : state) {
        const ExportResult result = WriteTableWorkbook(PriceListTable(grid, {}), path);
        if (result.status != ExportResult::Status::Saved) {
            state.SkipWithError(result.reason.toStdString().c_str());
            return;
        }
    }
    state.counters["rows"] = static_cast<double>(grid.rowCount());
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["grid_MB"] = residentBefore;
    state.counters["peak_above_grid_MB"] = PeakResidentMb() - residentBefore;
}
BENCHMARK(ExportGrid)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportGrid)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ExportGrid)
    ->Arg(PriceListGrid::kMaxRows - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The read-back (CheckWorkbook) of the workbook an export made, on its own.
void CheckExportedWorkbook(benchmark::State& state) {
    PriceListGrid grid;
    FillPriceList(grid, static_cast<std::int32_t>(state.range(0)));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("水份价格表.xlsx"));
    const ExportResult result = WriteTableWorkbook(PriceListTable(grid, {}), path);
    if (result.status != ExportResult::Status::Saved) {
        state.SkipWithError(result.reason.toStdString().c_str());
        return;
    }
    // Every cell of the filled grid holds a text.
    const WorkbookExpectation expected{"xl/worksheets/sheet1.xml",
                                       std::int64_t{grid.rowCount()} * grid.columnCount()};
    for (auto _ : state) {
        const QString problem = CheckWorkbook(path, expected);
        if (!problem.isEmpty()) {
            state.SkipWithError(problem.toStdString().c_str());
            return;
        }
    }
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(CheckExportedWorkbook)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckExportedWorkbook)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CheckExportedWorkbook)
    ->Arg(PriceListGrid::kMaxRows - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The whole handler on the default table, with its progress dialog (never shown at this size)
// and the completion box, which a timer closes at once.
void ExportHandlerDefaultTable(benchmark::State& state) {
    PriceListGrid grid;
    FillPriceList(grid, 20);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("水份价格表.xlsx"));
    ExportEnvironment environment;
    environment.chooseSavePath = [path](const QString&) -> std::optional<QString> { return path; };
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, &closer, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    closer.start();
    for (auto _ : state)
        ExportPriceList(grid, environment);
}
BENCHMARK(ExportHandlerDefaultTable)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
