// The ledger file as a store (the lots', the weigh tickets') holds it open: its name, its
// options and its connection, with the guard every operation runs under.
#pragma once

#include <filesystem>
#include <new>
#include <string>
#include <string_view>

#include "ledger/ledger_error.hpp"
#include "ledger/ledger_options.hpp"
#include "ledger/storage/ledger_failure.hpp"
#include "ledger/storage/sqlite_connection.hpp"

namespace velmora::ledger {

struct StoreConnection {
    std::filesystem::path file;
    LedgerOptions options;
    SqliteConnection connection;
    std::string_view work;  // what the store does, for its messages: "账本操作", "磅单操作"

    // Runs an operation, turning SQLite's failures into the ledger's errors.
    template <typename Operation>
    auto guarded(Operation&& operation) -> decltype(operation()) {
        try {
            return operation();
        } catch (const SqliteFailure& failure) {
            return ErrorFromSqlite(failure, file, options.busyTimeout);
        } catch (const std::bad_alloc&) {
            return LedgerError{LedgerErrorKind::Other,
                               "内存不足，" + std::string(work) + "未能完成。"};
        }
    }

    // A transaction left open by a rollback that failed is rolled back before the next write.
    void endLeftoverTransaction() {
        if (connection.inTransaction())
            connection.execute("ROLLBACK");
    }
};

}  // namespace velmora::ledger
