// The mark of a running program (Windows: the named mutex "Local\VelmoraRunning" that the
// installer looks for): there while any holder lives, gone with the last one.
#include <QTest>
#include <memory>
#include <vector>

#include "ui/platform/running_mark.hpp"

using namespace velmora;

class RunningMarkTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void name() { QCOMPARE(QString::fromUtf16(kRunningMarkName), "Local\\VelmoraRunning"); }

    // Holders made, then some of them ended (the first ones first): whether the mark is seen.
    void heldWhileAHolderLives_data() {
        QTest::addColumn<int>("made");
        QTest::addColumn<int>("ended");
        QTest::addColumn<bool>("held");
        QTest::newRow("none") << 0 << 0 << false;
        QTest::newRow("one") << 1 << 0 << true;
        QTest::newRow("one, ended") << 1 << 1 << false;
        QTest::newRow("two copies, one ended") << 2 << 1 << true;
        QTest::newRow("two copies, both ended") << 2 << 2 << false;
    }
    void heldWhileAHolderLives() {
#ifndef Q_OS_WIN
        QSKIP("the mark exists on Windows only; elsewhere RunningMark does nothing");
#endif
        QFETCH(int, made);
        QFETCH(int, ended);
        QFETCH(bool, held);
        QVERIFY(!IsRunningMarkHeld());
        std::vector<std::unique_ptr<RunningMark>> holders;
        for (int i = 0; i < made; ++i)
            holders.push_back(std::make_unique<RunningMark>());
        for (int i = 0; i < ended; ++i)
            holders[static_cast<std::size_t>(i)].reset();
        QCOMPARE(IsRunningMarkHeld(), held);
        holders.clear();
        QVERIFY(!IsRunningMarkHeld());
    }
};

QTEST_MAIN(RunningMarkTest)
#include "running_mark_test.moc"
