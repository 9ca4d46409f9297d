// A thin owning layer over SQLite's C library: a connection, its prepared statements and a
// write transaction. Every return code is checked; a failure is thrown as SqliteFailure, which
// the ledger store turns into a LedgerError at its boundary.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora::ledger {

// A failed SQLite call.
class SqliteFailure : public std::runtime_error {
  public:
    SqliteFailure(int code, int systemError, const std::string& message);
    // SQLite's extended result code (SQLITE_FULL, SQLITE_IOERR_WRITE, ...).
    int code() const { return code_; }
    int primaryCode() const { return code_ & 0xFF; }
    // The operating system's error number behind an I/O failure, or 0.
    int systemError() const { return systemError_; }

  private:
    int code_;
    int systemError_;
};

// Throws the connection's current error (message, system error number) for `code`.
[[noreturn]] void ThrowSqliteFailure(sqlite3* db, int code);

class SqliteStatement;

class SqliteConnection {
  public:
    enum class Missing { Create, Fail };

    // Opens (and, when missing and asked to, creates) the database file for reading and
    // writing. SQLite falls back to reading only when the file cannot be written; readOnly()
    // tells.
    static SqliteConnection open(const std::filesystem::path& path,
                                 Missing missing = Missing::Create);
    // Opens an existing file for reading only, so that nothing is ever written to it or made
    // beside it: with no write-ahead log beside the file, as immutable (no locks, no "-shm");
    // with one, read-only with the log read as well.
    static SqliteConnection openToRead(const std::filesystem::path& path);

    SqliteConnection(SqliteConnection&&) noexcept = default;
    SqliteConnection& operator=(SqliteConnection&&) noexcept = default;
    ~SqliteConnection() = default;

    // Runs statements that return no rows of interest, one after another.
    void execute(std::string_view sql);
    SqliteStatement prepare(std::string_view sql);
    // The single integer that a statement such as "PRAGMA user_version" returns.
    std::int64_t queryInteger(std::string_view sql);
    std::string queryText(std::string_view sql);

    void setBusyTimeout(int milliseconds);
    // Whether closing the connection may copy the write-ahead log into the database file.
    // Switched off while a file is being checked, so that refusing it never writes to it.
    void setCheckpointOnClose(bool allowed);
    bool readOnly() const;
    bool inTransaction() const;
    std::int64_t lastInsertRowId() const;
    int changes() const;

    sqlite3* handle() const { return db_.get(); }
    // Closes the connection (as its end does); nothing but isOpen and assigning another
    // connection to it may follow.
    void close() { db_.reset(); }
    bool isOpen() const { return db_ != nullptr; }

  private:
    struct Closer {
        void operator()(sqlite3* db) const noexcept;
    };
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    std::unique_ptr<sqlite3, Closer> db_;
};

class SqliteStatement {
  public:
    SqliteStatement(SqliteStatement&&) noexcept = default;
    SqliteStatement& operator=(SqliteStatement&&) noexcept = default;
    ~SqliteStatement() = default;

    // Parameters are numbered from 1.
    void bind(int index, std::string_view text);
    void bind(int index, std::int64_t value);
    // Moves to the next row: true when a row is there, false when the statement is done.
    bool step();
    // Columns are numbered from 0.
    std::string columnText(int column) const;
    std::int64_t columnInteger(int column) const;
    bool columnIsNull(int column) const;
    // Back to the start, bindings kept.
    void reset();

  private:
    friend class SqliteConnection;
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

// BEGIN IMMEDIATE: the write lock is taken at once (waiting up to the busy timeout), so that
// reading and writing inside happen under it. Rolled back unless Commit() returned.
class WriteTransaction {
  public:
    explicit WriteTransaction(SqliteConnection& connection);
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    ~WriteTransaction();

    void commit();

  private:
    SqliteConnection& connection_;
    bool done_ = false;
};

// Copies every page of `source` into `destination` through the online backup API in one step:
// a read transaction on the source for the whole copy (other connections go on writing in WAL
// mode), one write transaction on the destination, committed at the end or rolled back on any
// failure.
void CopyDatabase(SqliteConnection& source, SqliteConnection& destination);
// The same between two files, each opened for the copy with the busy timeout given: `source`
// must exist, `destination` is made when missing.
void CopyDatabaseFile(const std::filesystem::path& source, const std::filesystem::path& destination,
                      int busyTimeoutMillis);

// Every row of a checking pragma ("quick_check", "integrity_check"), at most five problems:
// "ok" alone when the file is sound, else the problems found, joined by "; ".
std::string CheckReport(SqliteConnection& connection, std::string_view pragma);

}  // namespace velmora::ledger
