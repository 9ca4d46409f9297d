// The day's report and the seller's statement along the operator's path: opened by the ledger
// window's buttons "收购日报…" and "对账单…", printed through the preview's 打印 and the print
// dialog into a PDF file read back with pdftotext, exported through the save dialog into a
// workbook read back with openpyxl. Every figure is checked against the test's own sums in
// whole kilograms and 分, with the voided lot left out.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/decimal_sum.hpp"
#include "tests/ui/export/workbook_reader.hpp"
#include "tests/ui/ledger/ledger_fixture.hpp"
#include "tests/ui/printing/print_test_support.hpp"
#include "tests/ui/support/modal_guard.hpp"
#include "ui/ledger/day_report_dialog.hpp"
#include "ui/ledger/ledger_window.hpp"
#include "ui/ledger/seller_statement_dialog.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/printing/print_preview_window.hpp"
#include "ui/station/ledger_session.hpp"

using namespace velmora;
using namespace velmora::test;

namespace {

// The lots of the test, the third voided; the last on the next day.
struct TestLot {
    int day;  // 0: the report's first day, 1: the next
    const char* time;
    const char* seller;
    const char* variety;
    const char* grade;
    std::int64_t gross;
    std::int64_t tare;
    // The payment in whole 分, so 213145 is 2,131.45. Integers keep the test's sums exact and let
    // them be compared without a tolerance.
    std::int64_t fen;
    bool voided;
};
// The order matters: init() records the lots from top to bottom and the tests look for them by
// number, so the voided third lot must stay 2026-000003 and the last one 2026-000005. The voided
// lot shares its day, seller, variety and grade with the first, so a report that wrongly counts it
// shows wrong figures in those groups as well as in the total.
const std::vector<TestLot> kLots = {
    {0, "08:00:00", "张三", "玉米", "二等", 1000, 50, 213145, false},
    {0, "09:00:00", "李四", "小麦", "一等", 12500, 350, 2714250, false},
    {0, "10:00:00", "张三", "玉米", "二等", 805, 5, 170005, true},
    {0, "11:00:00", "张三", "稻谷", "", 950, 30, 200000, false},
    {1, "08:30:00", "张三", "玉米", "二等", 2000, 100, 432109, false},
};
// SampleLot stores each net weight after deduction as gross - tare - 43. The two values must
// change together, or the netAfter sums here drift from the ledger by the difference once per lot.
constexpr std::int64_t kDeduction = 43;  // SampleLot's

// The year is part of the lot numbers the tests expect, and the date is written out in the
// expected titles and in the voiding time. Moving the day means changing those literals too.
const QDate kDay(2026, 12, 10);

// Writes 分 as a plain decimal with two places, the form SampleLot takes for a payment. The padding
// matters below ten: 170005 gives "1700" and part 5, so "1700.05" and not "1700.5". The amount
// must not be negative, since the remainder would carry a sign of its own.
std::string Cents(std::int64_t fen) {
    const std::int64_t part = fen % 100;
    return std::to_string(fen / 100) + "." + (part < 10 ? "0" : "") + std::to_string(part);
}

// The amount as the report shows it, grouped in threes.
QString Amount(std::int64_t fen) {
    return FromUtf8(DecimalText(ReadDecimalText(Cents(fen)).value, true));
}

// The test's own sums of the lots not voided of the days up to `lastDay` for which `in` holds.
struct OwnSums {
    int lots = 0;
    std::int64_t gross = 0;
    std::int64_t tare = 0;
    std::int64_t netAfter = 0;
    std::int64_t fen = 0;
};
// `lastDay` is inclusive and counts as TestLot::day does: 0 takes the first day alone, 1 both
// days. Sums(0) over every seller gives 3 lots, gross 14450, tare 430, net 13891 and 3127395 分,
// which the report shows as 31,273.95.
template <class In>
OwnSums Sums(int lastDay, In in) {
    OwnSums sums;
    for (const TestLot& lot : kLots) {
        // Voided lots drop out before `in` is asked, so no predicate has to think of them.
        if (lot.voided || lot.day > lastDay || !in(lot))
            continue;
        ++sums.lots;
        sums.gross += lot.gross;
        sums.tare += lot.tare;
        // The deduction is taken once per lot, not once per sum: 14450 - 430 - 3 * 43 = 13891.
        sums.netAfter += lot.gross - lot.tare - kDeduction;
        sums.fen += lot.fen;
    }
    return sums;
}

QString CellText(const QTableWidget& view, int row, int column) {
    // A cell without an item, or a row of -1 from a failed RowOf, gives a null item. It reads as
    // empty text, so a missing row ends in a failed comparison with a message, not in a crash.
    const QTableWidgetItem* item = view.item(row, column);
    return item == nullptr ? QString() : item->text();
}

// The row of the view whose first cell is `first`, or -1.
int RowOf(const QTableWidget& view, const QString& first) {
    // The search runs from the top and the first match wins, so a label must be unique in the
    // first column for the row found to be the one meant.
    for (int r = 0; r < view.rowCount(); ++r) {
        if (CellText(view, r, 0) == first)
            return r;
    }
    return -1;
}

// A cell absent from the workbook gives an empty object, whose value then converts to an empty
// string or 0. The comparison in the test fails on that without a separate check for presence.
QJsonObject Cell(const QJsonObject& book, const QString& name) {
    return book.value(QStringLiteral("cells")).toObject().value(name).toObject();
}

}  // namespace

// Each test gets a fresh ledger holding kLots. A button's click() runs a modal window, so the test
// queues its answers on the guard first, in the order the windows will come, then clicks, and only
// afterwards looks at what the answers noted down.
class LedgerReportsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        guard_ = std::make_unique<ModalGuard>();
        auto store = ledger::LedgerFile::open(FileSystemPath(LedgerPath(*folder_)));
        QVERIFY(store.ok());
        for (const TestLot& lot : kLots) {
            // SampleLot fills in a fixed seller, variety and grade, which the three assignments
            // below replace with the test lot's own. The temporary strings behind the c_str()
            // pointers live until the call is over.
            ledger::LotEntry entry =
                SampleLot(kDay.addDays(lot.day), lot.time, std::to_string(lot.gross).c_str(),
                          std::to_string(lot.tare).c_str(), Cents(lot.fen).c_str());
            entry.seller = lot.seller;
            entry.variety = lot.variety;
            entry.grade = lot.grade;
            auto recorded = store->lots().recordLot(entry);
            QVERIFY(recorded.ok());
            // Voiding uses the number the ledger has just given the lot, and the reason text is
            // what the day report must later show beside it.
            if (lot.voided)
                QVERIFY(store->lots().voidLot(recorded->number, "称重有误", "2026-12-10 18:00:00"));
        }
        session_ = std::make_unique<LedgerSession>(LedgerPath(*folder_));
    }
    void cleanup() {
        // The session goes before the folder, so that the ledger is no longer in use when the
        // directory is deleted; Windows refuses to delete an open file. The guard's problems are
        // read before the guard is destroyed, and the check comes last because a failing QVERIFY2
        // returns at once and would skip the clean-up.
        session_.reset();
        const QString problems = guard_->problems();
        guard_.reset();
        folder_.reset();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // "收购日报…" opens the report of the days the ledger shows: the totals and the groups are
    // the test's own sums, the voided lot listed apart with its reason.
    void dayReportFromTheLedgerWindow() {
        LedgerWindow window(*session_);
        QVERIFY(window.showDays(kDay, kDay));
        // Starts out as a failure, so the test also fails when the click opens no window at all.
        // The handler clears it once the right dialog has come.
        QString failure = QStringLiteral("no report window came");
        guard_->expect([&failure](QWidget* modal) {
            auto* dialog = qobject_cast<DayReportDialog*>(modal);
            if (dialog == nullptr) {
                // A window of the wrong kind is still closed, because click() below returns only
                // when the modal window is gone.
                failure = QStringLiteral("not the report: ") + modal->metaObject()->className();
                modal->close();
                return;
            }
            failure.clear();
            const QTableWidget& view = *dialog->view();
            // Mismatches are collected as text instead of checked with QVERIFY, which would return
            // from the handler before reject() and leave the dialog open. Columns 1, 2, 3, 7 and 8
            // are compared: lots, gross, tare, net after deduction and amount. For 合计 that is
            // 3|14450|430|13891|31,273.95.
            const auto check = [&failure, &view](const QString& first, const OwnSums& own) {
                const int row = RowOf(view, first);
                const QStringList expected = {QString::number(own.lots), QString::number(own.gross),
                                              QString::number(own.tare),
                                              QString::number(own.netAfter), Amount(own.fen)};
                const QStringList shown = {CellText(view, row, 1), CellText(view, row, 2),
                                           CellText(view, row, 3), CellText(view, row, 7),
                                           CellText(view, row, 8)};
                // When the row is missing, the shown texts are all empty and the message reads
                // "||||" before the expected figures.
                if (row < 0 || shown != expected) {
                    failure += first + QStringLiteral(": ") + shown.join(u'|') +
                               QStringLiteral(" instead of ") + expected.join(u'|') + u'\n';
                }
            };
            check(QStringLiteral("合计"), Sums(0, [](const TestLot&) { return true; }));
            // One lot of maize counts on this day, 1000 kg for 2,131.45; the voided 805 kg are
            // maize too and would make it two. The std::string is needed because == on two const
            // char* compares addresses, not text.
            check(QStringLiteral("玉米"),
                  Sums(0, [](const TestLot& lot) { return std::string(lot.variety) == "玉米"; }));
            check(QStringLiteral("一等"),
                  Sums(0, [](const TestLot& lot) { return std::string(lot.grade) == "一等"; }));
            // The rice lot was recorded with an empty grade, and the report must gather such lots
            // under 未定等.
            check(QStringLiteral("未定等"),
                  Sums(0, [](const TestLot& lot) { return std::string(lot.grade).empty(); }));
            const int voided = RowOf(view, QStringLiteral("2026-000003"));
            if (voided < 0 || CellText(view, voided, 6) != QStringLiteral("称重有误"))
                failure += QStringLiteral("the voided lot is not listed with its reason");
            if (dialog->windowTitle() != QStringLiteral("收购日报 2026-12-10"))
                failure += QStringLiteral("title ") + dialog->windowTitle();
            dialog->reject();
        });
        // Returns only after the handler has closed the report, so `failure` is final on the next
        // line.
        window.findChild<QPushButton*>(QStringLiteral("收购日报…"))->click();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The report of two days printed and exported through its buttons, read back.
    void dayReportPrintedAndExported() {
#ifdef Q_OS_WIN
        QSKIP("on Windows QPrintDialog is the system's own dialog, which the test cannot answer");
#endif
        DayReportDialog dialog(*session_, kDay, kDay.addDays(1));
        QVERIFY(dialog.showDays(kDay, kDay.addDays(1)));
        // Both days together: 4 lots, gross 16450, net 15748 and 3559504 分, shown as 35,595.04.
        // Maize alone comes to 213145 + 432109 = 645254 分.
        const OwnSums all = Sums(1, [](const TestLot&) { return true; });
        const OwnSums maize =
            Sums(1, [](const TestLot& lot) { return std::string(lot.variety) == "玉米"; });

        const QString pdf = folder_->filePath(QStringLiteral("日报.pdf"));
        printThroughPreview(pdf);
        dialog.findChild<QPushButton*>(QStringLiteral("打印日报"))->click();
        const QStringList pages = PdfPageTexts(pdf);
        QCOMPARE(pages.size(), 1);
        KeepSample(pdf, QStringLiteral("day-report.pdf"));
        const QString page = pages.first();
        // The total and the maize sum are looked for as formatted amounts anywhere on the page, so
        // this proves that they are printed, not where they stand.
        for (const QString& expected :
             {QStringLiteral("收购日报 2026-12-10 至 2026-12-11"), Amount(all.fen),
              Amount(maize.fen), QString::number(all.gross), QStringLiteral("未定等"),
              QStringLiteral("作废 1 批"), QStringLiteral("称重有误")})
            QVERIFY2(page.contains(expected), qPrintable(expected + QStringLiteral("\n") + page));
        // The voided lot's amount is in its own row, never in a sum.
        QVERIFY(!page.contains(Amount(all.fen + 170005)));

        const QString path = folder_->filePath(QStringLiteral("日报.xlsx"));
        // Must stay a reference. The handlers write into the member during the click below; a copy
        // taken here would stay empty and hide every failure.
        const QString& saved = saveThroughDialog(path);
        dialog.findChild<QPushButton*>(QStringLiteral("导出日报"))->click();
        QVERIFY2(saved.isEmpty(), qPrintable(saved));
        QString error;
        const QJsonObject book = ReadWorkbook(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(book.value(QStringLiteral("sheets")).toArray().at(0).toString(),
                 QStringLiteral("收购日报"));
        QCOMPARE(Cell(book, QStringLiteral("A2")).value(QStringLiteral("value")).toString(),
                 QStringLiteral("合计"));
        QCOMPARE(Cell(book, QStringLiteral("B2")).value(QStringLiteral("value")).toInt(), all.lots);
        // The weight must be stored as a number, since a text cell with the same digits could not
        // be summed in the workbook.
        QCOMPARE(Cell(book, QStringLiteral("C2")).value(QStringLiteral("type")).toString(),
                 QStringLiteral("n"));
        QCOMPARE(
            qRound64(Cell(book, QStringLiteral("C2")).value(QStringLiteral("value")).toDouble()),
            all.gross);
        QCOMPARE(
            qRound64(Cell(book, QStringLiteral("H2")).value(QStringLiteral("value")).toDouble()),
            all.netAfter);
        // The amount in 分, read as the number the workbook holds.
        QCOMPARE(
            qRound64(Cell(book, QStringLiteral("I2")).value(QStringLiteral("value")).toDouble() *
                     100),
            all.fen);
    }

    // "对账单…": the seller picked among the names recorded in the days shown; the statement's
    // totals are the test's own, its amount in capital numerals, the voided lot left out.
    void statementFromTheLedgerWindow() {
        LedgerWindow window(*session_);
        QVERIFY(window.showDays(kDay, kDay.addDays(1)));
        QString failure = QStringLiteral("no statement window came");
        guard_->expect([&failure](QWidget* modal) {
            auto* dialog = qobject_cast<SellerStatementDialog*>(modal);
            if (dialog == nullptr) {
                failure = QStringLiteral("not the statement: ") + modal->metaObject()->className();
                modal->close();
                return;
            }
            failure.clear();
            QStringList names;
            for (int i = 0; i < dialog->sellers()->count(); ++i)
                names << dialog->sellers()->itemText(i);
            // 张三 has four lots in these days, one of them voided, yet each seller may be listed
            // only once, hence exactly two names.
            if (names.size() != 2 || !names.contains(QStringLiteral("张三")) ||
                !names.contains(QStringLiteral("李四")))
                failure += QStringLiteral("sellers ") + names.join(u'|');
            // The table is read straight after this, so choosing a seller has to rebuild the
            // statement at once. A name not found gives index -1, and the checks below then fail.
            dialog->sellers()->setCurrentIndex(dialog->sellers()->findText(QStringLiteral("张三")));
            const QTableWidget& view = *dialog->view();
            const OwnSums own =
                Sums(1, [](const TestLot& lot) { return std::string(lot.seller) == "张三"; });
            // The lots fill the rows from 0, one for each lot not voided, so the row of the totals
            // equals their count: 3 for 张三.
            const int total = RowOf(view, QStringLiteral("合计"));
            if (total != own.lots || CellText(view, total, 4) != QString::number(own.gross) ||
                CellText(view, total, 10) != Amount(own.fen))
                failure += QStringLiteral("totals row ") + QString::number(total);
            // 2,131.45 + 2,000.00 + 4,321.09 = 8,452.54
            if (own.fen != 845254 ||
                CellText(view, total + 1, 1) != QStringLiteral("捌仟肆佰伍拾贰元伍角肆分"))
                failure += QStringLiteral("capital ") + CellText(view, total + 1, 1);
            // The amount in words is one row below the totals and the voided lot's number three
            // below, here row 6 of the view.
            if (RowOf(view, QStringLiteral("2026-000003")) != total + 3)
                failure += QStringLiteral("the voided lot is not named after the totals");
            dialog->reject();
        });
        window.findChild<QPushButton*>(QStringLiteral("对账单…"))->click();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The statement printed and exported through its buttons, read back.
    void statementPrintedAndExported() {
#ifdef Q_OS_WIN
        QSKIP("on Windows QPrintDialog is the system's own dialog, which the test cannot answer");
#endif
        SellerStatementDialog dialog(*session_, kDay, kDay.addDays(1));
        QVERIFY(dialog.showPeriod(kDay, kDay.addDays(1)));
        // The seller is chosen before printing and exporting, as both are expected to cover 张三
        // alone.
        dialog.sellers()->setCurrentIndex(dialog.sellers()->findText(QStringLiteral("张三")));
        const OwnSums own =
            Sums(1, [](const TestLot& lot) { return std::string(lot.seller) == "张三"; });

        const QString pdf = folder_->filePath(QStringLiteral("对账单.pdf"));
        printThroughPreview(pdf);
        dialog.findChild<QPushButton*>(QStringLiteral("打印对账单"))->click();
        const QStringList pages = PdfPageTexts(pdf);
        QCOMPARE(pages.size(), 1);
        KeepSample(pdf, QStringLiteral("seller-statement.pdf"));
        const QString page = pages.first();
        for (const QString& expected :
             {QStringLiteral("售粮人对账单 张三 2026-12-10 至 2026-12-11"), Amount(own.fen),
              QString::number(own.gross), QString::number(own.netAfter),
              QStringLiteral("2026-000001"), QStringLiteral("2026-000005"),
              QStringLiteral("捌仟肆佰伍拾贰元伍角肆分"), QStringLiteral("另有作废 1 批")})
            QVERIFY2(page.contains(expected), qPrintable(expected + QStringLiteral("\n") + page));
        QVERIFY(!page.contains(QStringLiteral("李四")));

        const QString path = folder_->filePath(QStringLiteral("对账单.xlsx"));
        // The name proposed by the save dialog must already carry the seller, before the test
        // replaces it with its own path.
        const QString& saved = saveThroughDialog(path, QStringLiteral("售粮人对账单_张三_"));
        dialog.findChild<QPushButton*>(QStringLiteral("导出对账单"))->click();
        QVERIFY2(saved.isEmpty(), qPrintable(saved));
        QString error;
        const QJsonObject book = ReadWorkbook(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(book.value(QStringLiteral("sheets")).toArray().at(0).toString(),
                 QStringLiteral("售粮人对账单"));
        // Heading, three lots, the totals in row 5, the amount in words in row 6.
        QCOMPARE(Cell(book, QStringLiteral("A5")).value(QStringLiteral("value")).toString(),
                 QStringLiteral("合计"));
        QCOMPARE(
            qRound64(Cell(book, QStringLiteral("E5")).value(QStringLiteral("value")).toDouble()),
            own.gross);
        QCOMPARE(
            qRound64(Cell(book, QStringLiteral("I5")).value(QStringLiteral("value")).toDouble()),
            own.netAfter);
        QCOMPARE(
            qRound64(Cell(book, QStringLiteral("K5")).value(QStringLiteral("value")).toDouble() *
                     100),
            own.fen);
        QCOMPARE(Cell(book, QStringLiteral("B6")).value(QStringLiteral("value")).toString(),
                 QStringLiteral("捌仟肆佰伍拾贰元伍角肆分"));
        // View row r is sheet row r + 2, one for the heading and one for counting from 1, so the
        // voided lot's view row 6 is A8.
        QCOMPARE(Cell(book, QStringLiteral("A8")).value(QStringLiteral("value")).toString(),
                 QStringLiteral("2026-000003"));
    }

  private:
    // The next print goes through the preview's 打印 and the print dialog into `pdf`.
    void printThroughPreview(const QString& pdf) {
        guard_->expect([](QWidget* modal) {
            auto* preview = qobject_cast<PrintPreviewWindow*>(modal);
            QVERIFY(preview != nullptr);
            preview->button(QStringLiteral("打印"))->click();
        });
        // `pdf` is captured by value because the handler runs during the later click, when this
        // function has long returned.
        guard_->expect([pdf](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            QVERIFY(dialog != nullptr);
            // The file entry, the last, also where the machine has printers of its own.
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            // An empty list would make the index below -1 and select nothing, so the count is
            // checked first.
            QVERIFY(printers != nullptr && printers->count() > 0);
            printers->setCurrentIndex(printers->count() - 1);
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            QVERIFY(file != nullptr);
            file->setText(pdf);
            auto* box = dialog->findChild<QDialogButtonBox*>();
            QVERIFY(box != nullptr);
            box->button(QDialogButtonBox::Ok)->click();
        });
    }

    // The next export's save dialog gets `path` typed in and is confirmed, then "转换完成"
    // comes. What went wrong is written into the text returned (checked after the export).
    QString& saveThroughDialog(const QString& path, const QString& proposedStart = {}) {
        // Both exports write to the same member, so text left from an earlier one must not count
        // against the next.
        saveFailure_.clear();
        guard_->expect([this, path, proposedStart](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) {
                saveFailure_ = QStringLiteral("not a save dialog");
                modal->close();
                return;
            }
            const QString proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            // A wrong name is noted without leaving the handler, so the export still runs to its
            // end and the next handler gets its box. The default prefix is empty and matches any
            // name.
            if (!proposed.startsWith(proposedStart))
                saveFailure_ = QStringLiteral("proposed ") + proposed;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name != nullptr)
                name->setText(path);
            // The cast is needed because accept() is protected in QFileDialog but public in
            // QDialog; being virtual, the call still reaches the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, as 保存 does
        });
        guard_->expect([this](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // Appended, not assigned, so that a complaint from the save dialog is kept. Whatever
            // window came is closed, or the export's click would never return.
            if (box == nullptr || box->windowTitle() != QStringLiteral("转换完成"))
                saveFailure_ += QStringLiteral(" no 转换完成: ") + modal->windowTitle();
            modal->close();
        });
        return saveFailure_;
    }

    // Declared before the session, so that even without cleanup() the members are destroyed with
    // the session first and the folder last.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<ModalGuard> guard_;
    std::unique_ptr<LedgerSession> session_;
    QString saveFailure_;
};

// The test class is defined in this .cpp, so the moc output has to be included below it for
// Q_OBJECT to link.
QTEST_MAIN(LedgerReportsTest)
#include "ledger_reports_test.moc"
