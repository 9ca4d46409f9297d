#include "ui/ledger/ledger_session.hpp"

#include <QDateTime>
#include <QDir>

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

ledger::LedgerResult<ledger::LotRecord> LedgerSession::voidLot(std::string_view number,
                                                               std::string_view reason) {
    if (auto error = open())
        return *error;
    const QString now = LedgerTimeNow();
    return store_->voidLot(number, reason, ToUtf8(now));
}

}  // namespace velmora
