// Reading a backup's lots through the ledger's own opening.
#include "ledger/storage/backup_contents.hpp"

#include <optional>
#include <string_view>
#include <utility>

#include "ledger/backup_rotation.hpp"
#include "ledger/storage/ledger_backup.hpp"
#include "ledger/storage/ledger_failure.hpp"
#include "ledger/storage/ledger_file.hpp"

namespace velmora::ledger {
namespace {

// Reads all the lots of a backup file by opening it the way the ledger itself is opened.
// ReadBackup first lets CheckBackup refuse the file, then asks for the lots between the two widest
// times the time format allows, and passes on the first error it meets.
constexpr std::string_view kFirstTime = "0001-01-01 00:00:00";
constexpr std::string_view kLastTime = "9999-12-31 23:59:59";

}  // namespace

LedgerResult<BackupContents> ReadBackup(const std::filesystem::path& backupFile,
                                        const LedgerOptions& options) {
    if (std::optional<LedgerError> refused = CheckBackup(backupFile, options))
        return *refused;
    LedgerResult<LedgerFile> opened = LedgerFile::open(backupFile, options);
    if (!opened)
        return opened.error();
    LedgerResult<std::vector<LotRecord>> lots = opened->lots().lotsBetween(kFirstTime, kLastTime);
    if (!lots)
        return lots.error();
    BackupContents contents;
    contents.takenAt = BackupTimeOfFileName(PathText(backupFile.filename())).value_or("");
    contents.lots = std::move(lots.value());
    // Summed from the moved-to list, as the result's own list has been emptied by the move above.
    contents.totals = SumLots(contents.lots);
    return contents;
}

}  // namespace velmora::ledger
