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
#include <string>
#include <vector>

#include "ui/ledger/storage/ledger_store.hpp"
#include "ui/ledger/storage/ledger_totals.hpp"

using namespace velmora::ledger;

namespace {

const std::filesystem::path kFolder = VELMORA_BENCH_FOLDER;
constexpr int kBigLedgerLots = 100000;

std::string Two(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// "2025-MM-DD" of a day of 2025 counted from 0; day 365 is 2026-01-01.
std::string DateOfDay(int day) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day >= 365)
        return "2026-01-01";
    std::size_t month = 0;
    while (day >= kDays[month])
        day -= kDays[month++];
    return "2025-" + Two(static_cast<int>(month) + 1) + "-" + Two(day + 1);
}

// Lots a day when `count` lots are spread evenly over 2025.
long long LotsPerDay(long long count) {
    return (count + 364) / 365;
}

// The local time of the i-th of `count` lots: from 06:00 each day, two minutes apart.
std::string TimeInYear(long long i, long long count) {
    const long long second = 6 * 3600 + (i % LotsPerDay(count)) * 120;
    return DateOfDay(static_cast<int>(i / LotsPerDay(count))) + " " +
           Two(static_cast<int>(second / 3600)) + ":" + Two(static_cast<int>(second / 60 % 60)) +
           ":" + Two(static_cast<int>(second % 60));
}

LotEntry Lot(long long i, std::string recordedAt) {
    const long long gross = 1000 + i % 9000;
    const long long netBefore = gross - 50;
    const long long deduction = netBefore * 3 / 100;
    const long long netAfter = netBefore - deduction;
    const long long fen = netAfter * 235;
    LotEntry lot;
    lot.recordedAt = std::move(recordedAt);
    lot.seller = "张三";
    lot.variety = "玉米";
    lot.grade = "二等";
    lot.naturalMoisture = "16";
    lot.safeMoisture = "14";
    lot.gross = std::to_string(gross);
    lot.tare = "50";
    lot.netBefore = std::to_string(netBefore);
    lot.deduction = std::to_string(deduction);
    lot.netAfter = std::to_string(netAfter);
    lot.payment = std::to_string(fen / 100) + "." + Two(static_cast<int>(fen % 100)) + "元";
    lot.standardPrice = "2.35";
    lot.step = "0.5";
    lot.deductionRatio = "0.75";
    return lot;
}

// The ledger of 100,000 lots, made once per run (in transactions of 10,000 lots).
const std::filesystem::path& BigLedger() {
    static const std::filesystem::path file = [] {
        const std::filesystem::path path = kFolder / "ledger-100000.sqlite3";
        std::filesystem::create_directories(kFolder);
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path.string() + suffix);
        LedgerResult<LedgerStore> store = LedgerStore::Open(path);
        if (!store)
            return std::filesystem::path();
        std::vector<LotEntry> batch;
        for (long long i = 0; i < kBigLedgerLots; ++i) {
            batch.push_back(Lot(i, TimeInYear(i, kBigLedgerLots)));
            if (batch.size() == 10000 || i + 1 == kBigLedgerLots) {
                if (!store->RecordLots(batch))
                    return std::filesystem::path();
                batch.clear();
            }
        }
        return path;
    }();
    return file;
}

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
    LedgerResult<LedgerStore> store = LedgerStore::Open(file);
    if (!store) {
        state.SkipWithError(store.error().reason.c_str());
        return;
    }
    long long i = 0;
    for (auto _ : state) {
        const LedgerResult<LotRecord> lot = store->RecordLot(Lot(i, "2026-03-01 08:00:00"));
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
    LedgerResult<LedgerStore> store = LedgerStore::Open(file);
    if (!store) {
        state.SkipWithError(store.error().reason.c_str());
        return;
    }
    std::size_t lots = 0;
    int day = 0;
    for (auto _ : state) {
        // A different day each time, through the year.
        const LedgerResult<std::vector<LotRecord>> found =
            store->LotsBetween(DateOfDay(day) + " 00:00:00", DateOfDay(day + 1) + " 00:00:00");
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
    for (auto _ : state) {
        LedgerResult<LedgerStore> store = LedgerStore::Open(file);
        if (!store) {
            state.SkipWithError(store.error().reason.c_str());
            return;
        }
    }
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
}
BENCHMARK(OpenLedger)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
