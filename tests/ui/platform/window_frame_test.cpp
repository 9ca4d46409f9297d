// Where the fixed-size windows go when they open and how large they are: centred on the
// screen's work area, never off its top or left edge, never larger than the work area. Run on a
// small screen (small_screen.json: 480 x 400 at 200, 100), smaller than either window, and on a
// 1366 x 768 laptop at 125 % and 150 % (laptop_125.json, laptop_150.json: the work area above
// Windows' taskbar, which is 40 px high at any scale, so 50 and 60 device pixels).
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "core/rule_settings.hpp"
#include "tests/ui/support/modal_guard.hpp"
#include "ui/calculator/main_window.hpp"
#include "ui/grid/price_list_grid.hpp"
#include "ui/platform/window_frame.hpp"
#include "ui/price_list/price_list_window.hpp"
#include "ui/station/station.hpp"

using namespace velmora;

namespace {
const QSize kCalculator(504, 448);
const QSize kPriceList(847, 603);
const QRect kSmallScreen(200, 100, 480, 400);
const int kGridHeight = 468;    // the price list's grid in its design
const int kRuleRowGrowth = 92;  // the calculator under a rule: its rule's row below the design

// The screen configuration this run of the test was given, or nothing.
QByteArray ScreenConfig() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const int at = platform.indexOf("configfile=");
    return at < 0 ? QByteArray() : platform.mid(at + 11);
}

// Qt 5's offscreen platform reads no screen file (its screen is always 800 x 600): the cases on
// other screens are left to the Qt 6 builds there.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#define SKIP_WITHOUT_SCREEN_FILES() \
    QSKIP("Qt 5's offscreen platform takes no screen file (configfile=)")
#else
#define SKIP_WITHOUT_SCREEN_FILES() static_cast<void>(0)
#endif

bool Inside(const QRect& inner, const QRect& outer) {
    return outer.contains(inner.topLeft()) && outer.contains(inner.bottomRight());
}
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

    // The design's size where it fits; where it does not, the work area's, with the grid giving
    // way down to its least height and scroll bars for whatever still does not fit.
    void fitWindow_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("design");
        QTest::addColumn<int>("givingWayHeight");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<int>("givenWay");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("price list, 1024 x 768: as designed")
            << QRect(0, 0, 1024, 768) << kPriceList << kGridHeight << kPriceList << 0
            << QSize(841, 571) << false;
        QTest::newRow("price list, exactly the work area")
            << QRect(0, 0, 847, 603) << kPriceList << kGridHeight << kPriceList << 0
            << QSize(841, 571) << false;
        QTest::newRow("price list, 1366 x 768 at 125 %: the grid 29 px shorter")
            << QRect(0, 0, 1093, 574) << kPriceList << kGridHeight << QSize(847, 574) << 29
            << QSize(841, 542) << false;
        QTest::newRow("price list, 1366 x 768 at 150 %: the grid 131 px shorter")
            << QRect(0, 0, 911, 472) << kPriceList << kGridHeight << QSize(847, 472) << 131
            << QSize(841, 440) << false;
        QTest::newRow("price list, 1280 x 720 at 150 %")
            << QRect(0, 0, 853, 440) << kPriceList << kGridHeight << QSize(847, 440) << 163
            << QSize(841, 408) << false;
        QTest::newRow("price list, too narrow: scroll bars")
            << QRect(0, 0, 780, 399) << kPriceList << kGridHeight << QSize(780, 399) << 204
            << QSize(841, 367) << true;
        QTest::newRow("price list, lower than the grid can give: scroll bars")
            << QRect(0, 0, 1024, 200) << kPriceList << kGridHeight << QSize(847, 200) << 348
            << QSize(841, 223) << true;
        QTest::newRow("price list without a giving-way widget")
            << QRect(0, 0, 911, 472) << kPriceList << 0 << QSize(847, 472) << 0 << QSize(841, 571)
            << true;
        QTest::newRow("calculator, 1366 x 768 at 150 %: as designed")
            << QRect(0, 0, 911, 472) << kCalculator << 0 << kCalculator << 0 << QSize(498, 416)
            << false;
        QTest::newRow("calculator, 1366 x 768 at 175 %: scroll bars")
            << QRect(0, 0, 781, 399) << kCalculator << 0 << QSize(504, 399) << 0 << QSize(498, 416)
            << true;
        QTest::newRow("calculator, 480 x 400")
            << kSmallScreen << kCalculator << 0 << QSize(480, 400) << 0 << QSize(498, 416) << true;
    }
    void fitWindow() {
        QFETCH(QRect, area);
        QFETCH(QSize, design);
        QFETCH(int, givingWayHeight);
        QFETCH(QSize, outer);
        QFETCH(int, givenWay);
        QFETCH(QSize, page);
        QFETCH(bool, scrolls);
        const WindowFit fit = FitWindow(area, design, givingWayHeight);
        QCOMPARE(fit.outer, outer);
        QCOMPARE(fit.givenWay, givenWay);
        QCOMPARE(fit.page, page);
        QCOMPARE(fit.scrolls, scrolls);
    }

    // On a 1366 x 768 laptop at 125 % and 150 % (Qt scales by the factor as it is): the
    // calculator as designed; the price list as wide as designed, as high as the work area,
    // its grid shorter and every row reachable by scrolling it.
    void windowsOnALaptop_data() {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<int>("priceListClientHeight");
        QTest::addColumn<QSize>("ledgerSize");  // a resizable window of 1240 x 620
        QTest::newRow("125 %") << QByteArray("laptop_125.json") << 1.25 << QRect(0, 0, 1093, 574)
                               << 542 << QSize(1087, 542);
        QTest::newRow("150 %") << QByteArray("laptop_150.json") << 1.5 << QRect(0, 0, 911, 472)
                               << 440 << QSize(905, 440);
    }
    void windowsOnALaptop() {
        QFETCH(QByteArray, config);
        QFETCH(qreal, scale);
        QFETCH(QRect, workArea);
        QFETCH(int, priceListClientHeight);
        QFETCH(QSize, ledgerSize);
        SKIP_WITHOUT_SCREEN_FILES();
        if (ScreenConfig() != config)
            QSKIP("run on another screen (QT_QPA_PLATFORM=offscreen:configfile=...)");
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen != nullptr);
        QCOMPARE(screen->devicePixelRatio(), scale);
        QCOMPARE(screen->availableGeometry(), workArea);
        test::ModalGuard guard;

        Station calculatorStation;

        MainWindow calculator(calculatorStation);
        calculator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calculator));
        QCOMPARE(calculator.size(), ClientSizeFor(kCalculator));
        QVERIFY(calculator.findChild<QScrollArea*>(QStringLiteral("窗口滚动区")) == nullptr);
        QVERIFY(Inside(calculator.frameGeometry(), workArea));

        PriceListSettings settings;
        settings.step = 0.5;
        PriceListWindow priceList(settings, &calculator);
        priceList.show();
        QVERIFY(QTest::qWaitForWindowExposed(&priceList));
        QCOMPARE(priceList.size(), QSize(841, priceListClientHeight));
        QVERIFY2(Inside(priceList.frameGeometry(), workArea),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(priceList.frameGeometry().x())
                                .arg(priceList.frameGeometry().y())
                                .arg(priceList.frameGeometry().width())
                                .arg(priceList.frameGeometry().height())));
        QVERIFY(priceList.findChild<QScrollArea*>(QStringLiteral("窗口滚动区")) == nullptr);
        PriceListGrid* grid = priceList.grid();
        QCOMPARE(grid->height(), kGridHeight - (571 - priceListClientHeight));
        // The grid's bottom edge is on the screen, and its last row can be scrolled into view.
        QVERIFY(Inside(QRect(grid->mapToGlobal(QPoint(0, 0)), grid->size()), workArea));
        QVERIFY(grid->verticalScrollBar()->maximum() > 0);
        grid->scrollToBottom();
        const QModelIndex last = grid->model()->index(grid->model()->rowCount() - 1, 0);
        QVERIFY(Inside(grid->visualRect(last), grid->viewport()->rect()));
        priceList.close();
        calculator.close();

        // A window the operator may resize opens no larger than the work area either.
        QWidget resizable;
        SizeWithinWorkArea(&resizable, QSize(1240, 620));
        QCOMPARE(resizable.size(), ledgerSize);
        SizeWithinWorkArea(&resizable, QSize(640, 400));
        QCOMPARE(resizable.size(), QSize(640, 400));
        QVERIFY2(guard.problems().isEmpty(), qPrintable(guard.problems()));
    }

    // On a screen smaller than both windows each opens at the work area's top left corner, no
    // larger than the work area, its controls on a page that scrolls.
    void windowsOnASmallScreen() {
        SKIP_WITHOUT_SCREEN_FILES();
        if (ScreenConfig() != "small_screen.json")
            QSKIP("run without the small screen (QT_QPA_PLATFORM=offscreen:configfile=...)");
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen != nullptr);
        QCOMPARE(screen->availableGeometry(), kSmallScreen);
        test::ModalGuard guard;
        Station calculatorStation;
        MainWindow calculator(calculatorStation);
        calculator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calculator));
        QCOMPARE(calculator.pos(), kSmallScreen.topLeft());
        QCOMPARE(calculator.size(), ClientSizeFor(kSmallScreen.size()));
        auto* page = calculator.findChild<QScrollArea*>(QStringLiteral("窗口滚动区"));
        QVERIFY(page != nullptr);
        QCOMPARE(page->widget()->size(), ClientSizeFor(kCalculator));
        QCOMPARE(page->focusPolicy(), Qt::NoFocus);
        // The controls moved onto the page, in their places, still shown; a control out of
        // view (the payment, at the bottom right) scrolls into view when it gets the focus.
        QWidget* payment = calculator.findChild<QWidget*>(QStringLiteral("粮食价款标签"));
        QWidget* field = calculator.findChild<QWidget*>(QStringLiteral("毛重编辑框"));
        QVERIFY(payment != nullptr && payment->isVisible());
        QVERIFY(field != nullptr && field->isVisible());
        QCOMPARE(payment->window(), &calculator);
        auto inView = [page](QWidget* control) {
            return Inside(QRect(control->mapTo(page->viewport(), QPoint(0, 0)), control->size()),
                          page->viewport()->rect());
        };
        calculator.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&calculator));
        QVERIFY(!inView(payment));
        payment->setFocusPolicy(Qt::StrongFocus);
        payment->setFocus();
        QVERIFY(inView(payment));
        field->setFocus();
        QVERIFY(inView(field));

        PriceListSettings settings;
        settings.step = 0.5;
        PriceListWindow priceList(settings, &calculator);
        priceList.show();
        QVERIFY(QTest::qWaitForWindowExposed(&priceList));
        QCOMPARE(priceList.pos(), kSmallScreen.topLeft());
        QCOMPARE(priceList.size(), ClientSizeFor(kSmallScreen.size()));
        QCOMPARE(priceList.grid()->height(), kGridHeight - (603 - kSmallScreen.height()));
        QVERIFY(priceList.findChild<QScrollArea*>(QStringLiteral("窗口滚动区")) != nullptr);
        priceList.close();
        calculator.close();
        QVERIFY2(guard.problems().isEmpty(), qPrintable(guard.problems()));
    }

    // Under a rule the calculator grows below by its rule's row: on every screen no larger than
    // the work area, the row reached by scrolling where the screen is too low; back under the
    // designed rule it is as it opened.
    void calculatorUnderRule() {
        if (ScreenConfig().isEmpty())
            QSKIP("run on the test screens (QT_QPA_PLATFORM=offscreen:configfile=...)");
        const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
        test::ModalGuard guard;
        Station calculatorStation;
        MainWindow calculator(calculatorStation);
        calculator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calculator));
        calculator.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&calculator));
        const QSize designed = calculator.size();
        const bool designedScrolls =
            calculator.findChild<QScrollArea*>(QStringLiteral("窗口滚动区")) != nullptr;

        RuleSettings settings = DefaultRuleSettings();
        settings.rules.kind = RuleKind::National2024;
        settings.grading.enabled = true;
        calculator.applyRuleSettings(settings);
        const QSize grown(kCalculator.width(), kCalculator.height() + kRuleRowGrowth);
        QCOMPARE(calculator.size(), ClientSizeFor(FittedOuterSize(workArea, grown)));
        QVERIFY(Inside(QRect(calculator.pos(), calculator.size()), workArea));
        auto* page = calculator.findChild<QScrollArea*>(QStringLiteral("窗口滚动区"));
        QCOMPARE(page != nullptr,
                 grown.height() > workArea.height() || grown.width() > workArea.width());
        if (page != nullptr)
            QCOMPARE(page->widget()->size(), ClientSizeFor(grown));
        auto* price = calculator.findChild<QWidget*>(QStringLiteral("执行价格标签"));
        auto* reading = calculator.findChild<QWidget*>(QStringLiteral("定等读数编辑框"));
        QVERIFY(price != nullptr && price->isVisible());
        QVERIFY(reading != nullptr && reading->isVisible());
        reading->setFocus();
        const QRect seen = page != nullptr ? page->viewport()->rect() : calculator.rect();
        QWidget* frame = page != nullptr ? page->viewport() : &calculator;
        QVERIFY(Inside(QRect(reading->mapTo(frame, QPoint(0, 0)), reading->size()), seen));

        calculator.applyRuleSettings(DefaultRuleSettings());
        QCOMPARE(calculator.size(), designed);
        QCOMPARE(calculator.findChild<QScrollArea*>(QStringLiteral("窗口滚动区")) != nullptr,
                 designedScrolls);
        QVERIFY(calculator.findChild<QWidget*>(QStringLiteral("定等读数编辑框")) == nullptr);
        QVERIFY(calculator.findChild<QWidget*>(QStringLiteral("毛重编辑框"))->isVisible());
        calculator.close();
        QVERIFY2(guard.problems().isEmpty(), qPrintable(guard.problems()));
    }
};

QTEST_MAIN(WindowFrameTest)
#include "window_frame_test.moc"
