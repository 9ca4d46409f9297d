// The ledger of 100,000 lots the benchmarks read: one lot every two minutes from 06:00, spread
// evenly over the days of 2025, made once per run in a folder of the build tree.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "ledger/storage/ledger_file.hpp"
#include "ledger/storage/ledger_store.hpp"

namespace velmora::ledger::bench {

inline const std::filesystem::path kFolder = VELMORA_BENCH_FOLDER;
inline constexpr int kBigLedgerLots = 100000;

inline std::string Two(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// "2025-MM-DD" of a day of 2025 counted from 0; day 365 is 2026-01-01.
inline std::string DateOfDay(int day) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day >= 365)
        return "2026-01-01";
    std::size_t month = 0;
    while (day >= kDays[month])
        day -= kDays[month++];
    return "2025-" + Two(static_cast<int>(month) + 1) + "-" + Two(day + 1);
}

// Lots a day when `count` lots are spread evenly over 2025.
inline long long LotsPerDay(long long count) {
    return (count + 364) / 365;
}

// The local time of the i-th of `count` lots: from 06:00 each day, two minutes apart.
inline std::string TimeInYear(long long i, long long count) {
    const long long second = 6 * 3600 + (i % LotsPerDay(count)) * 120;
    return DateOfDay(static_cast<int>(i / LotsPerDay(count))) + " " +
           Two(static_cast<int>(second / 3600)) + ":" + Two(static_cast<int>(second / 60 % 60)) +
           ":" + Two(static_cast<int>(second % 60));
}

inline LotEntry Lot(long long i, std::string recordedAt) {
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
    lot.payment = std::to_string(fen / 100) + "." + Two(static_cast<int>(fen % 100));
    lot.standardPrice = "2.35";
    lot.step = "0.5";
    lot.deductionRatio = "0.75";
    return lot;
}

// The ledger of 100,000 lots, made once per run (in transactions of 10,000 lots).
inline const std::filesystem::path& BigLedger() {
    static const std::filesystem::path file = [] {
        const std::filesystem::path path = kFolder / "ledger-100000.sqlite3";
        std::filesystem::create_directories(kFolder);
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path.string() + suffix);
        LedgerResult<LedgerFile> store = LedgerFile::open(path);
        if (!store)
            return std::filesystem::path();
        std::vector<LotEntry> batch;
        for (long long i = 0; i < kBigLedgerLots; ++i) {
            batch.push_back(Lot(i, TimeInYear(i, kBigLedgerLots)));
            if (batch.size() == 10000 || i + 1 == kBigLedgerLots) {
                if (!store->lots().recordLots(batch))
                    return std::filesystem::path();
                batch.clear();
            }
        }
        return path;
    }();
    return file;
}

}  // namespace velmora::ledger::bench
