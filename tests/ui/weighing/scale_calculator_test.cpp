// The scale on the calculator, along the operator's path: with no scale the window is as
// designed; with one the panel sits below the designed controls, F2 and F3 take a stable weight
// into 毛重编辑框 and 皮重编辑框, a moving weight or a truck that did not drive off is refused with
// its reason, and the lot knows which weights were taken and which typed.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "tests/ui/calculator/window_helpers.hpp"
#include "tests/ui/support/modal_guard.hpp"
#include "tests/ui/weighing/scale_simulator_process.hpp"
#include "ui/calculator/main_window.hpp"
#include "ui/platform/fonts.hpp"
#include "ui/station/scale_port.hpp"
#include "ui/station/station.hpp"
#include "ui/weighing/live_weight_panel.hpp"
#include "ui/weighing/scale_attachment.hpp"

namespace velmora {
namespace {

using test::Control;

// Compared with the whole text of the state label. The tests wait for it before F2 or F3, since a
// moving weight is refused.
const QString kStable = QStringLiteral("稳定");

// Every named control of the window with its place, the panel's own left out.
QMap<QString, QRect> DesignedPlaces(QWidget* window) {
    // Keyed by object name, so two windows compare equal when the same names sit at the same
    // places, whatever order findChildren returns them in. Each place is relative to the control's
    // own parent.
    QMap<QString, QRect> places;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->objectName().isEmpty() || child->objectName().startsWith(u"qt_"))
            continue;
        bool inPanel = false;
        // The walk starts at the child itself, so the panel is left out along with everything
        // inside it, however deep.
        for (QWidget* up = child; up != nullptr; up = up->parentWidget())
            inPanel = inPanel || qobject_cast<LiveWeightPanel*>(up) != nullptr;
        if (!inPanel)
            places.insert(child->objectName(), child->geometry());
    }
    return places;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase first. The tests
// share only the temporary folder, the station of the last openWithScale and the file counter. A
// test with a scale declares its simulator before its window, so the window is destroyed first and
// the line is still there while it goes.
class ScaleCalculatorTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() {
        // The tests open and close windows one after another. Without this, closing the last
        // visible one would ask the application to quit in the middle of the run.
        QApplication::setQuitOnLastWindowClosed(false);
        InstallFontSubstitutes();
        QVERIFY(folder_.isValid());
    }

    void noScaleLeavesTheWindowAsDesigned() {
        // `plain` is given no settings file and serves as the measure. `window` is pointed at a
        // file that does not exist, and must come out the same in size and in the place of every
        // named control.
        test::ModalGuard guard;
        Station plainStation;
        MainWindow plain(plainStation);
        Station windowStation;
        MainWindow window(windowStation);
        window.scale().useSettingsFile(folder_.filePath(QStringLiteral("none.ini")));
        // Checked after useSettingsFile, so it also shows that pointing the window at a missing
        // file does not create it.
        QVERIFY(!QFile::exists(folder_.filePath(QStringLiteral("none.ini"))));
        QCOMPARE(window.size(), plain.size());
        QCOMPARE(DesignedPlaces(&window), DesignedPlaces(&plain));
        QVERIFY(window.findChild<LiveWeightPanel*>() == nullptr);
        QVERIFY(window.scale().port() == nullptr);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F2);
        auto* gross = Control<QLineEdit>(&window, "毛重编辑框");
        QVERIFY(gross->text().isEmpty());
        test::Enter(gross, QStringLiteral("500"));
        // Without a scale the lot keeps no sources, as before the weighbridge: its slip and
        // its row in the ledger are as designed.
        ledger::LotEntry lot;
        window.scale().fillSources(lot);
        QCOMPARE(lot.grossSource, std::string());
        QCOMPARE(lot.tareSource, std::string());
        QVERIFY2(guard.problems().isEmpty(), qPrintable(guard.problems()));
    }

    void panelGoesBelowTheDesignedControls() {
        test::SimulatorProcess simulator;
        QVERIFY(simulator.start(QStringLiteral("yaohua-a9")));
        Station plainStation;
        MainWindow plain(plainStation);
        std::unique_ptr<MainWindow> window = openWithScale(simulator, QStringLiteral("yaohua-a9"));
        // The panel is left out of the map, so equality means that adding it moved or resized none
        // of the named controls.
        QCOMPARE(DesignedPlaces(window.get()), DesignedPlaces(&plain));
        QCOMPARE(window->width(), plain.width());
        QCOMPARE(window->height(), plain.height() + LiveWeightPanel::kHeight);
        const auto* panel = window->findChild<LiveWeightPanel*>();
        QVERIFY(panel != nullptr);
        // Rows count from 0, so y = plain.height() is the first row below the designed area: the
        // panel neither covers a control nor leaves a gap.
        QCOMPARE(panel->geometry(),
                 QRect(0, plain.height(), plain.width(), LiveWeightPanel::kHeight));
    }

    // Each key goes two ways, to the simulator as the format it writes and into the settings as
    // the format the window reads, so both ends of the line agree in every row.
    void takesStableWeightsByKey_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("耀华 A9") << QStringLiteral("yaohua-a9");
        QTest::newRow("耀华 A12") << QStringLiteral("yaohua-a12");
        QTest::newRow("托利多") << QStringLiteral("toledo");
        QTest::newRow("ASCII 行") << QStringLiteral("ascii-line");
    }
    void takesStableWeightsByKey() {
        QFETCH(QString, format);
        test::SimulatorProcess simulator;
        QVERIFY(simulator.start(format));
        test::ModalGuard guard;
        std::unique_ptr<MainWindow> window = openWithScale(simulator, format);
        auto* gross = Control<QLineEdit>(window.get(), "毛重编辑框");
        auto* tare = Control<QLineEdit>(window.get(), "皮重编辑框");
        auto* weight = Control<QLabel>(window.get(), "地磅重量标签");
        auto* state = Control<QLabel>(window.get(), "地磅状态标签");
        auto* line = Control<QLabel>(window.get(), "地磅提示标签");

        // The loaded truck stands still: F2 takes its weight as the gross.
        simulator.send(QStringLiteral("weight 36540"));
        QTRY_COMPARE_WITH_TIMEOUT(state->text(), kStable, 5000);
        QCOMPARE(weight->text(), QStringLiteral("36540"));
        QTest::keyClick(window.get(), Qt::Key_F2);
        QCOMPARE(gross->text(), QStringLiteral("36540"));
        // Besides the number in the field, the attachment keeps where the weight came from, the
        // frame it was read from and the time it was taken.
        const std::optional<TakenWeight> taken = window->scale().takenWeight(WeighingKind::Gross);
        QVERIFY(taken.has_value());
        QCOMPARE(taken->origin, WeightOrigin::Scale);
        QVERIFY(!taken->rawFrame.isEmpty());
        QVERIFY(taken->takenAt.isValid());

        // It has not driven off: no tare yet, and the panel says why.
        QTest::keyClick(window.get(), Qt::Key_F3);
        // The scale still shows the 36540 just taken as gross, stable as before, so only the
        // missing drive-off can be the ground for refusing.
        QVERIFY(tare->text().isEmpty());
        QVERIFY2(line->text().contains(QStringLiteral("不能取皮重：")), qPrintable(line->text()));

        // Unloaded, back over the scale after it came back to zero: F3 takes the tare.
        simulator.send(QStringLiteral("weight 0"));
        // The zero must be seen before the next weight is sent. The simulator carries out all
        // waiting commands before it writes a frame, so "weight 0" and "weight 12360" read
        // together would put no zero on the line, and the tare would be refused.
        QTRY_COMPARE_WITH_TIMEOUT(weight->text(), QStringLiteral("0"), 5000);
        simulator.send(QStringLiteral("weight 12360"));
        // The number is awaited before the state, because 稳定 may still stand there from the zero.
        QTRY_COMPARE_WITH_TIMEOUT(weight->text(), QStringLiteral("12360"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(state->text(), kStable, 5000);
        QTest::keyClick(window.get(), Qt::Key_F3);
        QCOMPARE(tare->text(), QStringLiteral("12360"));

        ledger::LotEntry lot;
        window->scale().fillSources(lot);
        QCOMPARE(lot.grossSource, std::string("scale"));
        QCOMPARE(lot.tareSource, std::string("scale"));
        // The operator corrects the gross by hand: it is a typed weight now.
        test::Enter(gross, QStringLiteral("36500"));
        // The same lot is filled again: the gross source must change from "scale" to "typed" while
        // the tare source stays, so each field is followed on its own.
        window->scale().fillSources(lot);
        QCOMPARE(lot.grossSource, std::string("typed"));
        QCOMPARE(lot.tareSource, std::string("scale"));
        // Typing drops the whole taken weight, so its raw frame and time cannot be kept beside a
        // number that did not come from them.
        QVERIFY(!window->scale().takenWeight(WeighingKind::Gross).has_value());
        QVERIFY2(guard.problems().isEmpty(), qPrintable(guard.problems()));
    }

    void refusesAMovingWeight() {
        test::SimulatorProcess simulator;
        QVERIFY(simulator.start(QStringLiteral("toledo")));
        test::ModalGuard guard;
        std::unique_ptr<MainWindow> window = openWithScale(simulator, QStringLiteral("toledo"));
        auto* state = Control<QLabel>(window.get(), "地磅状态标签");
        auto* line = Control<QLabel>(window.get(), "地磅提示标签");
        // Each frame carries a random weight from 29600 to 30400 with the stable flag off, and
        // this goes on until another command comes, so the weight cannot settle while the test
        // looks.
        simulator.send(QStringLiteral("wobble 30000 400"));
        QTRY_COMPARE_WITH_TIMEOUT(state->text(), QStringLiteral("动态"), 5000);
        // Goes through the panel's button, where takesStableWeightsByKey uses the keys.
        QTest::mouseClick(Control<QPushButton>(window.get(), "按钮_取毛重"), Qt::LeftButton);
        QVERIFY(Control<QLineEdit>(window.get(), "毛重编辑框")->text().isEmpty());
        QString why;
        // Asks the port directly for its reason, so the panel's line can be checked against the
        // port's own words instead of a copy of them in the test.
        QVERIFY(!window->scale().port()->takeWeight(WeighingKind::Gross, &why));
        QVERIFY(!why.isEmpty());
        QVERIFY2(line->text().contains(QStringLiteral("不能取毛重：") + why),
                 qPrintable(line->text()));
        QVERIFY2(guard.problems().isEmpty(), qPrintable(guard.problems()));
    }

    void setsUpTheScaleInItsDialog() {
        test::SimulatorProcess simulator;
        QVERIFY(simulator.start(QStringLiteral("yaohua-a12")));
        simulator.send(QStringLiteral("weight 24680"));
        test::ModalGuard guard;
        const QString file = folder_.filePath(QStringLiteral("set-up.ini"));
        Station windowStation;
        MainWindow window(windowStation);
        // Measured before the scale is set up: the window must grow from this size by the panel's
        // height, and return to exactly this size when the port is emptied.
        const QSize designed = window.size();
        window.scale().useSettingsFile(file);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QString problemShown;
        // Queued before the key is pressed. The check of guard.problems() right after keyClick
        // counts on the dialog having come and been dealt with by then.
        guard.expect([&](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("地磅设置窗口"));
            modal->findChild<QComboBox*>(QStringLiteral("端口组合框"))
                ->setEditText(simulator.slave());
            auto* format = modal->findChild<QComboBox*>(QStringLiteral("仪表格式组合框"));
            // A pattern that cannot be read keeps the dialog open with its problem.
            format->setCurrentIndex(format->findData(static_cast<int>(IndicatorFormat::Pattern)));
            modal->findChild<QLineEdit*>(QStringLiteral("格式样式编辑框"))
                ->setText(QStringLiteral("(kg"));
            modal->findChild<QPushButton*>(QStringLiteral("确定"))->click();
            // Copied while the dialog is still open; the text is checked after the dialog has
            // closed.
            problemShown = modal->findChild<QLabel*>(QStringLiteral("设置问题标签"))->text();
            QVERIFY(modal->isVisible());
            // The unreadable "(kg" stays in its field. The second click is still accepted, since a
            // pattern does not count for a fixed format.
            format->setCurrentIndex(format->findData(static_cast<int>(IndicatorFormat::YaohuaA12)));
            modal->findChild<QPushButton*>(QStringLiteral("确定"))->click();
        });
        QTest::keyClick(&window, Qt::Key_F2, Qt::ControlModifier);
        QVERIFY2(guard.problems().isEmpty(), qPrintable(guard.problems()));
        QVERIFY(!problemShown.isEmpty());

        QCOMPARE(window.height(), designed.height() + LiveWeightPanel::kHeight);
        auto* weight = Control<QLabel>(&window, "地磅重量标签");
        // The weight arriving shows that the new settings took effect in the open window; the file
        // is read afterwards to show that they were also kept.
        QTRY_COMPARE_WITH_TIMEOUT(weight->text(), QStringLiteral("24680"), 5000);
        const QSettings store(file, QSettings::IniFormat);
        const ScaleSettings kept = ReadScaleSettings(store);
        QCOMPARE(kept.portName, simulator.slave());
        QCOMPARE(kept.format, IndicatorFormat::YaohuaA12);

        // Set up with no port again: the window is as designed.
        guard.expect([](QWidget* modal) {
            modal->findChild<QComboBox*>(QStringLiteral("端口组合框"))->setEditText(QString());
            modal->findChild<QPushButton*>(QStringLiteral("确定"))->click();
        });
        QTest::mouseClick(Control<QPushButton>(&window, "按钮_地磅设置"), Qt::LeftButton);
        QVERIFY2(guard.problems().isEmpty(), qPrintable(guard.problems()));
        QCOMPARE(window.size(), designed);
        QVERIFY(window.scale().port() == nullptr);
        // Waited for, unlike the port and the size, because the panel object may be deleted only
        // on a later turn of the event loop.
        QTRY_VERIFY(window.findChild<LiveWeightPanel*>() == nullptr);
    }

    // A port that is not in the list, typed into 地磅设置 and confirmed with Enter, is kept: the
    // scale comes on at that port.
    void aTypedPortConfirmedWithEnter() {
        test::SimulatorProcess simulator;
        QVERIFY(simulator.start(QStringLiteral("yaohua-a9")));
        simulator.send(QStringLiteral("weight 13570"));
        test::ModalGuard guard;
        const QString file = folder_.filePath(QStringLiteral("typed-port.ini"));
        Station windowStation;
        MainWindow window(windowStation);
        window.scale().useSettingsFile(file);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        guard.expect([&](QWidget* modal) {
            auto* port = modal->findChild<QComboBox*>(QStringLiteral("端口组合框"));
            // Real key events go to the box's inner line edit, so the test covers how typing and
            // Enter are handled, which setEditText in the test above passes by.
            QLineEdit* typed = port->lineEdit();
            typed->setFocus();
            // With everything selected, the first key replaces what the box held; otherwise the
            // name would be added to it.
            typed->selectAll();
            QTest::keyClicks(typed, simulator.slave());
            QTest::keyClick(typed, Qt::Key_Return);
            if (modal->isVisible())  // Enter taken by the box: the dialog's own key next
                QTest::keyClick(typed, Qt::Key_Return);
            QTRY_VERIFY(!modal->isVisible());
        });
        QTest::keyClick(&window, Qt::Key_F2, Qt::ControlModifier);
        QVERIFY2(guard.problems().isEmpty(), qPrintable(guard.problems()));

        const QSettings store(file, QSettings::IniFormat);
        QCOMPARE(ReadScaleSettings(store).portName, simulator.slave());
        QVERIFY(window.scale().port() != nullptr);
        auto* weight = Control<QLabel>(&window, "地磅重量标签");
        // An attached port alone does not prove the right name. Only a frame from this simulator
        // can bring 13570 to the label.
        QTRY_COMPARE_WITH_TIMEOUT(weight->text(), QStringLiteral("13570"), 5000);
    }

  private:
    // The simulator must have been started already, since the name of its line is written into the
    // settings. The caller owns the window, which is shown and has been given time to become
    // active, as key clicks need.
    std::unique_ptr<MainWindow> openWithScale(const test::SimulatorProcess& simulator,
                                              const QString& format) {
        // A new name for each call (scale-1.ini, scale-2.ini), so no window reads the settings of
        // an earlier test, whose line may be gone.
        const QString file = folder_.filePath(QStringLiteral("scale-%1.ini").arg(++files_));
        {
            // The inner block ends the life of `store`, which writes its values to disk before
            // useSettingsFile reads the file.
            QSettings store(file, QSettings::IniFormat);
            WriteScaleSettings(store, test::SimulatedScale(simulator.slave(), format));
        }
        // The station outlives the window, which each test lets go before the next is opened.
        station_ = std::make_unique<Station>();
        auto window = std::make_unique<MainWindow>(*station_);
        window->scale().useSettingsFile(file);
        window->show();
        window->activateWindow();
        // Only a warning, because QVERIFY leaves with a plain return and cannot be used in a
        // function that returns a value.
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the calculator did not become active");
        return window;
    }

    // Holds the settings files of all the tests and is deleted with the test object.
    QTemporaryDir folder_;
    // A member and not a local of openWithScale, because the window returned from there is built
    // on it.
    std::unique_ptr<Station> station_;
    int files_ = 0;
};

}  // namespace velmora

// Supplies main() with a QApplication. The .moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(velmora::ScaleCalculatorTest)
#include "scale_calculator_test.moc"
