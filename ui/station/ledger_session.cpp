/*
 * Keeps one ledger file open for the station and adds the local time and a second backup place to
 * what the ledger offers. The methods that read, record or void lots, take a backup or restore one
 * go through open() first and pass its error on. backUpAfterLot() and backUpOnClosing() decide
 * whether a backup is due, and backUpNow() takes it in each place. readBackup(),
 * newestGoodBackup() and lotsAfter() work from paths alone, and so can be called while the ledger
 * cannot be opened.
 */
#include "ui/station/ledger_session.hpp"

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
// Defined here because the header only declares QObject, and the unique_ptr to it needs the full
// type to delete it. closingWatch_ is the last member and goes first, so the closing callback is
// disconnected before the file is closed.
LedgerSession::~LedgerSession() = default;

std::optional<ledger::LedgerError> LedgerSession::open() {
    // opened_ is filled only after a successful opening, so a value in it means an open file; the
    // other methods rely on this.
    if (opened_)
        return std::nullopt;
    auto opened = ledger::LedgerFile::open(FileSystemPath(file_));
    if (!opened)
        return opened.error();
    opened_.emplace(std::move(opened.value()));
    return std::nullopt;
}

// A reference cannot carry an opening error, so nothing is opened here, and using an empty opened_
// is undefined behaviour.
ledger::TicketStore& LedgerSession::tickets() {
    return opened_->tickets();
}

ledger::LedgerResult<std::size_t> LedgerSession::ticketsOnSiteAtStart() {
    if (!opened_ && !fileExists())
        return std::size_t{0};
    if (auto error = open())
        return *error;
    auto onSite = opened_->tickets().ticketsOnSite();
    if (!onSite)
        return onSite.error();
    return onSite.value().size();
}

bool LedgerSession::fileExists() const {
    return QFileInfo(file_).isFile();
}

ledger::LedgerResult<ledger::LotRecord> LedgerSession::recordLot(const ledger::LotEntry& lot) {
    // open() returns the error itself, so a true condition means failure.
    if (auto error = open())
        return *error;
    return opened_->lots().recordLot(lot);
}

ledger::LedgerResult<std::vector<ledger::LotRecord>> LedgerSession::lotsBetween(
    std::string_view from, std::string_view to) {
    if (auto error = open())
        return *error;
    return opened_->lots().lotsBetween(from, to);
}

ledger::LedgerResult<std::vector<std::string>> LedgerSession::sellersBetween(std::string_view from,
                                                                             std::string_view to) {
    if (auto error = open())
        return *error;
    return opened_->lots().sellersBetween(from, to);
}

ledger::LedgerResult<std::vector<ledger::LotRecord>> LedgerSession::sellerLotsBetween(
    std::string_view seller, std::string_view from, std::string_view to) {
    if (auto error = open())
        return *error;
    return opened_->lots().sellerLotsBetween(seller, from, to);
}

ledger::LedgerResult<ledger::LotRecord> LedgerSession::voidLot(std::string_view number,
                                                               std::string_view reason) {
    if (auto error = open())
        return *error;
    const QString now = LedgerTimeNow();
    return opened_->lots().voidLot(number, reason, ToUtf8(now));
}

QString LedgerSession::backupFolder() const {
    // As ledger::BackupFolderOf names it.
    return QFileInfo(file_).dir().filePath(QStringLiteral("备份"));
}

void LedgerSession::setBackupGenerations(const ledger::BackupGenerations& generations) {
    generations_ = generations;
}

void LedgerSession::setSecondBackupFolder(const QString& folder) {
    secondFolder_ = folder;
}

namespace {

// A backup into `folder`, then its rotation.
ledger::LedgerResult<ledger::LedgerBackup> BackUpInto(
    ledger::LedgerFile& ledgerFile, const std::filesystem::path& folder, const std::string& now,
    const ledger::BackupGenerations& generations) {
    // The rotation comes only after a good backup, so a failed one does not cost an older backup.
    auto backup = ledgerFile.takeBackup(folder, now);
    if (!backup)
        return backup;
    // A failed rotation turns the whole result into an error although the new backup exists; the
    // text says so, and the kind is that of the rotation's error.
    if (auto rotated = ledger::RotateBackups(folder, generations); !rotated) {
        return ledger::LedgerError{rotated.error().kind,
                                   "备份已完成，但旧备份未能清理：" + rotated.error().reason};
    }
    return backup;
}

}  // namespace

ledger::LedgerResult<ledger::LedgerBackup> LedgerSession::backUpNow(
    std::optional<ledger::LedgerError>* secondFolderFailure) {
    if (auto error = open())
        return *error;  // the ledger's own failure, told once for both places
    const std::filesystem::path ledgerFile = FileSystemPath(file_);
    // Taken once, so the backups in both places carry the same time.
    const std::string now = ToUtf8(LedgerTimeNow());
    auto backup = BackUpInto(*opened_, ledger::BackupFolderOf(ledgerFile), now, generations_);
    // Runs even when the backup beside the ledger failed; the returned result tells only of that
    // first place.
    if (!secondFolder_.isEmpty()) {
        std::optional<ledger::LedgerError> failed;
        if (!QFileInfo(secondFolder_).isDir()) {
            failed = ledger::LedgerError{
                ledger::LedgerErrorKind::CannotOpen,
                ToUtf8(QStringLiteral(
                           "第二备份文件夹“%1”不在（U盘是否已拔出？），这次没有备份到那里。")
                           .arg(QDir::toNativeSeparators(secondFolder_)))};
        } else if (auto second =
                       BackUpInto(*opened_, FileSystemPath(secondFolder_), now, generations_);
                   !second) {
            failed = second.error();
        }
        // Written only when a second folder is set, and then also on success, which clears an
        // earlier failure. Otherwise the caller's value is left as it was.
        if (secondFolderFailure != nullptr)
            *secondFolderFailure = std::move(failed);
    }
    return backup;
}

BackupFailures LedgerSession::backUpAfterLot() {
    const QDate today = QDate::currentDate();
    // backedUpAfterLot_ starts as a null date, which equals no day, so the first lot of a run gets
    // a backup.
    if (backedUpAfterLot_ == today)
        return {};
    BackupFailures failures;
    auto backup = backUpNow(&failures.secondFolder);
    // Only the place beside the ledger counts for the day. If it fails at the first lot, the
    // second lot tries again; if only the second folder fails, later lots of that day do not
    // retry.
    if (!backup)
        failures.besideLedger = backup.error();
    else
        backedUpAfterLot_ = today;
    return failures;
}

BackupFailures LedgerSession::backUpOnClosing() {
    // Without this check backUpNow() would open a ledger that the run never used. A backup already
    // taken after a lot today does not matter here, so the lots recorded since then are included.
    if (!opened_)
        return {};
    BackupFailures failures;
    if (auto backup = backUpNow(&failures.secondFolder); !backup)
        failures.besideLedger = backup.error();
    return failures;
}

bool LedgerSession::firstBackupFailureOfKind(BackupPlace place, ledger::LedgerErrorKind kind) {
    // Asking also marks the pair as reported: the first call for a place and kind gives true, the
    // next gives false. Call it once for each failure.
    return reportedFailures_.insert({place, kind}).second;
}

void LedgerSession::watchClosing(std::function<void()> onClosing) {
    if (closingWatch_)
        return;
    // Serves as the context object of the connection: deleting it disconnects the callback. It
    // also marks the session as connected, so a later callback is dropped.
    closingWatch_ = std::make_unique<QObject>();
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     closingWatch_.get(), std::move(onClosing));
}

ledger::LedgerResult<ledger::BackupContents> LedgerSession::readBackup(
    const QString& backup) const {
    return ledger::ReadBackup(FileSystemPath(backup));
}

ledger::LedgerResult<ledger::LedgerBackup> LedgerSession::restoreBackup(const QString& backup) {
    // The open file closes its own connection while the backup is written into it.
    if (auto error = open())
        return *error;
    return opened_->restoreBackup(FileSystemPath(backup), ToUtf8(LedgerTimeNow()));
}

std::optional<ledger::GoodBackup> LedgerSession::newestGoodBackup() const {
    std::vector<std::filesystem::path> folders{ledger::BackupFolderOf(FileSystemPath(file_))};
    if (!secondFolder_.isEmpty())
        folders.push_back(FileSystemPath(secondFolder_));
    return ledger::NewestGoodBackup(folders);
}

std::optional<std::int64_t> LedgerSession::lotsAfter(std::int64_t lastId) const {
    return ledger::LotsAfter(FileSystemPath(file_), lastId);
}

ledger::LedgerResult<std::filesystem::path> LedgerSession::replaceDamagedLedger(
    const QString& backup) {
    // Closes the session's connection before the file is replaced, so a reference from tickets()
    // is invalid from here on. If the replacing fails, the session stays closed until the next
    // open().
    opened_.reset();
    auto kept = ledger::ReplaceDamagedLedger(FileSystemPath(backup), FileSystemPath(file_),
                                             ToUtf8(LedgerTimeNow()));
    if (!kept)
        return kept;
    // An error here means that the backup was put in place but could not be opened; the path of
    // the kept file is then not returned.
    if (const std::optional<ledger::LedgerError> reopened = open())
        return *reopened;
    return kept;
}

}  // namespace velmora
