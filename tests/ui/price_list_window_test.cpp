// PriceListWindow: creation, the table builds, the fields and the keys.
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <climits>
#include <memory>

#include "tests/ui/modal_guard.hpp"
#include "ui/app.hpp"
#include "ui/gbk.hpp"
#include "ui/price_list_grid.hpp"
#include "ui/price_list_window.hpp"

using namespace velmora;

namespace {
// What the calculator hands over with its defaults: 玉米, grade 2, 2.35, 14, ratio 0.75 at
// step 0.5, 4 decimals.
void SetDefaultSettings() {
    // The trailing space separates this title from the words the window adds: the expected caption
    // is "玉米 (2等) 价格清单".
    PriceListSettings.title = "\xD3\xF1\xC3\xD7 (2\xB5\xC8) ";  // 玉米 (2等)
    // This price is per 公斤, while the table's header says 市斤, so the table starts from half of it,
    // 1.175.
    PriceListSettings.standardPrice = 2.35;
    PriceListSettings.safeMoisture = 14;
    // Percent of the price taken off for each point of moisture above the safe one: 0.75 for a
    // step of 0.5 makes 1.5 for a whole point.
    PriceListSettings.pointRatio = 1.5;
    PriceListSettings.step = 0.5;
    // Decimals of the price column; the moisture column keeps one decimal whatever stands here.
    PriceListSettings.decimals = 4;
}
}  // namespace

// Tests the price list window as a whole: the table it builds, its layout, its fields and its
// keys. The window takes its input from the global PriceListSettings, writes the shown values back
// there, and leaves traces of the last build in the global PriceListBuild. Because these outlive a
// window, init refills the settings before each test function and data row. A test that needs
// other settings changes them before open(), since opening already builds the table, and reads the
// globals and the grid afterwards.
class PriceListWindowTest : public QObject {
    Q_OBJECT
  private:
    // Declared before window_, so that on destruction the window goes first while the guard still
    // exists; cleanup() keeps the same order.
    std::unique_ptr<test::ModalGuard> guard_;
    std::unique_ptr<PriceListWindow> window_;

    // Builds the table as a side effect, from whatever PriceListSettings holds at this moment.
    // Waiting for exposure makes sure that keys and focus changes meet a window that is on screen.
    void open() {
        window_ = std::make_unique<PriceListWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    // Valid only once window_ is set, as are the lookups below that go through it.
    PriceListGrid& grid() { return *window_->grid(); }
    // Finds a field by its object name. The name has to exist in the window; the UTF-8 literal is
    // converted because object names are QStrings.
    QLineEdit* field(const char* utf8Name) {
        auto* edit = window_->findChild<QLineEdit*>(QString::fromUtf8(utf8Name));
        Q_ASSERT(edit != nullptr);
        return edit;
    }
    QPushButton* button(const char* utf8Name) {
        auto* b = window_->findChild<QPushButton*>(QString::fromUtf8(utf8Name));
        Q_ASSERT(b != nullptr);
        return b;
    }
    QLineEdit* rowsField() { return field("编辑框_打印行数"); }
    QLineEdit* startField() { return field("编辑框_起始水分"); }
    // The grid stores GBK bytes. They are decoded here so that the tests can compare with ordinary
    // literals and a failure prints readable text.
    QString cell(int row, int column) { return FromGbk(grid().GetCellText(row, column)); }

    // The four column pairs carry the same two titles, moisture in the even column and price in
    // the odd one. The first title contains a full-width space, which an ordinary one would not
    // match.
    void expectHeader() {
        for (int pair = 0; pair < 4; ++pair) {
            QCOMPARE(cell(0, 2 * pair), QStringLiteral("水　分"));
            QCOMPARE(cell(0, 2 * pair + 1), QStringLiteral("价格(元/市斤)"));
        }
    }
    // Starts below the header row, so on a grid of one row there is nothing to check. The message
    // names the first cell that still has a text.
    void expectNoLevels() {
        for (int r = 1; r < grid().rowCount(); ++r)
            for (int c = 0; c < 8; ++c)
                QVERIFY2(
                    grid().GetCellText(r, c).empty(),
                    qPrintable(QStringLiteral("cell %1,%2 = %3").arg(r).arg(c).arg(cell(r, c))));
    }
    // Replaces the content the way a user would, key by key, so that the key filter sees each
    // character; setText() and insert() bypass it.
    void typeInto(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (const QChar c : text) {
            // Each character as a typed key (keyClicks knows only ASCII).
            const int key = c.unicode() < 0x80 ? c.toUpper().unicode() : int{Qt::Key_unknown};
            // A line edit inserts the text of the event, not its key code. That lets a full-width
            // digit travel with Key_unknown, while an ASCII letter gets its usual code: 'a' is
            // sent as 0x41, the value of Qt::Key_A.
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            // sendEvent delivers at once, so the events may live on the stack and the field is up
            // to date when the function returns.
            QApplication::sendEvent(edit, &press);
            QApplication::sendEvent(edit, &release);
        }
    }

  private Q_SLOTS:
    // Runs before each test function and data row. Without the refill, values written back by one
    // build would become the input of the next test.
    void init() {
        guard_ = std::make_unique<test::ModalGuard>();
        SetDefaultSettings();
        // Any scheme other than 3 would do: the tests expect 3 after the window has opened, so the
        // starting value has to differ for that check to mean anything.
        SetControlStyle(2);
    }
    // The window is destroyed before the guard is questioned, so that dialogs raised while closing
    // can be included.
    void cleanup() {
        window_.reset();
        QVERIFY2(guard_->unexpected().isEmpty(), qPrintable(guard_->unexpected().join('\n')));
        guard_.reset();
    }

    // The levels run down a column pair and go on at the top of the next. With 20 data rows and
    // step 0.5 the pairs start 20 * 0.5 = 10 points apart: 14.0, 24.0, 34.0 and 44.0.
    void opensWithTheDefaults() {
        open();
        QCOMPARE(window_->windowTitle(), QStringLiteral("玉米 (2等) 价格清单"));
        QCOMPARE(field("编辑框_标准价格")->text(), QStringLiteral("2.35"));
        QCOMPARE(field("编辑框_安全水分")->text(), QStringLiteral("14"));
        QCOMPARE(startField()->text(), QStringLiteral("14"));
        QCOMPARE(field("编辑框_扣量比")->text(), QStringLiteral("1.5"));
        QCOMPARE(field("编辑框_小数位")->text(), QStringLiteral("4"));
        QCOMPARE(rowsField()->text(), QStringLiteral("20"));
        QCOMPARE(ControlStyleScheme(), 3);

        QCOMPARE(grid().rowCount(), 21);
        QCOMPARE(grid().columnCount(), 8);
        expectHeader();
        // Worked example for 34.0: it is 20 points above 14, which takes off 20 * 1.5 = 30
        // percent, and 1.175 * 0.7 = 0.8225.
        const QStringList rows[] = {
            {"14.0", "1.1750", "24.0", "0.9988", "34.0", "0.8225", "44.0", "0.6463"},
            {"14.5", "1.1662", "24.5", "0.9899", "34.5", "0.8137", "44.5", "0.6374"},
            {"23.5", "1.0076", "33.5", "0.8313", "43.5", "0.6551", "53.5", "0.4788"},
        };
        // Rows 1 and 2 show the step between neighbours, row 20 the end of each pair.
        const int rowNumbers[] = {1, 2, 20};
        for (int i = 0; i < 3; ++i)
            for (int c = 0; c < 8; ++c)
                QCOMPARE(cell(rowNumbers[i], c), rows[i][c]);

        // Every cell centred, the data rows at height 20, the header row in the default font.
        QCOMPARE(grid().cellFormat(0, 0).alignment, std::uint8_t{2});
        QCOMPARE(grid().cellFormat(20, 7).alignment, std::uint8_t{2});
        QCOMPARE(grid().cellFormat(0, 3).fontHeight, std::int16_t{0});
        QCOMPARE(grid().cellFormat(1, 0).fontHeight, std::int16_t{20});
        QCOMPARE(grid().cellFormat(20, 7).fontHeight, std::int16_t{20});

        // 20 levels for each pair and the header row.
        QCOMPARE(PriceListBuild.tableRowCount, 21);
        // The price written last is the one in the bottom right cell, for moisture 53.5.
        QCOMPARE(PriceListBuild.lastPriceText, std::string("0.4788"));
        // The grid gets the focus through the event loop, possibly after open() has returned, so
        // this compare retries.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->grid()));
    }

    // One row for each widget in the group box, with its rectangle in the box's coordinates. Texts
    // matter for labels, fields and buttons; the grid has none to compare.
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
        QCOMPARE(window_->size(), QSize(847, 603));
        // Equal minimum and maximum pin the window to its size, which goes with the missing
        // minimise and maximise buttons checked below.
        QCOMPARE(window_->minimumSize(), QSize(847, 603));
        QCOMPARE(window_->maximumSize(), QSize(847, 603));
        QVERIFY(!(window_->windowFlags() & Qt::WindowMinMaxButtonsHint));
        auto* box = window_->findChild<QGroupBox*>(QStringLiteral("分组框1"));
        QVERIFY(box != nullptr);
        QCOMPARE(box->geometry(), QRect(10, 9, 823, 552));
        QCOMPARE(box->title(), QString());

        auto* widget = box->findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        // The search goes through all descendants of the box, so a widget nested more deeply would
        // be found too. This check rules that out, and the rectangle would be relative to another
        // parent otherwise.
        QCOMPARE(widget->parentWidget(), static_cast<QWidget*>(box));
        QCOMPARE(widget->geometry(), geometry);
        QVERIFY(!widget->accessibleName().isEmpty());
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), text);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            QCOMPARE(edit->text(), text);
            QCOMPARE(edit->alignment(), Qt::AlignCenter);
            // Read-only is expected wherever the name contains neither of the two editable fields'
            // names. A new editable field has to be added to this condition.
            QCOMPARE(edit->isReadOnly(), !name.contains(QStringLiteral("起始水分")) &&
                                             !name.contains(QStringLiteral("打印行数")));
        }
        if (auto* b = qobject_cast<QPushButton*>(widget))
            QCOMPARE(b->text(), text);
    }

    void rowCounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");     // rows of the grid afterwards
        QTest::addColumn<bool>("levels");  // whether levels were written
        QTest::addColumn<int>("total");    // tableRowCount
        // The total is the count plus one for the header row, so 0 levels still make a grid of one
        // row. An empty text and a lone minus read as 0 as well.
        QTest::newRow("0") << "0" << 1 << true << 1;
        QTest::newRow("empty") << "" << 1 << true << 1;
        QTest::newRow("-") << "-" << 1 << true << 1;
        QTest::newRow("1") << "1" << 2 << true << 2;
        // From here on the build is refused. The total is still recorded, but the grid keeps the
        // 21 rows it got on opening, with the header in place and the level cells empty.
        QTest::newRow("-1") << "-1" << 21 << false << 0;
        QTest::newRow("-5") << "-5" << 21 << false << -4;
        // 2147483647 + 1 does not fit an int and wraps to INT_MIN, so the sum looks negative and
        // is turned down like -4.
        QTest::newRow("2147483647") << "2147483647" << 21 << false << INT_MIN;
        // Smallest count that is too large: 1048577 rows would be one more than
        // PriceListGrid::kMaxRows.
        QTest::newRow("past the cap") << "1048576" << 21 << false << 1048577;
        QTest::newRow("far past the cap") << "99999999" << 21 << false << 100000000;
    }
    void rowCounts() {
        QFETCH(QString, text);
        QFETCH(int, rows);
        QFETCH(bool, levels);
        QFETCH(int, total);
        open();
        rowsField()->setText(text);  // as pasted: text changed rebuilds
        // The recorded total shows what the build asked for, even where the grid did not follow.
        QCOMPARE(PriceListBuild.tableRowCount, total);
        QCOMPARE(grid().rowCount(), rows);
        QCOMPARE(grid().columnCount(), 8);
        expectHeader();
        if (!levels) {
            expectNoLevels();
            return;
        }
        // A single data row holds four levels side by side, one for each pair, so the step now
        // runs across: 14.0, 14.5, 15.0, 15.5.
        if (rows == 2) {
            const QStringList row = {"14.0", "1.1750", "14.5", "1.1662",
                                     "15.0", "1.1574", "15.5", "1.1486"};
            for (int c = 0; c < 8; ++c)
                QCOMPARE(cell(1, c), row[c]);
        }
    }

    // Upper edge of the accepted counts: 1048575 levels and the header fill the grid to kMaxRows.
    // The bottom right level has index 4 * 1048575 - 1 = 4194299.
    void theLargestCountFits() {
        open();
        rowsField()->setText(QStringLiteral("1048575"));
        QCOMPARE(grid().rowCount(), PriceListGrid::kMaxRows);
        QCOMPARE(cell(1, 0), QStringLiteral("14.0"));
        QCOMPARE(cell(1048575, 6), QStringLiteral("2097163.5"));  // 14 + 4194299 * 0.5
        // 2097149.5 points above 14 take off far more than the whole price, and the result stays
        // negative: 1.175 * (1 - 31457.2425) = -36961.0849.
        QCOMPARE(cell(1048575, 7), QStringLiteral("-36961.0849"));
    }

    void typingThirtyAfterClearing() {
        open();
        // Created before the first key, so that it counts the clearing too.
        QSignalSpy changed(rowsField(), &QLineEdit::textChanged);
        rowsField()->setFocus();
        rowsField()->selectAll();
        QTest::keyClick(rowsField(), Qt::Key_Backspace);
        QCOMPARE(grid().rowCount(), 1);
        expectHeader();
        QTest::keyClick(rowsField(), Qt::Key_3);
        // The half-typed "3" is built like any other count: three levels in each pair and the
        // header.
        QCOMPARE(grid().rowCount(), 4);
        QCOMPARE(cell(3, 6), QStringLiteral("19.5"));  // the 12th level: 14 + 11 * 0.5
        QTest::keyClick(rowsField(), Qt::Key_0);
        QCOMPARE(grid().rowCount(), 31);
        // Level 120 of 4 * 30, which is 14 + 119 * 0.5.
        QCOMPARE(cell(30, 6), QStringLiteral("73.5"));
        QCOMPARE(changed.count(), 3);
    }

    // What remains after typing is the input without its refused characters, in the same order. A
    // refusal neither stops the typing nor clears the field.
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
        QTest::newRow("full-width refused") << "１2"
                                            << "2";
    }
    void keyFilter() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        open();
        // Both editable fields are held to the same filter.
        for (QLineEdit* edit : {startField(), rowsField()}) {
            typeInto(edit, typed);
            QCOMPARE(edit->text(), shown);
        }
    }

    void keyFilterLetsControlKeysAndPastedTextPass() {
        open();
        QLineEdit* edit = startField();
        edit->setFocus();
        // Moves the cursor to the end without a selection; with one, Backspace would remove the
        // whole "14".
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("1"));
        // Steps in front of the remaining "1", because Delete removes the character after the
        // cursor.
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), QString());
        edit->insert(QStringLiteral("14.25"));  // what pasting does
        QCOMPARE(edit->text(), QStringLiteral("14.25"));
        // The text is never rewritten when the field loses the focus.
        rowsField()->setFocus();
        QCOMPARE(edit->text(), QStringLiteral("14.25"));
        button("按钮_显示价格")->click();
        // The start is shown to one decimal, 14.3, and the price is worked out from that text:
        // 1.175 * (1 - 0.3 * 0.015) = 1.1697, where 14.25 would give 1.1706. The next level,
        // 14.75, shows as 14.8.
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
            // The focus is awaited before typing, which proves that a read-only field can hold it
            // and still ignores both digits and Backspace.
            edit->setFocus();
            QTRY_VERIFY(edit->hasFocus());
            QTest::keyClicks(edit, QStringLiteral("99"));
            QTest::keyClick(edit, Qt::Key_Backspace);
            QCOMPARE(edit->text(), before);
        }
    }

    void startMoistureMovesTheTable_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("price");
        QTest::newRow("20") << "20"
                            << "20.0"
                            << "1.0693";
        // A start below the safe moisture raises the price: -3 is 17 points under 14, so 1.175 *
        // 1.255 = 1.4746.
        QTest::newRow("-3") << "-3"
                            << "-3.0"
                            << "1.4746";
        QTest::newRow("empty") << ""
                               << "0.0"
                               << "1.4218";
        QTest::newRow("-") << "-"
                           << "0.0"
                           << "1.4218";
    }
    void startMoistureMovesTheTable() {
        QFETCH(QString, start);
        QFETCH(QString, first);
        QFETCH(QString, price);
        open();
        // Unlike the row count, this field leaves the table alone until the button is pressed,
        // which the next check confirms.
        typeInto(startField(), start);
        QCOMPARE(cell(1, 0), QStringLiteral("14.0"));  // typing alone does not rebuild
        button("按钮_显示价格")->click();
        QCOMPARE(cell(1, 0), first);
        QCOMPARE(cell(1, 1), price);
        // The start value must not leak into the safe moisture. That one stays the zero point of
        // the deductions, or 20.0 would be priced without any.
        QCOMPARE(PriceListSettings.safeMoisture, 14.0);
        QCOMPARE(field("编辑框_安全水分")->text(), QStringLiteral("14"));
    }

    // A build works from the texts in the fields and stores what it read there. The fields show 13
    // significant digits, so a longer setting comes back shortened after opening alone.
    void rebuildWritesTheShownSettingsBack() {
        PriceListSettings.standardPrice = 1.0 / 3.0;
        PriceListSettings.safeMoisture = 14.123456789012345;
        PriceListSettings.pointRatio = 0.15 * 10;
        open();
        QCOMPARE(field("编辑框_标准价格")->text(), QStringLiteral("0.3333333333333"));
        QCOMPARE(field("编辑框_安全水分")->text(), QStringLiteral("14.12345678901"));
        QCOMPARE(PriceListSettings.standardPrice, 0.3333333333333);
        QCOMPARE(PriceListSettings.safeMoisture, 14.12345678901);
        QCOMPARE(PriceListSettings.pointRatio, 1.5);
        QCOMPARE(PriceListSettings.step, 0.5);  // no field: untouched
        QCOMPARE(PriceListSettings.decimals, 4.0);
        QCOMPARE(cell(1, 0), QStringLiteral("14.1"));
    }

    // The counterpart of the test above: short values pass through text and back as they were,
    // however often the table is built.
    void defaultsSurviveARebuild() {
        open();
        button("按钮_显示价格")->click();
        QCOMPARE(PriceListSettings.standardPrice, 2.35);
        QCOMPARE(PriceListSettings.safeMoisture, 14.0);
        QCOMPARE(PriceListSettings.pointRatio, 1.5);
    }

    void decimalsAndStepComeFromTheSettings() {
        // The table cuts the fraction off, while the field goes on showing 2.9. The price proves
        // it: two decimals give 1.18, three would give 1.175.
        PriceListSettings.decimals = 2.9;  // truncated to 2
        PriceListSettings.step = 0.1;
        open();
        QCOMPARE(field("编辑框_小数位")->text(), QStringLiteral("2.9"));
        QCOMPARE(cell(1, 0), QStringLiteral("14.0"));
        QCOMPARE(cell(1, 1), QStringLiteral("1.18"));
        QCOMPARE(cell(2, 0), QStringLiteral("14.1"));
        QCOMPARE(cell(1, 2), QStringLiteral("16.0"));
        // Level index 3 * 20 + 19 = 79, so 14 + 7.9 = 21.9.
        QCOMPARE(cell(20, 6), QStringLiteral("21.9"));
    }

    // Runs the two halves of a build separately. The moisture columns are filled first, since the
    // price columns are worked out from the texts standing in them.
    void pricesFollowTheMoistureTextsTheGridHolds() {
        open();
        window_->FillMoistureColumns();
        QCOMPARE(cell(1, 0), QStringLiteral("14.0"));
        for (int c = 1; c < 8; c += 2)
            QCOMPARE(cell(5, c), QString());  // no prices yet
        // Two moistures are replaced by hand. Prices derived from start and step instead of from
        // the cells would miss both changes.
        grid().SetCellText(1, 0, "80.0");
        grid().SetCellText(2, 2, "");  // reads as 0
        window_->FillPriceColumns();
        // 66 points above 14 take off 99 percent, and 1.175 * 0.01 rounds to 0.0118.
        QCOMPARE(cell(1, 1), QStringLiteral("0.0118"));
        QCOMPARE(cell(2, 3), QStringLiteral("1.4218"));
        QCOMPARE(cell(20, 7), QStringLiteral("0.4788"));
        QCOMPARE(PriceListBuild.lastPriceText, std::string("0.4788"));
        // The last moisture read is the untouched one at the bottom of the fourth pair.
        QCOMPARE(PriceListBuild.currentMoisture, 53.5);
    }

    // Each Tab goes to whichever widget has the focus at that moment, so the first wrong step
    // fails here with the name of the control that was reached.
    void tabOrder() {
        open();
        const char* order[] = {"编辑框_标准价格", "编辑框_安全水分", "编辑框_扣量比",
                               "编辑框_小数位",   "编辑框_起始水分", "编辑框_打印行数",
                               "按钮_显示价格"};
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->grid()));
        for (const char* name : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromUtf8(name));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->grid()));
        // ClickFocus keeps these two out of the Tab chain, which is why the chain closes after the
        // show button.
        QCOMPARE(button("按钮_导出到EXCEL")->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(button("按钮_打印")->focusPolicy(), Qt::ClickFocus);
    }

    // Enter acts like Tab in the grid and the fields and like a click on the button. Going from
    // the row count field it reaches the button, so a user can fill both fields and rebuild with
    // Enter alone.
    void enterMovesOnOrClicks() {
        open();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->grid()));
        QTest::keyClick(window_->grid(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("编辑框_标准价格"));
        startField()->setFocus();
        QTest::keyClick(startField(), Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(rowsField()));
        QTest::keyClick(rowsField(), Qt::Key_Return);
        QPushButton* show = button("按钮_显示价格");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(show));
        // The spy starts after the focus has moved, so the one click it counts comes from the
        // Return pressed on the button.
        QSignalSpy clicked(show, &QPushButton::clicked);
        QTest::keyClick(show, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(show));
    }

    void opensModallyAndEscCloses() {
        window_ = std::make_unique<PriceListWindow>();
        bool wasModal = false;
        // exec() blocks until the window closes, so the check and the Esc key must be queued
        // beforehand; the zero timer runs them as soon as the modal loop turns. The window as
        // context drops the timer if it is destroyed first.
        QTimer::singleShot(0, window_.get(), [this, &wasModal] {
            wasModal = QApplication::activeModalWidget() == window_.get();
            QTest::keyClick(window_->grid(), Qt::Key_Escape);
        });
        window_->exec();
        // Checked out here because a failed check inside the lambda would return before Esc is
        // sent, and exec() would not end.
        QVERIFY(wasModal);
        QVERIFY(!window_->isVisible());
        QCOMPARE(ControlStyleScheme(), 3);  // and stays so for the main window
    }

    void releasingTheBuildState() {
        open();
        // Opening has to leave a price text behind; otherwise the check after the release would
        // pass without proving anything.
        QVERIFY(!PriceListBuild.lastPriceText.empty());
        ReleasePriceListBuildState();
        QVERIFY(PriceListBuild.lastPriceText.empty());
    }
};

QTEST_MAIN(PriceListWindowTest)
#include "price_list_window_test.moc"
