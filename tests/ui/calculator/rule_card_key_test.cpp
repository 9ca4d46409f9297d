// The rule card from the calculator, as the operator reaches it: F6 opens 扣量规则, the rule
// stored there is in force on the calculator at once and kept in the station's settings file for
// the next run, and choosing the designed rule again gives back the designed window.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "tests/ui/calculator/main_window_fixture.hpp"
#include "ui/rules/rule_card_dialog.hpp"
#include "ui/station/rule_settings_store.hpp"

namespace velmora {
namespace {

// The card's handler: the rule chosen by name, then 保存.
std::function<void(QWidget*)> StoreRule(const QString& rule) {
    return [rule](QWidget* modal) {
        auto* card = dynamic_cast<RuleCardDialog*>(modal);
        QVERIFY2(card != nullptr, "the modal widget is not the rule card");
        // A failing check leaves the card open: it closes itself then.
        QTimer::singleShot(10000, card, [card] { card->reject(); });
        auto* choice = card->findChild<QComboBox*>(QStringLiteral("扣量规则选择"));
        QVERIFY(choice != nullptr);
        const int index = choice->findText(rule);
        QVERIFY2(index >= 0, qPrintable(rule));
        choice->setCurrentIndex(index);
        auto* save = card->findChild<QPushButton*>(QStringLiteral("保存"));
        QVERIFY(save != nullptr);
        save->click();
    };
}

}  // namespace

class RuleCardKeyTest : public QObject, private test::MainWindowFixture {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { setUpProgram(); }

    void f6StoresARuleThatIsInForceAndKept() {
        QVERIFY(open());
        const QSize designed = window_->size();
        QVERIFY(window_->findChild<QLineEdit*>(QStringLiteral("实测杂质编辑框")) == nullptr);

        guard_->expect(StoreRule(QStringLiteral("国家标准 2024")));
        QTest::keyClick(window_.get(), Qt::Key_F6);
        QTRY_COMPARE(window_->ruleSettings().rules.kind, RuleKind::National2024);
        auto* impurity = window_->findChild<QLineEdit*>(QStringLiteral("实测杂质编辑框"));
        QVERIFY(impurity != nullptr);
        QVERIFY(impurity->isVisible());
        QVERIFY(window_->height() > designed.height());
        // Kept for the next run, where the program reads it at start-up.
        const LoadedRuleSettings kept = LoadRuleSettings(*OpenRuleSettingsStore());
        QCOMPARE(kept.problem, QString());
        QCOMPARE(kept.settings.rules.kind, RuleKind::National2024);

        // The designed rule again: the designed window, nothing of the rule left. (The offscreen
        // platform gives the calculator its activation back only when asked.)
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        guard_->expect(StoreRule(QStringLiteral("按设计")));
        QTest::keyClick(window_.get(), Qt::Key_F6);
        QTRY_COMPARE(window_->ruleSettings().rules.kind, RuleKind::Designed);
        QTRY_VERIFY(window_->findChild<QLineEdit*>(QStringLiteral("实测杂质编辑框")) == nullptr);
        QCOMPARE(window_->size(), designed);
        QCOMPARE(LoadRuleSettings(*OpenRuleSettingsStore()).settings.rules.kind,
                 RuleKind::Designed);
        const QString problems = close();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
};

}  // namespace velmora

QTEST_MAIN(velmora::RuleCardKeyTest)
#include "rule_card_key_test.moc"
