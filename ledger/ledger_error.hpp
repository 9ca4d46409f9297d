// What went wrong in the ledger, with a Chinese reason for the operator, and the result type
// the ledger's operations return.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace velmora::ledger {

enum class LedgerErrorKind {
    CannotOpen,     // the file or its folder cannot be opened or made (missing, no permission)
    ReadOnly,       // the file, its folder or its disk does not allow writing
    Busy,           // another running copy held the ledger locked for longer than the timeout
    Corrupt,        // damaged, not a database, or not a ledger of this program: left untouched
    DiskFull,       // no room left on the disk while writing
    NewerVersion,   // made by a newer version of the program: left untouched
    InvalidInput,   // a time, number, figure or reason the ledger does not accept
    NotFound,       // no lot with that number or id
    AlreadyVoided,  // the lot was voided before
    Other,          // anything else; the reason carries SQLite's own message
};

struct LedgerError {
    LedgerErrorKind kind = LedgerErrorKind::Other;
    // UTF-8, one sentence or two, naming the cause (and the file where it matters), fit for a
    // message box: "磁盘空间不足，无法写入账本文件：…".
    std::string reason;
};

// Either a value or the error that prevented it.
template <typename T>
class LedgerResult {
  public:
    LedgerResult(T value) : value_(std::move(value)) {}
    LedgerResult(LedgerError error) : error_(std::move(error)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    // Only when not ok().
    const LedgerError& error() const { return error_; }

  private:
    std::optional<T> value_;
    LedgerError error_;
};

}  // namespace velmora::ledger
