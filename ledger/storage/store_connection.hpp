// The open ledger file as its views (the lots', the weigh tickets') use it: its name, its options
// and its one connection, with the guard every operation runs under.
#pragma once

#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ledger/ledger_error.hpp"
#include "ledger/ledger_options.hpp"
#include "ledger/storage/ledger_failure.hpp"
#include "ledger/storage/ledger_opening.hpp"
#include "ledger/storage/sqlite_connection.hpp"

namespace velmora::ledger {

struct StoreConnection {
    std::filesystem::path file;
    LedgerOptions options;
    // Closed only while a restore writes into the file, and after a restore whose reopening
    // failed: the next operation then opens the file again (OpenLedgerFile) before it runs.
    SqliteConnection connection;

    // Runs an operation, turning SQLite's failures into the ledger's errors; `work` names what
    // the operation does for the message of a failure that has no other: "账本操作", "磅单操作".
    template <typename Operation>
    auto guarded(std::string_view work, Operation&& operation) -> decltype(operation()) {
        try {
            if (std::optional<LedgerError> error = ensureOpen())
                return *error;
            return operation();
        } catch (const SqliteFailure& failure) {
            return ErrorFromSqlite(failure, file, options.busyTimeout);
        } catch (const std::bad_alloc&) {
            return LedgerError{LedgerErrorKind::Other,
                               "内存不足，" + std::string(work) + "未能完成。"};
        }
    }

    // The connection, opened again (OpenLedgerFile) where a restore left it closed: nothing, or
    // why not.
    std::optional<LedgerError> ensureOpen() {
        if (connection.isOpen())
            return std::nullopt;
        LedgerResult<SqliteConnection> reopened = OpenLedgerFile(file, options);
        if (!reopened)
            return reopened.error();
        connection = std::move(reopened.value());
        return std::nullopt;
    }

    // A transaction left open by a rollback that failed is rolled back before the next write.
    void endLeftoverTransaction() {
        if (connection.inTransaction())
            connection.execute("ROLLBACK");
    }
};

// One operation's hold on the file's connection, for a view that does `work`.
struct StoreRows {
    StoreConnection& store;
    SqliteConnection& connection;
    std::string_view work;

    StoreRows(StoreConnection& file, std::string_view what)
        : store(file), connection(file.connection), work(what) {}

    template <typename Operation>
    auto guarded(Operation&& operation) -> decltype(operation()) {
        return store.guarded(work, std::forward<Operation>(operation));
    }
    void endLeftoverTransaction() { store.endLeftoverTransaction(); }
};

}  // namespace velmora::ledger
