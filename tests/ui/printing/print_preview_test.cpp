// The print preview window and its dialogs, on the offscreen platform.
#include <QFocusEvent>
#include <QGraphicsView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <memory>

#include "tests/ui/printing/print_test_support.hpp"
#include "tests/ui/support/modal_guard.hpp"
#include "ui/grid/price_list_grid.hpp"
#include "ui/printing/go_to_page_dialog.hpp"
#include "ui/printing/margins_dialog.hpp"
#include "ui/printing/print_preview_window.hpp"

using namespace velmora;
using velmora::test::PriceListStandIn;

class PrintPreviewTest : public QObject {
    Q_OBJECT
  private:
    // Owned here: created in init, deleted and set back to null in cleanup.
    test::ModalGuard* guard_ = nullptr;

    // A preview of `dataRows` rows on A4, shown.
    struct Preview {
        // Members are destroyed in reverse order, so the window goes before the printer and the
        // list it was built on. Keep it declared last.
        PriceListStandIn list;
        QPrinter printer{QPrinter::HighResolution};
        std::unique_ptr<PrintPreviewWindow> window;
        explicit Preview(int dataRows) : list(dataRows) {
            printer.setPageSize(QPageSize(QPageSize::A4));
            PreparePrinter(printer);
            // Built in the body rather than the initializer list, because the printer needs its
            // paper and preparation first.
            window = std::make_unique<PrintPreviewWindow>(list.document, printer,
                                                          DefaultPrintMargins(), &list.window);
            window->show();
            // The check below leaves only its own lambda when it fails, so the constructor still
            // completes and the test body runs on, already marked as failed.
            window->activateWindow();
            // Shortcuts reach an active window only.
            [&] { QVERIFY(QTest::qWaitForWindowActive(window.get())); }();
        }
        QString indicator() const { return window->pageIndicator()->text(); }
        // Buttons are looked up by their caption, so changing a caption in the window means
        // changing it here too.
        bool previousEnabled() const { return window->button(QStringLiteral("上页"))->isEnabled(); }
        bool nextEnabled() const { return window->button(QStringLiteral("下页"))->isEnabled(); }
        // The view inside Qt's preview widget, found as a child. It receives the paging keys, and
        // its viewport is what the painting test grabs.
        QGraphicsView* view() const { return window->previewWidget()->findChild<QGraphicsView*>(); }
    };

  private Q_SLOTS:
    void init() { guard_ = new test::ModalGuard; }
    void cleanup() {
        // Read while the guard still exists; the verdict waits until after the delete because a
        // failing QVERIFY2 returns at once.
        const QString problems = guard_->problems();
        delete guard_;  // first: a failed test must not leave its handlers to the next one
        guard_ = nullptr;
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void windowAndButtonRow() {
        Preview preview(20);
        PrintPreviewWindow& w = *preview.window;
        QCOMPARE(w.windowTitle(), QStringLiteral("打印预览"));
        // The window state is a set of flags, so the bit is tested instead of comparing the whole
        // value.
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QCOMPARE(w.previewWidget()->zoomMode(), QPrintPreviewWidget::FitInView);

        // The buttons as they stand on screen, left to right, and the indicator after them.
        QList<QPushButton*> buttons = w.findChildren<QPushButton*>();
        // findChildren searches the whole tree; only direct children of the window belong to the
        // button row, not buttons nested in other widgets.
        buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                     [&](QPushButton* b) { return b->parentWidget() != &w; }),
                      buttons.end());
        // Children come in the order of the object tree, which need not be the order on screen, so
        // they are sorted by position.
        std::sort(buttons.begin(), buttons.end(),
                  [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
        QStringList texts;
        for (auto* b : buttons)
            texts << b->text();
        const QStringList expected{
            QStringLiteral("打印"), QStringLiteral("页边距"), QStringLiteral("打印设置"),
            QStringLiteral("上页"), QStringLiteral("下页"),   QStringLiteral("到指定页"),
            QStringLiteral("放大"), QStringLiteral("缩小"),   QStringLiteral("等宽"),
            QStringLiteral("等高"), QStringLiteral("退出")};
        QCOMPARE(texts, expected);
        // After the sort and the comparison above, last() is the rightmost button and the list
        // cannot be empty.
        QVERIFY(w.pageIndicator()->x() > buttons.last()->x());
        QVERIFY(buttons.first()->y() < w.previewWidget()->y());
    }

    void onePageHasBothPageButtonsDisabled() {
        Preview preview(20);
        // A single page is first and last at once, so neither direction may be offered.
        QCOMPARE(preview.window->pageCount(), 1);
        QCOMPARE(preview.indicator(), QStringLiteral("1 / 1"));
        QVERIFY(!preview.previousEnabled());
        QVERIFY(!preview.nextEnabled());
    }

    void pageButtonsAndKeysMoveThroughPages() {
        Preview preview(200);
        PrintPreviewWindow& w = *preview.window;
        const int count = w.pageCount();
        // Three pages are the least that give page 2 a neighbour on both sides, which the two
        // enabled buttons below rely on.
        QVERIFY(count >= 3);
        const QString of = QStringLiteral(" / %1").arg(count);
        QCOMPARE(preview.indicator(), QStringLiteral("1") + of);
        QVERIFY(!preview.previousEnabled());
        QVERIFY(preview.nextEnabled());

        w.button(QStringLiteral("下页"))->click();
        QCOMPARE(preview.indicator(), QStringLiteral("2") + of);
        QVERIFY(preview.previousEnabled());
        QVERIFY(preview.nextEnabled());

        QTest::keyClick(preview.view(), Qt::Key_End);
        // Retried while events are processed, so a page change that arrives after the key press
        // still counts. After a button click the indicator must be right immediately.
        QTRY_COMPARE(preview.indicator(), QString::number(count) + of);
        QVERIFY(preview.previousEnabled());
        QVERIFY(!preview.nextEnabled());

        w.button(QStringLiteral("上页"))->click();
        QCOMPARE(preview.indicator(), QString::number(count - 1) + of);

        QTest::keyClick(preview.view(), Qt::Key_Home);
        QTRY_COMPARE(preview.indicator(), QStringLiteral("1") + of);
        QTest::keyClick(preview.view(), Qt::Key_PageDown);
        QTRY_COMPARE(preview.indicator(), QStringLiteral("2") + of);
    }

    void goToPageThroughCtrlG() {
        Preview preview(200);
        const int count = preview.window->pageCount();
        bool seen = false;
        // The handler captures locals by reference, so the test has to stay in scope until it has
        // run; the wait on `seen` sees to that.
        guard_->expect([&](QWidget* modal) {
            auto* dialog = qobject_cast<GoToPageDialog*>(modal);
            QVERIFY(dialog != nullptr);
            // Set only after the cast has succeeded: a dialog of another type leaves it false, and
            // the wait below fails.
            seen = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("页面跳转"));
            QVERIFY(!dialog->findChildren<QLabel*>().isEmpty());
            QCOMPARE(dialog->findChildren<QLabel*>().first()->text(),
                     QStringLiteral("请输入欲跳转到页号:"));
            QCOMPARE(dialog->okButton()->text(), QStringLiteral("确定(&O)"));
            QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("取消(&C)"));
            QCOMPARE(dialog->pageField()->value(), 1);
            QCOMPARE(dialog->pageField()->maximum(), count);
            // A spin box clamps setValue to its maximum, so landing on page 3 needs a document of
            // at least three pages.
            dialog->pageField()->setValue(3);
            dialog->okButton()->click();
        });
        QTest::keyClick(preview.window.get(), Qt::Key_G, Qt::ControlModifier);
        QTRY_VERIFY(seen);
        QCOMPARE(preview.window->currentPage(), 3);
        QCOMPARE(preview.indicator(), QStringLiteral("3 / %1").arg(count));
    }

    // The margins dialog, opened with Ctrl+M: its fields and buttons; OK lays the pages out
    // again, Cancel keeps them.
    void marginsThroughCtrlM_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    void marginsThroughCtrlM() {
        QFETCH(bool, confirm);
        Preview preview(200);
        const int before = preview.window->pageCount();
        bool seen = false;
        guard_->expect([&](QWidget* modal) {
            auto* dialog = qobject_cast<MarginsDialog*>(modal);
            QVERIFY(dialog != nullptr);
            seen = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("页边距设置(单位: 0.1毫米)"));
            QStringList captions;
            for (auto* label : dialog->findChildren<QLabel*>())
                captions << label->text();
            // Compared in the order of the object tree, not by position on screen.
            QCOMPARE(captions, (QStringList{QStringLiteral("上:"), QStringLiteral("下:"),
                                            QStringLiteral("左:"), QStringLiteral("右:"),
                                            QStringLiteral("页眉:"), QStringLiteral("页脚:"),
                                            QStringLiteral("表头与表格间隔:")}));
            QCOMPARE(dialog->defaultsButton()->text(), QStringLiteral("默认值"));
            QCOMPARE(dialog->okButton()->text(), QStringLiteral("确定(&O)"));
            QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("取消(&C)"));
            // Top and bottom at 999 tenths of a millimetre take 199.8 mm of A4's 297 mm. At most
            // 97.2 mm of height is left, so the same 200 rows need more pages.
            dialog->field(0)->setValue(999);
            dialog->field(1)->setValue(999);
            (confirm ? dialog->okButton() : dialog->cancelButton())->click();
        });
        QTest::keyClick(preview.window.get(), Qt::Key_M, Qt::ControlModifier);
        QTRY_VERIFY(seen);
        if (confirm) {
            QVERIFY(preview.window->pageCount() > before);
            QCOMPARE(preview.window->margins().top, 999);
        } else {
            QCOMPARE(preview.window->pageCount(), before);
            QCOMPARE(preview.window->margins(), DefaultPrintMargins());
        }
        // Holds for both rows: the preview stands on page 1 and the indicator carries the current
        // total, whether or not the layout changed.
        QCOMPARE(preview.indicator(), QStringLiteral("1 / %1").arg(preview.window->pageCount()));
    }

    // Each field holds 0 to 999: a text beyond the bounds becomes the bound on leaving.
    void marginFieldBounds_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::newRow("inside") << QStringLiteral("250") << 250;
        QTest::newRow("upper bound") << QStringLiteral("999") << 999;
        // A stock QSpinBox refuses a keystroke that breaks its range: "1500" would stop at 150 and
        // "-20" would become 20. Expecting 999 and 0 requires a field that takes the text and
        // clamps it on leaving.
        QTest::newRow("above") << QStringLiteral("1500") << 999;
        QTest::newRow("far above") << QStringLiteral("99999") << 999;
        QTest::newRow("below") << QStringLiteral("-20") << 0;
        QTest::newRow("zero") << QStringLiteral("0") << 0;
        // The letter is dropped and the digits on either side join up.
        QTest::newRow("letters ignored") << QStringLiteral("1x2") << 12;
    }
    void marginFieldBounds() {
        QFETCH(QString, typed);
        QFETCH(int, value);
        MarginsDialog dialog(DefaultPrintMargins());
        for (int i = 0; i < MarginsDialog::kFieldCount; ++i) {
            QSpinBox* field = dialog.field(i);
            QCOMPARE(field->minimum(), 0);
            QCOMPARE(field->maximum(), 999);
            // Selected so that the typed text replaces the default value instead of being added to
            // it.
            field->selectAll();
            QTest::keyClicks(field, typed);
            // The dialog is never shown, so its fields have no real focus to lose; the event is
            // sent by hand to make the field settle its text.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(field, &out);
            QCOMPARE(field->value(), value);
        }
        QCOMPARE(dialog.margins(), (PrintMargins{value, value, value, value, value, value, value}));
    }

    void marginDefaultsButton() {
        // Seven different values, so two fields swapped on the way in or out would show.
        const PrintMargins odd{1, 2, 3, 4, 5, 6, 7};
        MarginsDialog dialog(odd);
        QCOMPARE(dialog.margins(), odd);
        dialog.defaultsButton()->click();
        QCOMPARE(dialog.margins(), DefaultPrintMargins());
        // The widgets are read as well as margins(), at both ends of the field order: 0 is the top
        // margin, 6 the title gap.
        QCOMPARE(dialog.field(0)->value(), DefaultPrintMargins().top);
        QCOMPARE(dialog.field(6)->value(), DefaultPrintMargins().titleGap);
    }

    void zoomButtonsAndKeys() {
        Preview preview(20);
        QPrintPreviewWidget* widget = preview.window->previewWidget();
        // The factor of the initial fit, which the last check must find again.
        const qreal fitted = widget->zoomFactor();
        QTest::keyClick(preview.window.get(), Qt::Key_Plus,
                        Qt::ControlModifier | Qt::KeypadModifier);
        QVERIFY(widget->zoomFactor() > fitted);
        const qreal larger = widget->zoomFactor();
        QTest::keyClick(preview.window.get(), Qt::Key_Minus,
                        Qt::ControlModifier | Qt::KeypadModifier);
        QVERIFY(widget->zoomFactor() < larger);
        preview.window->button(QStringLiteral("放大"))->click();
        preview.window->button(QStringLiteral("放大"))->click();
        // Two clicks are needed: the minus key undid one step, so with equal steps a first click
        // only gets back to `larger` and the second passes it.
        QVERIFY(widget->zoomFactor() > larger);
        preview.window->button(QStringLiteral("缩小"))->click();
        preview.window->button(QStringLiteral("等宽"))->click();
        QCOMPARE(widget->zoomMode(), QPrintPreviewWidget::FitToWidth);
        preview.window->button(QStringLiteral("等高"))->click();
        QCOMPARE(widget->zoomMode(), QPrintPreviewWidget::FitInView);
        // The window kept its size, so fitting the page again gives the starting factor, whatever
        // zooming came between.
        QCOMPARE(widget->zoomFactor(), fitted);
    }

    // Ctrl+S: the print dialog for the printer's settings; cancelling it keeps the pages.
    void printSetupThroughCtrlS() {
#ifdef Q_OS_WIN
        QSKIP(
            "on Windows QPrintDialog opens the system's own print dialog (PrintDlgEx), not a Qt "
            "widget: the test cannot see or answer it");
#endif
        Preview preview(200);
        const int pages = preview.window->pageCount();
        bool seen = false;
        guard_->expect([&](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            QVERIFY(dialog != nullptr);
            seen = true;
            QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintPageRange));
            QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintSelection));
            // Compared by address: the dialog must work on the preview's own printer, not on a
            // copy.
            QCOMPARE(dialog->printer(), &preview.printer);
            dialog->reject();
        });
        QTest::keyClick(preview.window.get(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(seen);
        QVERIFY(preview.window->isVisible());
        QCOMPARE(preview.window->pageCount(), pages);
    }

    // The pages are painted as they come into view: each page shows its own rows.
    void previewShowsThePages() {
        Preview preview(200);
        QGraphicsView* view = preview.view();
        // The share of pixels with a grey value below 96, from 0 to 1. In a view of 1000 × 800
        // pixels, 24000 dark ones give 0.03.
        auto darkShare = [](const QImage& image) {
            qint64 dark = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    dark += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
            return static_cast<double>(dark) / (image.width() * image.height());
        };
        // A blank page leaves about 0.6 % of the view dark (its shadow), a printed one 3 %.
        const QImage first = view->viewport()->grab().toImage();
        // The limit of 1.5 % lies between the two: 2.5 times the share of a blank page, half that
        // of a printed one.
        QVERIFY2(darkShare(first) > 0.015, qPrintable(QString::number(darkShare(first))));
        preview.window->button(QStringLiteral("下页"))->click();
        // grab() renders the viewport on the spot, so no paint event has to be awaited after the
        // click.
        const QImage second = view->viewport()->grab().toImage();
        QVERIFY2(darkShare(second) > 0.015, qPrintable(QString::number(darkShare(second))));
        // Darkness alone would also pass if the first page were still showing.
        QVERIFY(second != first);
    }
};

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(PrintPreviewTest)
#include "print_preview_test.moc"
