// The station's backup settings as the operator meets them: "备份设置…" in the ledger window
// (a second folder, the generations kept), each backup also taken and checked in the second
// folder, both folders rotated to exactly the generations asked for, a stick that is missing
// or full told once while recording goes on, and settings damaged by hand read as the defaults
// with a message.
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include "ledger/storage/backup_contents.hpp"
#include "ledger/storage/ledger_backup.hpp"
#include "tests/ui/ledger/calculator_ledger_fixture.hpp"
#include "ui/ledger/backup_settings.hpp"
#include "ui/ledger/ledger_window.hpp"
#include "ui/ledger/record_lot_dialog.hpp"
#include "ui/station/ledger_session.hpp"

using namespace velmora;
using namespace velmora::test;

namespace {

// The folder of a full disk, when this run is the one inside the private mount namespace.
constexpr char kFullStick[] = "VELMORA_FULL_STICK";

QStringList Files(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A dialog's answer: "备份设置" filled in and confirmed.
std::function<void(QWidget*)> FillBackupSettings(const QString& folder, int daily, int monthly) {
    return [=](QWidget* modal) {
        auto* dialog = qobject_cast<BackupSettingsDialog*>(modal);
        QVERIFY(dialog != nullptr);
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("第二备份文件夹"));
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QDir::toNativeSeparators(folder));
        for (const auto& [name, value] : {std::pair{QStringLiteral("按日保留"), daily},
                                          std::pair{QStringLiteral("按月保留"), monthly}}) {
            auto* spin = dialog->findChild<QSpinBox*>(name);
            spin->setFocus();
            spin->selectAll();
            QTest::keyClicks(spin, QString::number(value));
        }
        dialog->findChild<QPushButton*>(QStringLiteral("确定"))->click();
    };
}

}  // namespace

class BackupSettingsTest : public QObject, public CalculatorLedgerFixture {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { setUpProgram(); }
    void init() {
        StationSettings()->clear();
        QVERIFY(openWithOwnLedger());
    }
    void cleanup() {
        const QString problems = closeAndRemoveLedger();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // Chosen in the dialog, kept in the station's settings, handed to the session; "立即备份"
    // then writes a checked backup into the second folder too, and each folder keeps exactly
    // the generations asked for: the newest of the 2 newest days and of the 3 newest months.
    void aSecondFolderAndGenerationsFromTheDialog() {
        QTemporaryDir stick;
        LedgerSession session(ledgerFile());
        QVERIFY(session.recordLot(
            SampleLot(QDate::currentDate(), "08:00:00", "1000", "50", "2131.45")));
        const QString beside = session.backupFolder();
        for (const QString& folder : {beside, stick.path()}) {
            for (const char* time : {"2020-01-03 08:00:00", "2020-01-05 08:00:00",
                                     "2020-02-10 08:00:00", "2020-02-20 08:00:00"}) {
                QVERIFY(
                    ledger::TakeBackup(FileSystemPath(ledgerFile()), FileSystemPath(folder), time));
            }
        }
        LedgerWindow window(session);
        guard_->expect(FillBackupSettings(stick.path(), 2, 3));
        window.findChild<QPushButton*>(QStringLiteral("备份设置…"))->click();
        QCOMPARE(guard_->pendingExpectations(), 0);

        QStringList problems;
        const BackupSettings kept = ReadBackupSettings(*StationSettings(), problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        QCOMPARE(kept.secondFolder, QDir::cleanPath(stick.path()));
        QCOMPARE(kept.generations.daily, 2);
        QCOMPARE(kept.generations.monthly, 3);
        QCOMPARE(session.secondBackupFolder(), QDir::cleanPath(stick.path()));

        SeenMessageBox seen;
        guard_->expectMessageBox(&seen);
        window.findChild<QPushButton*>(QStringLiteral("立即备份"))->click();
        QVERIFY2(seen.text.startsWith(QStringLiteral("备份完成")), qPrintable(seen.text));
        QVERIFY2(seen.text.contains(QDir::toNativeSeparators(stick.path())), qPrintable(seen.text));

        const std::vector<ledger::LedgerBackup> taken =
            ledger::ListBackups(FileSystemPath(stick.path()));
        QVERIFY(!taken.empty());
        const QString newest = QString::fromStdU16String(taken[0].file.filename().u16string());
        QVERIFY2(newest.contains(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))),
                 qPrintable(newest));
        const QStringList expected{QStringLiteral("ledger-2020-01-05-080000.sqlite3"),
                                   QStringLiteral("ledger-2020-02-20-080000.sqlite3"), newest};
        QCOMPARE(Files(beside), expected);
        QCOMPARE(Files(stick.path()), expected);
        const auto onStick = ledger::ReadBackup(taken[0].file);
        QVERIFY2(onStick, onStick ? "" : onStick.error().reason.c_str());
        QCOMPARE(onStick->lots.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(onStick->lots[0].gross), QStringLiteral("1000"));
    }

    // The stick pulled out (its folder gone): told once, recording goes on.
    void aMissingStickIsToldOnce() {
        QTemporaryDir stick;
        const QString gone = stick.path() + QStringLiteral("/拔出的U盘");
        recordAndCloseWithStick(gone, QStringLiteral("不在（U盘是否已拔出？）"));
    }

    // A full stick: a tmpfs filled up, mounted in a private mount namespace where this test
    // runs again (needs root and util-linux's unshare; skipped elsewhere).
    void aFullStickIsToldOnce() {
        const QString disk = qEnvironmentVariable(kFullStick);
        if (!disk.isEmpty()) {
            recordAndCloseWithStick(disk, QStringLiteral("磁盘空间不足"));
            return;
        }
#ifndef Q_OS_LINUX
        QSKIP("a full disk is made in a Linux mount namespace");
#else
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("stick")));
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QStringLiteral("unshare"),
                  {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                   QStringLiteral(R"(mount -t tmpfs -o size=64k tmpfs "$1" || exit 77
                                     dd if=/dev/zero of="$1/filler" bs=4096 2>/dev/null
                                     export %1="$1"
                                     exec "$2" aFullStickIsToldOnce)")
                       .arg(QLatin1String(kFullStick)),
                   QStringLiteral("sh"), folder.filePath(QStringLiteral("stick")),
                   QCoreApplication::applicationFilePath()});
        QVERIFY(run.waitForFinished(120000));
        const QString output = QString::fromUtf8(run.readAll());
        if (run.exitStatus() == QProcess::NormalExit && run.exitCode() == 77)
            QSKIP("cannot mount a tmpfs in a private mount namespace (needs root and unshare)");
        if (run.error() == QProcess::FailedToStart)
            QSKIP("util-linux's unshare is not installed");
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
                 qPrintable(output));
        QVERIFY2(
            output.contains(QStringLiteral("PASS   : BackupSettingsTest::aFullStickIsToldOnce")),
            qPrintable(output));
#endif
    }

    void damagedSettingsAreReadAsTheDefaults_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("told");
        QTest::newRow("daily not a number")
            << QStringLiteral("backup/dailyGenerations") << QStringLiteral("abc")
            << QStringLiteral("按日保留的备份数“abc”");
        QTest::newRow("daily too many")
            << QStringLiteral("backup/dailyGenerations") << QStringLiteral("400")
            << QStringLiteral("按日保留的备份数“400”");
        QTest::newRow("monthly below zero")
            << QStringLiteral("backup/monthlyGenerations") << QStringLiteral("-5")
            << QStringLiteral("按月保留的备份数“-5”");
        QTest::newRow("folder not a full path")
            << QStringLiteral("backup/secondFolder") << QStringLiteral("U盘/备份")
            << QStringLiteral("第二备份文件夹“U盘/备份”不是完整的路径");
    }

    // A value edited by hand: the ledger's first use tells it once, and the dialog then shows
    // the defaults (14 days, 12 months, no second folder).
    void damagedSettingsAreReadAsTheDefaults() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, told);
        StationSettings()->setValue(key, value);

        SeenMessageBox seen;
        guard_->expectMessageBox(&seen);
        QString folderShown;
        int dailyShown = -1;
        int monthlyShown = -1;
        guard_->expect([](QWidget* modal) {
            auto* ledgerWindow = qobject_cast<LedgerWindow*>(modal);
            QVERIFY(ledgerWindow != nullptr);
            QTimer::singleShot(0, ledgerWindow, [ledgerWindow] {
                ledgerWindow->findChild<QPushButton*>(QStringLiteral("备份设置…"))->click();
                ledgerWindow->reject();
            });
        });
        guard_->expect([&](QWidget* modal) {
            auto* dialog = qobject_cast<BackupSettingsDialog*>(modal);
            QVERIFY(dialog != nullptr);
            folderShown = dialog->findChild<QLineEdit*>(QStringLiteral("第二备份文件夹"))->text();
            dailyShown = dialog->findChild<QSpinBox*>(QStringLiteral("按日保留"))->value();
            monthlyShown = dialog->findChild<QSpinBox*>(QStringLiteral("按月保留"))->value();
            dialog->findChild<QPushButton*>(QStringLiteral("取消"))->click();
        });
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(window_.get(), Qt::Key_F9);
        QTRY_COMPARE(guard_->pendingExpectations(), 0);

        QCOMPARE(seen.caption, QStringLiteral("备份设置"));
        QVERIFY2(seen.text.contains(told), qPrintable(seen.text));
        QCOMPARE(folderShown, QString());
        QCOMPARE(dailyShown, 14);
        QCOMPARE(monthlyShown, 12);
        // Cancelled: the damaged value is still there, to be set again.
        QCOMPARE(StationSettings()->value(key).toString(), value);
    }

  private:
    // The station's second folder set to `stick`; a lot recorded: its backup fails there and
    // says `told` once; closing the program tries again without another box; the next lot is
    // recorded; the backup beside the ledger is taken all the same.
    void recordAndCloseWithStick(const QString& stick, const QString& told) {
        BackupSettings settings;
        settings.secondFolder = stick;
        WriteBackupSettings(*StationSettings(), settings);

        SeenMessageBox seen;
        recordLot(QStringLiteral("1000"), &seen);
        QCOMPARE(seen.caption, QStringLiteral("备份"));
        QVERIFY2(seen.text.contains(QStringLiteral("第二备份文件夹")), qPrintable(seen.text));
        QVERIFY2(seen.text.contains(told), qPrintable(seen.text));
        QCOMPARE(seen.icon, static_cast<int>(QMessageBox::Warning));

        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();  // the backup on closing fails there again, told no more
        window_->show();           // the calculator again, as at the next start

        recordLot(QStringLiteral("1200"));
        const std::vector<ledger::LotRecord> lots =
            LotsRecorded(ledgerFile(), "2000-01-01 00:00:00", "2100-01-01 00:00:00");
        QCOMPARE(lots.size(), std::size_t{2});
        QVERIFY(!ledger::ListBackups(ledger::BackupFolderOf(FileSystemPath(ledgerFile()))).empty());
        QVERIFY(ledger::ListBackups(FileSystemPath(stick)).empty());
    }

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

QTEST_MAIN(BackupSettingsTest)
#include "backup_settings_test.moc"
