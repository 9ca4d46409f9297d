// PriceListWindow: creation, the table builds and the settings they write back.
#include <QSignalSpy>
#include <climits>

#include "core/conversions.hpp"
#include "core/price_table.hpp"
#include "tests/ui/price_list/price_list_window_fixture.hpp"

using namespace velmora;

// Checks the table that the window builds and the settings that a build writes back. Opening the
// window already builds once from settings_; after that a change of the row count rebuilds at
// once, while a new start moisture waits for the show button. Tests therefore change settings_
// before open() and the fields after it. The grid holds a header row and four pairs of moisture
// and price columns, and the levels run down one pair before they go on in the next.
class PriceListWindowTest : public QObject, public test::PriceListWindowFixture {
    Q_OBJECT
  private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // With 20 data rows the levels fill 80 places at step 0.5, from 14.0 at the top left to 14 +
    // 79 * 0.5 = 53.5 at the bottom right.
    void opensWithTheDefaults() {
        open();
        QCOMPARE(window_->windowTitle(), QStringLiteral("玉米 (2等) 价格清单"));
        QCOMPARE(field("编辑框_标准价格")->text(), QStringLiteral("2.35"));
        QCOMPARE(field("编辑框_安全水分")->text(), QStringLiteral("14"));
        QCOMPARE(startField()->text(), QStringLiteral("14"));
        QCOMPARE(field("编辑框_扣量比")->text(), QStringLiteral("1.5"));
        QCOMPARE(field("编辑框_小数位")->text(), QStringLiteral("4"));
        QCOMPARE(rowsField()->text(), QStringLiteral("20"));
        QCOMPARE(ControlStyleScheme(), ControlScheme::Silver);

        QCOMPARE(grid().rowCount(), 21);
        QCOMPARE(grid().columnCount(), 8);
        expectHeader();
        // The standard price is per 公斤 and the table's per 市斤, so the base is 2.35 / 2 = 1.175.
        // Each point above 14 takes off 1.5 percent: 24.0 gives 1.175 * 0.85 = 0.99875, shown as
        // 0.9988.
        const QStringList rows[] = {
            {"14.0", "1.1750", "24.0", "0.9988", "34.0", "0.8225", "44.0", "0.6463"},
            {"14.5", "1.1662", "24.5", "0.9899", "34.5", "0.8137", "44.5", "0.6374"},
            {"23.5", "1.0076", "33.5", "0.8313", "43.5", "0.6551", "53.5", "0.4788"},
        };
        // The first two rows show the step, the last row shows where each column pair ends.
        const int rowNumbers[] = {1, 2, 20};
        for (int i = 0; i < 3; ++i)
            for (int c = 0; c < 8; ++c)
                QCOMPARE(cell(rowNumbers[i], c), rows[i][c]);

        // Every cell centred, the data rows at height 20, the header row in the default font.
        QCOMPARE(grid().cellFormat(0, 0).alignment, CellAlignment::Centred);
        QCOMPARE(grid().cellFormat(20, 7).alignment, CellAlignment::Centred);
        QCOMPARE(grid().cellFormat(0, 3).fontHeight, std::int16_t{0});
        QCOMPARE(grid().cellFormat(1, 0).fontHeight, std::int16_t{20});
        QCOMPARE(grid().cellFormat(20, 7).fontHeight, std::int16_t{20});

        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->grid()));
    }

    void rowCounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");     // rows of the grid afterwards
        QTest::addColumn<bool>("levels");  // whether levels were written
        QTest::addColumn<int>("total");    // the row total the build asked the grid for
        // An empty text and a lone minus count as 0, which leaves the header row alone.
        QTest::newRow("0") << "0" << 1 << true << 1;
        QTest::newRow("empty") << "" << 1 << true << 1;
        QTest::newRow("-") << "-" << 1 << true << 1;
        QTest::newRow("1") << "1" << 2 << true << 2;
        // The grid needs one row more than the count. A total of 0 or less is refused: the grid
        // stays at its 21 rows from opening, but the old levels are gone.
        QTest::newRow("-1") << "-1" << 21 << false << 0;
        QTest::newRow("-5") << "-5" << 21 << false << -4;
        // Adding the header row to the largest int wraps round to INT_MIN, which is refused like
        // the other negative totals.
        QTest::newRow("2147483647") << "2147483647" << 21 << false << INT_MIN;
        QTest::newRow("past the cap") << "1048576" << 21 << false << 1048577;
        QTest::newRow("far past the cap") << "99999999" << 21 << false << 100000000;
    }
    void rowCounts() {
        QFETCH(QString, text);
        QFETCH(int, rows);
        QFETCH(bool, levels);
        open();
        rowsField()->setText(text);  // as pasted: text changed rebuilds
        QCOMPARE(grid().rowCount(), rows);
        QCOMPARE(grid().columnCount(), 8);
        expectHeader();
        // The header must survive a refused build too, so it is checked before this branch.
        if (!levels) {
            expectNoLevels();
            return;
        }
        if (rows == 2) {
            const QStringList row = {"14.0", "1.1750", "14.5", "1.1662",
                                     "15.0", "1.1574", "15.5", "1.1486"};
            for (int c = 0; c < 8; ++c)
                QCOMPARE(cell(1, c), row[c]);
        }
    }

    // 1048575 levels per pair plus the header make exactly kMaxRows, so this is the highest count
    // the grid takes; one more is "past the cap" above.
    void theLargestCountFits() {
        open();
        rowsField()->setText(QStringLiteral("1048575"));
        QCOMPARE(grid().rowCount(), PriceListGrid::kMaxRows);
        QCOMPARE(cell(1, 0), QStringLiteral("14.0"));
        QCOMPARE(cell(1048575, 6), QStringLiteral("2097163.5"));  // 14 + 4194299 * 0.5
        // No floor stops the price at zero: far above the safe moisture the deduction exceeds the
        // whole price and the result turns negative.
        QCOMPARE(cell(1048575, 7), QStringLiteral("-36961.0849"));
    }

    void typingThirtyAfterClearing() {
        open();
        QSignalSpy changed(rowsField(), &QLineEdit::textChanged);
        rowsField()->setFocus();
        rowsField()->selectAll();
        QTest::keyClick(rowsField(), Qt::Key_Backspace);
        // The cleared field is built as count 0 before any digit follows.
        QCOMPARE(grid().rowCount(), 1);
        expectHeader();
        QTest::keyClick(rowsField(), Qt::Key_3);
        QCOMPARE(grid().rowCount(), 4);
        QCOMPARE(cell(3, 6), QStringLiteral("19.5"));  // the 12th level: 14 + 11 * 0.5
        QTest::keyClick(rowsField(), Qt::Key_0);
        QCOMPARE(grid().rowCount(), 31);
        QCOMPARE(cell(30, 6), QStringLiteral("73.5"));
        // One build for each text the field passes through: "", "3" and "30". Selecting all and
        // pressing Backspace is a single change.
        QCOMPARE(changed.count(), 3);
    }

    void startMoistureMovesTheTable_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("price");
        QTest::newRow("20") << "20"
                            << "20.0"
                            << "1.0693";
        QTest::newRow("-3") << "-3"
                            << "-3.0"
                            << "1.4746";
        // A start of 0 lies 14 points below the safe moisture, which adds 21 percent: 1.175 * 1.21
        // = 1.42175, shown as 1.4218.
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
        typeInto(startField(), start);
        QCOMPARE(cell(1, 0), QStringLiteral("14.0"));  // typing alone does not rebuild
        button("按钮_显示价格")->click();
        QCOMPARE(cell(1, 0), first);
        QCOMPARE(cell(1, 1), price);
        // The start moves only the first level. The safe moisture, from which the deductions are
        // counted, keeps its own value.
        QCOMPARE(settings_.safeMoisture, 14.0);
        QCOMPARE(field("编辑框_安全水分")->text(), QStringLiteral("14"));
    }

    void rebuildWritesTheShownSettingsBack() {
        settings_.standardPrice = 1.0 / 3.0;
        settings_.safeMoisture = 14.123456789012345;
        settings_.pointRatio = 0.15 * 10;
        open();
        // The fields show 13 significant digits, and the build reads its numbers from those texts,
        // so the settings take on the shortened values.
        QCOMPARE(field("编辑框_标准价格")->text(), QStringLiteral("0.3333333333333"));
        QCOMPARE(field("编辑框_安全水分")->text(), QStringLiteral("14.12345678901"));
        QCOMPARE(settings_.standardPrice, 0.3333333333333);
        QCOMPARE(settings_.safeMoisture, 14.12345678901);
        QCOMPARE(settings_.pointRatio, 1.5);
        QCOMPARE(settings_.step, 0.5);  // no field: untouched
        QCOMPARE(settings_.decimals, 4.0);
        // On opening the levels start at the safe moisture, shown here to one decimal.
        QCOMPARE(cell(1, 0), QStringLiteral("14.1"));
    }

    void defaultsSurviveARebuild() {
        open();
        button("按钮_显示价格")->click();
        QCOMPARE(settings_.standardPrice, 2.35);
        QCOMPARE(settings_.safeMoisture, 14.0);
        QCOMPARE(settings_.pointRatio, 1.5);
    }

    void decimalsAndStepComeFromTheSettings() {
        settings_.decimals = 2.9;  // truncated to 2
        settings_.step = 0.1;
        open();
        QCOMPARE(field("编辑框_小数位")->text(), QStringLiteral("2.9"));
        QCOMPARE(cell(1, 0), QStringLiteral("14.0"));
        // 1.175 at two decimals gives 1.18. Had 2.9 been rounded up to 3, the cell would read
        // 1.175.
        QCOMPARE(cell(1, 1), QStringLiteral("1.18"));
        QCOMPARE(cell(2, 0), QStringLiteral("14.1"));
        // The second pair starts 20 levels on: 14 + 20 * 0.1 = 16.0.
        QCOMPARE(cell(1, 2), QStringLiteral("16.0"));
        QCOMPARE(cell(20, 6), QStringLiteral("21.9"));
    }

    // The grid ends up holding exactly the table that ComputePriceTable makes.
    void theGridHoldsThePriceTable_data() {
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<double>("decimals");
        QTest::newRow("step 0.25") << 0.25 << "14"
                                   << "3" << 4.0;
        QTest::newRow("step 0.1, start 14.25") << 0.1 << "14.25"
                                               << "25" << 4.0;
        QTest::newRow("step 0.05, start -2") << 0.05 << "-2"
                                             << "17" << 2.0;
        QTest::newRow("step 0, decimals 0") << 0.0 << "13"
                                            << "4" << 0.0;
        QTest::newRow("step 1.75, decimals 6") << 1.75 << "0"
                                               << "40" << 6.0;
    }
    void theGridHoldsThePriceTable() {
        QFETCH(double, step);
        QFETCH(QString, start);
        QFETCH(QString, rows);
        QFETCH(double, decimals);
        settings_.step = step;
        settings_.decimals = decimals;
        open();
        startField()->setText(start);
        // The row count goes last, because its change triggers the build that picks up the new
        // start. It must differ from the default 20: setting the same text emits no textChanged,
        // and the grid would keep the old table.
        rowsField()->setText(rows);
        // Price, safe moisture and ratio repeat the fixture's defaults and have to change along
        // with them.
        const PriceTable table =
            ComputePriceTable(TextToNumber(ToGbk(start)), step, rows.toInt(), 2.35, 14, 1.5,
                              static_cast<std::int32_t>(decimals));
        QCOMPARE(grid().rowCount(), table.rowCount());
        for (int r = 0; r < table.rowCount(); ++r)
            for (int c = 0; c < 8; ++c)
                QVERIFY2(grid().GetCellText(r, c) == table.text(r, c),
                         qPrintable(QStringLiteral("cell %1,%2: %3 against %4")
                                        .arg(r)
                                        .arg(c)
                                        .arg(cell(r, c), FromGbk(table.text(r, c)))));
        // A literal value stands beside the comparison, since a mistake inside ComputePriceTable
        // would show up equally on both sides of it.
        if (step == 0.25)
            QCOMPARE(cell(1, 2), QStringLiteral("15.0"));  // not 14.9
    }

    // The two build steps are run by hand so that the moisture texts can be changed in between.
    // Prices have to come from what the cells say, not from start and step.
    void pricesFollowTheMoistureTextsTheGridHolds() {
        open();
        window_->FillMoistureColumns();
        QCOMPARE(cell(1, 0), QStringLiteral("14.0"));
        for (int c = 1; c < 8; c += 2)
            QCOMPARE(cell(5, c), QString());  // no prices yet
        grid().SetCellText(1, 0, GbkView("80.0"));
        grid().SetCellText(2, 2, GbkView());  // reads as 0
        window_->FillPriceColumns();
        // 80.0 is 66 points above 14, which takes off 99 percent: 1.175 * 0.01 = 0.01175, shown as
        // 0.0118.
        QCOMPARE(cell(1, 1), QStringLiteral("0.0118"));
        QCOMPARE(cell(2, 3), QStringLiteral("1.4218"));
        QCOMPARE(cell(20, 7), QStringLiteral("0.4788"));
    }
};

QTEST_MAIN(PriceListWindowTest)
#include "price_list_window_test.moc"
