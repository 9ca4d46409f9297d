// Shared by the price list window's tests: the window opened with the calculator's defaults,
// a guard against unexpected modal dialogs, and helpers to reach the controls and cells.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "tests/ui/support/modal_guard.hpp"
#include "ui/grid/price_list_grid.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/price_list/price_list_window.hpp"
#include "ui/style/control_style.hpp"

namespace velmora::test {

// What the calculator hands over with its defaults: 玉米, grade 2, 2.35, 14, ratio 0.75 at
// step 0.5, 4 decimals.
inline PriceListSettings DefaultPriceListSettings() {
    PriceListSettings settings;
    settings.title = GbkText("\xD3\xF1\xC3\xD7 (2\xB5\xC8) ");  // 玉米 (2等)
    settings.standardPrice = 2.35;
    settings.safeMoisture = 14;
    settings.pointRatio = 1.5;
    settings.step = 0.5;
    settings.decimals = 4;
    return settings;
}

class PriceListWindowFixture {
  protected:
    void setUp() {
        guard_ = std::make_unique<ModalGuard>();
        settings_ = DefaultPriceListSettings();
        SetControlStyle(ControlScheme::OliveGreen);
    }
    void tearDown() {
        window_.reset();
        const QString problems = guard_->problems();
        guard_.reset();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    std::unique_ptr<ModalGuard> guard_;
    // What the calculator would own and hand to the window.
    PriceListSettings settings_;
    std::unique_ptr<PriceListWindow> window_;

    void open() {
        window_ = std::make_unique<PriceListWindow>(settings_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    PriceListGrid& grid() { return *window_->grid(); }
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
    QString cell(int row, int column) { return FromGbk(grid().GetCellText(row, column)); }

    void expectHeader() {
        for (int pair = 0; pair < 4; ++pair) {
            QCOMPARE(cell(0, 2 * pair), QStringLiteral("水　分"));
            QCOMPARE(cell(0, 2 * pair + 1), QStringLiteral("价格(元/市斤)"));
        }
    }
    void expectNoLevels() {
        for (int r = 1; r < grid().rowCount(); ++r)
            for (int c = 0; c < 8; ++c)
                QVERIFY2(
                    grid().GetCellText(r, c).empty(),
                    qPrintable(QStringLiteral("cell %1,%2 = %3").arg(r).arg(c).arg(cell(r, c))));
    }
    void typeInto(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (const QChar c : text) {
            // Each character as a typed key (keyClicks knows only ASCII).
            const int key = c.unicode() < 0x80 ? c.toUpper().unicode() : int{Qt::Key_unknown};
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
            QApplication::sendEvent(edit, &release);
        }
    }
};

}  // namespace velmora::test
