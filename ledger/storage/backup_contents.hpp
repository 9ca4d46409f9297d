// What a backup of the ledger holds, read before a restore and when a damaged ledger is offered
// its newest good backup.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ledger/ledger_error.hpp"
#include "ledger/ledger_options.hpp"
#include "ledger/ledger_totals.hpp"
#include "ledger/lot_record.hpp"

namespace velmora::ledger {

// What a backup holds: every lot, voided ones too, and their exact totals.
struct BackupContents {
    std::string takenAt;  // from its name; empty for a file named otherwise
    std::vector<LotRecord> lots;
    LedgerTotals totals;
};

// Reads a backup after CheckBackup; a damaged file, one that is no ledger or one of a newer
// program is refused (Corrupt, NewerVersion) as the ledger refuses it at opening. It is opened as
// a LedgerFile: its lots are never changed, but its journal becomes WAL again and a backup of an
// older version is brought to this one.
LedgerResult<BackupContents> ReadBackup(const std::filesystem::path& backupFile,
                                        const LedgerOptions& options = {});

}  // namespace velmora::ledger
