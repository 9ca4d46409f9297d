// Reasons of the ledger's errors.
#include "ledger/storage/ledger_failure.hpp"

#include <sqlite3.h>

#include <string>

namespace velmora::ledger {
namespace {

// The meaning of a system error number, portably. On Windows SQLite gives the system's own
// error numbers (GetLastError's), which GCC's standard library before GCC 13 does not map to
// their meanings: those that name a full disk, a write-protected one or a refusal are mapped here.
std::error_condition Condition(int systemError) {
#ifdef _WIN32
    switch (systemError) {
        case 39:   // ERROR_HANDLE_DISK_FULL
        case 112:  // ERROR_DISK_FULL
            return std::make_error_condition(std::errc::no_space_on_device);
        case 19:  // ERROR_WRITE_PROTECT
            return std::make_error_condition(std::errc::read_only_file_system);
        case 5:  // ERROR_ACCESS_DENIED
            return std::make_error_condition(std::errc::permission_denied);
        default:
            break;
    }
#endif
    // Numbers not mapped above, and every number off Windows, take the standard library's mapping.
    // The 0 that ErrorFromSqlite passes for anything but an I/O failure matches none of the
    // std::errc values tested there.
    return std::system_category().default_error_condition(systemError);
}

// Whole seconds as "5", others as "0.2".
std::string SecondsText(std::chrono::milliseconds duration) {
    const long long ms = duration.count();
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        // Adding 1000 keeps the leading zeros of the fraction: for 50 ms, 1050 gives "050", then
        // "05" once the trailing zero is dropped, so the text is "0.05". Without it 50 ms would
        // read as "0.5".
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        // The remainder is not zero here, so for a positive duration a digit other than '0' stops
        // the loop before the string is empty.
        while (fraction.back() == '0')
            fraction.pop_back();
        text += "." + fraction;
    }
    return text;
}

LedgerError Make(LedgerErrorKind kind, std::string reason) {
    return LedgerError{kind, std::move(reason)};
}

LedgerError DiskFullError(const std::filesystem::path& file) {
    return Make(LedgerErrorKind::DiskFull,
                "磁盘空间不足，无法写入账本文件“" + PathText(file) + "”。");
}

// A refusal has no kind of its own: it is a CannotOpen error, told from the others of that kind
// only by its text.
LedgerError PermissionError(const std::filesystem::path& file) {
    return CannotOpenError(file, "没有权限");
}

}  // namespace

LedgerError ReadOnlyError(const std::filesystem::path& file) {
    return Make(LedgerErrorKind::ReadOnly,
                "账本文件“" + PathText(file) + "”不能写入：文件或它所在的磁盘是只读的。");
}

// In C++20 u8string() holds char8_t, which does not convert to std::string, so the bytes are
// copied one by one. path.string() would not do, since on Windows it need not be UTF-8.
std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The full stop is added here, so `cause` must come without one.
LedgerError CannotOpenError(const std::filesystem::path& file, std::string_view cause) {
    return Make(LedgerErrorKind::CannotOpen,
                "无法打开或建立账本文件“" + PathText(file) + "”：" + std::string(cause) + "。");
}

LedgerError CorruptError(const std::filesystem::path& file, std::string_view detail) {
    return Make(LedgerErrorKind::Corrupt, "账本文件“" + PathText(file) + "”已损坏或不是数据库（" +
                                              std::string(detail) + "）。文件未作任何改动。");
}

// Shares the kind Corrupt with a damaged file, so a caller that looks only at the kind cannot tell
// the two apart.
LedgerError NotALedgerError(const std::filesystem::path& file) {
    return Make(LedgerErrorKind::Corrupt, "文件“" + PathText(file) +
                                              "”是别的程序的数据库，不是本程序的账本。"
                                              "文件未作任何改动。");
}

LedgerError NewerVersionError(const std::filesystem::path& file, long long found, int known) {
    return Make(LedgerErrorKind::NewerVersion,
                "账本文件“" + PathText(file) + "”由更新版本的程序建立（格式 " +
                    std::to_string(found) + "，本程序只认得格式 " + std::to_string(known) +
                    " 及以前的），本程序不能使用它。文件未作任何改动。");
}

LedgerError OlderVersionUnconvertibleError(const std::filesystem::path& file,
                                           std::string_view detail) {
    return Make(LedgerErrorKind::Corrupt, "账本文件“" + PathText(file) +
                                              "”由旧版本的程序建立，无法转换为本版本的格式（" +
                                              std::string(detail) + "）。文件未作任何改动。");
}

LedgerError InvalidInputError(std::string reason) {
    return Make(LedgerErrorKind::InvalidInput, std::move(reason));
}

// The system's error number is tried first, then SQLite's primary code, because a full or
// read-only disk can surface as a bare I/O error whose code does not say so.
LedgerError ErrorFromSqlite(const SqliteFailure& failure, const std::filesystem::path& file,
                            std::chrono::milliseconds busyTimeout) {
    // SQLite keeps the system's error number of the last failed I/O call until the next one,
    // so it belongs to this failure only when this is an I/O failure.
    const int primary = failure.primaryCode();
    const bool ioFailure = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
    const std::error_condition system = Condition(ioFailure ? failure.systemError() : 0);
    if (ioFailure && failure.systemError() != 0) {
        if (system == std::errc::no_space_on_device)
            return DiskFullError(file);
        if (system == std::errc::read_only_file_system)
            return ReadOnlyError(file);
    }
    switch (primary) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            // The seconds are the limit passed in, not a measured wait: 200 ms gives "0.2".
            return Make(LedgerErrorKind::Busy,
                        "账本文件“" + PathText(file) + "”正被另一个运行中的程序使用，等了 " +
                            SecondsText(busyTimeout) + " 秒仍未空出。请稍后再试。");
        case SQLITE_FULL:
            return DiskFullError(file);
        case SQLITE_READONLY:
            return ReadOnlyError(file);
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return CorruptError(file, failure.what());
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return PermissionError(file);
        case SQLITE_CANTOPEN:
            // Only the permission cases are left to tell apart, as a full or read-only disk has
            // returned above. Otherwise SQLite's own message is the cause.
            if (system == std::errc::permission_denied ||
                system == std::errc::operation_not_permitted)
                return PermissionError(file);
            return CannotOpenError(file, failure.what());
        default:
            break;
    }
    // SQLITE_CANTOPEN has returned inside the switch, so this concerns SQLITE_IOERR alone.
    if (ioFailure &&
        (system == std::errc::permission_denied || system == std::errc::operation_not_permitted))
        return PermissionError(file);
    // The number is kept in the text because codes of many sorts end here, I/O errors with no
    // recognised system number among them.
    return Make(LedgerErrorKind::Other, "账本文件“" + PathText(file) + "”出错：" + failure.what() +
                                            "（SQLite 代码 " + std::to_string(failure.code()) +
                                            "）。");
}

// `file` is the ledger named in each reason, `folder` the part of its path that failed.
LedgerError ErrorFromFileSystem(const std::error_code& error, const std::filesystem::path& file,
                                const std::filesystem::path& folder) {
    const std::error_condition condition = error.default_error_condition();
    if (condition == std::errc::read_only_file_system)
        return ReadOnlyError(file);
    if (condition == std::errc::no_space_on_device)
        return DiskFullError(file);
    if (condition == std::errc::permission_denied ||
        condition == std::errc::operation_not_permitted)
        return CannotOpenError(file, "没有权限在“" + PathText(folder) + "”中建立文件");
    // Either condition means that something other than a folder stands where one is needed.
    if (condition == std::errc::not_a_directory || condition == std::errc::file_exists)
        return CannotOpenError(file, "路径中的“" + PathText(folder) + "”不是文件夹");
    // An error_code that holds no error would also end here, so call this only after a failure.
    return CannotOpenError(file,
                           "文件夹“" + PathText(folder) + "”无法建立（" + error.message() + "）");
}

}  // namespace velmora::ledger
