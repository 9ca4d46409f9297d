// The calculator under a rule other than the designed one, along the operator's keys: the lot
// row's impurity and grading reading in the Enter order, the results checked against this
// test's own arithmetic of the rules, the grade and its price, refusals, the variety list, the
// price list under the rule, and the designed window back as it was.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <cstdlib>
#include <map>

#include "core/rule_settings.hpp"
#include "tests/ui/calculator/main_window_fixture.hpp"
#include "ui/calculator/main_window.hpp"
#include "ui/grid/price_list_grid.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/price_list/price_list_window.hpp"

using namespace velmora;
using velmora::test::Control;
using velmora::test::Enter;
using velmora::test::FocusName;

namespace {

// Percentages in ten-thousandths of a point: 100 % is kAll.
constexpr std::int64_t kAll = 1000000;

// A national rule as the state publishes it: per full step (in tenths of a point) above the
// standard so much is deducted, per full step below so much added, at most five steps below
// for the moisture.
struct NationalSteps {
    std::int64_t moistureStep, moistureAbove, moistureBelow;
    std::int64_t impurityStep, impurityAbove, impurityBelow;
};
const NationalSteps k2024{5, 6500, 6500, 3, 3000, 3000};
// Here the two directions differ: 1 % off per 0.5 point of moisture above the standard but 0.75 %
// added below it, and for impurity 1.5 % off against 0.75 % added.
const NationalSteps k2010{5, 10000, 7500, 5, 15000, 7500};

// A reading on the 0.1 grid as whole tenths: "13.0" is 130, "9" is 90.
std::int64_t Tenths(const QString& text) {
    // Works on the text, so no floating-point error can push a reading across a step. A second
    // decimal is cut, not rounded: "13.25" gives 132. A trailing point is allowed, but a minus
    // sign is not handled: the tenths are always added.
    const QStringList parts = text.split(QLatin1Char('.'));
    std::int64_t tenths = parts[0].toLongLong() * 10;
    if (parts.size() > 1 && !parts[1].isEmpty())
        tenths += parts[1].left(1).toLongLong();
    return tenths;
}

// A price of at most four places in ten-thousandths of a yuan: "2.35" is 23500.
std::int64_t TenThousandths(const QString& text) {
    // The decimals are padded to four digits before they are read, so the 4 in "2.4" counts as
    // 4000 and not as 4. Digits after the fourth are dropped.
    const QStringList parts = text.split(QLatin1Char('.'));
    std::int64_t units = parts[0].toLongLong() * 10000;
    if (parts.size() > 1)
        units += parts[1].leftJustified(4, QLatin1Char('0')).left(4).toLongLong();
    return units;
}

// numerator / denominator rounded half away from zero (denominator above 0).
std::int64_t Rounded(std::int64_t numerator, std::int64_t denominator) {
    // Half the denominator is added to the magnitude and the sign put back afterwards, so 5 / 2
    // gives 3 and -5 / 2 gives -3. A plain integer division would cut both towards zero.
    const std::int64_t magnitude = (std::llabs(numerator) + denominator / 2) / denominator;
    return numerator < 0 ? -magnitude : magnitude;
}

// A positive result is a deduction, a negative one an addition. The whole-number division drops an
// unfinished step: at standard 125 and step 5, reading 130 gives one step and 129 none. The cap
// works only below the standard, so reading 90 has 7 steps but counts 5, which at 6500 a step is
// -32500, or 3.25 % added. A reading equal to the standard gives 0.
std::int64_t StepPercent(std::int64_t standard, std::int64_t reading, std::int64_t step,
                         std::int64_t above, std::int64_t below, std::int64_t cap) {
    if (reading > standard)
        return (reading - standard) / step * above;
    return -std::min(cap, (standard - reading) / step) * below;
}

// Commas go in from the right, so the positions still to come are not shifted: 2164 becomes
// "2,164". Stopping at 0 keeps a three-digit number free of a leading comma. The number must not
// be negative, since the sign would be counted as a digit.
QString Grouped(std::int64_t whole) {
    QString digits = QString::number(whole);
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

// Takes fen, a hundredth of a yuan: 216435 gives "2,164.35元". The two-digit padding keeps 5 fen as
// .05 and not .5.
QString MoneyText(std::int64_t fen) {
    return Grouped(fen / 100) + QStringLiteral(".%1元").arg(fen % 100, 2, 10, QLatin1Char('0'));
}

// The shortest text of ten-thousandths: 23100 is "2.31", 24000 "2.4".
QString ShortText(std::int64_t units) {
    QString text =
        QStringLiteral("%1.%2").arg(units / 10000).arg(units % 10000, 4, 10, QLatin1Char('0'));
    // The point stops the removal of zeros, so 100000 goes from "10.0000" to "10." and then to
    // "10", and the zero of the whole part survives.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// Indexed by grade - 1, since grades count from 1.
const char* const kGradeNames[] = {"一等", "二等", "三等", "四等", "五等"};

// The results as texts in the form the window shows them, so that the tests compare labels
// directly and a wrong format fails like a wrong number.
struct Expected {
    QString netBefore, moisture, impurity, netAfter, payment, total;
};

// One lot under a national rule, counted here on whole numbers.
Expected ExpectedLot(const NationalSteps& rule, bool sequential, std::int64_t standardMoisture,
                     std::int64_t standardImpurity, const QString& moisture,
                     const QString& impurity, std::int64_t net, std::int64_t price) {
    const std::int64_t pm = StepPercent(standardMoisture, Tenths(moisture), rule.moistureStep,
                                        rule.moistureAbove, rule.moistureBelow, 5);
    // The cap of 1000 steps amounts to none for impurity: with a standard of 1.0 there are at most
    // 3 steps of 0.3 below it.
    const std::int64_t pi = StepPercent(standardImpurity, Tenths(impurity), rule.impurityStep,
                                        rule.impurityAbove, rule.impurityBelow, 1000);
    // Additive takes both percentages from the full net weight; sequential takes the impurity's
    // from what the moisture has left. For 30000 kg with 2.6 % and 1.5 %, additive gives 4.1 %, or
    // 1230 kg; sequential gives 2.6 % + 97.4 % x 1.5 % = 4.061 %, or 1218 kg. Everything is
    // rounded once at the end, and the products stay far below the 64-bit limit at these weights.
    const std::int64_t total = sequential
                                   ? Rounded(net * (pm * kAll + (kAll - pm) * pi), kAll * kAll)
                                   : Rounded(net * (pm + pi), kAll);
    // Only the total and the moisture share are rounded. The impurity share is the rest of the
    // total, so the two shares shown always add up to it, even where rounding the impurity alone
    // would give a kilogram more or less.
    const std::int64_t moistureKg = Rounded(net * pm, kAll);
    const std::int64_t after = net - total;
    return {QString::number(net),
            QString::number(moistureKg),
            QString::number(total - moistureKg),
            QString::number(after),
            MoneyText(Rounded(after * price, 100)),
            QString::number(total)};
}

// Starts from the default settings and changes only the kind, the totals mode, the station's table
// and the grading switch. The first station table is taken, so the defaults must hold at least
// one.
RuleSettings Rule(RuleKind kind, TotalsMode totals = TotalsMode::Additive, bool graded = false) {
    RuleSettings settings = DefaultRuleSettings();
    settings.rules.kind = kind;
    settings.rules.totals = totals;
    settings.rules.station = settings.stationTables.front();
    settings.grading.enabled = graded;
    return settings;
}

// The window as the operator sees it: its size, every named control's place and whether it is
// shown, the focus chain, the variety list and the settings fields.
struct WindowShape {
    QSize size;
    // The key is the object name, with " (hidden)" added for a control that is not shown.
    // Comparing two maps therefore finds a change of visibility as well as a moved, added or
    // missing control.
    std::map<QString, QRect> places;
    QStringList chain;
    // The entries in list order, followed by the current choice as one more element.
    QStringList varieties;
    QStringList fields;
};

WindowShape Shape(QWidget* window) {
    WindowShape shape;
    shape.size = window->size();
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // Leaves out widgets in other top-level windows, widgets without a name, and names
        // starting with qt_, which Qt gives to its own inner parts.
        if (child->window() != window || child->objectName().isEmpty() ||
            child->objectName().startsWith(QStringLiteral("qt_")))
            continue;
        // Mapped to the window, since the position within a parent would not change when a whole
        // group box moves.
        shape.places[child->objectName() + (child->isVisible() ? "" : " (hidden)")] =
            QRect(child->mapTo(window, QPoint(0, 0)), child->size());
    }
    // The focus chain is a ring through all widgets, so the walk ends when it comes back to the
    // window. Only widgets that Tab can really reach are recorded: in this window, with the
    // TabFocus bit set, and visible.
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isVisible())
            shape.chain << w->objectName();
    }
    auto* varieties = Control<QComboBox>(window, "品种组合框");
    for (int i = 0; i < varieties->count(); ++i)
        shape.varieties << varieties->itemText(i);
    shape.varieties << varieties->currentText();
    for (const char* name : {"安全水分编辑框", "标准杂质编辑框", "标准价格编辑框"})
        shape.fields << Control<QLineEdit>(window, name)->text();
    return shape;
}

}  // namespace

// Puts the window under a chosen rule with applyRuleSettings(), types a lot along the row and
// compares labels and recorded texts with figures worked out by the helpers above. Those helpers
// use whole numbers only and take nothing from the window's own results, so both sides must reach
// the same figure separately. The rule has to be applied first, because it decides which fields,
// result labels and varieties exist. Price list tests read the other window from a callback given
// to guard_, since it is open only while the button's click is being handled.
class MainWindowRulesTest : public QObject, private test::MainWindowFixture {
    Q_OBJECT

    // Types into the focused field and presses Enter, as the operator goes along the row.
    static void typeAndEnter(const QString& text) {
        // The target is whatever has the focus now, so a wrong Enter order sends the text to the
        // wrong field and shows up in the results. A failed check here returns from this helper
        // only; the caller carries on.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        if (auto* field = qobject_cast<QLineEdit*>(focus))
            field->selectAll();  // what the field held goes as the operator types over it
        // An empty text presses Enter alone and leaves the field's old contents standing. A test
        // that needs an empty field has to clear it beforehand, as refusals() does.
        if (!text.isEmpty())
            QTest::keyClicks(focus, text);
        QTest::keyClick(focus, Qt::Key_Return);
    }

    // Sets a settings field with the mouse and keys, then goes back to the lot row.
    void setField(const char* name, const QString& text) {
        Enter(edit(name), text);
        // Moving the focus away also makes the settings field finish its input, which it does on
        // losing the focus.
        edit("自然水分编辑框")->setFocus();
    }

    // The lot row from the moisture on, Enter after each field; the last Enter on 按钮3
    // calculates.
    void enterRuleLot(const QStringList& texts) {
        // The number of texts must match the fields shown: four without grading, five with it. One
        // too few or too many leaves the focus elsewhere, and the check of 按钮3 then fails before
        // anything is calculated.
        edit("自然水分编辑框")->setFocus();
        for (const QString& text : texts)
            typeAndEnter(text);
        QCOMPARE(FocusName(), QStringLiteral("按钮3"));
        QTest::keyClick(button("按钮3"), Qt::Key_Return);
    }

    // Labels that do not exist under the current rule are skipped, so the length of the list is
    // part of the answer: one text without grading, three with it.
    QStringList ruleResults() {
        QStringList texts;
        for (const char* name : {"杂质扣量标签", "定等结果标签", "执行价格标签"}) {
            if (auto* shown = window_->findChild<QLabel*>(QString::fromUtf8(name)))
                texts << shown->text();
        }
        return texts;
    }

  private Q_SLOTS:
    void initTestCase() { setUpProgram(); }
    void init() { QVERIFY(open()); }
    void cleanup() {
        const QString problems = close();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void nationalLots_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("sequential");
        QTest::addColumn<QString>("moisture");
        QTest::addColumn<QString>("impurity");
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("tare");
        QTest::addColumn<QString>("price");
        // 130 - 125 is 5 tenths, one full step of 0.65 %: 195 kg of the 30000. The next row, one
        // tenth lower, has no full step and nothing is deducted.
        QTest::newRow("2024: one full step at 13.0") << 2024 << false << "13.0"
                                                     << "1.0"
                                                     << "31000"
                                                     << "1000"
                                                     << "2.35";
        QTest::newRow("2024: 12.9 is no full step") << 2024 << false << "12.9"
                                                    << "1.0"
                                                    << "31000"
                                                    << "1000"
                                                    << "2.35";
        // The moisture sits exactly at the standard, so the impurity acts alone: 13 - 10 is 3
        // tenths, one step of 0.30 %, or 90 kg. At 1.2 in the next row the step is not full.
        QTest::newRow("2024: impurity 1.3 one step") << 2024 << false << "12.5"
                                                     << "1.3"
                                                     << "31000"
                                                     << "1000"
                                                     << "2.35";
        QTest::newRow("2024: impurity 1.2 none") << 2024 << false << "12.5"
                                                 << "1.2"
                                                 << "31000"
                                                 << "1000"
                                                 << "2.35";
        // Moisture has 20 tenths over, 4 steps or 2.6 %, and impurity 15 tenths, 5 steps or 1.5 %:
        // 1230 kg in all. The sequential row with the same lot gives 1218, so a mode that is
        // ignored cannot pass both.
        QTest::newRow("2024: both above, additive") << 2024 << false << "14.5"
                                                    << "2.5"
                                                    << "31000"
                                                    << "1000"
                                                    << "2.35";
        QTest::newRow("2024: both above, sequential") << 2024 << true << "14.5"
                                                      << "2.5"
                                                      << "31000"
                                                      << "1000"
                                                      << "2.35";
        // Moisture 9.0 lies 7 steps below the standard but counts 5, adding 3.25 %; impurity 0.4
        // lies 2 steps below, adding 0.6 %. The deductions are negative, -975 and -180 kg, and the
        // weight after them is 31155, above the net of 30000.
        QTest::newRow("2024: below, capped at 5 steps") << 2024 << false << "9.0"
                                                        << "0.4"
                                                        << "31000"
                                                        << "1000"
                                                        << "2.35";
        // Nothing comes out even here: net 24222 at 1.3 % and 0.6 % gives 460.218 in all and
        // 314.886 for the moisture. Shown are 460, 315 and the rest, 145, which leaves 23762 kg
        // and 56,315.94元.
        QTest::newRow("2024: odd weights and price") << 2024 << false << "13.6"
                                                     << "1.7"
                                                     << "25433"
                                                     << "1211"
                                                     << "2.37";
        QTest::newRow("2010: -3 % and -1.5 %, additive") << 2010 << false << "14.0"
                                                         << "1.5"
                                                         << "30500"
                                                         << "500"
                                                         << "2.35";
        // Lands exactly on a half: 3 % + 97 % x 1.5 % = 4.455 % of 30000 is 1336.5, rounded away
        // from zero to 1337. Moisture has 900 of it and impurity 437, against 450 in the additive
        // row.
        QTest::newRow("2010: -3 % and -1.5 %, sequential") << 2010 << true << "14.0"
                                                           << "1.5"
                                                           << "30500"
                                                           << "500"
                                                           << "2.35";
    }
    void nationalLots() {
        QFETCH(int, year);
        QFETCH(bool, sequential);
        QFETCH(QString, moisture);
        QFETCH(QString, impurity);
        QFETCH(QString, gross);
        QFETCH(QString, tare);
        QFETCH(QString, price);
        const RuleSettings rules =
            Rule(year == 2024 ? RuleKind::National2024 : RuleKind::National2010,
                 sequential ? TotalsMode::Sequential : TotalsMode::Additive);
        window_->applyRuleSettings(rules);
        // 小麦 is not in the designed variety list, so it can be chosen only after the rule has been
        // applied. The two standards checked next are the 125 and 10 tenths handed to
        // ExpectedLot() below.
        choose(combo("品种组合框"), QStringLiteral("小麦"));
        QCOMPARE(edit("安全水分编辑框")->text(), QStringLiteral("12.5"));
        QCOMPARE(edit("标准杂质编辑框")->text(), QStringLiteral("1"));
        setField("标准价格编辑框", price);

        enterRuleLot({moisture, impurity, gross, tare});

        const Expected expected =
            ExpectedLot(year == 2024 ? k2024 : k2010, sequential, 125, 10, moisture, impurity,
                        gross.toLongLong() - tare.toLongLong(), TenThousandths(price));
        QCOMPARE(results(), (QStringList{expected.netBefore, expected.moisture, expected.netAfter,
                                         expected.payment}));
        // One text only: without grading the labels for grade and price do not exist.
        QCOMPARE(ruleResults(), QStringList{expected.impurity});

        // What recording hands the record dialog.
        const ShownLot* shown = window_->lastCalculatedLot();
        QVERIFY(shown != nullptr);
        QCOMPARE(QString::fromStdString(shown->texts.ruleName),
                 year == 2024 ? QStringLiteral("国家标准 2024") : QStringLiteral("国家标准 2010"));
        // The recorded deduction is the total of both shares, while the window's moisture label
        // shows the moisture share alone.
        QCOMPARE(QString::fromStdString(shown->texts.deduction), expected.total);
        QCOMPARE(QString::fromStdString(shown->texts.impurityDeduction), expected.impurity);
        // The measured impurity is recorded as it was typed, so "1.0" stays "1.0"; the standard
        // next to it is the settings field's text, where 1.0 has become 1.
        QCOMPARE(QString::fromStdString(shown->texts.measuredImpurity), impurity);
        QCOMPARE(QString::fromStdString(shown->texts.standardImpurity), QStringLiteral("1"));
        QCOMPARE(QString::fromStdString(shown->texts.variety), QStringLiteral("小麦"));
        QVERIFY(shown->texts.gradeFound.empty());
    }

    // Each list starts with the field focused at the beginning and ends with the stop that follows
    // the button, which is the moisture box again.
    void enterOrder_data() {
        QTest::addColumn<bool>("graded");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("impurity only")
            << false << QStringList{"自然水分编辑框", "实测杂质编辑框", "毛重编辑框",
                                    "皮重编辑框",     "按钮3",          "自然水分编辑框"};
        QTest::newRow("with grading")
            << true
            << QStringList{"自然水分编辑框", "实测杂质编辑框", "定等读数编辑框", "毛重编辑框",
                           "皮重编辑框",     "按钮3",          "自然水分编辑框"};
    }
    void enterOrder() {
        QFETCH(bool, graded);
        QFETCH(QStringList, order);
        window_->applyRuleSettings(Rule(RuleKind::National2024, TotalsMode::Additive, graded));
        QCOMPARE(FocusName(), order.first());
        // The last entry is left out because Enter on 按钮3 would calculate and not just move on.
        // That stop is reached with Tab after the loop.
        for (int i = 1; i < order.size() - 1; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(FocusName(), order[i]);
        }
        // From the button Tab goes round to the moisture again; Shift+Tab goes back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(FocusName(), order.last());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(FocusName(), order[1]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(FocusName(), order.first());
        // The row's fields lie below the designed controls, which keep their places.
        auto* row = window_->findChild<QWidget*>(QStringLiteral("分组框_扣量规则"));
        QVERIFY(row != nullptr && row->isVisible());
        auto* lot = window_->findChild<QWidget*>(QStringLiteral("分组框1"));
        // The same rectangle as the lot group has in the plain design, so the added row must not
        // push it.
        QCOMPARE(lot->geometry(), QRect(13, 226, 472, 166));
        QVERIFY(row->geometry().top() > button("按钮_记录本批")->geometry().bottom());
        QVERIFY(row->geometry().bottom() < window_->height());
    }

    // The readings lie on the edges: 750 is the lowest that still makes grade 3, and one less
    // falls to grade 4.
    void grading_data() {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<int>("grade");
        QTest::newRow("750 is grade 3") << "750" << 3;
        QTest::newRow("749 is grade 4") << "749" << 4;
        QTest::newRow("790 is grade 1") << "790" << 1;
        QTest::newRow("710 is grade 5") << "710" << 5;
    }
    void grading() {
        QFETCH(QString, reading);
        QFETCH(int, grade);
        window_->applyRuleSettings(Rule(RuleKind::National2024, TotalsMode::Additive, true));
        choose(combo("品种组合框"), QStringLiteral("小麦"));
        QCOMPARE(label("标签_定等读数")->text(), QStringLiteral("容重(g/L)"));
        setField("标准价格编辑框", QStringLiteral("2.35"));

        enterRuleLot({"13.5", "1.6", reading, "20400", "400"});

        // The grade's price: grade 3 is the standard price, 0.04 a kilogram a grade either way.
        const std::int64_t price = 23500 + (3 - grade) * 400;
        // Moisture 13.5 is 2 steps over, 1.3 %, and impurity 1.6 also 2 steps, 0.6 %: 380 kg of
        // 20000, leaving 19620. The weights are the same for every grade and only the price moves:
        // 2.43 for grade 1, 2.35 for grade 3, 2.31 for grade 4 and 2.27 for grade 5.
        const Expected expected = ExpectedLot(k2024, false, 125, 10, QStringLiteral("13.5"),
                                              QStringLiteral("1.6"), 20000, price);
        QCOMPARE(results(), (QStringList{expected.netBefore, expected.moisture, expected.netAfter,
                                         expected.payment}));
        QCOMPARE(ruleResults(),
                 (QStringList{expected.impurity, kGradeNames[grade - 1], ShortText(price)}));
        const ShownLot* shown = window_->lastCalculatedLot();
        QVERIFY(shown != nullptr);
        QCOMPARE(QString::fromStdString(shown->texts.gradingReading), reading);
        QCOMPARE(QString::fromStdString(shown->texts.gradeFound),
                 QString::fromUtf8(kGradeNames[grade - 1]));
        QCOMPARE(QString::fromStdString(shown->texts.priceUsed), ShortText(price));
    }

    // The grading reading's caption follows the variety; the standards follow it too.
    void varieties_data() {
        QTest::addColumn<QString>("variety");
        QTest::addColumn<QString>("moisture");
        QTest::addColumn<QString>("impurity");
        QTest::addColumn<QString>("reading");
        // The tag repeats the variety for the test log; the column is what the test chooses. The
        // moisture standards all differ, so a field left over from another variety would be
        // noticed.
        QTest::newRow("小麦") << "小麦"
                              << "12.5"
                              << "1"
                              << "容重(g/L)";
        QTest::newRow("玉米") << "玉米"
                              << "14"
                              << "1"
                              << "容重(g/L)";
        QTest::newRow("籼稻") << "籼稻"
                              << "13.5"
                              << "1"
                              << "出糙率(%)";
        QTest::newRow("粳稻") << "粳稻"
                              << "14.5"
                              << "1"
                              << "出糙率(%)";
        QTest::newRow("大豆") << "大豆"
                              << "13"
                              << "1"
                              << "完整粒率(%)";
    }
    void varieties() {
        QFETCH(QString, variety);
        QFETCH(QString, moisture);
        QFETCH(QString, impurity);
        QFETCH(QString, reading);
        QCOMPARE(combo("品种组合框")->count(), 3);  // as designed: 玉米, 水稻, 大豆
        window_->applyRuleSettings(Rule(RuleKind::National2024, TotalsMode::Additive, true));
        QStringList items;
        for (int i = 0; i < combo("品种组合框")->count(); ++i)
            items << combo("品种组合框")->itemText(i);
        QCOMPARE(items, (QStringList{"小麦", "玉米", "籼稻", "粳稻", "大豆"}));
        // The variety chosen before stays chosen: 玉米, with its standards.
        QCOMPARE(combo("品种组合框")->currentText(), QStringLiteral("玉米"));
        // Checked before the row's variety is chosen, while 玉米 is still the choice carried over
        // from the designed list.
        QCOMPARE(edit("安全水分编辑框")->text(), QStringLiteral("14"));
        choose(combo("品种组合框"), variety);
        QCOMPARE(edit("安全水分编辑框")->text(), moisture);
        QCOMPARE(edit("标准杂质编辑框")->text(), impurity);
        QCOMPARE(label("标签_定等读数")->text(), reading);
    }

    // A refused lot: one message, the focus in the field at fault, no results (those of the lot
    // before are taken away), nothing to record.
    void refusals_data() {
        // Holds a RuleKind as a number, which refusals() casts back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("row");  // from the moisture on, in the Enter order
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fault");
        // The empty third text only keeps the grading reading's place, so that all rows have the
        // same layout. refusals() removes it for the station's rule, where no such field exists.
        QTest::newRow("above the station's reject limit")
            << static_cast<int>(RuleKind::Station) << QStringList{"36", "1", "", "1000", "50"}
            << "水分 36% 超过本站拒收水分 35%，本批不收购"
            << "自然水分编辑框";
        QTest::newRow("no impurity")
            << static_cast<int>(RuleKind::National2024)
            << QStringList{"15", "", "700", "1000", "50"} << "请输入实测杂质"
            << "实测杂质编辑框";
        QTest::newRow("no grading reading")
            << static_cast<int>(RuleKind::National2024) << QStringList{"15", "1", "", "1000", "50"}
            << "请输入容重"
            << "定等读数编辑框";
        // One below the limit of 600 that the message names, so the smallest possible shortfall is
        // already refused.
        QTest::newRow("off grade") << static_cast<int>(RuleKind::National2024)
                                   << QStringList{"15", "1", "599", "1000", "50"}
                                   << "容重 599g/L 低于五等的 600g/L，为等外粮，本站不按等级收购"
                                   << "定等读数编辑框";
        // Five decimals, one more than the rule's arithmetic takes. The lot is refused, not
        // rounded.
        QTest::newRow("impurity beyond four places")
            << static_cast<int>(RuleKind::National2024)
            << QStringList{"15", "1.23456", "700", "1000", "50"}
            << "“实测杂质”的数值不能按扣量规则计算（至多四位小数）"
            << "实测杂质编辑框";
    }
    void refusals() {
        QFETCH(int, kind);
        QFETCH(QStringList, row);
        QFETCH(QString, message);
        QFETCH(QString, fault);
        // Grading is switched on for every kind but the station's, which decides whether the row
        // has four or five fields.
        window_->applyRuleSettings(Rule(static_cast<RuleKind>(kind), TotalsMode::Additive,
                                        kind != static_cast<int>(RuleKind::Station)));
        QCOMPARE(combo("品种组合框")->currentText(), QStringLiteral("玉米"));
        if (kind == static_cast<int>(RuleKind::Station))
            row.removeAt(2);  // no grading under this station's rule here

        // A lot calculated first, whose results the refusal takes away.
        QStringList good = row;
        // Moisture and impurity have the same index in both layouts. Index 2 is the grading
        // reading only while five texts are left; with four it is the gross weight and must stay
        // as it is.
        good[0] = QStringLiteral("15");
        good[1] = QStringLiteral("1");
        if (good.size() > 4)
            good[2] = QStringLiteral("700");
        enterRuleLot(good);
        QVERIFY(!results().first().isEmpty());
        // Makes sure that there really is a lot and a result to take away. Otherwise the empty
        // texts at the end would prove nothing.
        QVERIFY(window_->lastCalculatedLot() != nullptr);

        test::SeenMessageBox seen;
        // Has to be announced before the lot is entered, since the message box opens during the
        // last Enter and the guard must know to expect it.
        guard_->expectMessageBox(&seen);
        // The first lot left values in these fields, and an empty text in the row types nothing
        // over them. Without clearing, the "no impurity" and "no grading reading" rows would
        // calculate with the old values.
        for (const char* name : {"实测杂质编辑框", "定等读数编辑框"}) {
            if (auto* field = window_->findChild<QLineEdit*>(QString::fromUtf8(name)))
                field->clear();
        }
        enterRuleLot(row);
        QCOMPARE(seen.caption, QStringLiteral("信息："));
        QCOMPARE(seen.text, message);
        // The window gives the focus to the field at fault once active again.
        QVERIFY(window_->focusWidget() != nullptr);
        QCOMPARE(window_->focusWidget()->objectName(), fault);
        QCOMPARE(results(), (QStringList{QString(), QString(), QString(), QString()}));
        for (const QString& text : ruleResults())
            QVERIFY(text.isEmpty());
        QVERIFY(window_->lastCalculatedLot() == nullptr);
    }

    // Back under the designed rule the window is the design again: the places, the focus
    // chain, the variety list and the fields of a fresh window, and its results.
    void backToDesigned() {
        // A second window with a station of its own serves as the measure of the design. Its shape
        // is taken before the window under test has had any rule applied.
        Station freshStation;
        auto fresh = std::make_unique<MainWindow>(freshStation);
        fresh->show();
        QVERIFY(QTest::qWaitForWindowExposed(fresh.get()));
        const WindowShape designed = Shape(fresh.get());
        fresh.reset();
        // The other window took the activation when it was shown. Key events go to the
        // application's focused widget, so this window has to be active again before anything is
        // typed.
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));

        window_->applyRuleSettings(Rule(RuleKind::National2024, TotalsMode::Additive, true));
        choose(combo("品种组合框"), QStringLiteral("小麦"));
        const WindowShape underRule = Shape(window_.get());
        QCOMPARE(underRule.size.width(), designed.size.width());
        QVERIFY(underRule.size.height() > designed.size.height());
        // The rule's row is the one place allowed to differ. at() throws if a name is missing, and
        // as the name carries " (hidden)", a designed control that the rule hides is caught here
        // too.
        for (const auto& [name, place] : designed.places) {
            if (name != QStringLiteral("分组框_扣量规则"))
                QCOMPARE(underRule.places.at(name), place);
        }
        // Fields, results and a recorded lot are left behind on purpose, so that the way back to
        // the designed rule has something to clear away.
        enterRuleLot({"13.5", "1.6", "750", "20400", "400"});
        QVERIFY(!results().first().isEmpty());

        window_->applyRuleSettings(DefaultRuleSettings());
        const WindowShape back = Shape(window_.get());
        QCOMPARE(back.size, designed.size);
        // Whole maps are compared, so a control left over from the rule fails as much as one that
        // moved.
        QCOMPARE(back.places, designed.places);
        QCOMPARE(back.chain, designed.chain);
        QCOMPARE(back.varieties, designed.varieties);
        QCOMPARE(back.fields, designed.fields);
        QCOMPARE(results(), (QStringList{QString(), QString(), QString(), QString()}));
        // The field must be gone, not merely hidden: findChild() would still find a hidden one.
        QVERIFY(window_->findChild<QLineEdit*>(QStringLiteral("实测杂质编辑框")) == nullptr);

        // And it calculates as designed: the same lot in a fresh window gives the same texts.
        enterLot("16", "1000", "50");
        calculate();
        const QStringList shown = results();
        fresh = std::make_unique<MainWindow>(freshStation);
        fresh->show();
        QVERIFY(QTest::qWaitForWindowExposed(fresh.get()));
        Enter(Control<QLineEdit>(fresh.get(), "自然水分编辑框"), QStringLiteral("16"));
        Enter(Control<QLineEdit>(fresh.get(), "毛重编辑框"), QStringLiteral("1000"));
        Enter(Control<QLineEdit>(fresh.get(), "皮重编辑框"), QStringLiteral("50"));
        QTest::mouseClick(Control<QPushButton>(fresh.get(), "按钮3"), Qt::LeftButton);
        QStringList freshResults;
        for (const char* name : test::kResultLabels)
            freshResults << Control<QLabel>(fresh.get(), name)->text();
        QCOMPARE(shown, freshResults);
        QVERIFY(!shown.first().isEmpty());
        // A lot under the designed rule is recorded with an empty rule name, where the national
        // rules give theirs.
        QVERIFY(window_->lastCalculatedLot()->texts.ruleName.empty());
    }

    // The price list under the 2024 rule: each price the standard price after the rule's
    // moisture percentage at the level beside it, halved for the 市斤.
    void priceListUnderRule() {
        window_->applyRuleSettings(Rule(RuleKind::National2024));
        choose(combo("品种组合框"), QStringLiteral("小麦"));
        QString caption;
        int checked = 0;
        QStringList wrong;
        // Registered before the click, because the click does not return until the list is closed;
        // the callback runs while it is open. A failed check inside the lambda would leave only
        // the lambda, so it just collects, and the checks follow after the click.
        guard_->expect([&](QWidget* shown) {
            auto* window = qobject_cast<PriceListWindow*>(shown);
            if (window == nullptr) {
                // Any other window is closed so that the click can return. checked then stays 0
                // and the count below fails.
                shown->close();
                return;
            }
            caption = window->windowTitle();
            PriceListGrid* grid = window->grid();
            // Prices start in row 1. Each row holds four pairs, with the level in the even column
            // and its price in the odd one to the right.
            for (int row = 1; row < grid->rowCount(); ++row) {
                for (int pair = 0; pair < 4; ++pair) {
                    const QString level = FromGbk(grid->GetCellText(row, 2 * pair));
                    const std::int64_t percent = StepPercent(125, Tenths(level), 5, 6500, 6500, 5);
                    // The standard price of 2.35 is 23500, and the doubled denominator does the
                    // halving, so there is a single rounding. At 13.0 the deduction is 0.65 %:
                    // 23500 x 0.9935 / 2 = 11673.625, which gives 1.1674. Below the standard
                    // percent is negative and the price rises.
                    const std::int64_t units = Rounded(23500 * (kAll - percent), 2 * kAll);
                    const QString expected = QStringLiteral("%1.%2")
                                                 .arg(units / 10000)
                                                 .arg(units % 10000, 4, 10, QLatin1Char('0'));
                    const QString cell = FromGbk(grid->GetCellText(row, 2 * pair + 1));
                    if (cell != expected)
                        wrong << level + QStringLiteral(": ") + cell + QStringLiteral(" not ") +
                                     expected;
                    ++checked;
                }
            }
            window->reject();
        });
        QTest::mouseClick(button("按钮4"), Qt::LeftButton);
        // Twenty rows of four pairs. An empty or shortened grid would produce no wrong entries, so
        // the count has to be checked too.
        QCOMPARE(checked, 80);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        QCOMPARE(caption, QStringLiteral("小麦 (2等) 国家标准 2024 价格清单"));
    }

    // Under the station's table the levels it does not buy show "拒收".
    void priceListRefusedLevels() {
        window_->applyRuleSettings(Rule(RuleKind::Station));
        QStringList refused;
        int priced = 0;
        guard_->expect([&](QWidget* shown) {
            auto* window = qobject_cast<PriceListWindow*>(shown);
            if (window == nullptr) {
                shown->close();
                return;
            }
            auto* start = Control<QLineEdit>(window, "编辑框_起始水分");
            start->setText(QStringLiteral("30"));
            // The new starting level takes effect in the grid through this button, so the cells
            // are read only after the click.
            QTest::mouseClick(Control<QPushButton>(window, "按钮_显示价格"), Qt::LeftButton);
            PriceListGrid* grid = window->grid();
            for (int row = 1; row < grid->rowCount(); ++row) {
                for (int pair = 0; pair < 4; ++pair) {
                    const QString level = FromGbk(grid->GetCellText(row, 2 * pair));
                    const QString cell = FromGbk(grid->GetCellText(row, 2 * pair + 1));
                    // A cell counts as refused by its text alone and as priced only up to 35.0 and
                    // if not empty. A price above the limit or a gap below it falls in neither
                    // group, and then the two counts no longer add up to 80.
                    if (cell == QStringLiteral("拒收"))
                        refused << level;
                    else if (Tenths(level) <= 350 && !cell.isEmpty())
                        ++priced;
                }
            }
            window->reject();
        });
        QTest::mouseClick(button("按钮4"), Qt::LeftButton);
        QCOMPARE(priced, 11);  // 30.0 to 35.0
        QCOMPARE(refused.size(), 80 - 11);
        for (const QString& level : refused)
            QVERIFY2(Tenths(level) > 350, qPrintable(level));
    }

    // The window under the 2024 rule with grading, a lot calculated, as a picture where
    // VELMORA_PRINT_SAMPLES names a folder for looking at samples.
    void picture() {
        window_->applyRuleSettings(Rule(RuleKind::National2024, TotalsMode::Additive, true));
        choose(combo("品种组合框"), QStringLiteral("小麦"));
        enterRuleLot({"13.6", "1.7", "752", "25433", "1211"});
        // Stands before the skip, so the calculation is tested even when no folder is given.
        QVERIFY(!ruleResults().first().isEmpty());
        const QString folder = qEnvironmentVariable("VELMORA_PRINT_SAMPLES");
        if (folder.isEmpty())
            QSKIP("VELMORA_PRINT_SAMPLES names no folder for the picture");
        // save() returns false when the file cannot be written, for example when the named folder
        // does not exist, and the test then fails instead of passing without a picture.
        QVERIFY(window_->grab().save(QDir(folder).filePath(QStringLiteral("calculator-2024.png"))));
    }
};

QTEST_MAIN(MainWindowRulesTest)
#include "main_window_rules_test.moc"
