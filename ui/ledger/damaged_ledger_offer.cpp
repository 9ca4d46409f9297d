// The start-up check of the ledger file and the offer of a backup for a damaged one.
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include "ui/ledger/ledger_backups.hpp"
#include "ui/ledger/ledger_face.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/station/ledger_session.hpp"

namespace velmora {
namespace {

// No value and zero are different answers: without a value the number of lost lots is unknown and
// the user must compare the settlement slips, while zero means that the readable lots are all in
// the backup.
QString LotsSinceText(const std::optional<std::int64_t>& lotsSince) {
    if (!lotsSince) {
        return QStringLiteral(
            "损坏的账本已读不出批次，不知道这个备份之后又记录了多少批："
            "请对照这个备份时间以后的结算单。");
    }
    if (*lotsSince == 0)
        return QStringLiteral("损坏的账本中读得出的批次都在这个备份里。");
    return QStringLiteral("损坏的账本中有 %1 批是这个备份之后记录的，不在备份里。").arg(*lotsSince);
}

// A box with no owner, as the calculator's own boxes, so that no window's style sheet is on it.
void Tell(QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace

void CheckLedgerAtStartUp(LedgerSession& session) {
    if (!session.fileExists())
        return;  // nothing recorded yet: the file is made at the first lot
    // Opening is itself the check. Success and errors of other kinds both end here without a
    // message, because replacing the file is offered only for a corrupt ledger.
    const std::optional<ledger::LedgerError> error = session.open();
    if (!error || error->kind != ledger::LedgerErrorKind::Corrupt)
        return;
    // The reason names the file and says that it was left as it was.
    const QString damaged = FromUtf8(error->reason);
    const std::optional<ledger::GoodBackup> good = session.newestGoodBackup();
    // Without a good backup there is nothing to choose, so the box only informs and the function
    // ends without asking for a replacement.
    if (!good) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("账本损坏"),
                        damaged + QStringLiteral("\n\n备份文件夹中没有完好的备份可以用来恢复。"
                                                 "损坏的账本未作改动，请保留它并与技术人员联系。"),
                        QMessageBox::Ok);
        box.setObjectName(QStringLiteral("账本损坏"));
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        return;
    }
    // Counted before the ledger is replaced, and used in both the question and the closing
    // message. If the backup ends with lot 120 and the damaged file still yields 121 to 123, the
    // count is 3.
    const std::optional<std::int64_t> lotsSince =
        session.lotsAfter(ledger::LastLotId(good->contents.lots));
    QMessageBox ask(QMessageBox::Warning, QStringLiteral("账本损坏"),
                    damaged + QStringLiteral("\n\n可以用最新的完好备份代替它：\n") +
                        BackupSummary(good->contents) + QStringLiteral("\n\n") +
                        LotsSinceText(lotsSince) +
                        QStringLiteral("\n恢复后，请根据结算单把这个备份之后的批次重新记录。"
                                       "\n损坏的账本不作修复，原样另存到备份文件夹中。"
                                       "\n\n用这个备份恢复账本吗？"),
                    QMessageBox::Yes | QMessageBox::No);
    ask.setObjectName(QStringLiteral("账本损坏"));
    ask.setWindowModality(Qt::ApplicationModal);
    ask.button(QMessageBox::Yes)->setText(QStringLiteral("用备份恢复"));
    ask.button(QMessageBox::No)->setText(QStringLiteral("暂不恢复"));
    // Enter therefore does not start the restore. Escape or closing the box also counts as No,
    // being the only button with that role, and the function then returns without replacing
    // anything.
    ask.setDefaultButton(QMessageBox::No);
    if (ask.exec() != QMessageBox::Yes)
        return;
    // The path passes as UTF-16, so Chinese folder names survive whatever the local code page is.
    // On success the result is the path under which the damaged ledger was kept.
    const auto kept =
        session.replaceDamagedLedger(QString::fromStdU16String(good->backup.file.u16string()));
    if (!kept) {
        Tell(QMessageBox::Critical, QStringLiteral("错误"), FromUtf8(kept.error().reason));
        return;
    }
    QString done = QStringLiteral("已用 %1 的备份恢复账本。\n损坏的账本已原样另存为：\n%2")
                       .arg(FromUtf8(good->backup.takenAt),
                            QDir::toNativeSeparators(QString::fromStdU16String(kept->u16string())));
    // Zero adds no reminder. With 3 the sentence carries "（3 批）", and with an unknown count the
    // placeholder is filled with nothing, so the reminder stands without a number.
    if (!lotsSince || *lotsSince > 0) {
        done += QStringLiteral("\n\n请根据结算单把这个备份之后记录的批次重新记录%1。")
                    .arg(lotsSince ? QStringLiteral("（%1 批）").arg(*lotsSince) : QString());
    }
    Tell(QMessageBox::Information, QStringLiteral("信息："), done);
}

}  // namespace velmora
