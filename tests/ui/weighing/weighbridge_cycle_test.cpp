// A day at the weighbridge as the operator works it, against the simulated indicator on a
// pseudo-terminal: a loaded truck's stable gross taken from the scale opens its ticket; a second
// truck still moving is refused, then weighed once it stands; the first truck, back empty, is
// closed by its plate with its tare from the scale; the calculator gets the weights, and the lot
// calculated and recorded from them keeps the ticket and where each weight came from.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include "ledger/storage/ledger_file.hpp"
#include "tests/ui/ledger/calculator_ledger_fixture.hpp"
#include "tests/ui/weighing/scale_simulator_process.hpp"
#include "tests/ui/weighing/weighing_test_support.hpp"
#include "ui/ledger/record_lot_dialog.hpp"
#include "ui/weighing/scale_attachment.hpp"
#include "ui/weighing/weighing_window.hpp"

namespace velmora {
namespace {

using test::Click;
using test::Find;
using test::SeenMessageBox;

}  // namespace

class WeighbridgeCycleTest : public QObject, public test::CalculatorLedgerFixture {
    Q_OBJECT

    // The live weight on the calculator's panel, until it shows `kilograms` standing still.
    bool waitForStable(const QString& kilograms) {
        QLabel* weight = label("地磅重量标签");
        QLabel* state = label("地磅状态标签");
        return QTest::qWaitFor(
            [&] { return weight->text() == kilograms && state->text() == QStringLiteral("稳定"); },
            8000);
    }
    void backToCalculator() {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

  private Q_SLOTS:
    void initTestCase() { setUpProgram(); }
    void init() { QVERIFY(openWithOwnLedger()); }
    void cleanup() {
        const QString problems = closeAndRemoveLedger();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void twoTrucksWeighedFromTheScale() {
        test::SimulatorProcess simulator;
        QVERIFY(simulator.start(QStringLiteral("yaohua-a9")));
        const QString settings = folder_->filePath(QStringLiteral("scale.ini"));
        {
            QSettings store(settings, QSettings::IniFormat);
            WriteScaleSettings(
                store, test::SimulatedScale(simulator.slave(), QStringLiteral("yaohua-a9")));
        }
        window_->scale().useSettingsFile(settings);
        backToCalculator();
        choose(combo("品种组合框"), QStringLiteral("玉米"));

        // The first truck, loaded and standing: its gross from the scale opens its ticket.
        simulator.send(QStringLiteral("weight 36540"));
        QVERIFY(waitForStable(QStringLiteral("36540")));
        guard_->expect([this](QWidget* modal) {
            auto* window = qobject_cast<WeighingWindow*>(modal);
            QVERIFY(window != nullptr);
            Find<QCheckBox>(window, "打印磅单")->setChecked(false);
            Find<QLineEdit>(window, "车号编辑框")->setText(QStringLiteral("吉A12345"));
            // As the operator does, the display watched until it says 稳定 again (opening the
            // window kept the program from reading the scale for a moment).
            QVERIFY(waitForStable(QStringLiteral("36540")));
            Click(window, "取毛重");
            QCOMPARE(Find<QLineEdit>(window, "毛重编辑框")->text(), QStringLiteral("36540"));
            Click(window, "开单");
            Click(window, "关闭");
        });
        QTest::mouseClick(button("按钮_过磅"), Qt::LeftButton);
        backToCalculator();
        QVERIFY2(guard_->problems().isEmpty(), qPrintable(guard_->problems()));

        // It drives off; the second truck is still moving on the scale: refused, then taken
        // once it stands; the first comes back empty and is closed by its plate.
        simulator.send(QStringLiteral("weight 0"));
        QVERIFY(waitForStable(QStringLiteral("0")));
        simulator.send(QStringLiteral("wobble 28000 400"));
        QVERIFY(QTest::qWaitFor(
            [&] { return label("地磅状态标签")->text() == QStringLiteral("动态"); }, 8000));
        SeenMessageBox refusal;
        QString movingGross = QStringLiteral("<not looked at>");
        bool secondOpened = false;
        guard_->expect([&](QWidget* modal) {
            auto* window = qobject_cast<WeighingWindow*>(modal);
            QVERIFY(window != nullptr);
            Find<QCheckBox>(window, "打印磅单")->setChecked(false);
            Find<QLineEdit>(window, "车号编辑框")->setText(QStringLiteral("吉B77777"));
            // The refusal's box opens from the window's own loop, where the guard meets it.
            QTimer::singleShot(0, window, [&, window] {
                Click(window, "取毛重");
                movingGross = Find<QLineEdit>(window, "毛重编辑框")->text();
                simulator.send(QStringLiteral("weight 28000"));
                if (!waitForStable(QStringLiteral("28000")))
                    return window->reject();
                Click(window, "取毛重");
                Click(window, "开单");
                secondOpened = true;
                simulator.send(QStringLiteral("weight 0"));
                if (!waitForStable(QStringLiteral("0")))
                    return window->reject();
                simulator.send(QStringLiteral("weight 12380"));
                if (!waitForStable(QStringLiteral("12380")))
                    return window->reject();
                Find<QLineEdit>(window, "回皮编辑框")->setText(QStringLiteral("吉A12345"));
                Click(window, "取皮重");
                Click(window, "结单");
            });
        });
        guard_->expectMessageBox(&refusal);
        // Once the box is closed the guard meets the weighing window again: it stays open for
        // the rest of the weighing.
        guard_->expect([](QWidget* modal) { QVERIFY(qobject_cast<WeighingWindow*>(modal)); });
        QTest::keyClick(window_.get(), Qt::Key_F7);
        backToCalculator();
        QVERIFY2(guard_->problems().isEmpty(), qPrintable(guard_->problems()));
        QCOMPARE(refusal.caption, QStringLiteral("过磅"));
        QVERIFY2(refusal.text.contains(QStringLiteral("动态")), qPrintable(refusal.text));
        QCOMPARE(movingGross, QString());
        QVERIFY(secondOpened);
        QCOMPARE(edit("毛重编辑框")->text(), QStringLiteral("36540"));
        QCOMPARE(edit("皮重编辑框")->text(), QStringLiteral("12380"));

        // Calculated and recorded as any lot.
        test::Enter(edit("自然水分编辑框"), QStringLiteral("16.5"));
        calculate();
        QVERIFY(!label("粮食价款标签")->text().isEmpty());
        guard_->expect([](QWidget* modal) {
            auto* dialog = qobject_cast<RecordLotDialog*>(modal);
            QVERIFY(dialog != nullptr);
            dialog->findChild<QCheckBox*>(QStringLiteral("打印结算单"))->setChecked(false);
            dialog->findChild<QPushButton*>(QStringLiteral("记录"))->click();
        });
        QTest::keyClick(window_.get(), Qt::Key_F8);

        const std::string day =
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        const std::vector<ledger::LotRecord> lots =
            test::LotsRecorded(ledgerFile(), day + " 00:00:00", day + " 23:59:59");
        QCOMPARE(lots.size(), std::size_t{1});
        QCOMPARE(lots[0].gross, std::string("36540"));
        QCOMPARE(lots[0].tare, std::string("12380"));
        QCOMPARE(lots[0].grossSource, std::string("scale"));
        QCOMPARE(lots[0].tareSource, std::string("scale"));
        const std::string first = "B" + std::to_string(QDate::currentDate().year()) + "-000001";
        QCOMPARE(lots[0].ticketNumber, first);

        auto store = ledger::LedgerFile::open(FileSystemPath(ledgerFile()));
        QVERIFY(store);
        auto onSite = store->tickets().ticketsOnSite();
        QVERIFY(onSite);
        QCOMPARE(onSite->size(), std::size_t{1});
        QCOMPARE(onSite->front().plate, std::string("吉B77777"));
        QCOMPARE(onSite->front().gross.kilograms, std::string("28000"));
        QCOMPARE(onSite->front().gross.origin, std::string("scale"));
        QVERIFY(!onSite->front().gross.rawFrame.empty());
    }
};

}  // namespace velmora

QTEST_MAIN(velmora::WeighbridgeCycleTest)
#include "weighbridge_cycle_test.moc"
