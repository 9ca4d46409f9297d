#include "ui/ledger/ledger_backups.hpp"

#include <QMessageBox>

#include "ui/ledger/ledger_session.hpp"
#include "ui/platform/gbk.hpp"

namespace velmora {

void ReportBackupFailure(LedgerSession& session, const QString& when,
                         const ledger::LedgerError& error) {
    if (!session.firstBackupFailureOfKind(error.kind))
        return;
    // No owner, as the calculator's own boxes, so that no window's style sheet is on it.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("备份"),
                    when + QStringLiteral("\n") + FromUtf8(error.reason) +
                        QStringLiteral("\n（同样的原因在本次运行中不再提示。）"),
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("备份失败"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void BackUpAfterLot(LedgerSession& session) {
    if (const auto error = session.backUpAfterLot())
        ReportBackupFailure(session, QStringLiteral("本批已记录，但自动备份未能完成。"), *error);
}

void BackUpOnClosing(LedgerSession& session) {
    if (const auto error = session.backUpOnClosing())
        ReportBackupFailure(session, QStringLiteral("账本已保存，但关闭前的备份未能完成。"),
                            *error);
}

void WatchClosing(LedgerSession& session) {
    session.watchClosing([&session] { BackUpOnClosing(session); });
}

}  // namespace velmora
