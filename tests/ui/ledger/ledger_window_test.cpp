// The ledger window: a day's lots with exact totals that leave voided lots out, voiding with a
// reason, the printed list and the workbook read back with openpyxl.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include "tests/ui/export/workbook_reader.hpp"
#include "tests/ui/ledger/ledger_fixture.hpp"
#include "tests/ui/printing/print_test_support.hpp"
#include "tests/ui/support/modal_guard.hpp"
#include "ui/export/excel_export.hpp"
#include "ui/ledger/ledger_table.hpp"
#include "ui/ledger/ledger_window.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/printing/print_preview_window.hpp"
#include "ui/station/ledger_session.hpp"

using namespace velmora;
using namespace velmora::test;

// Drives a real ledger window over a ledger file in a temporary folder and checks what reaches the
// table, the totals line, the printed PDF and the workbook. Qt Test runs init() and cleanup()
// around every test slot, so a test starts from the same four lots and may void or add lots
// freely. Lots are written through a ledger store opened directly on the file, while the window
// reads them through its own session on the same path. Each dialog a test will meet is queued with
// the guard before the call that opens it, and cleanup() fails the test if the guard has problems
// to report.
class LedgerWindowTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        guard_ = std::make_unique<ModalGuard>();
        // Three lots today (the second voided), one yesterday.
        auto store = ledger::LedgerFile::open(FileSystemPath(LedgerPath(*folder_)));
        QVERIFY(store.ok());
        const QDate today = QDate::currentDate();
        // Recording order fixes the numbers: yesterday's lot goes in first, so the 09:00 lot is
        // the third and is the one voided below under "-000003".
        QVERIFY(store->lots().recordLot(
            SampleLot(today.addDays(-1), "17:00:00", "900", "40", "1000.00")));
        QVERIFY(store->lots().recordLot(SampleLot(today, "08:00:00", "1000", "50", "2131.45")));
        QVERIFY(store->lots().recordLot(SampleLot(today, "09:00:00", "12500", "350", "27142.50")));
        QVERIFY(store->lots().recordLot(SampleLot(today, "10:00:00", "805", "5", "1700.05")));
        const std::string voidedNumber =
            today.toString(QStringLiteral("yyyy")).toStdString() + "-000003";
        QVERIFY(store->lots().voidLot(voidedNumber, "称重有误", "2026-01-01 00:00:00"));
        session_ = std::make_unique<LedgerSession>(LedgerPath(*folder_));
        window_ = std::make_unique<LedgerWindow>(*session_);
        // Only today is shown, so the rows are 0 for 08:00, 1 for 09:00 (voided) and 2 for 10:00.
        // The tests address lots by these positions.
        QVERIFY(window_->showDays(today, today));
    }
    void cleanup() {
        // The window goes before the session it was built on, and the folder last, once nothing
        // uses the file in it.
        window_.reset();
        session_.reset();
        const QString problems = guard_->problems();
        guard_.reset();
        folder_.reset();
        // Checked after everything is released, because a failing QVERIFY2 returns at once and
        // would skip the resets. The text was copied out before the guard went.
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void aDayWithExactTotals() {
        QCOMPARE(window_->model().rowCount(), 3);
        // The voided lot keeps its row and its own payment; only the totals pass over it.
        const QStringList voided = LedgerRowTexts(window_->model().lots()[1]);
        QCOMPARE(voided[ColumnIndex(kStateColumn)], QStringLiteral("作废"));
        QCOMPARE(voided[ColumnIndex(FieldColumn(ledger::LotField::Payment))],
                 QStringLiteral("27,142.50"));
        const QStringList totals = LedgerTotalsTexts(window_->totals());
        QCOMPARE(totals[0], QStringLiteral("合计"));
        QCOMPARE(totals[1], QStringLiteral("2 批（另有作废 1 批）"));
        // Only the 08:00 and 10:00 lots count: gross 1000 + 805 = 1,805, tare 50 + 5 = 55, payment
        // 2131.45 + 1700.05 = 3,831.50.
        QCOMPARE(totals[ColumnIndex(FieldColumn(ledger::LotField::Gross))],
                 QStringLiteral("1,805"));
        QCOMPARE(totals[ColumnIndex(FieldColumn(ledger::LotField::Tare))], QStringLiteral("55"));
        QCOMPARE(totals[ColumnIndex(FieldColumn(ledger::LotField::Payment))],
                 QStringLiteral("3,831.50"));
        QVERIFY(window_->findChild<QLabel*>(QStringLiteral("合计"))
                    ->text()
                    .contains(QStringLiteral("3,831.50")));
        QVERIFY(window_->windowTitle().startsWith(QStringLiteral("收购台账 ")));

        // Two days: yesterday's lot joins in.
        QVERIFY(window_->showDays(QDate::currentDate().addDays(-1), QDate::currentDate()));
        QCOMPARE(window_->model().rowCount(), 4);
        // Yesterday's 1000.00 on top of 3,831.50; the voided lot stays out over the longer range
        // too.
        QCOMPARE(LedgerTotalsTexts(
                     window_->totals())[ColumnIndex(FieldColumn(ledger::LotField::Payment))],
                 QStringLiteral("4,831.50"));
    }

    // A lot voided with a reason stays in the list, marked, out of the totals.
    void voidingWithAReason() {
        // The 10:00 lot, whose payment is 1700.05. With it voided only the 08:00 lot counts, which
        // leaves 2,131.45.
        window_->table()->selectRow(2);
        guard_->expect([](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            QVERIFY(input != nullptr);
            input->setTextValue(QStringLiteral("重复记录"));
            input->accept();
        });
        window_->voidSelectedLot();
        QCOMPARE(window_->model().rowCount(), 3);
        // Fetched after the void, so that it shows the state the model holds now and not the one
        // from before.
        const ledger::LotRecord& lot = window_->model().lots()[2];
        QCOMPARE(lot.state, ledger::LotState::Voided);
        QCOMPARE(QString::fromStdString(lot.voidReason), QStringLiteral("重复记录"));
        QCOMPARE(LedgerTotalsTexts(
                     window_->totals())[ColumnIndex(FieldColumn(ledger::LotField::Payment))],
                 QStringLiteral("2,131.45"));

        // An empty reason voids nothing.
        window_->table()->selectRow(0);
        guard_->expect([](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            QVERIFY(input != nullptr);
            // Blanks alone count as no reason, so the refusal must also catch text that is not
            // strictly empty.
            input->setTextValue(QStringLiteral("  "));
            input->accept();
        });
        SeenMessageBox seen;
        // Queued second because it appears second: the input dialog is accepted first, then the
        // box reports the missing reason.
        guard_->expectMessageBox(&seen);
        window_->voidSelectedLot();
        QVERIFY(seen.text.contains(QStringLiteral("没有填写作废原因")));
        QCOMPARE(window_->model().lots()[0].state, ledger::LotState::Recorded);
    }

    // The workbook: sheet "收购台账", numbers as numbers, the totals as the last row.
    void exportReadsBack() {
        const QString path = folder_->filePath(QStringLiteral("台账.xlsx"));
        ExportEnvironment environment;
        // Stands in for asking the user for a file name; the argument passed in is ignored and the
        // export goes to the test's folder.
        environment.chooseSavePath = [&path](const QString&) { return std::optional(path); };
        SeenMessageBox done;
        guard_->expectMessageBox(&done);
        window_->exportLedger(environment);
        QCOMPARE(done.caption, QStringLiteral("转换完成"));
        QString error;
        const QJsonObject book = ReadWorkbook(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(book.value(QStringLiteral("sheets")).toArray().at(0).toString(),
                 QStringLiteral("收购台账"));
        // One heading row, three lots with the voided one among them, and the totals: 1 + 3 + 1 =
        // 5.
        QCOMPARE(book.value(QStringLiteral("max_row")).toInt(), 5);
        const QJsonObject cells = book.value(QStringLiteral("cells")).toObject();
        // A cell missing from the workbook gives an empty object, whose value reads as "" or 0, so
        // the comparisons below fail on it instead of crashing.
        auto cell = [&cells](const char* name) {
            return cells.value(QLatin1String(name)).toObject();
        };
        QCOMPARE(cell("A1").value(QStringLiteral("value")).toString(), QStringLiteral("编号"));
        // The type is checked as well as the value: "n" is openpyxl's mark for a numeric cell,
        // where a figure written as text would not have it.
        QCOMPARE(cell("F2").value(QStringLiteral("type")).toString(), QStringLiteral("n"));
        QCOMPARE(cell("F2").value(QStringLiteral("value")).toDouble(), 1000.0);
        // Row 3 is the voided lot: its payment is still exported in column L, with its state
        // beside it in M.
        QCOMPARE(cell("L3").value(QStringLiteral("value")).toDouble(), 27142.5);
        QCOMPARE(cell("M3").value(QStringLiteral("value")).toString(), QStringLiteral("作废"));
        QCOMPARE(cell("A5").value(QStringLiteral("value")).toString(), QStringLiteral("合计"));
        QCOMPARE(cell("L5").value(QStringLiteral("type")).toString(), QStringLiteral("n"));
        QCOMPARE(cell("L5").value(QStringLiteral("value")).toDouble(), 3831.5);
        QCOMPARE(cell("F5").value(QStringLiteral("value")).toDouble(), 1805.0);
    }

    // The list through the print preview: the header row on every page, the totals last.
    void printingTheList() {
        int pages = 0;
        guard_->expect(ClosePreview(&pages));
        window_->printLedger();
        QCOMPARE(pages, 1);
    }

    // A seller's name outside GBK (䶮 is U+4DAE) comes back as typed from the printed list (the
    // preview's 打印, the print dialog, a PDF file) and from the workbook.
    void aNameOutsideGbkPrintsAndExports() {
#ifdef Q_OS_WIN
        QSKIP(
            "on Windows QPrintDialog opens the system's own print dialog (PrintDlgEx), not a Qt "
            "widget: the test cannot see or answer it");
#endif
        const QString seller = QStringLiteral("刘䶮");
        const QDate today = QDate::currentDate();
        {
            // The store lives only in this block, so it is closed before the window reads the file
            // again.
            auto store = ledger::LedgerFile::open(FileSystemPath(LedgerPath(*folder_)));
            QVERIFY(store.ok());
            ledger::LotEntry lot = SampleLot(today, "11:00:00", "950", "30", "2000.00");
            lot.seller = ToUtf8(seller);
            QVERIFY(store->lots().recordLot(lot));
        }
        QVERIFY(window_->showDays(today, today));
        QCOMPARE(window_->model().rowCount(), 4);

        const QString pdf = folder_->filePath(QStringLiteral("台账.pdf"));
        guard_->expect([](QWidget* modal) {
            auto* preview = qobject_cast<PrintPreviewWindow*>(modal);
            QVERIFY(preview != nullptr);
            preview->button(QStringLiteral("打印"))->click();
        });
        // Answers the dialog that the click on 打印 in the preview brings up, hence queued after the
        // preview's handler.
        guard_->expect([&pdf](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            QVERIFY(dialog != nullptr);
            // The file entry, the last, also where the machine has printers of its own.
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            QVERIFY(printers != nullptr && printers->count() > 0);
            printers->setCurrentIndex(printers->count() - 1);
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            QVERIFY(file != nullptr);
            file->setText(pdf);
            auto* box = dialog->findChild<QDialogButtonBox*>();
            QVERIFY(box != nullptr);
            box->button(QDialogButtonBox::Ok)->click();
        });
        window_->printLedger();
        const QStringList pages = PdfPageTexts(pdf);
        // Also guards the calls to first() below, which need a non-empty list.
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages.first().contains(seller), qPrintable(pages.first()));
        // A question mark is the usual substitute when a character has no place in the target
        // encoding, so none may appear anywhere on the page.
        QVERIFY2(!pages.first().contains(u'?'), qPrintable(pages.first()));

        const QString book = folder_->filePath(QStringLiteral("台账.xlsx"));
        ExportEnvironment environment;
        environment.chooseSavePath = [&book](const QString&) { return std::optional(book); };
        SeenMessageBox done;
        guard_->expectMessageBox(&done);
        window_->exportLedger(environment);
        QCOMPARE(done.caption, QStringLiteral("转换完成"));
        QString error;
        const QJsonObject read = ReadWorkbook(book, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QJsonObject cells = read.value(QStringLiteral("cells")).toObject();
        // The 11:00 lot is the fourth of the day, and below the heading row that makes it row 5,
        // where the three-lot export has its totals.
        QCOMPARE(
            cells.value(QStringLiteral("C5")).toObject().value(QStringLiteral("value")).toString(),
            seller);
    }

    // A ledger that cannot be read: the cause in a box, the list as it was.
    void anUnreadableLedger() {
        const QString path = folder_->filePath(QStringLiteral("junk.sqlite3"));
        QFile junk(path);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // Filled with bytes that lack the header of a SQLite database. An empty file would not do,
        // since SQLite accepts one as a new database.
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        // A session and window of their own, apart from the fixture's. Constructing them on the
        // bad file raises no box; the failure comes out in showDays(), which returns false.
        LedgerSession broken(path);
        LedgerWindow window(broken);
        SeenMessageBox seen;
        guard_->expectMessageBox(&seen);
        QVERIFY(!window.showDays(QDate::currentDate(), QDate::currentDate()));
        QCOMPARE(seen.caption, QStringLiteral("错误"));
        QVERIFY(seen.text.startsWith(QStringLiteral("无法读取收购台账。")));
        // This window had listed nothing before, so the list as it was means no rows.
        QCOMPARE(window.model().rowCount(), 0);
    }

  private:
    // Declared in the order they are built, so that even without cleanup() the members would be
    // destroyed in reverse: window, session, guard, folder.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<ModalGuard> guard_;
    std::unique_ptr<LedgerSession> session_;
    std::unique_ptr<LedgerWindow> window_;
};

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(LedgerWindowTest)
#include "ledger_window_test.moc"
