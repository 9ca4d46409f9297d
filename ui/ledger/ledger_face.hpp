// The ledger as the calculator uses it, in one header: the lot the calculator shows, recording
// it (the record dialog, then the slip) and the ledger window.
#pragma once

#include <string>

#include "ledger/lot_record.hpp"
#include "ui/station/ledger_session.hpp"

class QWidget;

namespace velmora {

// The lot the calculator shows after one calculation (one press of "计算扣量及价款"): the texts
// of the fields that fed the result and of the four results as shown, in UTF-8 (the payment
// with its grouping and unit, "27,142.50元"; recordedAt and seller empty), and the number it
// was recorded under once it is. One calculation is recorded once at most.
struct ShownLot {
    ledger::LotEntry texts;
    std::string recordedAs;  // empty until recorded
};

// Records the shown lot in the ledger: the record dialog, owned by `owner`, with the figures,
// the seller, "打印结算单" and the paper; once the lot is stored, its slip when asked for. A
// lot recorded already is refused with a message that names its number and points to
// "补打结算单" in the ledger for another slip. True when the lot was recorded now.
bool RecordShownLot(QWidget* owner, LedgerSession& session, ShownLot& lot);

// The ledger window (收购台账) on today's lots, owned by `owner`, until it is closed.
void ShowLedger(QWidget* owner, LedgerSession& session);

// The station's backup settings (a second folder, the generations kept) read and handed to the
// session; values that cannot be used are replaced by their defaults and told in one "备份设置"
// box.
void LoadBackupSettings(LedgerSession& session);

// At start-up: when the ledger file is there and fails its check, the newest good backup is
// offered in its place, with how many lots since then it lacks; declined, nothing changes.
// When no backup is good, the operator is told so. Any other failure is left to the ledger's
// first use, as before.
void CheckLedgerAtStartUp(LedgerSession& session);

}  // namespace velmora
