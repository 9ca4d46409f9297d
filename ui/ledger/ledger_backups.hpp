// The ledger's automatic backups as the operator meets them: taken after the first lot of a day
// and on closing the program, a failure told once for each reason in a run, and never in the
// way of recording (the lot is committed before the backup is tried).
#pragma once

#include <QString>

#include "ledger/ledger_error.hpp"
#include "ledger/storage/backup_contents.hpp"
#include "ledger/storage/ledger_backup.hpp"
#include "ui/station/ledger_session.hpp"

class QWidget;

namespace velmora {

// Tells the operator that an automatic backup failed, `when` first ("本批已记录，但自动备份未能
// 完成。"), then the reason; only the first failure of each kind and place in a run shows its
// box. A failure in the second folder names that folder ("备份到第二备份文件夹未能完成。").
void ReportBackupFailure(LedgerSession& session, const QString& when, BackupPlace place,
                         const ledger::LedgerError& error);
void ReportBackupFailures(LedgerSession& session, const QString& when,
                          const BackupFailures& failures);

// What a backup holds, for the operator: its time, its lots and their exact totals, one line
// each ("备份时间：…\n批次：2\n…").
QString BackupSummary(const ledger::BackupContents& contents);

// After a lot is recorded: the day's first backup after a lot (LedgerSession::backUpAfterLot),
// a failure reported.
void BackUpAfterLot(LedgerSession& session);

// The backup on closing: from the first use of the ledger in a run, the program's closing
// (QCoreApplication::aboutToQuit) takes a backup, a failure reported.
void BackUpOnClosing(LedgerSession& session);
void WatchClosing(LedgerSession& session);

}  // namespace velmora
