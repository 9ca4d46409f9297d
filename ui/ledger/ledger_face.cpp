#include "ui/ledger/ledger_face.hpp"

#include <QDate>
#include <QMessageBox>

#include "ui/documents/settlement_slip.hpp"
#include "ui/ledger/ledger_backups.hpp"
#include "ui/ledger/ledger_window.hpp"
#include "ui/ledger/record_lot_dialog.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/platform/window_frame.hpp"

namespace velmora {

bool RecordShownLot(QWidget* owner, LedgerSession& session, ShownLot& lot) {
    if (!lot.recordedAs.empty()) {
        // The calculator's own message box: no owner, so that its style sheet stays off it.
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("信息："),
                        QStringLiteral("本批已经记录，编号 %1，不再重复记录。\n"
                                       "如需再打一张结算单，请在收购台账中选中这一批，"
                                       "按“补打结算单”。")
                            .arg(FromUtf8(lot.recordedAs)),
                        QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        return false;
    }
    // Like the price list, the ledger's windows are owned by the calculator without being its
    // child widgets, so that the calculator's style sheet stays off them.
    RecordLotDialog dialog(lot.texts, session);
    SetOwnerWindow(&dialog, owner);
    if (dialog.exec() != QDialog::Accepted || !dialog.recorded())
        return false;
    lot.recordedAs = dialog.recorded()->number;
    WatchClosing(session);
    if (dialog.printSlip())
        PrintSettlementSlip(*dialog.recorded(), dialog.paper(), false, nullptr);
    // The lot is committed: the day's first backup after a lot only now, its failure only told.
    BackUpAfterLot(session);
    return true;
}

void ShowLedger(QWidget* owner, LedgerSession& session) {
    WatchClosing(session);
    LedgerWindow window(session);
    SetOwnerWindow(&window, owner);
    window.showDays(QDate::currentDate(), QDate::currentDate());
    window.exec();
}

}  // namespace velmora
