// The open ledger file and its views.
#include "ledger/storage/ledger_file.hpp"

#include <optional>
#include <utility>

#include "ledger/storage/ledger_backup.hpp"
#include "ledger/storage/ledger_opening.hpp"
#include "ledger/storage/store_connection.hpp"

namespace velmora::ledger {

struct LedgerFile::State {
    explicit State(StoreConnection opened)
        : store(std::move(opened)), lots(store), tickets(store) {}

    StoreConnection store;
    LedgerStore lots;
    TicketStore tickets;

    // A transaction left open by a failed rollback ends before the file is copied.
    std::optional<LedgerError> endLeftoverTransaction() {
        try {
            store.endLeftoverTransaction();
        } catch (const SqliteFailure& failure) {
            return ErrorFromSqlite(failure, store.file, store.options.busyTimeout);
        }
        return std::nullopt;
    }
};

LedgerFile::LedgerFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
LedgerFile::LedgerFile(LedgerFile&&) noexcept = default;
LedgerFile& LedgerFile::operator=(LedgerFile&&) noexcept = default;
LedgerFile::~LedgerFile() = default;

LedgerResult<LedgerFile> LedgerFile::open(const std::filesystem::path& file,
                                          const LedgerOptions& options) {
    LedgerResult<SqliteConnection> connection = OpenLedgerFile(file, options);
    if (!connection)
        return connection.error();
    return LedgerFile(
        std::make_unique<State>(StoreConnection{file, options, std::move(connection.value())}));
}

const std::filesystem::path& LedgerFile::file() const {
    return state_->store.file;
}

const LedgerOptions& LedgerFile::options() const {
    return state_->store.options;
}

LedgerStore& LedgerFile::lots() {
    return state_->lots;
}

TicketStore& LedgerFile::tickets() {
    return state_->tickets;
}

LedgerResult<LedgerBackup> LedgerFile::takeBackup(const std::filesystem::path& folder,
                                                  std::string_view takenAt) {
    State& state = *state_;
    if (std::optional<LedgerError> error = state.store.ensureOpen())
        return *error;
    if (std::optional<LedgerError> error = state.endLeftoverTransaction())
        return *error;
    return TakeBackupFrom(&state.store.connection, state.store.file, folder, takenAt,
                          state.store.options);
}

LedgerResult<LedgerBackup> LedgerFile::restoreBackup(const std::filesystem::path& backupFile,
                                                     std::string_view now) {
    State& state = *state_;
    StoreConnection& store = state.store;
    // The file as it is is kept from its connection; a file that cannot be opened now is kept
    // from a connection of the restore's own.
    SqliteConnection* openFile = nullptr;
    if (!store.ensureOpen() && !state.endLeftoverTransaction())
        openFile = &store.connection;
    LedgerResult<LedgerBackup> kept =
        KeepBeforeRestore(openFile, backupFile, store.file, now, store.options);
    if (!kept)
        return kept;
    // No connection of this process holds the file while the backup is written into it.
    store.connection.close();
    const std::optional<LedgerError> written =
        WriteBackupInto(backupFile, store.file, store.options);
    const std::optional<LedgerError> reopened = store.ensureOpen();
    if (written)
        return *written;
    if (reopened)
        return *reopened;
    return kept;
}

}  // namespace velmora::ledger
