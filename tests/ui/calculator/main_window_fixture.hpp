// Shared fixture of the calculator window tests: a fresh window per test under a modal
// guard, and the operator's ways of filling it in.
#pragma once

#include <QAbstractItemView>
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
#include "ui/app/app.hpp"
#include "ui/calculator/main_window.hpp"
#include "ui/platform/fonts.hpp"
#include "ui/station/station.hpp"

namespace velmora::test {

inline const char* const kResultLabels[] = {"扣前净重标签", "扣水分量标签", "扣后净重标签",
                                            "粮食价款标签"};

class MainWindowFixture {
  public:
    // The station's settings go to a folder of the run's own, never to the user's.
    static void setUpProgram() {
        QApplication::setQuitOnLastWindowClosed(false);
        InstallFontSubstitutes();
        static QTemporaryDir settings;
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    }

    // A new window, shown and active, focus where the program puts it.
    bool open() {
        guard_ = std::make_unique<ModalGuard>();
        station_ = std::make_unique<Station>();
        window_ = std::make_unique<MainWindow>(*station_);
        window_->show();
        window_->activateWindow();
        return QTest::qWaitForWindowActive(window_.get());
    }

    // Closes the window; the modal widgets nobody expected, and expectations nobody met.
    QString close() {
        window_.reset();
        station_.reset();
        const QString problems = guard_->problems();
        guard_.reset();
        return problems;
    }

  protected:
    std::unique_ptr<ModalGuard> guard_;
    std::unique_ptr<Station> station_;  // outlives the window
    std::unique_ptr<MainWindow> window_;

    QLineEdit* edit(const char* name) { return Control<QLineEdit>(window_.get(), name); }
    QLabel* label(const char* name) { return Control<QLabel>(window_.get(), name); }
    QPushButton* button(const char* name) { return Control<QPushButton>(window_.get(), name); }
    QComboBox* combo(const char* name) { return Control<QComboBox>(window_.get(), name); }

    QStringList results() {
        QStringList texts;
        for (const char* name : kResultLabels)
            texts << label(name)->text();
        return texts;
    }
    void setResults(const QStringList& texts) {
        for (int i = 0; i < 4; ++i)
            label(kResultLabels[i])->setText(texts[i]);
    }
    void enterLot(const QString& moisture, const QString& gross, const QString& tare) {
        Enter(edit("自然水分编辑框"), moisture);
        Enter(edit("毛重编辑框"), gross);
        Enter(edit("皮重编辑框"), tare);
    }
    // Clicks 按钮3 with the mouse: the box being left rewrites its text first.
    void calculate() { QTest::mouseClick(button("按钮3"), Qt::LeftButton); }

    // Picks an item of a drop-down list through its popup list, as the operator does.
    void choose(QComboBox* box, const QString& item) {
        const int index = box->findText(item);
        QVERIFY(index >= 0);
        box->showPopup();
        auto* view = box->view();
        QTRY_VERIFY(view->isVisible());
        view->setCurrentIndex(view->model()->index(index, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(box->currentText(), item);
    }
};

}  // namespace velmora::test
