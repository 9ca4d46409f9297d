// The ledger's backups as the operator meets them: the first lot of a day backed up, a backup
// that cannot be made told once while recording goes on, "立即备份", the backup on closing, and
// "从备份恢复…" showing what the backup holds before the ledger is replaced by it.
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "ledger/storage/backup_contents.hpp"
#include "ledger/storage/ledger_backup.hpp"
#include "tests/ui/ledger/calculator_ledger_fixture.hpp"
#include "ui/ledger/ledger_table.hpp"
#include "ui/ledger/ledger_window.hpp"
#include "ui/ledger/record_lot_dialog.hpp"
#include "ui/station/ledger_session.hpp"

using namespace velmora;
using namespace velmora::test;

namespace {

std::vector<ledger::LedgerBackup> BackupsOf(const QString& ledgerFile) {
    return ledger::ListBackups(ledger::BackupFolderOf(FileSystemPath(ledgerFile)));
}

std::vector<ledger::LotRecord> AllLots(const QString& file) {
    return LotsRecorded(file, "2000-01-01 00:00:00", "2100-01-01 00:00:00");
}

QString Today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

class LedgerBackupTest : public QObject, public CalculatorLedgerFixture {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { setUpProgram(); }
    void init() { QVERIFY(openWithOwnLedger()); }
    void cleanup() {
        const QString problems = closeAndRemoveLedger();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // The first lot of the day is followed by a backup that holds it; the next lot of the day
    // makes none.
    void theFirstLotOfTheDayIsBackedUp() {
        recordLot(QStringLiteral("1000"));
        std::vector<ledger::LedgerBackup> backups = BackupsOf(ledgerFile());
        QCOMPARE(backups.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(backups[0].takenAt).startsWith(Today()));
        const auto contents = ledger::ReadBackup(backups[0].file);
        QVERIFY2(contents, contents ? "" : contents.error().reason.c_str());
        QCOMPARE(contents->lots.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(contents->lots[0].gross), QStringLiteral("1000"));

        recordLot(QStringLiteral("1200"));
        QCOMPARE(BackupsOf(ledgerFile()).size(), std::size_t{1});
        QCOMPARE(AllLots(ledgerFile()).size(), std::size_t{2});
    }

    // Where the backup folder should be there is a file: the lot is recorded, the reason is told
    // once, and the next lot is recorded without another box (the modal guard fails on one).
    void aBackupThatFailsIsToldOnceAndRecordingGoesOn() {
        QDir().mkpath(QFileInfo(ledgerFile()).path());
        QFile blocker(QFileInfo(ledgerFile()).dir().filePath(QStringLiteral("备份")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        SeenMessageBox seen;
        recordLot(QStringLiteral("1000"), &seen);
        QCOMPARE(seen.caption, QStringLiteral("备份"));
        QVERIFY2(seen.text.startsWith(QStringLiteral("本批已记录，但自动备份未能完成。")),
                 qPrintable(seen.text));
        QVERIFY2(seen.text.contains(QStringLiteral("备份未能完成：无法在备份文件夹")),
                 qPrintable(seen.text));
        QCOMPARE(seen.icon, static_cast<int>(QMessageBox::Warning));
        QCOMPARE(AllLots(ledgerFile()).size(), std::size_t{1});

        recordLot(QStringLiteral("1200"));
        QCOMPARE(AllLots(ledgerFile()).size(), std::size_t{2});
        QVERIFY(QFileInfo(blocker.fileName()).isFile());
    }

    // "立即备份" in the ledger window: a backup and its name in a box.
    void backUpNowInTheLedgerWindow() {
        LedgerSession session(ledgerFile());
        QVERIFY(session.recordLot(
            SampleLot(QDate::currentDate(), "08:00:00", "1000", "50", "2131.45")));
        LedgerWindow window(session);
        QVERIFY(window.showDays(QDate::currentDate(), QDate::currentDate()));
        SeenMessageBox seen;
        guard_->expectMessageBox(&seen);
        window.findChild<QPushButton*>(QStringLiteral("立即备份"))->click();
        const std::vector<ledger::LedgerBackup> backups = BackupsOf(ledgerFile());
        QCOMPARE(backups.size(), std::size_t{1});
        QVERIFY2(seen.text.startsWith(QStringLiteral("备份完成")), qPrintable(seen.text));
        QVERIFY2(
            seen.text.contains(QString::fromStdU16String(backups[0].file.filename().u16string())),
            qPrintable(seen.text));
    }

    // Once the ledger was used in a run, closing the program takes a backup.
    void closingTheProgramBacksUp() {
        guard_->expect([](QWidget* modal) {
            auto* ledgerWindow = qobject_cast<LedgerWindow*>(modal);
            QVERIFY(ledgerWindow != nullptr);
            ledgerWindow->reject();
        });
        button("按钮_收购台账")->click();
        QVERIFY(BackupsOf(ledgerFile()).empty());
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        QCOMPARE(BackupsOf(ledgerFile()).size(), std::size_t{1});
    }

    // A backup restored: first what it holds (its time, its lots, their totals), then the
    // ledger is the backup's again, lot for lot, and the file as it was is kept.
    void restoreRoundTrip() {
        const QDate today = QDate::currentDate();
        LedgerSession session(ledgerFile());
        QVERIFY(session.recordLot(SampleLot(today, "08:00:00", "1000", "50", "2131.45")));
        QVERIFY(session.recordLot(SampleLot(today, "09:00:00", "12500", "350", "27142.50")));
        const auto backup = session.backUpNow();
        QVERIFY(backup);
        const std::vector<ledger::LotRecord> before = AllLots(ledgerFile());
        QVERIFY(session.recordLot(SampleLot(today, "10:00:00", "805", "5", "1700.05")));

        LedgerWindow window(session);
        QVERIFY(window.showDays(today, today));
        QCOMPARE(window.model().rowCount(), 3);
        const QString chosen = QString::fromStdU16String(backup->file.u16string());
        const auto chooseBackup = [chosen](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            // The backup's path typed into the file name box, then 打开. (selectFile leaves the
            // box alone while it has the focus, as it has when the dialog opens a second time.)
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            name->setText(chosen);
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, as 打开 does
        };
        QString asked;
        const auto answer = [&asked](QMessageBox::StandardButton button) {
            return [&asked, button](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY(box != nullptr);
                asked = box->text();
                box->button(button)->click();
            };
        };
        QPushButton* restore = window.findChild<QPushButton*>(QStringLiteral("从备份恢复…"));

        // Declined: nothing changes.
        guard_->expect(chooseBackup);
        guard_->expect(answer(QMessageBox::No));
        restore->click();
        QVERIFY2(
            asked.contains(QStringLiteral("备份时间：") + QString::fromStdString(backup->takenAt)),
            qPrintable(asked));
        QVERIFY2(asked.contains(QStringLiteral("批次：2\n")), qPrintable(asked));
        QVERIFY2(asked.contains(QStringLiteral("29,273.95")), qPrintable(asked));
        QVERIFY2(asked.contains(QStringLiteral("不作合并")), qPrintable(asked));
        QCOMPARE(AllLots(ledgerFile()).size(), std::size_t{3});

        // Confirmed: the backup's lots and totals, the file as it was kept.
        guard_->expect(chooseBackup);
        guard_->expect(answer(QMessageBox::Yes));
        SeenMessageBox done;
        guard_->expectMessageBox(&done);
        restore->click();
        QVERIFY2(done.text.startsWith(QStringLiteral("已从备份恢复账本。")), qPrintable(done.text));
        const std::vector<ledger::LotRecord> after = AllLots(ledgerFile());
        QCOMPARE(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].number, before[i].number);
            QCOMPARE(after[i].payment, before[i].payment);
            QCOMPARE(after[i].gross, before[i].gross);
        }
        QCOMPARE(window.model().rowCount(), 2);
        QCOMPARE(
            LedgerTotalsTexts(window.totals())[ColumnIndex(FieldColumn(ledger::LotField::Payment))],
            QStringLiteral("29,273.95"));
        const QString keptName = QStringLiteral("-before-restore.sqlite3");
        QVERIFY2(done.text.contains(keptName), qPrintable(done.text));
        // Recording goes on after the restore, numbered after the restored lots.
        const auto next = session.recordLot(SampleLot(today, "11:00:00", "700", "20", "1500.00"));
        QVERIFY(next);
        QVERIFY(QString::fromStdString(next->number).endsWith(QStringLiteral("-000003")));
    }

  private:
    // A lot calculated and recorded through the dialog (no slip); `seen`, when given, is the box
    // expected after it.
    void recordLot(const QString& gross, SeenMessageBox* seen = nullptr) {
        enterLot(QStringLiteral("18.5"), gross, QStringLiteral("50"));
        calculate();
        guard_->expect([](QWidget* modal) {
            auto* dialog = qobject_cast<RecordLotDialog*>(modal);
            QVERIFY(dialog != nullptr);
            dialog->findChild<QCheckBox*>(QStringLiteral("打印结算单"))->setChecked(false);
            dialog->findChild<QPushButton*>(QStringLiteral("记录"))->click();
        });
        if (seen != nullptr)
            guard_->expectMessageBox(seen);
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(window_.get(), Qt::Key_F8);
        QCOMPARE(guard_->pendingExpectations(), 0);
    }
};

QTEST_MAIN(LedgerBackupTest)
#include "ledger_backup_test.moc"
