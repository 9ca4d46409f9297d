/*
 * Keeps a single ledger store for a session and opens it only when an operation first needs it.
 * The lot operations and backUpNow go through open(), which returns at once while store_ is filled
 * and otherwise hands its error back as the operation's result. The backups after a lot and on
 * closing both build on backUpNow, which copies the file and then thins out the older copies. A
 * restore is the one step that gives up the store: it empties store_, replaces the file and opens
 * it again.
 */
#include "ui/ledger/ledger_session.hpp"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QObject>

#include "ui/platform/data_folder.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/platform/native_file_name.hpp"

namespace velmora {

QString DefaultLedgerFile() {
    return QDir(UserDataFolder()).filePath(QStringLiteral("ledger.sqlite3"));
}

QString LedgerTimeNow() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

LedgerSession::LedgerSession(QString file) : file_(std::move(file)) {}
LedgerSession::~LedgerSession() = default;

std::optional<ledger::LedgerError> LedgerSession::open() {
    if (store_)
        return std::nullopt;
    auto opened = ledger::LedgerStore::open(FileSystemPath(file_));
    if (!opened)
        return opened.error();
    store_.emplace(std::move(opened.value()));
    return std::nullopt;
}

ledger::LedgerResult<ledger::LotRecord> LedgerSession::recordLot(const ledger::LotEntry& lot) {
    if (auto error = open())
        return *error;
    return store_->recordLot(lot);
}

ledger::LedgerResult<std::vector<ledger::LotRecord>> LedgerSession::lotsBetween(
    std::string_view from, std::string_view to) {
    if (auto error = open())
        return *error;
    return store_->lotsBetween(from, to);
}

ledger::LedgerResult<std::vector<std::string>> LedgerSession::sellersBetween(std::string_view from,
                                                                             std::string_view to) {
    if (auto error = open())
        return *error;
    return store_->sellersBetween(from, to);
}

ledger::LedgerResult<std::vector<ledger::LotRecord>> LedgerSession::sellerLotsBetween(
    std::string_view seller, std::string_view from, std::string_view to) {
    if (auto error = open())
        return *error;
    return store_->sellerLotsBetween(seller, from, to);
}

ledger::LedgerResult<ledger::LotRecord> LedgerSession::voidLot(std::string_view number,
                                                               std::string_view reason) {
    if (auto error = open())
        return *error;
    // The session supplies the time of voiding, in the same format as the other stored times.
    const QString now = LedgerTimeNow();
    return store_->voidLot(number, reason, ToUtf8(now));
}

QString LedgerSession::backupFolder() const {
    // As ledger::BackupFolderOf names it.
    return QFileInfo(file_).dir().filePath(QStringLiteral("备份"));
}

void LedgerSession::setBackupGenerations(const ledger::BackupGenerations& generations) {
    generations_ = generations;
}

ledger::LedgerResult<ledger::LedgerBackup> LedgerSession::backUpNow() {
    if (auto error = open())
        return *error;
    const std::filesystem::path folder = ledger::BackupFolderOf(FileSystemPath(file_));
    auto backup = ledger::TakeBackup(FileSystemPath(file_), folder, ToUtf8(LedgerTimeNow()));
    if (!backup)
        return backup;
    // The rotation runs only once a new backup exists, so a failed backup never costs an older
    // one. If the rotation fails, the caller gets an error although the backup was written, which
    // is why the reason is prefixed to say so.
    if (auto rotated = ledger::RotateBackups(folder, generations_); !rotated) {
        return ledger::LedgerError{rotated.error().kind,
                                   "备份已完成，但旧备份未能清理：" + rotated.error().reason};
    }
    return backup;
}

std::optional<ledger::LedgerError> LedgerSession::backUpAfterLot() {
    const QDate today = QDate::currentDate();
    // The date starts out null and equals no real day, so the first lot of a run leads to a
    // backup. With lots at 09:00 and 15:00 of one day, the second returns here.
    if (backedUpAfterLot_ == today)
        return std::nullopt;
    auto backup = backUpNow();
    if (!backup)
        return backup.error();
    backedUpAfterLot_ = today;
    return std::nullopt;
}

std::optional<ledger::LedgerError> LedgerSession::backUpOnClosing() {
    // Without this check backUpNow would open the ledger just to back it up, even in a run that
    // never used it.
    if (!store_)
        return std::nullopt;
    auto backup = backUpNow();
    if (!backup)
        return backup.error();
    return std::nullopt;
}

bool LedgerSession::firstBackupFailureOfKind(ledger::LedgerErrorKind kind) {
    // Asking also marks the kind as told: insert gives true once, then false. Ask only when the
    // failure is about to be shown.
    return reportedFailures_.insert(kind).second;
}

void LedgerSession::watchClosing(std::function<void()> onClosing) {
    if (closingWatch_)
        return;
    // This object is the context of the connection, so its destruction with the session keeps the
    // callback from running on a session that is gone. The application object must exist by now.
    closingWatch_ = std::make_unique<QObject>();
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     closingWatch_.get(), std::move(onClosing));
}

ledger::LedgerResult<ledger::BackupContents> LedgerSession::readBackup(
    const QString& backup) const {
    return ledger::ReadBackup(FileSystemPath(backup));
}

ledger::LedgerResult<ledger::LedgerBackup> LedgerSession::restoreBackup(const QString& backup) {
    store_.reset();  // no connection of this run may hold the file while it is replaced
    auto kept = ledger::RestoreBackup(FileSystemPath(backup), FileSystemPath(file_),
                                      ToUtf8(LedgerTimeNow()));
    // The file is opened again whether or not the restore worked, so the session stays usable. A
    // restore error takes precedence; the error of reopening is returned only after a restore that
    // succeeded.
    const std::optional<ledger::LedgerError> reopened = open();
    if (kept && reopened)
        return *reopened;
    return kept;
}

}  // namespace velmora
