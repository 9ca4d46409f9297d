// A ledger file damaged on disk, met at start-up: the newest good backup offered with its time,
// lots and totals and the lots since it that it lacks; accepted, the backup becomes the ledger
// and the damaged file is kept byte for byte; declined, nothing changes; with no backup, the
// operator is told so.
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>

#include "ledger/storage/ledger_backup.hpp"
#include "tests/ledger/storage/ledger_test_support.hpp"
#include "tests/ui/ledger/calculator_ledger_fixture.hpp"
#include "ui/ledger/ledger_face.hpp"
#include "ui/station/ledger_session.hpp"
#include "ui/station/station.hpp"

using namespace velmora;
using namespace velmora::test;

namespace {

enum class Damage { IndexPage, FileHeader };

std::vector<ledger::LotRecord> AllLots(const QString& file) {
    return LotsRecorded(file, "2000-01-01 00:00:00", "2100-01-01 00:00:00");
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

Q_DECLARE_METATYPE(Damage)

class DamagedLedgerTest : public QObject, public CalculatorLedgerFixture {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { setUpProgram(); }
    void init() { QVERIFY(openWithOwnLedger()); }
    void cleanup() {
        const QString problems = closeAndRemoveLedger();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void theOfferOnADamagedLedger_data() {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("lotsSince");
        QTest::newRow("index damaged, accepted")
            << Damage::IndexPage << true << QStringLiteral("有 1 批是这个备份之后记录的");
        QTest::newRow("index damaged, declined")
            << Damage::IndexPage << false << QStringLiteral("有 1 批是这个备份之后记录的");
        QTest::newRow("header damaged, accepted")
            << Damage::FileHeader << true << QStringLiteral("不知道这个备份之后又记录了多少批");
    }

    // The offer shows the backup and the lots it lacks; the damaged file's bytes are kept.
    void theOfferOnADamagedLedger() {
        QFETCH(Damage, damage);
        QFETCH(bool, accepted);
        QFETCH(QString, lotsSince);
        const ledger::LedgerBackup backup = damagedLedgerWithBackup(damage);
        const std::string damagedBytes = ledger::test::ReadBytes(FileSystemPath(ledgerFile()));
        const QString backups = QFileInfo(ledgerFile()).dir().filePath(QStringLiteral("备份"));
        const QStringList backupsBefore = Entries(backups);

        QString offered;
        guard_->expect([&offered, accepted](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            QCOMPARE(box->objectName(), QStringLiteral("账本损坏"));
            offered = box->text();
            box->button(accepted ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        SeenMessageBox done;
        if (accepted)
            guard_->expectMessageBox(&done);
        CheckLedgerAtStartUp(station_->ledger());
        QCOMPARE(guard_->pendingExpectations(), 0);

        QVERIFY2(offered.contains(QStringLiteral("已损坏")), qPrintable(offered));
        QVERIFY2(
            offered.contains(QStringLiteral("备份时间：") + QString::fromStdString(backup.takenAt)),
            qPrintable(offered));
        QVERIFY2(offered.contains(QStringLiteral("批次：2\n")), qPrintable(offered));
        QVERIFY2(offered.contains(QStringLiteral("29,273.95")), qPrintable(offered));
        QVERIFY2(offered.contains(lotsSince), qPrintable(offered));
        QVERIFY2(offered.contains(QStringLiteral("根据结算单")), qPrintable(offered));

        if (!accepted) {
            QCOMPARE(ledger::test::ReadBytes(FileSystemPath(ledgerFile())), damagedBytes);
            QCOMPARE(Entries(backups), backupsBefore);
            return;
        }
        // The backup's two lots are the ledger; the damaged file sits beside the backups,
        // byte for byte, under its own name.
        const std::vector<ledger::LotRecord> lots = AllLots(ledgerFile());
        QCOMPARE(lots.size(), std::size_t{2});
        QCOMPARE(QString::fromStdString(lots[0].gross), QStringLiteral("1000"));
        QCOMPARE(QString::fromStdString(lots[1].gross), QStringLiteral("12500"));
        const QStringList kept =
            QDir(backups).entryList({QStringLiteral("*-damaged.sqlite3")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(ledger::test::ReadBytes(FileSystemPath(QDir(backups).filePath(kept[0]))),
                 damagedBytes);
        QVERIFY2(done.text.contains(kept[0]), qPrintable(done.text));
        QVERIFY2(done.text.contains(QStringLiteral("重新记录")), qPrintable(done.text));
    }

    // No backup to offer: the operator is told, and the file is left as it was.
    void aDamagedLedgerWithoutBackup() {
        {
            LedgerSession session(ledgerFile());
            QVERIFY(session.recordLot(
                SampleLot(QDate::currentDate(), "08:00:00", "1000", "50", "2131.45")));
        }
        ledger::test::DamageBytes(FileSystemPath(ledgerFile()), 0, 100);
        const std::string damagedBytes = ledger::test::ReadBytes(FileSystemPath(ledgerFile()));
        SeenMessageBox seen;
        guard_->expectMessageBox(&seen);
        CheckLedgerAtStartUp(station_->ledger());
        QCOMPARE(seen.icon, static_cast<int>(QMessageBox::Critical));
        QVERIFY2(seen.text.contains(QStringLiteral("没有完好的备份")), qPrintable(seen.text));
        QCOMPARE(ledger::test::ReadBytes(FileSystemPath(ledgerFile())), damagedBytes);
        QCOMPARE(Entries(QFileInfo(ledgerFile()).path()), QStringList{"ledger.sqlite3"});
    }

    // A sound ledger, and none at all: no box, and no file made.
    void aSoundLedgerOrNoneStartsQuietly() {
        CheckLedgerAtStartUp(station_->ledger());
        QVERIFY(!QFileInfo::exists(ledgerFile()));
        {
            LedgerSession session(ledgerFile());
            QVERIFY(session.recordLot(
                SampleLot(QDate::currentDate(), "08:00:00", "1000", "50", "2131.45")));
        }
        station_->setLedgerFile(ledgerFile());
        CheckLedgerAtStartUp(station_->ledger());
        QCOMPARE(AllLots(ledgerFile()).size(), std::size_t{1});
    }

  private:
    // Two lots backed up, a third after the backup, the ledger closed and then damaged.
    ledger::LedgerBackup damagedLedgerWithBackup(Damage damage) {
        const QDate today = QDate::currentDate();
        ledger::LedgerBackup backup;
        {
            LedgerSession session(ledgerFile());
            [&] {
                QVERIFY(session.recordLot(SampleLot(today, "08:00:00", "1000", "50", "2131.45")));
                QVERIFY(
                    session.recordLot(SampleLot(today, "09:00:00", "12500", "350", "27142.50")));
            }();
            const auto taken = session.backUpNow();
            if (!taken)
                return backup;
            backup = taken.value();
            [&] {
                QVERIFY(session.recordLot(SampleLot(today, "10:00:00", "805", "5", "1700.05")));
            }();
        }
        const std::filesystem::path file = FileSystemPath(ledgerFile());
        if (damage == Damage::IndexPage)
            ledger::test::DamagePage(file, ledger::test::RootPageOf(file, "lot_by_time"));
        else
            ledger::test::DamageBytes(file, 0, 100);
        return backup;
    }
};

QTEST_MAIN(DamagedLedgerTest)
#include "damaged_ledger_test.moc"
