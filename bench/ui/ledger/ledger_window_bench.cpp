// The ledger window showing one day out of 100,000 stored lots (target: within 300 ms), on the
// offscreen platform: the window made, the day read and summed, the window shown and painted.
//   ShowOneDay/0   the ledger already open (the calculator keeps it open once it was used);
//   ShowOneDay/1   the first showing in a run: the file opened and checked as well.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QFile>

#include "bench/ledger/big_ledger.hpp"
#include "ui/ledger/ledger_window.hpp"
#include "ui/station/ledger_session.hpp"

namespace {

using velmora::ledger::bench::BigLedger;

void ShowOneDay(benchmark::State& state) {
    const std::filesystem::path& file = BigLedger();
    if (file.empty()) {
        state.SkipWithError("the ledger of 100,000 lots could not be made");
        return;
    }
    const QString path = QFile::decodeName(file.string().c_str());
    const bool cold = state.range(0) != 0;
    auto session = std::make_unique<velmora::LedgerSession>(path);
    int day = 0;
    int rows = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            session = std::make_unique<velmora::LedgerSession>(path);
            state.ResumeTiming();
        }
        const QDate date = QDate(2025, 1, 1).addDays(day);
        velmora::LedgerWindow window(*session);
        if (!window.showDays(date, date)) {
            state.SkipWithError("the day could not be read");
            return;
        }
        window.show();
        window.repaint();
        QCoreApplication::processEvents();
        rows = window.model().rowCount();
        day = (day + 37) % 365;
    }
    state.counters["lots_in_day"] = rows;
}
BENCHMARK(ShowOneDay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
