// ScalePort against the simulated indicator on a pseudo-terminal: the port found again under a
// new name after the cable was pulled, bad frames counted, junk skipped, 无数据 when the
// indicator falls silent.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "tests/ui/weighing/scale_simulator_process.hpp"
#include "ui/station/scale_port.hpp"

namespace velmora {
namespace {

const QString kStable = QStringLiteral("稳定");
const QString kNoData = QStringLiteral("无数据");

}  // namespace

class ScalePortTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void reopensUnderNewNameAfterPull() {
        test::SimulatorProcess simulator;
        QVERIFY(simulator.start(QStringLiteral("yaohua-a9")));
        const QString firstName = simulator.slave();
        // A pseudo-terminal is in no system list: the test's list shows the simulator's line
        // now, as an adapter with its serial number.
        ScaleSettings settings = test::SimulatedScale(firstName, QStringLiteral("yaohua-a9"));
        settings.serialNumber = QStringLiteral("SIM-0025");
        ScalePort port(settings, nullptr, [&simulator] {
            PortCandidate adapter;
            adapter.name = simulator.slave();
            adapter.serialNumber = QStringLiteral("SIM-0025");
            return QList<PortCandidate>{adapter};
        });
        port.start();
        simulator.send(QStringLiteral("weight 20000"));
        QTRY_COMPARE_WITH_TIMEOUT(port.stateText(), kStable, 5000);
        QCOMPARE(port.weightText(), QStringLiteral("20000"));

        simulator.send(QStringLiteral("unplug"));
        QTRY_COMPARE_WITH_TIMEOUT(port.stateText(), kNoData, 5000);
        QVERIFY(port.weightText().isEmpty());

        simulator.send(QStringLiteral("replug"));
        const QString secondName = simulator.waitForSlave();
        QVERIFY(!secondName.isEmpty());
        QVERIFY(secondName != firstName);
        simulator.send(QStringLiteral("weight 20040"));
        QTRY_COMPARE_WITH_TIMEOUT(port.portName(), secondName, 5000);
        QVERIFY(port.isOpen());
        QTRY_COMPARE_WITH_TIMEOUT(port.stateText(), kStable, 5000);
        QCOMPARE(port.weightText(), QStringLiteral("20040"));
    }

    void countsBadChecksums_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("耀华 A9") << QStringLiteral("yaohua-a9");
        QTest::newRow("耀华 A12") << QStringLiteral("yaohua-a12");
        QTest::newRow("托利多") << QStringLiteral("toledo");
    }
    void countsBadChecksums() {
        QFETCH(QString, format);
        test::SimulatorProcess simulator;
        QVERIFY(simulator.start(format));
        ScalePort port(test::SimulatedScale(simulator.slave(), format));
        port.start();
        simulator.send(QStringLiteral("weight 15020"));
        QTRY_COMPARE_WITH_TIMEOUT(port.stateText(), kStable, 5000);
        QCOMPARE(port.badFrames(), std::uint64_t{0});

        simulator.send(QStringLiteral("badsum 5"));
        QTRY_COMPARE_WITH_TIMEOUT(port.badFrames(), std::uint64_t{5}, 5000);
        // Junk and an adapter's 0xFF before a frame: skipped, not counted, the weight read on.
        simulator.send(QStringLiteral("junk"));
        simulator.send(QStringLiteral("weight 15040"));
        QTRY_COMPARE_WITH_TIMEOUT(port.weightText(), QStringLiteral("15040"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(port.stateText(), kStable, 5000);
        QCOMPARE(port.badFrames(), std::uint64_t{5});
        QVERIFY(!port.lastRawFrame().isEmpty());
    }

    void showsNoDataWhenSilent() {
        test::SimulatorProcess simulator;
        QVERIFY(simulator.start(QStringLiteral("ascii-line")));
        ScalePort port(test::SimulatedScale(simulator.slave(), QStringLiteral("ascii-line")));
        QSignalSpy changes(&port, &ScalePort::liveChanged);
        port.start();
        simulator.send(QStringLiteral("weight 8000"));
        QTRY_COMPARE_WITH_TIMEOUT(port.stateText(), kStable, 5000);

        simulator.send(QStringLiteral("silent"));
        // The watch's staleMillis (a second) and the port's clock of a tenth: 无数据 comes
        // without any further byte, and the old weight is no longer shown.
        QTRY_COMPARE_WITH_TIMEOUT(port.stateText(), kNoData, 2000);
        QVERIFY(port.weightText().isEmpty());
        QString why;
        QVERIFY(!port.takeWeight(WeighingKind::Gross, &why));
        QVERIFY(!why.isEmpty());
        QVERIFY(changes.count() > 0);

        simulator.send(QStringLiteral("talk"));
        QTRY_COMPARE_WITH_TIMEOUT(port.stateText(), kStable, 5000);
        QCOMPARE(port.weightText(), QStringLiteral("8000"));
    }

    void showsOverload() {
        test::SimulatorProcess simulator;
        QVERIFY(simulator.start(QStringLiteral("yaohua-a12")));
        ScalePort port(test::SimulatedScale(simulator.slave(), QStringLiteral("yaohua-a12")));
        port.start();
        simulator.send(QStringLiteral("overload"));
        QTRY_COMPARE_WITH_TIMEOUT(port.stateText(), QStringLiteral("超载"), 5000);
        QVERIFY(port.weightText().isEmpty());
        QString why;
        QVERIFY(!port.takeWeight(WeighingKind::Gross, &why));
        QVERIFY(!why.isEmpty());
    }
};

}  // namespace velmora

QTEST_MAIN(velmora::ScalePortTest)
#include "scale_port_test.moc"
