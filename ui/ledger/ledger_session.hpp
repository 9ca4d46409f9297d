// The ledger as the windows use it: the file in the user's data folder, opened when first needed
// (the calculator reads and writes no file until a lot is recorded or the ledger is shown), with
// the local clock and the reasons for the operator.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/backup_rotation.hpp"
#include "ledger/storage/ledger_backup.hpp"
#include "ledger/storage/ledger_store.hpp"

class QObject;

namespace velmora {

// The ledger file: "ledger.sqlite3" in the user's data folder for Velmora (UserDataFolder).
QString DefaultLedgerFile();

// The local time as the ledger stores it: "YYYY-MM-DD HH:MM:SS".
QString LedgerTimeNow();

class LedgerSession {
  public:
    explicit LedgerSession(QString file = DefaultLedgerFile());
    ~LedgerSession();
    LedgerSession(const LedgerSession&) = delete;
    LedgerSession& operator=(const LedgerSession&) = delete;

    const QString& file() const { return file_; }

    // Opens the file when it is not open yet: nothing, or the error that prevented it. A failed
    // opening is tried again at the next call.
    std::optional<ledger::LedgerError> open();

    // Each opens the ledger first when needed.
    ledger::LedgerResult<ledger::LotRecord> recordLot(const ledger::LotEntry& lot);
    ledger::LedgerResult<std::vector<ledger::LotRecord>> lotsBetween(std::string_view from,
                                                                     std::string_view to);
    ledger::LedgerResult<std::vector<std::string>> sellersBetween(std::string_view from,
                                                                  std::string_view to);
    ledger::LedgerResult<std::vector<ledger::LotRecord>> sellerLotsBetween(std::string_view seller,
                                                                           std::string_view from,
                                                                           std::string_view to);
    ledger::LedgerResult<ledger::LotRecord> voidLot(std::string_view number,
                                                    std::string_view reason);

    // Backups (ledger/storage/ledger_backup) into the folder "备份" beside the file, rotated
    // after each one by the generations kept (14 daily and 12 monthly unless set).
    QString backupFolder() const;
    const ledger::BackupGenerations& backupGenerations() const { return generations_; }
    void setBackupGenerations(const ledger::BackupGenerations& generations);

    // A backup now, then the rotation: the backup taken, or why none was (a rotation that fails
    // after a good backup is reported too).
    ledger::LedgerResult<ledger::LedgerBackup> backUpNow();
    // After a lot is recorded: a backup when none was taken yet after a lot of today in this
    // run. Nothing when none was needed or it was taken; the error otherwise (tried again after
    // the next lot).
    std::optional<ledger::LedgerError> backUpAfterLot();
    // On closing: a backup when the ledger was opened in this run.
    std::optional<ledger::LedgerError> backUpOnClosing();
    // Whether a failed backup of this kind is the first of its kind in this run: the operator
    // is told once for each reason.
    bool firstBackupFailureOfKind(ledger::LedgerErrorKind kind);
    // Runs `onClosing` when the program closes (QCoreApplication::aboutToQuit) while this
    // session lives; only the first call of a session connects it.
    void watchClosing(std::function<void()> onClosing);

    // What the backup holds (its time, its lots, their exact totals), read before a restore.
    ledger::LedgerResult<ledger::BackupContents> readBackup(const QString& backup) const;
    // Replaces the ledger's lots with the backup's (never merged): the ledger is closed, the
    // current file kept as a backup of its own, the backup written into the file, and the file
    // opened again. The backup kept of the file as it was.
    ledger::LedgerResult<ledger::LedgerBackup> restoreBackup(const QString& backup);

  private:
    QString file_;
    std::optional<ledger::LedgerStore> store_;
    ledger::BackupGenerations generations_;
    QDate backedUpAfterLot_;  // the day of the last backup taken after a lot
    std::set<ledger::LedgerErrorKind> reportedFailures_;
    std::unique_ptr<QObject> closingWatch_;  // ends the connection with the session
};

}  // namespace velmora
