// The rule card as the operator uses it: a rule chosen and stored comes back from the file, a
// table added, renamed and put in force, refused input shown and nothing stored, the preview's
// figures, the posted notice's preview, and a name on every control.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "tests/ui/rules/rule_settings_dump.hpp"
#include "tests/ui/support/modal_guard.hpp"
#include "ui/platform/qt_compat.hpp"
#include "ui/printing/print_preview_window.hpp"
#include "ui/rules/rule_card_dialog.hpp"
#include "ui/rules/rule_preview.hpp"
#include "ui/station/rule_settings_store.hpp"

using namespace velmora;
using velmora::test::DumpSettings;
using velmora::test::ModalGuard;
using velmora::test::SeenMessageBox;

namespace {

// Searches the whole tree below the card by object name. A wrong name gives a warning and null;
// Click, Choose and PreviewText check for that, while callers that use the result at once rely on
// the name being right.
template <class Widget>
Widget* Find(QWidget* card, const QString& name) {
    auto* widget = card->findChild<Widget*>(name);
    if (!widget)
        qWarning("no control named %s", qPrintable(name));
    return widget;
}

// A failed check leaves only this function; the calling handler runs on, with the failure
// recorded. click() runs the button's slots before it returns, so a dialog opened by the button is
// already closed again by the next line.
void Click(QWidget* card, const QString& button) {
    QPushButton* found = Find<QPushButton>(card, button);
    QVERIFY(found != nullptr);
    found->click();
}

void Choose(QWidget* card, const QString& combo, const QString& text) {
    QComboBox* found = Find<QComboBox>(card, combo);
    QVERIFY(found != nullptr);
    // The whole text must match, including case; -1 means the list has no such choice.
    const int index = found->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    found->setCurrentIndex(index);
}

// Types `text` into a control of the card: a cell of a grid, a line, or a choice of a list.
void Type(QWidget* card, const QString& control, int row, int column, const QString& text) {
    // The kind of control is found by trying: a grid first, then a line, and otherwise a combo
    // box. Row and column count only for a grid; for the others the callers pass 0, 0.
    if (auto* grid = card->findChild<QTableWidget*>(control)) {
        // Only a cell that already has an item can be typed into; none is created here.
        QVERIFY(grid->item(row, column) != nullptr);
        grid->item(row, column)->setText(text);
    } else if (auto* edit = card->findChild<QLineEdit*>(control)) {
        // As an input method commits a text (Qt Test types only Latin-1 keys).
        edit->setFocus();
        // With everything selected, insert() replaces the old text instead of adding to it.
        edit->selectAll();
        edit->insert(text);
        // insert() passes the text through the line's validator, so this shows that it was
        // accepted as typed.
        QCOMPARE(edit->text(), text);
    } else {
        Choose(card, control, text);
    }
}

// Gives null when the open window is not a rule card. Waits until the card is exposed, so that the
// handlers work on a window that is really on screen.
RuleCardDialog* Card(QWidget* modal) {
    auto* card = dynamic_cast<RuleCardDialog*>(modal);
    if (card && !QTest::qWaitForWindowExposed(card))
        qWarning("the rule card was not shown");
    // The card is the timer's context object, so the timer is dropped if the card is destroyed
    // within the ten seconds.
    if (card) {
        // A check that fails returns from the handler with the card still open: it is closed
        // then, and the test goes on to report the failure.
        QTimer::singleShot(10000, card, [card] { card->reject(); });
    }
    return card;
}

// A missing grid or cell gives an empty text, so a comparison fails with a readable message
// instead of a crash.
QString PreviewText(QWidget* card, int row, int column) {
    const QTableWidget* grid = Find<QTableWidget>(card, QStringLiteral("预览表"));
    return grid && grid->item(row, column) ? grid->item(row, column)->text() : QString();
}

}  // namespace

// EditRuleSettings does not return until the card is closed. Each test that calls it therefore
// first gives guard_ a handler that works the card from inside that call, and checks the result,
// the settings and the file afterwards. A handler must close the card, with 保存 or 取消, or the test
// waits for the timer set in Card().
class RuleCardTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() {
        QVERIFY(folder_.isValid());
        path_ = folder_.filePath(QStringLiteral("Velmora.ini"));
        // folder_ is shared by all tests, so the file of the test before is removed before
        // QSettings opens the path. There being no file yet is fine, and the result is ignored.
        QFile::remove(path_);
        store_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
        // Set before anything is read or written. The tests that open the file a second time do
        // the same, so that Chinese names are read as they were written.
        qt_compat::UseUtf8Ini(*store_);
        guard_ = std::make_unique<ModalGuard>();
    }
    void cleanup() {
        // What the guard noted fails the test even if its own checks passed. A failure returns
        // before the resets, and init() then replaces both objects.
        QVERIFY2(guard_->problems().isEmpty(), qPrintable(guard_->problems()));
        guard_.reset();
        store_.reset();
    }

    void aRuleChosenAndStoredComesBackFromTheFile() {
        guard_->expect([](QWidget* modal) {
            RuleCardDialog* card = Card(modal);
            QVERIFY(card != nullptr);
            QCOMPARE(card->windowTitle(), QStringLiteral("扣量规则"));
            Choose(card, QStringLiteral("扣量规则选择"), QStringLiteral("国家标准 2024"));
            Click(card, QStringLiteral("保存"));
        });
        // EditRuleSettings changes this object in place and returns true when something new was
        // stored.
        RuleSettings settings = DefaultRuleSettings();
        QVERIFY(EditRuleSettings(nullptr, settings, *store_));
        // The defaults with one field changed: comparing whole dumps also shows any other setting
        // the card altered on the way.
        RuleSettings expected = DefaultRuleSettings();
        expected.rules.kind = RuleKind::National2024;
        QCOMPARE(DumpSettings(settings), DumpSettings(expected));

        // A second QSettings on the same path, so that nothing is taken over from `settings` in
        // memory.
        QSettings again(path_, QSettings::IniFormat);
        qt_compat::UseUtf8Ini(again);
        const LoadedRuleSettings loaded = LoadRuleSettings(again);
        QCOMPARE(loaded.problem, QString());
        QCOMPARE(DumpSettings(loaded.settings), DumpSettings(expected));
    }

    // Storing what is shown unchanged is no change: nothing is written.
    void storingNothingNewIsNoChange() {
        guard_->expect([](QWidget* modal) { Click(Card(modal), QStringLiteral("保存")); });
        RuleSettings settings = DefaultRuleSettings();
        // The result tells whether something changed, not which button was pressed: 保存 gives false
        // here.
        QVERIFY(!EditRuleSettings(nullptr, settings, *store_));
        // init() removed the file, so its being there would show that something was written.
        QVERIFY(!QFile::exists(path_));
    }

    void aTableAddedRenamedAndPutInForce() {
        guard_->expect([](QWidget* modal) {
            RuleCardDialog* card = Card(modal);
            QVERIFY(card != nullptr);
            Click(card, QStringLiteral("新建规则表"));
            Type(card, QStringLiteral("表名"), 0, 0, QStringLiteral("秋粮表"));
            // The limit is lowered to 30 and the band beyond it is removed below, so that the last
            // band left ends exactly at the limit.
            Type(card, QStringLiteral("拒收水分"), 0, 0, QStringLiteral("30"));
            // The bands of the example up to 30 %: the last one taken out.
            auto* bands = Find<QTableWidget>(card, QStringLiteral("水分段表"));
            // The delete button works on the current row, so the third band (rows count from 0) is
            // made current first.
            bands->setCurrentCell(2, 0);
            Click(card, QStringLiteral("删除水分段"));
            // A table has to be in force before the station rule can be stored; without one the
            // card refuses, as the last row of the refused inputs shows.
            Choose(card, QStringLiteral("在用的规则表"), QStringLiteral("秋粮表"));
            // The example removed: the first table in the list.
            Find<QListWidget>(card, QStringLiteral("规则表列表"))->setCurrentRow(0);
            // Removes the example that was just made current. The new table stays and is still the
            // one in force.
            Click(card, QStringLiteral("删除规则表"));
            Choose(card, QStringLiteral("扣量规则选择"), QStringLiteral("本站规则"));
            Click(card, QStringLiteral("保存"));
        });
        RuleSettings settings = DefaultRuleSettings();
        QVERIFY(EditRuleSettings(nullptr, settings, *store_));
        QCOMPARE(settings.rules.kind, RuleKind::Station);
        // One table is left: the example is gone and the new one is there under its new name.
        QCOMPARE(settings.stationTables.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(settings.rules.station.name), QStringLiteral("秋粮表"));
        // Two of the three bands remain. Checked before back() is used below, which needs a band
        // to be there.
        QCOMPARE(settings.rules.station.bands.size(), std::size_t{2});
        QCOMPARE(settings.rules.station.rejectAbove, 30.0_fd);
        QCOMPARE(settings.rules.station.bands.back().to, 30.0_fd);

        QSettings again(path_, QSettings::IniFormat);
        qt_compat::UseUtf8Ini(again);
        const LoadedRuleSettings loaded = LoadRuleSettings(again);
        QCOMPARE(loaded.problem, QString());
        // Compared with what the card handed back, so the file and the settings in memory must
        // tell the same story.
        QCOMPARE(DumpSettings(loaded.settings), DumpSettings(settings));
    }

    // One wrong input for each row, with a part of the message it must produce. Row and column are
    // 0 where the control is not a grid.
    void refusedInputIsShownAndNotStored_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Turns the plain literals into QString from UTF-8, which the Chinese control names and
        // messages need.
        auto row = [](const char* name, const char* control, int row, int column, const char* text,
                      const char* message) {
            QTest::newRow(name) << QString::fromUtf8(control) << row << column
                                << QString::fromUtf8(text) << QString::fromUtf8(message);
        };
        // The second band now starts at 19, before the first one ends at 20.
        row("overlapping band", "水分段表", 1, 0, "19", "第2段（19%–30%）与第1段（14%–20%）重叠");
        row("ratio below 0", "水分段表", 0, 2, "-0.5", "第1段的比例 1 : -0.5 不能小于 0");
        row("reject limit under the standard", "拒收水分", 0, 0, "14",
            "拒收水分 14% 低于标准水分 14.5%");
        row("unreadable band", "水分段表", 0, 1, "二十", "第1段的终点“二十”不是数字");
        // Cells take the bare number; the percent sign alone makes this one unreadable.
        row("unreadable standard", "标准值表", 0, 1, "12.5%",
            "标准值第 1 行的标准水分“12.5%”不是数字");
        // The third grade's 800 lies above the second grade's 770, though each grade must ask for
        // less than the one before.
        row("grades not falling", "定等表", 0, 6, "800", "三等的容重 800 应低于二等的 770");
        row("price step below 0", "每等差价", 0, 0, "-0.04", "每等差价不能小于 0");
        // No text is typed here: Type() ends in Choose(), and the input refused is the choice
        // itself.
        row("station rule without a table in force", "扣量规则选择", 0, 0, "本站规则",
            "请在“在用”中选定一张规则表");
    }
    void refusedInputIsShownAndNotStored() {
        QFETCH(QString, control);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const RuleSettings before = DefaultRuleSettings();
        // Stored beforehand, so that there are bytes to compare with after the refusal.
        QVERIFY(SaveRuleSettings(*store_, before));
        QFile file(path_);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();

        SeenMessageBox seen;
        // The captures by reference hold because the handler runs inside EditRuleSettings, while
        // this function's variables still exist.
        guard_->expect([&](QWidget* modal) {
            RuleCardDialog* card = Card(modal);
            QVERIFY(card != nullptr);
            Type(card, control, row, column, text);
            // Clicked from the card's own loop, so that the guard meets the message box.
            QTimer::singleShot(0, card, [card] {
                // Comes back only once the guard has answered the message box, so the next line
                // sees the card as the operator finds it after the refusal.
                Click(card, QStringLiteral("保存"));
                QVERIFY(card->isVisible());  // still open after the message
                Click(card, QStringLiteral("取消"));
            });
        });
        // Announced after the card, in the order in which the two windows open.
        guard_->expectMessageBox(&seen);
        RuleSettings settings = before;
        QVERIFY(!EditRuleSettings(nullptr, settings, *store_));
        QCOMPARE(seen.caption, QStringLiteral("扣量规则"));
        QVERIFY2(seen.text.contains(message), qPrintable(seen.text));
        // The message opens by saying that nothing was stored; the reason checked above comes
        // after it.
        QVERIFY(seen.text.startsWith(QStringLiteral("规则没有保存")));
        QCOMPARE(DumpSettings(settings), DumpSettings(before));
        // Opened afresh, so that the reading starts at the first byte and sees the file as it is
        // now, even if it was replaced.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }

    // Under the 2024 rule, for 玉米 (standard 14.0 / 1.0) on 30000 kg at 2.4 元/kg:
    //   15.3 % / 2.0 %: 2 full moisture steps × 0.65 = 1.3 %, 3 full impurity steps × 0.3 =
    //   0.9 %; 2.2 % of 30000 = 660 kg; 29340 kg × 2.4 = 70416 元.
    //   11 % / 0.4 %: 6 steps below capped at 5: +3.25 %; 2 steps below: +0.6 %; -3.85 % of
    //   30000 = -1155 kg, 31155 kg.
    //   14.4 % / 1 %: part of a step, nothing either way.
    void thePreviewShowsWhatTheRuleGives() {
        guard_->expect([this](QWidget* modal) {
            RuleCardDialog* card = Card(modal);
            QVERIFY(card != nullptr);
            Choose(card, QStringLiteral("扣量规则选择"), QStringLiteral("国家标准 2024"));
            Choose(card, QStringLiteral("预览品种"), QStringLiteral("玉米"));
            const QString description =
                Find<QPlainTextEdit>(card, QStringLiteral("规则说明"))->toPlainText();
            // The cap in words: steps of 0.5 points up to 2.5 below the standard make 5 steps, and
            // 5 × 0.65 = 3.25 %.
            QVERIFY2(description.contains(QStringLiteral(
                         "低于标准 2.5 个百分点及以上不再增量（最多 5 步，共增 3.25%）")),
                     qPrintable(description));
            // Row 4 holds the readings 15.3 and 2; the columns after them are the moisture and
            // impurity percentages, the kilograms taken off, the weight paid for and the amount.
            QCOMPARE(PreviewText(card, 4, 0), QStringLiteral("15.3"));
            QCOMPARE(PreviewText(card, 4, 1), QStringLiteral("2"));
            QCOMPARE(PreviewText(card, 4, 2), QStringLiteral("扣 1.3%"));
            QCOMPARE(PreviewText(card, 4, 3), QStringLiteral("扣 0.9%"));
            QCOMPARE(PreviewText(card, 4, 4), QStringLiteral("660"));
            QCOMPARE(PreviewText(card, 4, 5), QStringLiteral("29340"));
            QCOMPARE(PreviewText(card, 4, 6), QStringLiteral("70,416.00元"));
            QCOMPARE(PreviewText(card, 0, 0), QStringLiteral("11"));
            QCOMPARE(PreviewText(card, 0, 2), QStringLiteral("增 3.25%"));
            QCOMPARE(PreviewText(card, 0, 3), QStringLiteral("增 0.6%"));
            // An addition is a negative deduction: 增 in the percentage columns, a minus sign in
            // this one, and a paid weight above the 30000 kg.
            QCOMPARE(PreviewText(card, 0, 4), QStringLiteral("-1155"));
            QCOMPARE(PreviewText(card, 0, 5), QStringLiteral("31155"));
            // The operator's own readings.
            Type(card, QStringLiteral("预览表"), 2, 0, QStringLiteral("14.4"));
            // Typed and read back without waiting: the preview has to be worked out again as part
            // of the edit itself.
            Type(card, QStringLiteral("预览表"), 2, 1, QStringLiteral("1"));
            // Neither 扣 nor 增 stands before a zero.
            QCOMPARE(PreviewText(card, 2, 2), QStringLiteral("0%"));
            QCOMPARE(PreviewText(card, 2, 4), QStringLiteral("0"));
            // Another weight: 1000 kg, 2.2 % of it is 22 kg.
            Type(card, QStringLiteral("预览毛重"), 0, 0, QStringLiteral("1000"));
            // Row 4 still has its own readings, as only row 2 was typed over, so its 2.2 % applies
            // to the new weight.
            QCOMPARE(PreviewText(card, 4, 4), QStringLiteral("22"));
            // Taken before 取消, while the card is still open with the figures just checked.
            keepPicture(card, QStringLiteral("rule_card.png"));
            Click(card, QStringLiteral("取消"));
        });
        RuleSettings settings = DefaultRuleSettings();
        QVERIFY(!EditRuleSettings(nullptr, settings, *store_));
        // The 2024 rule was chosen in the card but cancelled, so the caller's settings keep the
        // rule they came with.
        QCOMPARE(settings.rules.kind, RuleKind::Designed);
    }

    // With grading on, the grade found and its price: 小麦 at 容重 770 is grade 2, 2.4 + 0.04.
    void thePreviewGrades() {
        guard_->expect([](QWidget* modal) {
            RuleCardDialog* card = Card(modal);
            QVERIFY(card != nullptr);
            Choose(card, QStringLiteral("扣量规则选择"), QStringLiteral("国家标准 2024"));
            Find<QCheckBox>(card, QStringLiteral("定等"))->setChecked(true);
            // Pages count from 0: the fourth is opened and then the first again, so the grades
            // below are read after a change of pages.
            Find<QTabWidget>(card, QStringLiteral("规则分页"))->setCurrentIndex(3);
            Find<QTabWidget>(card, QStringLiteral("规则分页"))->setCurrentIndex(0);
            Choose(card, QStringLiteral("预览品种"), QStringLiteral("小麦"));
            Type(card, QStringLiteral("预览定等读数"), 0, 0, QStringLiteral("770"));
            // Column 7 holds the grade and its price. Only the beginning is compared, which leaves
            // open what follows the price.
            QVERIFY2(PreviewText(card, 2, 7).startsWith(QStringLiteral("二等 2.44")),
                     qPrintable(PreviewText(card, 2, 7)));
            // 709 reaches none of the grades. The word for that stands in column 2, where the
            // moisture percentage is otherwise shown.
            Type(card, QStringLiteral("预览定等读数"), 0, 0, QStringLiteral("709"));
            QVERIFY2(PreviewText(card, 2, 2).contains(QStringLiteral("等外")),
                     qPrintable(PreviewText(card, 2, 2)));
            Click(card, QStringLiteral("取消"));
        });
        RuleSettings settings = DefaultRuleSettings();
        QVERIFY(!EditRuleSettings(nullptr, settings, *store_));
    }

    void theNoticeButtonOpensItsPreview() {
        // Set by the second handler and checked at the end: it stays 0 if the preview never
        // opened.
        int pages = 0;
        guard_->expect([](QWidget* modal) {
            RuleCardDialog* card = Card(modal);
            QVERIFY(card != nullptr);
            // Queued, so that the handler has returned and the guard is free to meet the preview.
            // The first click lasts until the second handler closes that window; only then is the
            // card cancelled.
            QTimer::singleShot(0, card, [card] {
                Click(card, QStringLiteral("收购公示…"));
                Click(card, QStringLiteral("取消"));
            });
        });
        guard_->expect([&pages](QWidget* modal) {
            auto* preview = qobject_cast<PrintPreviewWindow*>(modal);
            QVERIFY(preview != nullptr);
            // Read before 退出 is clicked, while the window is sure to be there.
            pages = preview->pageCount();
            QCOMPARE(preview->document().jobName(), QStringLiteral("收购质量标准及增扣量公示"));
            preview->button(QStringLiteral("退出"))->click();
        });
        RuleSettings settings = DefaultRuleSettings();
        QVERIFY(!EditRuleSettings(nullptr, settings, *store_));
        QVERIFY(pages >= 1);
    }

    void everyControlHasAName() {
        // Built directly and never shown, so no handler is needed. The search also reaches
        // controls on tab pages that are not in front.
        RuleCardDialog card(DefaultRuleSettings(), *store_);
        int checked = 0;
        for (QWidget* widget : card.findChildren<QWidget*>()) {
            const bool control =
                qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
                qobject_cast<QAbstractButton*>(widget) ||
                qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QPlainTextEdit*>(widget);
            // Every parent up to the card is looked at, because such parts can lie several levels
            // deep, for example the corner button of a table or the scroll buttons of a tab bar.
            bool inside = false;  // a part of a view or of the tab bar, named by its owner
            for (QWidget* up = widget->parentWidget(); up && up != &card; up = up->parentWidget())
                inside =
                    inside || qobject_cast<QAbstractItemView*>(up) || qobject_cast<QTabBar*>(up);
            if (!control || inside)
                continue;
            ++checked;
            // The message gives the class and object name, since an unnamed control could hardly
            // be found otherwise.
            QVERIFY2(!widget->accessibleName().isEmpty(),
                     qPrintable(QString::fromLatin1(widget->metaObject()->className()) +
                                QLatin1Char(' ') + widget->objectName()));
        }
        // Keeps the test from passing because the search found few controls or none.
        QVERIFY(checked > 30);
    }

  private:
    // A picture of the card for looking at, when VELMORA_PRINT_SAMPLES names a folder.
    static void keepPicture(QWidget* widget, const QString& name) {
        // An unset variable reads as an empty text, and then no picture is made.
        const QString folder = qEnvironmentVariable("VELMORA_PRINT_SAMPLES");
        if (!folder.isEmpty())
            QVERIFY(widget->grab().save(folder + QLatin1Char('/') + name));
    }

    // Declared first and so destroyed last: a QSettings still open writes its changes out before
    // the folder is removed.
    QTemporaryDir folder_;
    QString path_;
    std::unique_ptr<QSettings> store_;
    std::unique_ptr<ModalGuard> guard_;
};

// The widgets need the application object that this main creates.
QTEST_MAIN(RuleCardTest)
#include "rule_card_test.moc"
