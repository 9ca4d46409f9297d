// The calculator window from the keyboard: input modes of the edit boxes with typed, pasted
// and input-method text, the Tab order, Enter and Esc.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "tests/ui/calculator/main_window_fixture.hpp"
#include "ui/calculator/main_window.hpp"
#include "ui/price_list/price_list_window.hpp"

using namespace velmora;
using velmora::test::Control;
using velmora::test::Enter;
using velmora::test::FocusName;

// Drives the calculator window with simulated key events and reads back the texts and the focused
// control. QtTest calls init() and cleanup() around every test function and every data row, so
// each row opens the window anew and ends with the fixture's list of problems, which must be
// empty. Controls are looked up by object name, so the names in the tables must match those in the
// window exactly. QObject has to stay the first base for moc; the private fixture base supplies
// window_, edit(), button() and results().
class MainWindowKeyboardTest : public QObject, private test::MainWindowFixture {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { setUpProgram(); }
    void init() { QVERIFY(open()); }
    // QtTest also calls this after a test that returned early on a failed check, so the window is
    // closed either way. An empty text from close() means no problem; anything else fails the row
    // and is printed as its message.
    void cleanup() {
        const QString problems = close();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // Each row holds the box's text at two moments: while it still has the focus, and after Tab
    // has left it. A difference between input and whileFocused shows what the key filter drops; a
    // difference between whileFocused and afterwards shows what leaving the box does to the text.
    void inputModes_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("whileFocused");
        QTest::addColumn<QString>("afterwards");
        // Only the point is dropped, not what follows it: the keys 1, 2, ., 5 leave 125, ten times
        // the number meant.
        QTest::newRow("gross: '.' refused") << "毛重编辑框"
                                            << "typed"
                                            << "12.5"
                                            << "125"
                                            << "125";
        QTest::newRow("gross: letters refused") << "毛重编辑框"
                                                << "typed"
                                                << "a1x2"
                                                << "12"
                                                << "12";
        // Pasted text gets past the filter that stops the typed point, so 1000.5 stands until the
        // focus leaves. Then the whole part alone is kept.
        QTest::newRow("gross: pasted 1000.5") << "毛重编辑框"
                                              << "pasted"
                                              << "1000.5"
                                              << "1000.5"
                                              << "1000";
        QTest::newRow("gross: 0 empties") << "毛重编辑框"
                                          << "typed"
                                          << "0"
                                          << "0"
                                          << "";
        QTest::newRow("tare: leading zeros") << "皮重编辑框"
                                             << "typed"
                                             << "007"
                                             << "007"
                                             << "7";
        QTest::newRow("tare: negative") << "皮重编辑框"
                                        << "typed"
                                        << "-35"
                                        << "-35"
                                        << "-35";
        QTest::newRow("tare: lone minus") << "皮重编辑框"
                                          << "typed"
                                          << "-"
                                          << "-"
                                          << "";
        // 2147483647 is the largest signed 32-bit number: a larger input stops there and does not
        // wrap round to some other value.
        QTest::newRow("tare: pasted beyond 32 bits") << "皮重编辑框"
                                                     << "pasted"
                                                     << "99999999999"
                                                     << "99999999999"
                                                     << "2147483647";
        // The number has to stand at the start of the text. Here letters come first, so the box
        // ends empty although digits follow; "14.5%" in the safe moisture row keeps its 14.5.
        QTest::newRow("tare: pasted no number") << "皮重编辑框"
                                                << "pasted"
                                                << "kg12"
                                                << "kg12"
                                                << "";
        QTest::newRow("tare: full-width refused") << "皮重编辑框"
                                                  << "ime"
                                                  << "５０"
                                                  << ""
                                                  << "";
        // Cut, not rounded: 2.9 becomes 2.
        QTest::newRow("decimals: pasted 2.9") << "保留小数编辑框"
                                              << "pasted"
                                              << "2.9"
                                              << "2.9"
                                              << "2";
        // This box stops at the signed 16-bit range, 32767 here and -32768 in the next row, while
        // the tare box goes up to the 32-bit limit.
        QTest::newRow("decimals: clamped high") << "保留小数编辑框"
                                                << "typed"
                                                << "40000"
                                                << "40000"
                                                << "32767";
        QTest::newRow("decimals: clamped low") << "保留小数编辑框"
                                               << "typed"
                                               << "-40000"
                                               << "-40000"
                                               << "-32768";
        QTest::newRow("price: %.6g of single") << "标准价格编辑框"
                                               << "typed"
                                               << "2.3456789"
                                               << "2.3456789"
                                               << "2.34568";
        QTest::newRow("price: letters refused") << "标准价格编辑框"
                                                << "typed"
                                                << "x2.35y"
                                                << "2.35"
                                                << "2.35";
        QTest::newRow("price: pasted exponent") << "标准价格编辑框"
                                                << "pasted"
                                                << "1e3"
                                                << "1e3"
                                                << "1000";
        // Six significant digits do not reach the units of 1234567, so the %g form changes to an
        // exponent and the last digit is rounded away. The pasted 1e3 above has few enough digits
        // before the point to come out plain, as 1000.
        QTest::newRow("price: seven digits") << "标准价格编辑框"
                                             << "typed"
                                             << "1234567"
                                             << "1234567"
                                             << "1.23457e+06";
        QTest::newRow("impurity: 1.0 becomes 1") << "标准杂质编辑框"
                                                 << "typed"
                                                 << "1.0"
                                                 << "1.0"
                                                 << "1";
        QTest::newRow("safe moisture: pasted tail") << "安全水分编辑框"
                                                    << "pasted"
                                                    << "14.5%"
                                                    << "14.5%"
                                                    << "14.5";
        QTest::newRow("ratio: 0.0 empties") << "扣量比编辑框"
                                            << "typed"
                                            << "0.0"
                                            << "0.0"
                                            << "";
        QTest::newRow("ratio: point first") << "扣量比编辑框"
                                            << "typed"
                                            << ".5"
                                            << ".5"
                                            << "0.5";
        // The moisture box takes every character and leaves the text alone when the focus goes,
        // unlike the number boxes above. The two rows below show the same for full-width digits,
        // which the tare box refuses, and for 0, which empties the gross box.
        QTest::newRow("moisture: every key") << "自然水分编辑框"
                                             << "typed"
                                             << "12abc."
                                             << "12abc."
                                             << "12abc.";
        QTest::newRow("moisture: full-width kept") << "自然水分编辑框"
                                                   << "ime"
                                                   << "１２．５"
                                                   << "１２．５"
                                                   << "１２．５";
        QTest::newRow("moisture: 0 kept") << "自然水分编辑框"
                                          << "typed"
                                          << "0"
                                          << "0"
                                          << "0";
    }
    // The box is cleared after it has the focus, so the comparison sees the row's input alone and
    // not the initial text. Any value of how other than "pasted" goes through TypeText, so the
    // "typed" and "ime" rows share that path.
    void inputModes() {
        QFETCH(QString, box);
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QString, whileFocused);
        QFETCH(QString, afterwards);
        auto* target = Control<QLineEdit>(window_.get(), box.toUtf8().constData());
        target->setFocus();
        target->clear();
        if (how == QLatin1String("pasted")) {
            test::Paste(target, input);
        } else {
            test::TypeText(target, input);
        }
        QCOMPARE(target->text(), whileFocused);
        QTest::keyClick(target, Qt::Key_Tab);
        // Without this check a row whose two texts are equal would pass even if Tab had never
        // moved the focus and the leaving step had never run.
        QVERIFY(!target->hasFocus());
        QCOMPARE(target->text(), afterwards);
    }

    // Starts on the moisture box, which has the focus in a newly opened window. The fourth Tab
    // comes back to it and the fifth reaches the gross box again, which proves that the four stops
    // form a closed ring without the settings boxes.
    void tabOrder() {
        const QStringList stops = {"毛重编辑框", "皮重编辑框", "按钮3", "自然水分编辑框",
                                   "毛重编辑框"};
        QCOMPARE(FocusName(), QStringLiteral("自然水分编辑框"));
        for (const QString& next : stops) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(FocusName(), next);
        }
    }

    // Enter moves on to the next Tab stop from any control that is not a button.
    void enterMovesOn_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("moisture") << "自然水分编辑框"
                                  << "毛重编辑框";
        QTest::newRow("gross") << "毛重编辑框"
                               << "皮重编辑框";
        QTest::newRow("tare") << "皮重编辑框"
                              << "按钮3";
        // The settings controls lie outside the ring of the lot row; Enter from one of them enters
        // the ring at the moisture box.
        QTest::newRow("ratio, a settings box") << "扣量比编辑框"
                                               << "自然水分编辑框";
        QTest::newRow("step list") << "步长组合框"
                                   << "自然水分编辑框";
    }
    void enterMovesOn() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        auto* start = Control<QWidget>(window_.get(), from.toUtf8().constData());
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Return);
        QCOMPARE(FocusName(), to);
        // Enter in a field must only move the focus. Four empty results show that it did not also
        // start the calculation.
        QCOMPARE(results(), QStringList({QString(), QString(), QString(), QString()}));
    }

    void enterOnButtons() {
        // 按钮3 with nothing typed: the calculation sends the focus to the moisture box.
        button("按钮3")->setFocus();
        // Key_Enter is the key on the number pad, Key_Return the main one. The test uses one on
        // each button, so a handler that knew just one of the two would fail here.
        QTest::keyClick(button("按钮3"), Qt::Key_Enter);
        QCOMPARE(FocusName(), QStringLiteral("自然水分编辑框"));
        // 按钮2 clears the lot.
        enterLot("16", "1000", "50");
        button("按钮2")->setFocus();
        QTest::keyClick(button("按钮2"), Qt::Key_Return);
        QVERIFY(edit("毛重编辑框")->text().isEmpty());
        QCOMPARE(FocusName(), QStringLiteral("自然水分编辑框"));
    }

    // Needs the exact core: the whole lot with the keyboard alone.
    void enterThroughTheLot() {
        QWidget* focus = QApplication::focusWidget();
        // The texts follow the Tab order from the moisture box: moisture, gross, tare. The focus
        // is read again after each Enter, so the next text goes wherever the window moved it.
        for (const char* typed : {"16", "1000", "50"}) {
            QTest::keyClicks(focus, QString::fromLatin1(typed));
            QTest::keyClick(focus, Qt::Key_Return);
            focus = QApplication::focusWidget();
        }
        QCOMPARE(FocusName(), QStringLiteral("按钮3"));
        QTest::keyClick(focus, Qt::Key_Return);
        // With the settings of a new window: 1000 - 50 = 950 net; moisture 16 is 2 points above
        // 14, and 0.75 % for each 0.5 point makes 3 %, so 28.5, shown as 29; 950 - 29 = 921, and
        // 921 x 2.35 = 2164.35. The parentheses keep the commas in the braces from splitting the
        // macro's arguments.
        QCOMPARE(results(), (QStringList{"950", "29", "921", "2,164.35元"}));
    }

    void escapeCloses_data() {
        QTest::addColumn<QString>("from");
        QTest::newRow("moisture box") << "自然水分编辑框";
        QTest::newRow("button") << "按钮3";
        QTest::newRow("settings box") << "标准价格编辑框";
    }
    void escapeCloses() {
        QFETCH(QString, from);
        auto* start = Control<QWidget>(window_.get(), from.toUtf8().constData());
        start->setFocus();
        // Checked before the key as well, since a window that was never visible would pass the
        // last check without Escape doing anything.
        QVERIFY(window_->isVisible());
        QTest::keyClick(start, Qt::Key_Escape);
        QVERIFY(!window_->isVisible());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included here, after
// the definition.
QTEST_MAIN(MainWindowKeyboardTest)
#include "main_window_keyboard_test.moc"
