/*
 * Runs the session's backups after a lot and on closing, tells the user about failures, and
 * describes a backup in words. Both backup calls return a failure per place, which
 * ReportBackupFailures passes on one at a time; the session decides whether that kind of failure
 * was already told.
 */
#include "ui/ledger/ledger_backups.hpp"

#include <QMessageBox>
#include <QStringList>

#include "ui/ledger/ledger_table.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/station/ledger_session.hpp"

namespace velmora {

void ReportBackupFailure(LedgerSession& session, const QString& when, BackupPlace place,
                         const ledger::LedgerError& error) {
    // Place and kind are asked about together, so a kind already reported for one folder can still
    // be reported for the other.
    if (!session.firstBackupFailureOfKind(place, error.kind))
        return;
    const QString where = place == BackupPlace::SecondFolder
                              ? QStringLiteral("备份到第二备份文件夹未能完成。\n")
                              : QString();
    // No owner, as the calculator's own boxes, so that no window's style sheet is on it.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("备份"),
                    when + QStringLiteral("\n") + where + FromUtf8(error.reason) +
                        QStringLiteral("\n（同样的原因在本次运行中不再提示。）"),
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("备份失败"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

// The two places are independent: none, one or both may have failed, and two failures give two
// boxes in turn, the one beside the ledger first.
void ReportBackupFailures(LedgerSession& session, const QString& when,
                          const BackupFailures& failures) {
    if (failures.besideLedger)
        ReportBackupFailure(session, when, BackupPlace::BesideLedger, *failures.besideLedger);
    if (failures.secondFolder)
        ReportBackupFailure(session, when, BackupPlace::SecondFolder, *failures.secondFolder);
}

void BackUpAfterLot(LedgerSession& session) {
    ReportBackupFailures(session, QStringLiteral("本批已记录，但自动备份未能完成。"),
                         session.backUpAfterLot());
}

void BackUpOnClosing(LedgerSession& session) {
    ReportBackupFailures(session, QStringLiteral("账本已保存，但关闭前的备份未能完成。"),
                         session.backUpOnClosing());
}

void WatchClosing(LedgerSession& session) {
    // The session keeps this callback and the callback refers back to the same session, so the
    // reference must not be used beyond the session's life.
    session.watchClosing([&session] { BackUpOnClosing(session); });
}

QString BackupSummary(const ledger::BackupContents& contents) {
    const QStringList row = LedgerTotalsTexts(contents.totals);
    const QStringList headings = LedgerHeadings();
    // The first line is the totals row's text from the time column; each field below adds a line
    // of heading, colon and value. Headings and row share the same column index, so both lists
    // must keep the same order.
    QString totals = row[ColumnIndex(kTimeColumn)];
    using enum ledger::LotField;
    for (const ledger::LotField field : {Gross, NetBefore, Deduction, NetAfter, Payment}) {
        const int c = ColumnIndex(FieldColumn(field));
        totals += QStringLiteral("\n") + headings[c] + QStringLiteral("：") + row[c];
    }
    const QString time = contents.takenAt.empty() ? QStringLiteral("（文件名中没有时间）")
                                                  : FromUtf8(contents.takenAt);
    return QStringLiteral("备份时间：%1\n批次：%2\n%3")
        .arg(time)
        .arg(contents.lots.size())
        .arg(totals);
}

}  // namespace velmora
