// The owning layer over SQLite's C library.
#include "ledger/storage/sqlite_connection.hpp"

#include <climits>
#include <string>
#include <system_error>

namespace velmora::ledger {

// Wraps SQLite's C calls so that handles are released by their owners and failures surface as
// SqliteFailure. A connection comes from open or openToRead; prepare makes statements from it,
// which are bound, stepped and then read column by column. ThrowSqliteFailure builds the exception
// from the connection's error state, so it has to run before another call on that connection
// changes it. WriteTransaction brackets a group of writes and rolls them back unless commit
// succeeded, while CopyDatabase and CheckReport work on a whole database.
SqliteFailure::SqliteFailure(int code, int systemError, const std::string& message)
    : std::runtime_error(message), code_(code), systemError_(systemError) {}

void ThrowSqliteFailure(sqlite3* db, int code) {
    // sqlite3_open_v2 leaves a null handle when it cannot allocate one; the text then has to come
    // from the code alone.
    if (db == nullptr)
        throw SqliteFailure(code, 0, sqlite3_errstr(code));
    // The connection's extended code when it belongs to this failure.
    const int extended = sqlite3_extended_errcode(db);
    // The low byte holds the primary code. For code 10 and extended 778 (3 * 256 + 10) the low
    // bytes agree and 778 is reported; if the connection holds 0 instead, 10 is kept.
    const int reported = (extended & 0xFF) == (code & 0xFF) ? extended : code;
    // The exception copies the message, whose buffer belongs to SQLite and would not outlast a
    // connection closed during unwinding.
    throw SqliteFailure(reported, sqlite3_system_errno(db), sqlite3_errmsg(db));
}

// ---- Connection ----

void SqliteConnection::Closer::operator()(sqlite3* db) const noexcept {
    // sqlite3_close_v2 returns SQLITE_OK for any valid handle: what is still open (a statement
    // that outlives its connection) is closed when it ends. Any open transaction is rolled back.
    const int code = sqlite3_close_v2(db);
    static_cast<void>(code);
}

SqliteConnection SqliteConnection::open(const std::filesystem::path& path, Missing missing) {
    // SQLite takes file names as UTF-8 on every platform. The local string keeps the bytes alive
    // for the call.
    const std::u8string name = path.u8string();
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file makes the open fail instead of leaving a new,
    // empty database behind.
    const int flags = SQLITE_OPEN_READWRITE | (missing == Missing::Create ? SQLITE_OPEN_CREATE : 0);
    const int code =
        sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &db, flags, nullptr);
    SqliteConnection connection(db);  // the handle is owned, and closed, also after a failure
    if (code != SQLITE_OK)
        ThrowSqliteFailure(db, code);
    if (const int result = sqlite3_extended_result_codes(db, 1); result != SQLITE_OK)
        ThrowSqliteFailure(db, result);
    return connection;
}

SqliteConnection SqliteConnection::openToRead(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path log = path;
    log += "-wal";
    // An immutable open ignores any log, so it is chosen only when the log is known to be absent.
    // If the look-up itself fails, error is set and the read-only mode is used.
    const bool immutable = !std::filesystem::exists(log, error) && !error;
    // A URI, with the characters that would end the path escaped.
    std::string uri = "file:";
    for (const char8_t c : path.generic_u8string()) {
        // An unescaped '%' would make SQLite decode the two characters after it. '#' is 0x23, so
        // its halves 2 and 3 give "%23". Bytes of multi-byte UTF-8 characters are all above 0x7F
        // and never match.
        if (c == u8'%' || c == u8'?' || c == u8'#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(c >> 4) & 0xF];
            uri += kHex[c & 0xF];
        } else {
            uri += static_cast<char>(c);
        }
    }
    uri += immutable ? "?immutable=1" : "?mode=ro";
    sqlite3* db = nullptr;
    // SQLITE_OPEN_URI makes SQLite parse the "file:" name and its query part; otherwise it could
    // be taken as a plain file name.
    const int code =
        sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    SqliteConnection connection(db);
    if (code != SQLITE_OK)
        ThrowSqliteFailure(db, code);
    if (const int result = sqlite3_extended_result_codes(db, 1); result != SQLITE_OK)
        ThrowSqliteFailure(db, result);
    return connection;
}

void SqliteConnection::execute(std::string_view sql) {
    // sqlite3_exec reads up to a terminating NUL, which a string_view does not promise. It stops
    // at the first failing statement; the earlier ones keep their effect unless a transaction
    // around them is rolled back.
    const std::string text(sql);
    const int code = sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        ThrowSqliteFailure(db_.get(), code);
}

// Compiles the first statement in the text only; anything after it is ignored, as no tail pointer
// is asked for.
SqliteStatement SqliteConnection::prepare(std::string_view sql) {
    if (sql.size() > static_cast<std::size_t>(INT_MAX))
        throw SqliteFailure(SQLITE_TOOBIG, 0, "statement too long");
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()),
                                        &statement, nullptr);
    SqliteStatement owned(db_.get(), statement);
    if (code != SQLITE_OK)
        ThrowSqliteFailure(db_.get(), code);
    // Text with nothing but blanks or comments compiles without an error to a null statement,
    // which could not be stepped.
    if (statement == nullptr)
        throw SqliteFailure(SQLITE_MISUSE, 0, "empty statement");
    return owned;
}

std::int64_t SqliteConnection::queryInteger(std::string_view sql) {
    SqliteStatement statement = prepare(sql);
    if (!statement.step())
        throw SqliteFailure(SQLITE_ERROR, 0, "no row: " + std::string(sql));
    const std::int64_t value = statement.columnInteger(0);
    // Running to the end lets a later error surface as an exception and finishes the read.
    while (statement.step()) {
    }
    return value;
}

std::string SqliteConnection::queryText(std::string_view sql) {
    SqliteStatement statement = prepare(sql);
    if (!statement.step())
        throw SqliteFailure(SQLITE_ERROR, 0, "no row: " + std::string(sql));
    std::string value = statement.columnText(0);
    while (statement.step()) {
    }
    return value;
}

void SqliteConnection::setBusyTimeout(int milliseconds) {
    if (const int code = sqlite3_busy_timeout(db_.get(), milliseconds); code != SQLITE_OK)
        ThrowSqliteFailure(db_.get(), code);
}

void SqliteConnection::setCheckpointOnClose(bool allowed) {
    // The SQLite option is the negative of the argument: allowed gives 0, not allowed gives 1. The
    // null is typed because this variadic function expects an int pointer there.
    const int code = sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, allowed ? 0 : 1,
                                       static_cast<int*>(nullptr));
    if (code != SQLITE_OK)
        ThrowSqliteFailure(db_.get(), code);
}

bool SqliteConnection::readOnly() const {
    // The call gives -1 for an unknown database name, so only an exact 1 counts as read-only.
    return sqlite3_db_readonly(db_.get(), "main") == 1;
}

bool SqliteConnection::inTransaction() const {
    // Autocommit is off between BEGIN and its end. SQLite turns it on again when an error makes it
    // roll back by itself, which ~WriteTransaction relies on.
    return sqlite3_get_autocommit(db_.get()) == 0;
}

std::int64_t SqliteConnection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_.get());
}

int SqliteConnection::changes() const {
    return sqlite3_changes(db_.get());
}

// ---- Statement ----

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* statement) const noexcept {
    // sqlite3_finalize repeats the error of the statement's last step, which Step() has
    // already reported; it cannot fail on its own.
    const int code = sqlite3_finalize(statement);
    static_cast<void>(code);
}

void SqliteStatement::bind(int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        throw SqliteFailure(SQLITE_TOOBIG, 0, "text too long");
    // An empty text is bound as '' and never as NULL, whatever its data pointer.
    const char* data = text.empty() ? "" : text.data();
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so callers may bind
    // temporaries.
    const int code = sqlite3_bind_text(statement_.get(), index, data, static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT);
    if (code != SQLITE_OK)
        ThrowSqliteFailure(db_, code);
}

void SqliteStatement::bind(int index, std::int64_t value) {
    const int code = sqlite3_bind_int64(statement_.get(), index, value);
    if (code != SQLITE_OK)
        ThrowSqliteFailure(db_, code);
}

// An INSERT or UPDATE without RETURNING gives false on its first step. Any other outcome, such as
// a busy database or a broken constraint, throws.
bool SqliteStatement::step() {
    const int code = sqlite3_step(statement_.get());
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    ThrowSqliteFailure(db_, code);
}

std::string SqliteStatement::columnText(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_.get(), column);
    // SQL NULL comes back as an empty string; columnIsNull tells the two apart. A null pointer for
    // another type is treated as lack of memory.
    if (text == nullptr) {
        if (sqlite3_column_type(statement_.get(), column) == SQLITE_NULL)
            return {};
        ThrowSqliteFailure(db_, SQLITE_NOMEM);
    }
    // The size is asked for after the text, so it counts the bytes of the UTF-8 form just
    // produced, embedded NULs included.
    const int size = sqlite3_column_bytes(statement_.get(), column);
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

std::int64_t SqliteStatement::columnInteger(int column) const {
    return sqlite3_column_int64(statement_.get(), column);
}

bool SqliteStatement::columnIsNull(int column) const {
    return sqlite3_column_type(statement_.get(), column) == SQLITE_NULL;
}

void SqliteStatement::reset() {
    // sqlite3_reset repeats the last step's error, already reported by Step(); a statement
    // that has run to its end or failed is ready again either way.
    const int code = sqlite3_reset(statement_.get());
    static_cast<void>(code);
}

// ---- Write transaction ----

WriteTransaction::WriteTransaction(SqliteConnection& connection) : connection_(connection) {
    // If this throws, the object was never constructed and its destructor does not run, so no
    // ROLLBACK is tried for a transaction that did not begin.
    connection_.execute("BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
    if (done_ || !connection_.inTransaction())
        return;  // committed, or already rolled back by SQLite after a failed write
    // A rollback that fails leaves the transaction open; the store finds it before its next
    // write and reports that instead.
    const int code = sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    static_cast<void>(code);
}

void WriteTransaction::commit() {
    connection_.execute("COMMIT");
    // Set only after COMMIT succeeded; when it throws, the destructor still rolls back whatever is
    // open.
    done_ = true;
}

void CopyDatabase(SqliteConnection& source, SqliteConnection& destination) {
    sqlite3_backup* backup =
        sqlite3_backup_init(destination.handle(), "main", source.handle(), "main");
    // sqlite3_backup_init leaves its error in the destination connection, whichever side caused
    // it.
    if (backup == nullptr)
        ThrowSqliteFailure(destination.handle(), sqlite3_errcode(destination.handle()));
    const int step = sqlite3_backup_step(backup, -1);
    // Must run whatever the step returned, as it releases the backup object.
    const int finish = sqlite3_backup_finish(backup);  // reports the step's failure too
    // A busy or locked step is not repeated by finish, which then returns SQLITE_OK; the step's
    // own code is thrown in that case.
    if (step != SQLITE_DONE)
        ThrowSqliteFailure(destination.handle(), finish != SQLITE_OK ? finish : step);
    if (finish != SQLITE_OK)
        ThrowSqliteFailure(destination.handle(), finish);
}

void CopyDatabaseFile(const std::filesystem::path& source, const std::filesystem::path& destination,
                      int busyTimeoutMillis) {
    SqliteConnection from = SqliteConnection::open(source, SqliteConnection::Missing::Fail);
    SqliteConnection to = SqliteConnection::open(destination);
    from.setBusyTimeout(busyTimeoutMillis);
    to.setBusyTimeout(busyTimeoutMillis);
    CopyDatabase(from, to);
}

std::string CheckReport(SqliteConnection& connection, std::string_view pragma) {
    SqliteStatement check = connection.prepare("PRAGMA " + std::string(pragma) + "(5)");
    std::string report;
    while (check.step()) {
        if (!report.empty())
            report += "; ";
        report += check.columnText(0);
    }
    return report;
}

}  // namespace velmora::ledger
