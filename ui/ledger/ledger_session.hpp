// The ledger as the windows use it: the file in the user's data folder, opened when first needed
// (the calculator reads and writes no file until a lot is recorded or the ledger is shown), with
// the local clock and the reasons for the operator.
#pragma once

#include <QString>
#include <optional>
#include <string_view>
#include <vector>

#include "ledger/storage/ledger_store.hpp"

namespace velmora {

// The ledger file: "ledger.sqlite3" in the user's data folder for Velmora (UserDataFolder).
QString DefaultLedgerFile();

// The local time as the ledger stores it: "YYYY-MM-DD HH:MM:SS".
QString LedgerTimeNow();

class LedgerSession {
  public:
    explicit LedgerSession(QString file = DefaultLedgerFile());

    const QString& file() const { return file_; }

    // Opens the file when it is not open yet: nothing, or the error that prevented it. A failed
    // opening is tried again at the next call.
    std::optional<ledger::LedgerError> open();

    // Each opens the ledger first when needed.
    ledger::LedgerResult<ledger::LotRecord> recordLot(const ledger::LotEntry& lot);
    ledger::LedgerResult<std::vector<ledger::LotRecord>> lotsBetween(std::string_view from,
                                                                     std::string_view to);
    ledger::LedgerResult<ledger::LotRecord> voidLot(std::string_view number,
                                                    std::string_view reason);

  private:
    QString file_;
    std::optional<ledger::LedgerStore> store_;
};

}  // namespace velmora
