// The one open ledger file: its connection, opened, checked and migrated once, and what works on
// it: the lots (LedgerStore), the weigh tickets (TicketStore), backups and the restore.
//
// Not for use from more than one thread at once. All texts are UTF-8.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "ledger/ledger_error.hpp"
#include "ledger/ledger_options.hpp"
#include "ledger/storage/ledger_backup.hpp"
#include "ledger/storage/ledger_store.hpp"
#include "ledger/storage/ticket_store.hpp"

namespace velmora::ledger {

class LedgerFile {
  public:
    // Opens the ledger file, or creates it and its missing folders (OpenLedgerFile). Before
    // anything is written the file is checked: a database of another program or of a newer
    // version of this one, a damaged file (PRAGMA quick_check) and a file that is no database
    // are refused and left exactly as they were. Then the file is brought to the current
    // version of the tables.
    static LedgerResult<LedgerFile> open(const std::filesystem::path& file,
                                         const LedgerOptions& options = {});

    // Moving keeps lots() and tickets() valid: they are the moved file's.
    LedgerFile(LedgerFile&&) noexcept;
    LedgerFile& operator=(LedgerFile&&) noexcept;
    ~LedgerFile();

    const std::filesystem::path& file() const;
    const LedgerOptions& options() const;

    LedgerStore& lots();
    TicketStore& tickets();

    // A backup of the file, taken on its connection, into `folder` (made when missing), named by
    // BackupFileName of `takenAt`: as TakeBackup (ledger_backup.hpp) takes it, with its reasons.
    LedgerResult<LedgerBackup> takeBackup(const std::filesystem::path& folder,
                                          std::string_view takenAt);

    // Replaces the file's contents with the backup's, never merging: first the backup is checked
    // (CheckBackup), then the file as it is kept as "ledger-<now>-before-restore.sqlite3" in
    // the backup folder beside it (not counted among the generations, so never removed by
    // rotation); then the file's connection is closed, the backup written into the file through
    // the backup API under its write lock, and the file opened again as open() opens it (a
    // backup of an earlier version is brought to this one). Another running copy sees the
    // restored lots at its next read. The backup kept of the file as it was; a refusal before the
    // write begins "恢复未能进行，账本未作改动：", a failed write "恢复未能完成，账本未作改动：".
    // Where opening again fails, its error; the next operation tries it again.
    LedgerResult<LedgerBackup> restoreBackup(const std::filesystem::path& backupFile,
                                             std::string_view now);

  private:
    struct State;
    explicit LedgerFile(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace velmora::ledger
