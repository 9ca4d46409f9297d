/*
 * Makes the material the ledger tests work on and reports trouble as exceptions, so a broken setup
 * stops a test instead of passing for a result. Lots are computed from an index: RuleLot takes
 * SampleLot's lot and overwrites the texts that impurity and grading change. Tickets go through
 * the ledger's own store, opened and then closed. Damage runs as a chain: RootPageOf finds a page
 * number in the schema, DamagePage turns it into a byte range, and DamageBytes rewrites the file
 * through ReadBytes and WriteBytes.
 */
#include "tests/ledger/storage/ledger_test_support.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "ledger/storage/sqlite_connection.hpp"

namespace velmora::ledger::test {

// create_directory returns false when the name is already there, so a folder left by another run
// is not shared but a new random name is tried, up to 100 times. Other failures, such as a missing
// right to write, leave at once as filesystem_error.
ScratchFolder::ScratchFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = std::filesystem::current_path() / ("ledger-scratch-" + std::to_string(random()));
        if (std::filesystem::create_directory(path_))
            return;
    }
    throw std::runtime_error("no scratch folder");
}

ScratchFolder::~ScratchFolder() {
    // The overload with an error code keeps a failed removal from throwing out of a destructor,
    // which would end the program; the folder then stays behind.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

std::int64_t RootPageOf(const std::filesystem::path& file, const std::string& name) {
    SqliteConnection connection = SqliteConnection::openToRead(file);
    SqliteStatement root = connection.prepare("SELECT rootpage FROM sqlite_schema WHERE name = ?1");
    root.bind(1, name);
    if (!root.step())
        throw std::runtime_error("no table or index " + name);
    return root.columnInteger(0);
}

void DamagePage(const std::filesystem::path& file, std::int64_t page) {
    // Bytes 16 and 17 of a SQLite file hold the page size, high byte first: 0x10 0x00 gives 4096,
    // so page 3 starts at offset 8192. The casts to unsigned char keep a byte from 0x80 up from
    // being widened as a negative number.
    const std::string header = ReadBytes(file).substr(16, 2);
    std::int64_t pageSize =
        (static_cast<unsigned char>(header[0]) << 8) | static_cast<unsigned char>(header[1]);
    // 65536 does not fit in two bytes, and the format writes it as 1.
    if (pageSize == 1)
        pageSize = 65536;
    DamageBytes(file, (page - 1) * pageSize, pageSize);
}

void DamageBytes(const std::filesystem::path& file, std::int64_t offset, std::int64_t count) {
    std::string bytes = ReadBytes(file);
    if (offset < 0 || offset + count > static_cast<std::int64_t>(bytes.size()))
        throw std::runtime_error("damage beyond the end of " + file.string());
    // The pattern repeats after 64 bytes and starts 0xA5, 0xA4, 0xA7. The XOR touches the low six
    // bits alone, so the bytes lie between 0x80 and 0xBF and none is zero.
    for (std::int64_t i = 0; i < count; ++i)
        bytes[static_cast<std::size_t>(offset + i)] = static_cast<char>(0xA5 ^ (i & 0x3F));
    WriteBytes(file, bytes);
}

LotEntry SampleLot(long long i, const std::string& recordedAt) {
    // Whole weights, the deduction 3 % of the net, the price 2.35 a kilogram.
    const long long gross = 1000 + i;
    const long long tare = 50 + i % 7;
    const long long netBefore = gross - tare;
    // Integer division drops the fraction. For i = 1: gross 1001, tare 51, net 950, deduction 28
    // (from 28.5), 922 left, 216670 fen, payment "2166.70".
    const long long deduction = netBefore * 3 / 100;
    const long long netAfter = netBefore - deduction;
    const long long fen = netAfter * 235;
    // The added "0" keeps two decimals: 920 kg make 216200 fen, whose remainder 0 must read
    // "2162.00" and not "2162.0".
    std::string payment =
        std::to_string(fen / 100) + "." + (fen % 100 < 10 ? "0" : "") + std::to_string(fen % 100);
    LotEntry lot;
    lot.recordedAt = recordedAt;
    // Lots 3, 6, 9 and so on have no seller, so a stream of samples also covers the empty name.
    lot.seller = i % 3 == 0 ? "" : "张三" + std::to_string(i);
    lot.variety = "玉米";
    lot.grade = "二等";
    lot.naturalMoisture = "16";
    lot.safeMoisture = "14";
    lot.gross = std::to_string(gross);
    lot.tare = std::to_string(tare);
    lot.netBefore = std::to_string(netBefore);
    lot.deduction = std::to_string(deduction);
    lot.netAfter = std::to_string(netAfter);
    lot.payment = payment;
    lot.standardPrice = "2.35";
    lot.step = "0.5";
    lot.deductionRatio = "0.75";
    return lot;
}

LotEntry RuleLot(long long i, const std::string& recordedAt) {
    LotEntry lot = SampleLot(i, recordedAt);
    // 1.9 % against 1.0 %: three full steps of 0.3, 0.9 % of the net weight in whole kilograms,
    // on top of the sample's 3 % for moisture.
    const long long netBefore = std::stoll(lot.netBefore);
    // Moisture and impurity are cut to whole kilograms separately, then added. For i = 1: 950
    // gives 28 + 8 = 36, where 3.9 % in one step would give 37; 914 kg at 2.39 pay "2184.46".
    const long long impurity = netBefore * 9 / 1000;
    const long long deduction = netBefore * 3 / 100 + impurity;
    const long long fen = (netBefore - deduction) * 239;
    lot.deduction = std::to_string(deduction);
    lot.netAfter = std::to_string(netBefore - deduction);
    lot.payment =
        std::to_string(fen / 100) + "." + (fen % 100 < 10 ? "0" : "") + std::to_string(fen % 100);
    lot.ruleName = "国家标准 2024";
    lot.measuredImpurity = "1.9";
    lot.standardImpurity = "1.0";
    lot.impurityDeduction = std::to_string(impurity);
    lot.gradingReading = "700";
    lot.gradeFound = "二等";
    lot.priceUsed = "2.39";
    lot.grossSource = "scale";
    lot.tareSource = "typed";
    return lot;
}

std::string FinishedTicket(LedgerFile& file, const std::string& plate, const std::string& grossAt) {
    const std::string typed(kTypedOrigin);
    LedgerResult<WeighTicket> opened =
        file.tickets().openTicket({plate, "张三", "玉米", Weighing{"36540", typed, "", grossAt}});
    if (!opened)
        throw std::runtime_error(opened.error().reason);
    // Closed by the number just given, with the tare at the same time as the gross.
    LedgerResult<WeighTicket> closed =
        file.tickets().closeTicket(opened->number, Weighing{"14200", typed, "", grossAt});
    if (!closed)
        throw std::runtime_error(closed.error().reason);
    return closed->number;
}

std::string TimeInYear(int year, long long i) {
    // Tests stay within January.
    const long long seconds = 8 * 3600 + (i < 0 ? 0 : i);
    const auto two = [](long long value) {
        return (value < 10 ? "0" : "") + std::to_string(value);
    };
    std::string yearText = std::to_string(year);
    yearText.insert(0, yearText.size() < 4 ? 4 - yearText.size() : 0, '0');
    return yearText + "-01-" + two(seconds / 86400 + 1) + " " + two(seconds % 86400 / 3600) + ":" +
           two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state that shows here too. Without the
    // flush, an error on the last buffered bytes would surface in the destructor, which reports
    // nothing.
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // In UTF-8 on every system (string() gives Windows' ANSI code page there).
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    // directory_iterator promises no order, so without the sort a comparison with a fixed list
    // could fail by chance.
    std::sort(names.begin(), names.end());
    return names;
}

std::string KindName(LedgerErrorKind kind) {
    switch (kind) {
        case LedgerErrorKind::CannotOpen:
            return "CannotOpen";
        case LedgerErrorKind::ReadOnly:
            return "ReadOnly";
        case LedgerErrorKind::Busy:
            return "Busy";
        case LedgerErrorKind::Corrupt:
            return "Corrupt";
        case LedgerErrorKind::DiskFull:
            return "DiskFull";
        case LedgerErrorKind::NewerVersion:
            return "NewerVersion";
        case LedgerErrorKind::InvalidInput:
            return "InvalidInput";
        case LedgerErrorKind::NotFound:
            return "NotFound";
        case LedgerErrorKind::AlreadyVoided:
            return "AlreadyVoided";
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enumerators.
        case LedgerErrorKind::Other:
            break;
    }
    return "Other";
}

bool SameTexts(const LotEntry& stored, const LotEntry& entry) {
    return stored == entry;
}

}  // namespace velmora::ledger::test
