// The calculator window's handlers, driven as the operator does: calculate, clear, the
// step list and the price-list button.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "tests/ui/calculator/main_window_fixture.hpp"
#include "ui/calculator/main_window.hpp"
#include "ui/price_list/price_list_window.hpp"
#include "ui/style/control_style.hpp"

using namespace velmora;
using velmora::test::Control;
using velmora::test::Enter;
using velmora::test::FocusName;

// Drives the calculator window through its edit boxes, lists and buttons, then compares the label
// texts, the focus and the settings record with expected values. The fixture opens a fresh window
// before every test function and data row and closes it afterwards, so no typed text or chosen
// step carries over. Slots ending in _data supply rows to the slot of the same name. A window or
// message box that a click will open is announced to guard_ before that click. QObject has to stay
// the first base, because moc requires it.
class MainWindowTest : public QObject, private test::MainWindowFixture {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { setUpProgram(); }
    // Qt Test runs this before each data row too, and a failure here skips the row's test body, so
    // no test works on a window that did not open.
    void init() { QVERIFY(open()); }
    // Runs after each row. Any text returned by close() fails the row even if its body passed, and
    // that text becomes the failure message.
    void cleanup() {
        const QString problems = close();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void startState() {
        // The box name is the failure message, since a bare QVERIFY in a loop would not tell which
        // of the three boxes had text.
        for (const char* name : {"自然水分编辑框", "毛重编辑框", "皮重编辑框"})
            QVERIFY2(edit(name)->text().isEmpty(), name);
        QCOMPARE(results(), QStringList({QString(), QString(), QString(), QString()}));
        QCOMPARE(combo("品种组合框")->currentText(), QStringLiteral("玉米"));
        QCOMPARE(combo("等级组合框")->currentText(), QStringLiteral("2"));
        QCOMPARE(combo("步长组合框")->currentText(), QStringLiteral("0.5"));
        QCOMPARE(edit("标准价格编辑框")->text(), QStringLiteral("2.35"));
        QCOMPARE(edit("安全水分编辑框")->text(), QStringLiteral("14"));
        // Compared as text, not as a number: "1" would fail here.
        QCOMPARE(edit("标准杂质编辑框")->text(), QStringLiteral("1.0"));
        QCOMPARE(edit("保留小数编辑框")->text(), QStringLiteral("4"));
        QCOMPARE(edit("扣量比编辑框")->text(), QStringLiteral("0.75"));
        QCOMPARE(FocusName(), QStringLiteral("自然水分编辑框"));
        QCOMPARE(ControlStyleScheme(), ControlScheme::OliveGreen);
    }

    // Missing inputs move the focus to the first empty field and touch nothing else.
    void missingInput_data() {
        QTest::addColumn<QString>("moisture");
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("tare");
        QTest::addColumn<QString>("focus");
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << "自然水分编辑框";
        // Moisture is asked for first, even though both weights are filled in.
        QTest::newRow("moisture missing") << ""
                                          << "1000"
                                          << "50"
                                          << "自然水分编辑框";
        QTest::newRow("only moisture") << "16"
                                       << ""
                                       << ""
                                       << "毛重编辑框";
        QTest::newRow("tare missing") << "16"
                                      << "1000"
                                      << ""
                                      << "皮重编辑框";
        // A weight of 0 counts as missing, so the focus goes to the gross box although something
        // was typed there.
        QTest::newRow("gross 0 is emptied") << "16"
                                            << "0"
                                            << "50"
                                            << "毛重编辑框";
        // The same holds for the tare: 1000 gross with 0 tare is not calculated as a net weight of
        // 1000, and the earlier results stay.
        QTest::newRow("tare 0 is emptied") << "16"
                                           << "1000"
                                           << "0"
                                           << "皮重编辑框";
    }
    void missingInput() {
        QFETCH(QString, moisture);
        QFETCH(QString, gross);
        QFETCH(QString, tare);
        QFETCH(QString, focus);
        const QStringList earlier = {"1", "2", "3", "4元"};
        // Four different texts are put straight into the labels, so a label that was cleared,
        // recalculated or swapped with another shows up in the comparison below.
        setResults(earlier);
        enterLot(moisture, gross, tare);
        calculate();
        QCOMPARE(FocusName(), focus);
        QCOMPARE(results(), earlier);
        QCOMPARE(edit("自然水分编辑框")->text(), moisture);
    }

    // Needs the exact core.
    void tareAboveGross() {
        // A valid lot comes first so that the labels hold real results, which the refused lot must
        // leave alone.
        enterLot("16", "1000", "50");
        calculate();
        const QStringList earlier = results();
        QCOMPARE(earlier.first(), QStringLiteral("950"));

        test::SeenMessageBox seen;
        // Has to come before calculate(), because the box opens during that call. The seen record
        // is filled while the box is up and is read only after calculate() has returned.
        guard_->expectMessageBox(&seen);
        enterLot("18", "100", "150");
        calculate();
        QCOMPARE(seen.caption, QStringLiteral("信息："));
        QCOMPARE(seen.text, QStringLiteral("皮重大于毛重！请重新输入"));
        QCOMPARE(seen.icon, static_cast<int>(QMessageBox::NoIcon));
        QVERIFY(edit("毛重编辑框")->text().isEmpty());
        QVERIFY(edit("皮重编辑框")->text().isEmpty());
        // Only the two weights are emptied; the moisture stays, so the operator retypes just the
        // pair that was wrong.
        QCOMPARE(edit("自然水分编辑框")->text(), QStringLiteral("18"));
        QCOMPARE(results(), earlier);
        // The focus is not moved: the window gives it back to the button once active again.
        QCOMPARE(window_->focusWidget(), button("按钮3"));
    }

    // Needs the exact core: equal weights do nothing at all, not even a message.
    void noNetWeight() {
        enterLot("16", "1000", "50");
        calculate();
        const QStringList earlier = results();
        // 921 at 2.35 is 2,164.35, which shows that the labels held a full calculation before the
        // second lot was entered.
        QCOMPARE(earlier.last(), QStringLiteral("2,164.35元"));
        // The moisture changes as well, so a recalculation could not happen to give the same texts
        // again.
        enterLot("18", "100", "100");
        calculate();
        QCOMPARE(results(), earlier);
        QCOMPARE(edit("毛重编辑框")->text(), QStringLiteral("100"));
        QCOMPARE(edit("皮重编辑框")->text(), QStringLiteral("100"));
        QCOMPARE(FocusName(), QStringLiteral("按钮3"));
    }

    // Needs the exact core: the four labels show the core's texts.
    void calculated_data() {
        QTest::addColumn<QString>("moisture");
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("tare");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("ratio");  // typed after choosing the step; empty: keep
        QTest::addColumn<QString>("price");  // typed; empty: keep 2.35
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("4 whole steps") << "16"
                                       << "1000"
                                       << "50"
                                       << "0.5"
                                       << ""
                                       << "" << QStringList{"950", "29", "921", "2,164.35元"};
        // 2.3 / 0.5 = 4.6, and the started fifth step is dropped, so the results equal those for
        // moisture 16.
        QTest::newRow("4.6 steps count as 4")
            << "16.3"
            << "1000"
            << "50"
            << "0.5"
            << ""
            << "" << QStringList{"950", "29", "921", "2,164.35元"};
        // Step 0.1 brings the ratio 0.15 with it: 23 steps x 0.15 = 3.45 percent, 950 x 0.0345 =
        // 32.775, shown as 33. 917 x 2.35 = 2,154.95.
        QTest::newRow("step 0.1 continuous") << "16.3"
                                             << "1000"
                                             << "50"
                                             << "0.1"
                                             << ""
                                             << "" << QStringList{"950", "33", "917", "2,154.95元"};
        QTest::newRow("at the safe level") << "14"
                                           << "1000"
                                           << "50"
                                           << "0.5"
                                           << ""
                                           << "" << QStringList{"950", "0", "950", "2,232.50元"};
        // Qt Test turns the literal into a QString from UTF-8, so the box really receives
        // full-width digits. They must count as 16 and still stand in the box unchanged
        // afterwards.
        QTest::newRow("full-width moisture") << "１６"
                                             << "1000"
                                             << "50"
                                             << "0.5"
                                             << ""
                                             << "" << QStringList{"950", "29", "921", "2,164.35元"};
        // A single space is not an empty box, so the missing-input stop does not apply. Moisture 0
        // gives -28 steps, -21 percent and -199.5, shown as -200; halves round away from zero, as
        // 28.5 does to 29. The negative deduction adds weight: 950 + 200 = 1150.
        QTest::newRow("blank moisture reads 0")
            << " "
            << "1000"
            << "50"
            << "0.5"
            << ""
            << "" << QStringList{"950", "-200", "1150", "2,702.50元"};
        // 921 x 2.34568 = 2160.37128, shown with two decimals.
        QTest::newRow("price rewritten to 2.34568")
            << "16"
            << "1000"
            << "50"
            << "0.5"
            << ""
            << "2.3456789" << QStringList{"950", "29", "921", "2,160.37元"};
        // No limit is applied to the deduction: 6 / 0.5 = 12 steps x 50 = 600 percent of 990 is
        // 5940, which leaves -4950 and a negative amount.
        QTest::newRow("deduction above the net weight")
            << "20"
            << "1000"
            << "10"
            << "0.5"
            << "50"
            << "" << QStringList{"990", "5940", "-4950", "-11,632.50元"};
    }
    void calculated() {
        QFETCH(QString, moisture);
        QFETCH(QString, gross);
        QFETCH(QString, tare);
        QFETCH(QString, step);
        QFETCH(QString, ratio);
        QFETCH(QString, price);
        QFETCH(QStringList, expected);
        choose(combo("步长组合框"), step);
        // Choosing a step overwrites the ratio box, so typing the ratio any earlier would lose it.
        if (!ratio.isEmpty())
            Enter(edit("扣量比编辑框"), ratio);
        if (!price.isEmpty())
            Enter(edit("标准价格编辑框"), price);
        enterLot(moisture, gross, tare);
        calculate();
        QCOMPARE(results(), expected);
        // Whatever number the calculation read from the box, the typed text itself is not
        // rewritten.
        QCOMPARE(edit("自然水分编辑框")->text(), moisture);
    }

    void clearButton() {
        setResults({"950", "29", "921", "2,164.35元"});
        enterLot("16", "1000", "50");
        // A price other than the starting 2.35 shows that the button keeps typed settings instead
        // of restoring the defaults.
        Enter(edit("标准价格编辑框"), "2.4");
        QTest::mouseClick(button("按钮2"), Qt::LeftButton);
        for (const char* name : {"自然水分编辑框", "毛重编辑框", "皮重编辑框"})
            QVERIFY2(edit(name)->text().isEmpty(), name);
        QCOMPARE(results(), QStringList({QString(), QString(), QString(), QString()}));
        QCOMPARE(edit("标准价格编辑框")->text(), QStringLiteral("2.4"));
        QCOMPARE(edit("扣量比编辑框")->text(), QStringLiteral("0.75"));
        QCOMPARE(FocusName(), QStringLiteral("自然水分编辑框"));
    }

    // Each choice of a step writes its ratio, over whatever was typed.
    void stepChoice_data() {
        QTest::addColumn<QString>("typedRatio");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("ratio");
        QTest::newRow("0.1") << ""
                             << "0.1"
                             << "0.15";
        QTest::newRow("0.5 chosen again") << ""
                                          << "0.5"
                                          << "0.75";
        QTest::newRow("typed ratio lost at 0.1") << "0.3"
                                                 << "0.1"
                                                 << "0.15";
        // The list already stands at 0.5, so this row needs a handler that runs on every choice.
        // QComboBox emits currentIndexChanged only when the index changes, and with that signal
        // alone 0.9 would stay.
        QTest::newRow("typed ratio lost at 0.5 again") << "0.9"
                                                       << "0.5"
                                                       << "0.75";
    }
    void stepChoice() {
        QFETCH(QString, typedRatio);
        QFETCH(QString, step);
        QFETCH(QString, ratio);
        if (!typedRatio.isEmpty()) {
            Enter(edit("扣量比编辑框"), typedRatio);
            // Takes the focus out of the ratio box first. The check that follows proves the typed
            // ratio survived this, so a later change can only come from choosing the step.
            edit("自然水分编辑框")->setFocus();
            QCOMPARE(edit("扣量比编辑框")->text(), typedRatio);
        }
        choose(combo("步长组合框"), step);
        QCOMPARE(edit("扣量比编辑框")->text(), ratio);
    }

    // 按钮4 fills the settings record, then opens the price list modally, owned by the
    // calculator (its transient parent) but not its child widget: the calculator's style sheet
    // does not reach the price list's labels.
    void priceListSettings_data() {
        QTest::addColumn<QString>("variety");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("decimalsText");  // set as the box's text; empty: keep "4"
        // Raw bytes, because the title is compared in its GBK form. The rows need the explicit
        // QByteArray: a bare literal would be stored as a QString and not match the column type.
        QTest::addColumn<QByteArray>("title");
        // The ratio per whole point of moisture, that is the ratio box divided by the step: 0.75 /
        // 0.5 and 0.15 / 0.1 both give 1.5.
        QTest::addColumn<double>("pointRatio");
        QTest::addColumn<double>("stepValue");
        // The fraction is cut off, not rounded: 2.9 gives 2. Text without digits gives 0. Row
        // values must be written as doubles, 4.0 and not 4, to match the column type.
        QTest::addColumn<double>("decimals");
        // 玉米 (2等)  in GBK, with its trailing space
        QTest::newRow("defaults") << "玉米"
                                  << "2"
                                  << "0.5"
                                  << "" << QByteArray("\xD3\xF1\xC3\xD7 (2\xB5\xC8) ") << 1.5 << 0.5
                                  << 4.0;
        QTest::newRow("step 0.1") << "玉米"
                                  << "2"
                                  << "0.1"
                                  << "" << QByteArray("\xD3\xF1\xC3\xD7 (2\xB5\xC8) ") << 1.5 << 0.1
                                  << 4.0;
        // 大豆 (5等)
        QTest::newRow("soybean grade 5, decimals 2.9")
            << "大豆"
            << "5"
            << "0.5"
            << "2.9" << QByteArray("\xB4\xF3\xB6\xB9 (5\xB5\xC8) ") << 1.5 << 0.5 << 2.0;
        QTest::newRow("decimals without digits")
            << "水稻"
            << "1"
            << "0.5"
            << "abc" << QByteArray("\xCB\xAE\xB5\xBE (1\xB5\xC8) ") << 1.5 << 0.5 << 0.0;
    }
    void priceListSettings() {
        QFETCH(QString, variety);
        QFETCH(QString, grade);
        QFETCH(QString, step);
        QFETCH(QString, decimalsText);
        QFETCH(QByteArray, title);
        QFETCH(double, pointRatio);
        QFETCH(double, stepValue);
        QFETCH(double, decimals);
        choose(combo("品种组合框"), variety);
        choose(combo("等级组合框"), grade);
        choose(combo("步长组合框"), step);
        // setText puts the text in without key events, so even "abc" gets into the box.
        if (!decimalsText.isEmpty())
            edit("保留小数编辑框")->setText(decimalsText);

        QString shownClass;
        bool modalWithoutParent = false;
        bool ownedByTheCalculator = false;
        // Stays an invalid colour if the label is not found, and an invalid QColor does not equal
        // black, so a missing label fails the test too.
        QColor labelColour;
        // Registered before the click, because the price list opens and closes within it. The
        // handler only records what it sees: a QCOMPARE in here would return from the lambda alone
        // and let the test go on. It must also close the window, or the modal click would not come
        // back.
        guard_->expect([&](QWidget* window) {
            shownClass = QString::fromLatin1(window->metaObject()->className());
            modalWithoutParent = window->parentWidget() == nullptr &&
                                 window->windowModality() == Qt::ApplicationModal;
            // Both handles are checked for null, since a missing transient parent would otherwise
            // equal a missing calculator handle and pass.
            ownedByTheCalculator =
                window->windowHandle() != nullptr &&
                window->windowHandle()->transientParent() == window_->windowHandle() &&
                window_->windowHandle() != nullptr;
            if (auto* caption = window->findChild<QLabel*>(QStringLiteral("标签8")))
                labelColour = caption->palette().color(QPalette::WindowText);
            if (auto* dialog = qobject_cast<QDialog*>(window)) {
                dialog->reject();
            } else {
                window->close();
            }
        });
        QTest::mouseClick(button("按钮4"), Qt::LeftButton);
        QCOMPARE(shownClass, QStringLiteral("velmora::PriceListWindow"));
        QVERIFY(modalWithoutParent);
        QVERIFY(ownedByTheCalculator);
        QCOMPARE(labelColour, QColor(Qt::black));

        QCOMPARE(QByteArray::fromStdString(window_->priceListSettings().title.bytes()), title);
        QCOMPARE(window_->priceListSettings().standardPrice, 2.35);
        QCOMPARE(window_->priceListSettings().safeMoisture, 14.0);
        QCOMPARE(window_->priceListSettings().pointRatio, pointRatio);
        QCOMPARE(window_->priceListSettings().step, stepValue);
        // QCOMPARE allows doubles a tiny relative difference, which shrinks to nothing at 0.0, so
        // the row without digits needs exactly 0.
        QCOMPARE(window_->priceListSettings().decimals, decimals);
        // The main window's own fields are as they were.
        QCOMPARE(edit("标准价格编辑框")->text(), QStringLiteral("2.35"));
    }

    // What a box shows while it has the focus and after it lost it, for typed, pasted and
    // input-method text.
};

// Creates the QApplication that widgets need before running the slots. As the Q_OBJECT class is
// defined in a .cpp file, its moc output has to be included below.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
