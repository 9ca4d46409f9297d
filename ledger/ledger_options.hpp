// How the ledger file is used: the settings every opening of it takes.
#pragma once

#include <chrono>

namespace velmora::ledger {

struct LedgerOptions {
    // How long an operation waits for another running copy that holds the file locked before
    // it gives up with LedgerErrorKind::Busy.
    std::chrono::milliseconds busyTimeout{5000};
};

}  // namespace velmora::ledger
