// The reports out of the ledger of 100,000 lots (bench/ledger/big_ledger.hpp), on a real disk:
//   DayReportOfOneDay        the lots of one day read, the day's report made and written as its
//                            rows of texts (goal: within 300 ms); the day changes every time;
//   SellerStatementOfAYear   the sellers of the whole year found, then the statement of one of
//                            them over the year as its rows of texts: the big ledger has one
//                            seller, so every one of its lots is read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/ledger/big_ledger.hpp"
#include "ledger/day_report.hpp"
#include "ledger/seller_statement.hpp"
#include "ledger/storage/ledger_file.hpp"
#include "ledger/storage/ledger_store.hpp"

using namespace velmora::ledger;
using namespace velmora::ledger::bench;

namespace {

bool OpenBigLedger(benchmark::State& state, std::optional<LedgerFile>& store) {
    const std::filesystem::path& file = BigLedger();
    if (file.empty()) {
        state.SkipWithError("the ledger of 100,000 lots could not be made");
        return false;
    }
    LedgerResult<LedgerFile> opened = LedgerFile::open(file);
    if (!opened) {
        state.SkipWithError(opened.error().reason.c_str());
        return false;
    }
    store.emplace(std::move(opened.value()));
    return true;
}

void DayReportOfOneDay(benchmark::State& state) {
    std::optional<LedgerFile> store;
    if (!OpenBigLedger(state, store))
        return;
    std::size_t lots = 0;
    int day = 0;
    for (auto _ : state) {
        const LedgerResult<std::vector<LotRecord>> found = store->lots().lotsBetween(
            DateOfDay(day) + " 00:00:00", DateOfDay(day + 1) + " 00:00:00");
        if (!found) {
            state.SkipWithError(found.error().reason.c_str());
            return;
        }
        day = (day + 37) % 365;
        const DayReport report = MakeDayReport(found.value());
        const std::vector<ReportRow> rows = DayReportRows(report);
        benchmark::DoNotOptimize(rows.data());
        lots = found->size();
    }
    state.counters["lots_in_day"] = static_cast<double>(lots);
    state.counters["lots_stored"] = kBigLedgerLots;
}
BENCHMARK(DayReportOfOneDay)->Unit(benchmark::kMillisecond)->UseRealTime();

void SellerStatementOfAYear(benchmark::State& state) {
    std::optional<LedgerFile> store;
    if (!OpenBigLedger(state, store))
        return;
    const std::string from = "2025-01-01 00:00:00";
    const std::string to = "2026-01-01 00:00:00";
    std::size_t lots = 0;
    for (auto _ : state) {
        const LedgerResult<std::vector<std::string>> sellers =
            store->lots().sellersBetween(from, to);
        if (!sellers || sellers->empty()) {
            state.SkipWithError("the year's sellers could not be read");
            return;
        }
        const LedgerResult<std::vector<LotRecord>> found =
            store->lots().sellerLotsBetween(sellers->front(), from, to);
        if (!found) {
            state.SkipWithError(found.error().reason.c_str());
            return;
        }
        const SellerStatement statement = MakeSellerStatement(sellers->front(), found.value());
        const std::vector<StatementRow> rows = SellerStatementRows(statement);
        benchmark::DoNotOptimize(rows.data());
        lots = statement.lots.size();
    }
    state.counters["lots_of_seller"] = static_cast<double>(lots);
}
BENCHMARK(SellerStatementOfAYear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
