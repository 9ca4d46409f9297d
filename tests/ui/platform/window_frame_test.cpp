// Where the fixed-size windows go when they open: centred on the screen's work area, never off
// its top or left edge. Run on a small screen (small_screen.json: 480 x 400 at 200, 100), smaller
// than either window.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "tests/ui/support/modal_guard.hpp"
#include "ui/calculator/main_window.hpp"
#include "ui/platform/window_frame.hpp"
#include "ui/price_list/price_list_window.hpp"

using namespace velmora;

namespace {
const QSize kCalculator(504, 448);
const QSize kPriceList(847, 603);
const QRect kSmallScreen(200, 100, 480, 400);
}  // namespace

class WindowFrameTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void centredTopLeft_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("calculator, 1024 x 768")
            << QRect(0, 0, 1024, 768) << kCalculator << QPoint(260, 160);
        QTest::newRow("price list, 1024 x 768")
            << QRect(0, 0, 1024, 768) << kPriceList << QPoint(88, 82);
        QTest::newRow("odd room: half a pixel to the left and top")
            << QRect(0, 0, 1025, 769) << kCalculator << QPoint(260, 160);
        QTest::newRow("exactly the window's size")
            << QRect(0, 0, 847, 603) << kPriceList << QPoint(0, 0);
        QTest::newRow("work area below a top panel")
            << QRect(0, 32, 1920, 1048) << kPriceList << QPoint(536, 254);
        QTest::newRow("second screen to the right")
            << QRect(1920, 0, 1280, 1024) << kCalculator << QPoint(2308, 288);
        QTest::newRow("screen left of and above the primary")
            << QRect(-1280, -200, 1280, 1024) << kCalculator << QPoint(-892, 88);
        QTest::newRow("price list, 800 x 600")
            << QRect(0, 0, 800, 600) << kPriceList << QPoint(0, 0);
        QTest::newRow("price list, too narrow only")
            << QRect(0, 0, 800, 768) << kPriceList << QPoint(0, 82);
        QTest::newRow("price list, too low only")
            << QRect(0, 0, 1024, 600) << kPriceList << QPoint(88, 0);
        QTest::newRow("calculator, 480 x 400 away from the origin")
            << QRect(200, 100, 480, 400) << kCalculator << QPoint(200, 100);
        QTest::newRow("calculator, too low only, negative origin")
            << QRect(-640, -30, 640, 440) << kCalculator << QPoint(-572, -30);
    }
    void centredTopLeft() {
        QFETCH(QRect, area);
        QFETCH(QSize, outer);
        QFETCH(QPoint, topLeft);
        QCOMPARE(CentredTopLeft(area, outer), topLeft);
    }

    // On a screen smaller than both windows each opens at the work area's top left corner.
    void windowsOnASmallScreen() {
        if (!qgetenv("QT_QPA_PLATFORM").contains("small_screen.json"))
            QSKIP("run without the small screen (QT_QPA_PLATFORM=offscreen:configfile=...)");
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen != nullptr);
        QCOMPARE(screen->availableGeometry(), kSmallScreen);
        test::ModalGuard guard;
        MainWindow calculator;
        calculator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calculator));
        QCOMPARE(calculator.pos(), kSmallScreen.topLeft());

        PriceListSettings settings;
        settings.step = 0.5;
        PriceListWindow priceList(settings, &calculator);
        priceList.show();
        QVERIFY(QTest::qWaitForWindowExposed(&priceList));
        QCOMPARE(priceList.pos(), kSmallScreen.topLeft());
        priceList.close();
        calculator.close();
        QVERIFY2(guard.problems().isEmpty(), qPrintable(guard.problems()));
    }
};

QTEST_MAIN(WindowFrameTest)
#include "window_frame_test.moc"
