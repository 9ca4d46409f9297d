// The ledger file on a real disk (a folder of the build tree):
//   RecordLot            one lot stored and committed, including the sync to disk (target: within
//                        50 ms), on a new ledger and on one of 100,000 lots;
//   ReadOneDay           the lots of one day out of 100,000 spread over a year, and their totals
//                        (the ledger window's whole budget is 300 ms);
//   OpenLedger           opening the file of 100,000 lots, with its quick_check.
// Wall-clock times: the sync to disk is waiting, not computing.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/ledger/big_ledger.hpp"
#include "ledger/ledger_totals.hpp"
#include "ledger/storage/ledger_file.hpp"
#include "ledger/storage/ledger_store.hpp"

using namespace velmora::ledger;
using namespace velmora::ledger::bench;

namespace {

void RecordLot(benchmark::State& state) {
    const bool onBigLedger = state.range(0) != 0;
    std::filesystem::path file = kFolder / "ledger-record.sqlite3";
    if (onBigLedger) {
        file = BigLedger();
        if (file.empty()) {
            state.SkipWithError("the ledger of 100,000 lots could not be made");
            return;
        }
    } else {
        std::filesystem::create_directories(kFolder);
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(file.string() + suffix);
    }
    LedgerResult<LedgerFile> store = LedgerFile::open(file);
    if (!store) {
        state.SkipWithError(store.error().reason.c_str());
        return;
    }
    long long i = 0;
    for (auto _ : state) {
        const LedgerResult<LotRecord> lot = store->lots().recordLot(Lot(i, "2026-03-01 08:00:00"));
        if (!lot) {
            state.SkipWithError(lot.error().reason.c_str());
            return;
        }
        ++i;
    }
    state.counters["lots_before"] = onBigLedger ? kBigLedgerLots : 0;
}
BENCHMARK(RecordLot)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadOneDay(benchmark::State& state) {
    const std::filesystem::path& file = BigLedger();
    if (file.empty()) {
        state.SkipWithError("the ledger of 100,000 lots could not be made");
        return;
    }
    LedgerResult<LedgerFile> store = LedgerFile::open(file);
    if (!store) {
        state.SkipWithError(store.error().reason.c_str());
        return;
    }
    std::size_t lots = 0;
    int day = 0;
    for (auto _ : state) {
        // A different day each time, through the year.
        const LedgerResult<std::vector<LotRecord>> found = store->lots().lotsBetween(
            DateOfDay(day) + " 00:00:00", DateOfDay(day + 1) + " 00:00:00");
        if (!found) {
            state.SkipWithError(found.error().reason.c_str());
            return;
        }
        day = (day + 37) % 365;
        const LedgerTotals totals = SumLots(found.value());
        benchmark::DoNotOptimize(totals);
        lots = found->size();
    }
    state.counters["lots_in_day"] = static_cast<double>(lots);
    state.counters["lots_stored"] = kBigLedgerLots;
}
BENCHMARK(ReadOneDay)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenLedger(benchmark::State& state) {
    const std::filesystem::path& file = BigLedger();
    if (file.empty()) {
        state.SkipWithError("the ledger of 100,000 lots could not be made");
        return;
    }
    // Arg 0: nobody else has the file open, so the checks run alone on a connection of their
    // own before the working one opens. Arg 1: another copy holds it open, so the checks run on
    // the shared connection itself.
    std::optional<LedgerFile> other;
    if (state.range(0) == 1) {
        LedgerResult<LedgerFile> opened = LedgerFile::open(file);
        if (!opened) {
            state.SkipWithError(opened.error().reason.c_str());
            return;
        }
        other.emplace(std::move(opened.value()));
    }
    for (auto _ : state) {
        LedgerResult<LedgerFile> store = LedgerFile::open(file);
        if (!store) {
            state.SkipWithError(store.error().reason.c_str());
            return;
        }
    }
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
}
BENCHMARK(OpenLedger)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
