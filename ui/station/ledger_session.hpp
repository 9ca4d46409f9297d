// The ledger as the station keeps it: the one open ledger file (its lots, its weigh tickets and
// its backups) in the user's data folder, opened by the start-up check when it exists, else when
// first needed (no file is made until a lot is recorded, the ledger is shown or a truck is
// weighed), with the local clock and the reasons for the operator.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ledger/backup_rotation.hpp"
#include "ledger/storage/backup_contents.hpp"
#include "ledger/storage/damaged_ledger.hpp"
#include "ledger/storage/ledger_backup.hpp"
#include "ledger/storage/ledger_file.hpp"

class QObject;

namespace velmora {

// The ledger file: "ledger.sqlite3" in the user's data folder for Velmora (UserDataFolder).
QString DefaultLedgerFile();

// The local time as the ledger stores it: "YYYY-MM-DD HH:MM:SS".
QString LedgerTimeNow();

// Where a backup goes: the folder "备份" beside the ledger, or the station's second folder.
enum class BackupPlace { BesideLedger, SecondFolder };

// What failed of one backup, in each place; nothing where it was taken or not asked for.
struct BackupFailures {
    std::optional<ledger::LedgerError> besideLedger;
    std::optional<ledger::LedgerError> secondFolder;
    bool any() const { return besideLedger || secondFolder; }
};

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
    // Whether the ledger file is there (asking makes nothing).
    bool fileExists() const;
    // The weigh tickets in the ledger file; only once open() has succeeded.
    ledger::TicketStore& tickets();
    // The number of tickets on site: 0 without making the file where there is none yet.
    ledger::LedgerResult<std::size_t> ticketsOnSiteAtStart();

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

    // The station's second backup folder (a USB stick), empty for none. Every backup is taken
    // there too, checked and rotated the same way; the folder itself is never made (a stick
    // that is pulled out leaves it missing, and that is a failure of its own).
    const QString& secondBackupFolder() const { return secondFolder_; }
    void setSecondBackupFolder(const QString& folder);

    // A backup now, then the rotation: the backup taken beside the ledger, or why none was (a
    // rotation that fails after a good backup is reported too). The same follows in the second
    // folder when one is set; its failure, if any, goes to `secondFolderFailure` when given.
    ledger::LedgerResult<ledger::LedgerBackup> backUpNow(
        std::optional<ledger::LedgerError>* secondFolderFailure = nullptr);
    // After a lot is recorded: a backup when none was taken yet after a lot of today in this
    // run. Nothing failed when none was needed or it was taken; the failures otherwise (tried
    // again after the next lot while the backup beside the ledger fails).
    BackupFailures backUpAfterLot();
    // On closing: a backup when the ledger was opened in this run.
    BackupFailures backUpOnClosing();
    // Whether a failed backup of this kind in this place is the first such in this run: the
    // operator is told once for each reason and place.
    bool firstBackupFailureOfKind(BackupPlace place, ledger::LedgerErrorKind kind);
    // Runs `onClosing` when the program closes (QCoreApplication::aboutToQuit) while this
    // session lives; only the first call of a session connects it.
    void watchClosing(std::function<void()> onClosing);

    // What the backup holds (its time, its lots, their exact totals), read before a restore.
    ledger::LedgerResult<ledger::BackupContents> readBackup(const QString& backup) const;
    // Replaces the ledger's lots with the backup's (never merged): the ledger is closed, the
    // current file kept as a backup of its own, the backup written into the file, and the file
    // opened again. The backup kept of the file as it was.
    ledger::LedgerResult<ledger::LedgerBackup> restoreBackup(const QString& backup);

    // A ledger file that fails its check (ledger/storage/damaged_ledger): the newest good backup
    // in the backup folder and the second folder; how many of the damaged file's lots come
    // after the lot `lastId` (nothing when that cannot be read); the backup put in the damaged
    // file's place, the damaged file kept byte for byte, and the file opened again: the path it
    // is kept under.
    std::optional<ledger::GoodBackup> newestGoodBackup() const;
    std::optional<std::int64_t> lotsAfter(std::int64_t lastId) const;
    ledger::LedgerResult<std::filesystem::path> replaceDamagedLedger(const QString& backup);

  private:
    QString file_;
    std::optional<ledger::LedgerFile> opened_;  // the one open ledger file
    ledger::BackupGenerations generations_;
    QDate backedUpAfterLot_;  // the day of the last backup taken after a lot
    QString secondFolder_;
    std::set<std::pair<BackupPlace, ledger::LedgerErrorKind>> reportedFailures_;
    std::unique_ptr<QObject> closingWatch_;  // ends the connection with the session
};

}  // namespace velmora
