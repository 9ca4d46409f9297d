// PriceListWindow: its design, the fields' key filter, Tab order, Enter and Esc.
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

#include "tests/ui/price_list/price_list_window_fixture.hpp"

using namespace velmora;

// Drives a real price list window through its controls and checks what a user would see: where the
// widgets sit, what the two editable fields accept, and how Tab, Enter and Esc behave. QtTest runs
// init before and cleanup after each test function and each of its data rows, so a test starts
// with fresh settings and no window. A test therefore calls the fixture's open() before it touches
// a control; the modal test builds the window itself, because it has to run it through exec(). A
// function ending in _data feeds the function of the same name one row at a time.
class PriceListWindowControlsTest : public QObject, public test::PriceListWindowFixture {
    Q_OBJECT
  private Q_SLOTS:
    // A skip raised in initTestCase drops the whole class, the key and focus tests included, not
    // just layout().
    void initTestCase() {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
        QSKIP(
            "Qt 5's offscreen screen is always 800 x 600 (it reads no screen file): the "
            "841 x 571 window is fitted into it, so its designed layout cannot be seen there");
#endif
    }
    // setUp selects the OliveGreen style, so the Silver check in the modal test shows a change
    // made by the window and not a leftover.
    void init() {
        setUp();
    }
    // tearDown destroys the window before it reads the guard's findings, so a dialog raised during
    // closing can still be reported for this test.
    void cleanup() {
        tearDown();
    }

    // Rectangles are relative to the group box, which layout() requires as the direct parent of
    // each widget. Texts are compared for labels, fields and buttons; the empty text in the grid's
    // row is a filler.
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("标签1") << "标签1" << QRect(13, 17, 104, 16) << "标准价格(元/公斤)";
        QTest::newRow("标签8") << "标签8" << QRect(134, 17, 52, 16) << "安全水分";
        QTest::newRow("标签4") << "标签4" << QRect(228, 17, 26, 16) << "扣量";
        QTest::newRow("标签6") << "标签6" << QRect(303, 17, 49, 16) << "保留小数";
        QTest::newRow("标签7") << "标签7" << QRect(386, 17, 51, 16) << "起始水分";
        QTest::newRow("标签9") << "标签9" << QRect(475, 17, 51, 16) << "表格行数";
        QTest::newRow("编辑框_标准价格") << "编辑框_标准价格" << QRect(33, 40, 51, 28) << "2.35";
        QTest::newRow("编辑框_安全水分") << "编辑框_安全水分" << QRect(130, 40, 51, 28) << "14";
        QTest::newRow("编辑框_扣量比") << "编辑框_扣量比" << QRect(215, 40, 51, 28) << "1.5";
        QTest::newRow("编辑框_小数位") << "编辑框_小数位" << QRect(300, 40, 51, 28) << "4";
        QTest::newRow("编辑框_起始水分") << "编辑框_起始水分" << QRect(385, 40, 51, 28) << "14";
        QTest::newRow("编辑框_打印行数") << "编辑框_打印行数" << QRect(474, 40, 51, 28) << "20";
        QTest::newRow("按钮_显示价格") << "按钮_显示价格" << QRect(553, 27, 80, 32) << "显示价格";
        QTest::newRow("按钮_导出到EXCEL")
            << "按钮_导出到EXCEL" << QRect(642, 27, 80, 32) << "导出到EXCEL";
        QTest::newRow("按钮_打印") << "按钮_打印" << QRect(731, 27, 80, 32) << "打    印";
        QTest::newRow("高级表格1") << "高级表格1" << QRect(1, 80, 821, 468) << "";
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        open();
        // The outer window is 847 x 603; its client area is that less the frame.
        QCOMPARE(window_->size(), QSize(841, 571));
        // Minimum and maximum both equal the size, so the user cannot resize the window.
        QCOMPARE(window_->minimumSize(), QSize(841, 571));
        QCOMPARE(window_->maximumSize(), QSize(841, 571));
        const QRect screen = window_->screen()->availableGeometry();
        // For a top-level window pos() is the corner of the frame, while size() leaves the frame
        // out. Centring is judged on the outer size: 841 + 6 by 571 + 32 gives 847 x 603.
        const QRect outer(window_->pos(), QSize(847, 603));
        // One pixel of slack covers the integer rounding in the two centres.
        QVERIFY(qAbs(outer.center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(outer.center().y() - screen.center().y()) <= 1);
        QVERIFY(!(window_->windowFlags() & Qt::WindowMinMaxButtonsHint));
        auto* box = window_->findChild<QGroupBox*>(QStringLiteral("分组框1"));
        QVERIFY(box != nullptr);
        QCOMPARE(box->geometry(), QRect(10, 9, 823, 552));
        QCOMPARE(box->title(), QString());

        auto* widget = box->findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        // findChild searches all levels below the box, so the parent is compared as well to prove
        // that the widget lies directly in it.
        QCOMPARE(widget->parentWidget(), static_cast<QWidget*>(box));
        QCOMPARE(widget->geometry(), geometry);
        QVERIFY(!widget->accessibleName().isEmpty());
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), text);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            QCOMPARE(edit->text(), text);
            QCOMPARE(edit->alignment(), Qt::AlignCenter);
            // Two fields take input, the start moisture and the row count; the other four must be
            // read-only.
            QCOMPARE(edit->isReadOnly(), !name.contains(QStringLiteral("起始水分")) &&
                                             !name.contains(QStringLiteral("打印行数")));
        }
        if (auto* b = qobject_cast<QPushButton*>(widget))
            QCOMPARE(b->text(), text);
    }

    // A refused character is dropped and the rest of the typing goes on: "1.5" ends as "15", not
    // as "1".
    void keyFilter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits") << "1234567890"
                                << "1234567890";
        QTest::newRow("minus") << "-5"
                               << "-5";
        QTest::newRow("point refused") << "1.5"
                                       << "15";
        QTest::newRow("letters refused") << "a1b"
                                         << "1";
        QTest::newRow("space and plus refused") << " +2"
                                                << "2";
        // The row mixes a full-width 1 with an ASCII 2. QChar::isDigit accepts both, so the filter
        // has to test for '0' to '9' itself.
        QTest::newRow("full-width refused") << "１2"
                                            << "2";
    }
    void keyFilter() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        open();
        for (QLineEdit* edit : {startField(), rowsField()}) {
            typeInto(edit, typed);
            QCOMPARE(edit->text(), shown);
        }
    }

    // What an input method commits is typed text too: only its digits and "-" stay.
    void inputMethodCommitIsFiltered_data() {
        QTest::addColumn<QString>("committed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits and minus") << "-12"
                                          << "-12";
        QTest::newRow("letters refused") << "a1b"
                                         << "1";
        QTest::newRow("chinese refused") << "中5文"
                                         << "5";
        QTest::newRow("full-width refused") << "２０"
                                            << "";
        QTest::newRow("point refused") << "1.5"
                                       << "15";
    }
    void inputMethodCommitIsFiltered() {
        QFETCH(QString, committed);
        QFETCH(QString, shown);
        open();
        for (QLineEdit* edit : {startField(), rowsField()}) {
            edit->setFocus();
            edit->selectAll();
            // The field opens with a number in it and a commit inserts at the cursor, so it is
            // emptied first; otherwise the default would mix with the expected text.
            QTest::keyClick(edit, Qt::Key_Backspace);
            // Committed text arrives as an input method event without key presses, so a filter on
            // key events alone would not see it.
            QInputMethodEvent commit;
            commit.setCommitString(committed);
            QApplication::sendEvent(edit, &commit);
            QCOMPARE(edit->text(), shown);
        }
    }

    void keyFilterLetsControlKeysAndPastedTextPass() {
        open();
        QLineEdit* edit = startField();
        edit->setFocus();
        // The cursor goes to the end without selecting, so Backspace takes just the 4 from "14".
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("1"));
        QTest::keyClick(edit, Qt::Key_Left);
        // Left has put the cursor before the "1", so Delete has a character to remove. Both keys
        // must get past the filter although neither is a digit.
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), QString());
        edit->insert(QStringLiteral("14.25"));  // what pasting does
        QCOMPARE(edit->text(), QStringLiteral("14.25"));
        // The text is never rewritten when the field loses the focus.
        rowsField()->setFocus();
        QCOMPARE(edit->text(), QStringLiteral("14.25"));
        button("按钮_显示价格")->click();
        // 14.25 is shown as 14.3, and the price follows the shown text: 2.35 / 2 * (1 - 0.3 *
        // 0.015) = 1.1697. Working from 14.25 itself would give 1.1706.
        QCOMPARE(cell(1, 0), QStringLiteral("14.3"));
        QCOMPARE(cell(1, 1), QStringLiteral("1.1697"));
        QCOMPARE(cell(2, 0), QStringLiteral("14.8"));
    }

    void settingsFieldsCannotBeEdited() {
        open();
        for (const char* name :
             {"编辑框_标准价格", "编辑框_安全水分", "编辑框_扣量比", "编辑框_小数位"}) {
            QLineEdit* edit = field(name);
            const QString before = edit->text();
            edit->setFocus();
            // The read-only fields still take the focus, which tabOrder() relies on as well.
            QTRY_VERIFY(edit->hasFocus());
            QTest::keyClicks(edit, QStringLiteral("99"));
            QTest::keyClick(edit, Qt::Key_Backspace);
            QCOMPARE(edit->text(), before);
        }
    }

    void tabOrder() {
        open();
        const char* order[] = {"编辑框_标准价格", "编辑框_安全水分", "编辑框_扣量比",
                               "编辑框_小数位",   "编辑框_起始水分", "编辑框_打印行数",
                               "按钮_显示价格"};
        // Focus arrives through the event loop some time after the window is shown, hence the
        // retrying compare.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->grid()));
        for (const char* name : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromUtf8(name));
        }
        // After the seven controls one more Tab returns to the grid. The export and print buttons
        // take focus by mouse click only, so the cycle passes them by.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->grid()));
        QCOMPARE(button("按钮_导出到EXCEL")->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(button("按钮_打印")->focusPolicy(), Qt::ClickFocus);
    }

    void enterMovesOnOrClicks() {
        open();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->grid()));
        QTest::keyClick(window_->grid(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("编辑框_标准价格"));
        startField()->setFocus();
        // Key_Enter is the keypad key and Key_Return the main one; the test uses both, so they
        // have to act alike.
        QTest::keyClick(startField(), Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(rowsField()));
        QTest::keyClick(rowsField(), Qt::Key_Return);
        QPushButton* show = button("按钮_显示价格");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(show));
        QSignalSpy clicked(show, &QPushButton::clicked);
        QTest::keyClick(show, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
        // On the button Return clicks once and leaves the focus where it is, so a user can press
        // it again to rebuild.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(show));
    }

    void opensModallyAndEscCloses() {
        window_ = std::make_unique<PriceListWindow>(settings_);
        bool wasModal = false;
        // Queued before exec(), the timer fires inside the event loop that exec() starts. Setting
        // it afterwards would be too late, as exec() returns only when the window closes.
        QTimer::singleShot(0, window_.get(), [this, &wasModal] {
            // The result is carried out and checked after exec(), because a failing check here
            // would leave just the lambda and skip the Esc that ends the loop.
            wasModal = QApplication::activeModalWidget() == window_.get();
            QTest::keyClick(window_->grid(), Qt::Key_Escape);
        });
        window_->exec();
        QVERIFY(wasModal);
        QVERIFY(!window_->isVisible());
        QCOMPARE(ControlStyleScheme(), ControlScheme::Silver);  // and stays so for the main window
    }
};

QTEST_MAIN(PriceListWindowControlsTest)
#include "price_list_window_controls_test.moc"
