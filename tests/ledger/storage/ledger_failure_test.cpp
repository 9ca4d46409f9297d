// How SQLite's failures are named to the operator.
#include "ledger/storage/ledger_failure.hpp"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

namespace velmora::ledger {
namespace {

// The system's error numbers as SQLite reports them: errno, or on Windows GetLastError's.
#ifdef _WIN32
constexpr int kNoSpace = 112;      // ERROR_DISK_FULL
constexpr int kReadOnlyDisk = 19;  // ERROR_WRITE_PROTECT
constexpr int kNoPermission = 5;   // ERROR_ACCESS_DENIED
constexpr int kIoError = 30;       // ERROR_READ_FAULT
#else
constexpr int kNoSpace = ENOSPC;
constexpr int kReadOnlyDisk = EROFS;
constexpr int kNoPermission = EACCES;
// Stands for an I/O failure that has nothing to do with space, write protection or permission, so
// it must end up as Other with SQLite's own text.
constexpr int kIoError = EIO;
#endif

// The expected part of the reason is a std::string rather than a pointer because the last case
// builds its text at run time from the result code.
struct FailureCase {
    const char* name;
    int code;         // SQLite's extended result code
    int systemError;  // the system's error number
    LedgerErrorKind kind;
    std::string inReason;  // a part of the reason
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c) {
    return out << c.name;
}

class ErrorFromSqliteTable : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ErrorFromSqliteTable, KindAndReason) {
    const FailureCase& c = GetParam();
    const std::filesystem::path file = "/data/Velmora/ledger.sqlite3";
    // The failure is put together by hand, so no database is opened and the path need not exist.
    // The 2500 milliseconds are the waiting time that the busy case expects to read as 2.5
    // seconds.
    const LedgerError error = ErrorFromSqlite(SqliteFailure(c.code, c.systemError, "sqlite says"),
                                              file, std::chrono::milliseconds(2500));
    EXPECT_EQ(error.kind, c.kind);
    EXPECT_NE(error.reason.find(c.inReason), std::string::npos) << error.reason;
    // Checked for each case, whatever its kind: the operator must be able to see which file is
    // meant.
    EXPECT_NE(error.reason.find(file.string()), std::string::npos) << error.reason;
}

// The same system error is paired with different codes to show when it counts. No space left turns
// a failed write into DiskFull but leaves SQLITE_BUSY as Busy. An extended code holds its primary
// code in the low byte: SQLITE_BUSY_RECOVERY is 261, and 261 & 0xFF is 5, SQLITE_BUSY, so it must
// get the same kind. Failures without a kind of their own become Other, and their reason must
// still carry SQLite's message or, in the last case, the numeric code.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorFromSqliteTable,
    ::testing::Values(
        FailureCase{"full", SQLITE_FULL, 0, LedgerErrorKind::DiskFull, "磁盘空间不足"},
        FailureCase{"write_no_space", SQLITE_IOERR_WRITE, kNoSpace, LedgerErrorKind::DiskFull,
                    "磁盘空间不足"},
        FailureCase{"shared_memory_no_space", SQLITE_IOERR_SHMSIZE, kNoSpace,
                    LedgerErrorKind::DiskFull, "磁盘空间不足"},
        FailureCase{"write_read_only_disk", SQLITE_IOERR_WRITE, kReadOnlyDisk,
                    LedgerErrorKind::ReadOnly, "只读"},
        FailureCase{"read_only", SQLITE_READONLY, 0, LedgerErrorKind::ReadOnly, "只读"},
        FailureCase{"read_only_log_index", SQLITE_READONLY_CANTINIT, 0, LedgerErrorKind::ReadOnly,
                    "只读"},
        FailureCase{"busy", SQLITE_BUSY, 0, LedgerErrorKind::Busy, "等了 2.5 秒"},
        FailureCase{"busy_in_recovery", SQLITE_BUSY_RECOVERY, 0, LedgerErrorKind::Busy,
                    "另一个运行中的程序"},
        FailureCase{"locked", SQLITE_LOCKED, 0, LedgerErrorKind::Busy, "另一个运行中的程序"},
        // SQLite keeps the error number of an earlier failed I/O call: it says nothing about a
        // failure that is not one.
        FailureCase{"busy_after_an_earlier_full_disk", SQLITE_BUSY, kNoSpace, LedgerErrorKind::Busy,
                    "另一个运行中的程序"},
        FailureCase{"constraint_after_an_earlier_read_only_disk", SQLITE_CONSTRAINT_UNIQUE,
                    kReadOnlyDisk, LedgerErrorKind::Other, "sqlite says"},
        FailureCase{"not_a_database", SQLITE_NOTADB, 0, LedgerErrorKind::Corrupt, "已损坏"},
        FailureCase{"corrupt_index", SQLITE_CORRUPT_INDEX, 0, LedgerErrorKind::Corrupt,
                    "未作任何改动"},
        FailureCase{"cannot_open_no_permission", SQLITE_CANTOPEN, kNoPermission,
                    LedgerErrorKind::CannotOpen, "没有权限"},
        FailureCase{"cannot_open_other", SQLITE_CANTOPEN, ENOENT, LedgerErrorKind::CannotOpen,
                    "sqlite says"},
        FailureCase{"read_error", SQLITE_IOERR_READ, kIoError, LedgerErrorKind::Other,
                    "sqlite says"},
        FailureCase{"constraint", SQLITE_CONSTRAINT_CHECK, 0, LedgerErrorKind::Other,
                    std::to_string(SQLITE_CONSTRAINT_CHECK)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::ledger
