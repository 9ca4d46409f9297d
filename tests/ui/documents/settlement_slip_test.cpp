// The settlement slip: what it says, and one whole page on each paper a buying point uses,
// printed to a PDF file and read back, straight and through the preview and the print dialog.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "tests/ui/ledger/ledger_fixture.hpp"
#include "tests/ui/printing/print_test_support.hpp"
#include "tests/ui/support/host_command.hpp"
#include "tests/ui/support/modal_guard.hpp"
#include "ui/documents/settlement_slip.hpp"
#include "ui/printing/pdf_file.hpp"
#include "ui/printing/print_preview_window.hpp"

using namespace velmora;

namespace {

// Builds one sample lot and follows it through the settlement slip at three depths: the texts
// MakeSlipContent produces, the PDF that PrintToPdfFile writes, and the file that comes out of the
// preview and print dialog. Lot supplies the record, and FieldValue and PageBoxes read results
// back from the content and the PDF. SlipRun strings many slips into one document to test paper
// feed. A ModalGuard, made anew around each test function or data row, answers the modal windows,
// so its handlers must be registered before the call that opens them.
ledger::LotRecord Lot(const char* payment) {
    ledger::LotRecord lot;
    static_cast<ledger::LotEntry&>(lot) =
        test::SampleLot(QDate(2026, 12, 16), "10:30:05", "12500", "350", payment);
    lot.number = "2026-000123";
    lot.seller = "李四";
    lot.deduction = "547";
    lot.netAfter = "11603";
    return lot;
}

// Returns the first field with this caption. A missing caption yields "(none)" instead of an empty
// text, so the failed comparison shows that the field is absent and not merely blank.
QString FieldValue(const SlipContent& slip, const QString& caption) {
    for (const SlipField& field : slip.fields)
        if (field.caption == caption)
            return field.value;
    return QStringLiteral("(none)");
}

// The MediaBox of every page, in points, as pdfinfo reads it ("0.00 0.00 684.00 396.00").
QStringList PageBoxes(const QString& path) {
    // Without a page range pdfinfo reports the boxes of the first page only; 9999 is simply an end
    // beyond the documents printed here.
    const test::HostCommandResult info =
        test::RunHostCommand(QStringLiteral("pdfinfo"),
                             {QStringLiteral("-box"), QStringLiteral("-f"), QStringLiteral("1"),
                              QStringLiteral("-l"), QStringLiteral("9999"), path});
    QStringList boxes;
    // MultilineOption lets ^ and $ match at each line of the output, so one pattern collects a box
    // per page; without it they would match only at the ends of the whole text.
    const QRegularExpression line(QStringLiteral("^Page\\s+\\d+\\s+MediaBox:\\s*(.*)$"),
                                  QRegularExpression::MultilineOption);
    // simplified() trims the padding and reduces each run of blanks to one, which the exact
    // comparisons and the split on single blanks in the tests rely on.
    for (auto it = line.globalMatch(QString::fromUtf8(info.standardOutput)); it.hasNext();)
        boxes << it.next().captured(1).simplified();
    return boxes;
}

// A run of slips on one paper printed as one document, each on a page of its own: what a
// dot-matrix printer feeds from its continuous forms.
class SlipRun final : public PrintDocument {
  public:
    SlipRun(int slips, SlipPaper paper, QWidget* window) : window_(window) {
        for (int i = 1; i <= slips; ++i) {
            SlipContent content = MakeSlipContent(Lot("27142.50"), false);
            // Padded to six digits with zeros: slip 1 becomes 2026-000001, slip 30 becomes
            // 2026-000030.
            content.number = QStringLiteral("2026-%1").arg(i, 6, 10, QChar(u'0'));
            slips_.push_back(std::make_unique<SlipDocument>(content, paper, window));
        }
    }
    // Lays out each slip by itself with the same margins and paper, and hands the layouts over in
    // slip order, so page n of the run is slip n counted from 0.
    std::unique_ptr<PageLayout> layOut(const PrintMargins& margins, QSizeF paperMm) const override {
        auto run = std::make_unique<Pages>();
        for (const auto& slip : slips_)
            run->pages.push_back(slip->layOut(margins, paperMm));
        return run;
    }
    QWidget* window() const override { return window_; }
    std::optional<QPageSize> fixedPageSize() const override {
        // The first slip speaks for the run, since the constructor gives them all the same paper.
        // front() needs at least one slip, so a run of 0 must not be asked for its size.
        return slips_.front()->fixedPageSize();
    }

  private:
    // Owns the layouts of the single slips and presents them as one document. The page count is
    // the number of slips, not the sum of their pages, so a slip must fit on one page to be
    // printed whole.
    struct Pages final : PageLayout {
        std::vector<std::unique_ptr<PageLayout>> pages;
        int pageCount() const override { return static_cast<int>(pages.size()); }
        void paintPage(QPainter& painter, int page, double dotsPerInchX,
                       double dotsPerInchY) const override {
            // The run's page number picks the slip, and the slip is then asked for its own page 0.
            // Numbers outside the run draw nothing.
            if (page >= 0 && page < pageCount())
                pages[static_cast<std::size_t>(page)]->paintPage(painter, 0, dotsPerInchX,
                                                                 dotsPerInchY);
        }
    };
    std::vector<std::unique_ptr<SlipDocument>> slips_;
    // Not owned: the caller's window has to outlive the run.
    QWidget* window_;
};

}  // namespace

class SettlementSlipTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir home_;
    test::ModalGuard* guard_ = nullptr;

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(home_.isValid());
        // Whatever the print step proposes lands in this test's own home folder.
        qputenv("HOME", QFile::encodeName(home_.path()));
        // Set along with HOME, because an XDG_CONFIG_HOME already present in the environment would
        // take precedence over the .config folder below it.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath(QStringLiteral(".config"))));
    }
    // Qt Test calls init and cleanup around each data row too, so no row inherits handlers from
    // the one before.
    void init() { guard_ = new test::ModalGuard; }
    void cleanup() {
        // Copied out while the guard still exists; the check itself comes last because a failing
        // QVERIFY2 returns from the function and would skip the delete.
        const QString problems = guard_->problems();
        delete guard_;  // first: a failed test must not leave its handlers to the next one
        guard_ = nullptr;
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void content_data() {
        QTest::addColumn<QString>("payment");
        QTest::addColumn<bool>("reprint");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("first print") << "27142.50" << false << "27,142.50 元"
                                     << "人民币 贰万柒仟壹佰肆拾贰元伍角整";
        // The amount in words has two gaps to bridge: the empty hundreds and tens of 1005 share
        // one 零, and the missing 角 before 柒分 takes another. 整 closes only the row that ends in 角.
        QTest::newRow("reprint") << "1005.07" << true << "1,005.07 元"
                                 << "人民币 壹仟零伍元零柒分";
        // A payment that is not a plain number is still shown as it stands in the amount, while
        // the words give way to a notice.
        QTest::newRow("an amount that cannot be written in words")
            << "1.#INF" << false << "1.#INF 元"
            << "（金额无法写成大写）";
    }
    void content() {
        QFETCH(QString, payment);
        QFETCH(bool, reprint);
        QFETCH(QString, amount);
        QFETCH(QString, words);
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid through both calls.
        const SlipContent slip = MakeSlipContent(Lot(payment.toUtf8().constData()), reprint);
        QCOMPARE(slip.title, reprint ? QStringLiteral("粮食收购结算单（补打）")
                                     : QStringLiteral("粮食收购结算单"));
        QCOMPARE(slip.number, QStringLiteral("2026-000123"));
        QCOMPARE(slip.recordedAt, QStringLiteral("2026-12-16 10:30:05"));
        QCOMPARE(slip.amount, amount);
        QCOMPARE(slip.amountInWords, words);
        QCOMPARE(FieldValue(slip, QStringLiteral("售粮人")), QStringLiteral("李四"));
        QCOMPARE(FieldValue(slip, QStringLiteral("品种等级")), QStringLiteral("玉米 2等"));
        QCOMPARE(FieldValue(slip, QStringLiteral("自然水分")), QStringLiteral("18.5%"));
        QCOMPARE(FieldValue(slip, QStringLiteral("扣后净重")), QStringLiteral("11603 公斤"));
        QCOMPARE(FieldValue(slip, QStringLiteral("标准价格")), QStringLiteral("2.35 元/公斤"));
        QVERIFY(!slip.voided);
    }

    // One page on each paper, of that paper's size, with every part of the slip on it.
    void onEachPaper_data() {
        // The paper crosses the data table as an int and is cast back to SlipPaper in the test.
        QTest::addColumn<int>("paper");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        QTest::newRow("A4") << static_cast<int>(SlipPaper::A4) << 210.0 << 297.0;
        QTest::newRow("A5") << static_cast<int>(SlipPaper::A5) << 148.0 << 210.0;
        // 9.5 × 25.4 = 241.3 mm and 5.5 × 25.4 = 139.7 mm.
        QTest::newRow("continuous") << static_cast<int>(SlipPaper::Continuous) << 241.3 << 139.7;
        QTest::newRow("receipt") << static_cast<int>(SlipPaper::Receipt80) << 80.0 << 200.0;
    }
    void onEachPaper() {
        QFETCH(int, paper);
        QFETCH(double, widthMm);
        QFETCH(double, heightMm);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("slip.pdf"));
        QWidget window;
        const SlipDocument slip(MakeSlipContent(Lot("27142.50"), true),
                                static_cast<SlipPaper>(paper), &window);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(SlipPageSize(static_cast<SlipPaper>(paper)));
        PreparePrinter(printer);
        QCOMPARE(PrintToPdfFile(slip, printer, DefaultPrintMargins()), PrintOutcome::Printed);

        QCOMPARE(test::PdfInfoField(path, QStringLiteral("Pages")), QStringLiteral("1"));
        // pdfinfo writes the size as "595 x 842 pts", so after the split entry 0 is the width,
        // entry 1 the "x" and entry 2 the height.
        const QStringList size =
            test::PdfInfoField(path, QStringLiteral("Page size")).split(QLatin1Char(' '));
        QVERIFY2(size.size() >= 3, qPrintable(size.join(u' ')));
        // Millimetres become points at 72 to the inch: 210 mm is 595.28. The tolerance of 1.5
        // points, about half a millimetre, leaves room for sizes rounded to whole points.
        QVERIFY(qAbs(size[0].toDouble() - widthMm * 72 / 25.4) < 1.5);
        QVERIFY(qAbs(size[2].toDouble() - heightMm * 72 / 25.4) < 1.5);

        const QStringList pages = test::PdfPageTexts(path);
        QCOMPARE(pages.size(), 1);
        QString text = pages.first();
        // Only blanks go, line breaks stay. The expected texts are therefore written without
        // blanks, as in "2026-12-1610:30:05", and each must stand unbroken on one line.
        text.remove(QLatin1Char(' '));
        for (const char* expected : {"粮食收购结算单（补打）", "2026-000123", "2026-12-1610:30:05",
                                     "李四", "12500公斤", "11603公斤", "27,142.50元",
                                     "贰万柒仟壹佰肆拾贰元伍角整", "收购员签字", "售粮人签字"}) {
            QVERIFY2(text.contains(QString::fromUtf8(expected)),
                     qPrintable(QString::fromUtf8(expected) + QStringLiteral(" not in:\n") + text));
        }
        test::KeepSample(
            path, QStringLiteral("slip-%1.pdf").arg(QString::fromUtf8(QTest::currentDataTag())));
    }

    // Continuous forms are made on a half-inch hole pitch: each slip is exactly 9.5 × 5.5
    // inches (684 × 396 points), so that thirty slips end exactly on the thirtieth fold.
    void continuousSlipsEndOnTheFold() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("slips.pdf"));
        QWidget window;
        const SlipRun run(30, SlipPaper::Continuous, &window);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // The paper is taken from the document here, not set by hand as in onEachPaper, and it has
        // to be on the printer before printing starts.
        QVERIFY(SetDocumentPaper(run, printer));
        QCOMPARE(PrintToPdfFile(run, printer, DefaultPrintMargins()), PrintOutcome::Printed);

        const QStringList boxes = PageBoxes(path);
        QCOMPARE(boxes.size(), 30);
        double fed = 0;  // points of form fed through the printer
        for (const QString& box : boxes) {
            // Compared as text to the hundredth of a point, since a small error repeats on each
            // form: half a point per slip would put the thirtieth fold 15 points off.
            QCOMPARE(box, QStringLiteral("0.00 0.00 684.00 396.00"));
            // The box reads left, bottom, right, top, so entry 3 less entry 1 is the height, here
            // 396.
            fed += box.split(u' ').at(3).toDouble() - box.split(u' ').at(1).toDouble();
        }
        QCOMPARE(fed, 30 * 5.5 * 72);
        QCOMPARE(test::PdfPageTexts(path).size(), 30);
    }

    // The operator's path: the slip's preview, 打印, and the system's print dialog confirmed
    // on its file entry. The slip comes out on its own paper in that paper's layout, as the
    // preview showed it, whatever paper the dialog left on the printer.
    void keepsItsPaperThroughThePrintDialog_data() {
        // These boxes are exact, in whole points: the receipt's 80 × 200 mm is 226.77 × 566.93
        // points and is expected as 227 × 567.
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("mediaBox");
        QTest::addColumn<bool>("receipt");  // one field a line, else the sheet's table
        QTest::newRow("A4") << static_cast<int>(SlipPaper::A4)
                            << QStringLiteral("0.00 0.00 595.00 842.00") << false;
        QTest::newRow("A5") << static_cast<int>(SlipPaper::A5)
                            << QStringLiteral("0.00 0.00 420.00 595.00") << false;
        QTest::newRow("continuous") << static_cast<int>(SlipPaper::Continuous)
                                    << QStringLiteral("0.00 0.00 684.00 396.00") << false;
        QTest::newRow("receipt") << static_cast<int>(SlipPaper::Receipt80)
                                 << QStringLiteral("0.00 0.00 227.00 567.00") << true;
    }
    void keepsItsPaperThroughThePrintDialog() {
#ifdef Q_OS_WIN
        // QSKIP leaves the function at once, so on Windows the lines below are compiled but not
        // run.
        QSKIP(
            "on Windows QPrintDialog opens the system's own print dialog (PrintDlgEx), not a Qt "
            "widget: the test cannot see or answer it");
#endif
        QFETCH(int, paper);
        QFETCH(QString, mediaBox);
        QFETCH(bool, receipt);
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("结算单.pdf"));
        QWidget window;
        window.setWindowTitle(QStringLiteral("收购台账"));
        bool dialogSeen = false;
        // Both handlers are registered before PrintSettlementSlip opens its first window: this one
        // presses 打印 in the preview, the next answers the print dialog that follows. They capture
        // locals by reference and so must run before this function returns.
        guard_->expect([&](QWidget* modal) {
            auto* preview = qobject_cast<PrintPreviewWindow*>(modal);
            QVERIFY(preview != nullptr);
            QCOMPARE(preview->pageCount(), 1);
            preview->button(QStringLiteral("打印"))->click();
        });
        guard_->expect([&](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            QVERIFY(dialog != nullptr);
            // A failed check inside a handler returns from that handler only. The flag, set once
            // the dialog is recognised, lets the test body tell that the path got this far.
            dialogSeen = true;
            // The file entry is the last; where the machine has printers of its own the
            // dialog starts on the default one.
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            QVERIFY(printers != nullptr && printers->count() > 0);
            printers->setCurrentIndex(printers->count() - 1);
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            QVERIFY(file != nullptr);
            file->setText(target);
            auto* box = dialog->findChild<QDialogButtonBox*>();
            QVERIFY(box != nullptr);
            box->button(QDialogButtonBox::Ok)->click();
        });
        PrintSettlementSlip(Lot("27142.50"), static_cast<SlipPaper>(paper), true, &window);
        QVERIFY(dialogSeen);
        QVERIFY2(QFile::exists(target), qPrintable(target));

        // Comparing with a list of one box also fails if the file has a second page.
        QCOMPARE(PageBoxes(target), QStringList{mediaBox});
        const QStringList pages = test::PdfPageTexts(target);
        QCOMPARE(pages.size(), 1);
        const QString text = pages.first();
        QVERIFY2(text.contains(QStringLiteral("27,142.50 元")), qPrintable(text));
        // The receipt says each field on a line of its own ("毛重：12500 公斤"), the sheet sets
        // captions and values in a table of two pairs a row.
        QCOMPARE(text.contains(QStringLiteral("毛重：12500 公斤")), receipt);
        // The caption 金额大写 belongs to the sheet's table alone, so each layout is recognised both
        // by what it has and by what it lacks.
        QCOMPARE(text.contains(QStringLiteral("金额大写")), !receipt);
        if (receipt) {
            // Gross and tare weight would be neighbours in a table row; finding both on one line
            // would mean the receipt was printed in the sheet's layout.
            for (const QString& line : text.split(u'\n'))
                QVERIFY2(!(line.contains(QStringLiteral("毛重")) &&
                           line.contains(QStringLiteral("皮重"))),
                         qPrintable(line));
        }
        test::KeepSample(
            target,
            QStringLiteral("slip-dialog-%1.pdf").arg(QString::fromUtf8(QTest::currentDataTag())));
    }
};

QTEST_MAIN(SettlementSlipTest)
#include "settlement_slip_test.moc"
