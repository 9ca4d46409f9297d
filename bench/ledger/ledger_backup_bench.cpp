// A backup of the ledger of 100,000 lots (big_ledger.hpp) on a real disk, a folder of the build
// tree, taken as the program takes it, from the open file (LedgerFile::takeBackup): the copy
// through SQLite's backup API, the switch to one file and PRAGMA integrity_check of the copy,
// and its move into place (target: within 1 s). Wall-clock time: the copy's writes and syncs
// are waiting, not computing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

#include "bench/ledger/big_ledger.hpp"
#include "ledger/storage/ledger_backup.hpp"
#include "ledger/storage/ledger_file.hpp"

using namespace velmora::ledger;
using namespace velmora::ledger::bench;

namespace {

void BackUpBigLedger(benchmark::State& state) {
    const std::filesystem::path& file = BigLedger();
    if (file.empty()) {
        state.SkipWithError("the ledger of 100,000 lots could not be made");
        return;
    }
    LedgerResult<LedgerFile> opened = LedgerFile::open(file);
    if (!opened) {
        state.SkipWithError(opened.error().reason.c_str());
        return;
    }
    const std::filesystem::path folder = kFolder / "backups";
    std::filesystem::remove_all(folder);
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        // The same name each time: the new backup replaces the one before.
        const LedgerResult<LedgerBackup> backup = opened->takeBackup(folder, "2026-12-16 20:30:05");
        if (!backup) {
            state.SkipWithError(backup.error().reason.c_str());
            return;
        }
        bytes = std::filesystem::file_size(backup->file);
    }
    state.counters["lots"] = kBigLedgerLots;
    state.counters["backup_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BackUpBigLedger)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
