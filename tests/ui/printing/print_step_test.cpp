// The print button's handler and the print step: the title, the preview opened and closed,
// the print dialog, the printed document and the failure messages (offscreen platform).
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <climits>

#include "tests/ui/printing/print_test_support.hpp"
#include "tests/ui/support/modal_guard.hpp"
#include "ui/grid/price_list_grid.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/price_list/price_list_table.hpp"
#include "ui/printing/page_renderer.hpp"
#include "ui/printing/pdf_file_choice.hpp"
#include "ui/printing/print_preview_window.hpp"
#include "ui/printing/printing.hpp"

using namespace velmora;
using velmora::test::PriceListStandIn;

namespace {
const QString kCaption = PriceListStandIn::kCaption;

// A printer's driver as Qt's print engines report to it: a job that cannot start, a page that
// the printer refuses, or a job that ends in the error state once the last page is out.
class StandInPrintEngine : public QPaintEngine, public QPrintEngine {
  public:
    enum Failure { None, AtStart, AtSecondPage, AtTheEnd };

    // `paper`: the one paper the printer has, whatever it is told.
    explicit StandInPrintEngine(Failure failure, const QPageSize& paper = QPageSize(QPageSize::A4))
        : QPaintEngine(QPaintEngine::AllFeatures),
          failure_(failure),
          layout_(paper, QPageLayout::Portrait, QMarginsF()) {}

    int pagesStarted() const { return pages_; }
    bool aborted() const { return state_ == QPrinter::Aborted; }

    // QPaintEngine: everything painted is dropped.
    bool begin(QPaintDevice*) override {
        if (failure_ == AtStart)
            return false;
        state_ = QPrinter::Active;
        pages_ = 1;
        return true;
    }
    bool end() override {
        if (state_ == QPrinter::Active)
            state_ = failure_ == AtTheEnd ? QPrinter::Error : QPrinter::Idle;
        return true;
    }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    Type type() const override { return QPaintEngine::User; }

    // QPrintEngine: A4 at 1200 dots per inch.
    void setProperty(PrintEnginePropertyKey key, const QVariant& value) override {
        properties_.insert(key, value);
    }
    QVariant property(PrintEnginePropertyKey key) const override {
        if (key == PPK_QPageLayout)
            return QVariant::fromValue(layout_);
        return properties_.value(key);
    }
    bool newPage() override {
        ++pages_;
        if (failure_ == AtSecondPage) {
            state_ = QPrinter::Error;
            return false;
        }
        return true;
    }
    bool abort() override {
        state_ = QPrinter::Aborted;
        return true;
    }
    int metric(QPaintDevice::PaintDeviceMetric metric) const override {
        constexpr int kDpi = 1200;
        switch (metric) {
            case QPaintDevice::PdmWidth:
                return qRound(210 / 25.4 * kDpi);
            case QPaintDevice::PdmHeight:
                return qRound(297 / 25.4 * kDpi);
            case QPaintDevice::PdmWidthMM:
                return 210;
            case QPaintDevice::PdmHeightMM:
                return 297;
            case QPaintDevice::PdmDpiX:
            case QPaintDevice::PdmDpiY:
            case QPaintDevice::PdmPhysicalDpiX:
            case QPaintDevice::PdmPhysicalDpiY:
                return kDpi;
            case QPaintDevice::PdmDevicePixelRatio:
                return 1;
            case QPaintDevice::PdmDevicePixelRatioScaled:
                return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
            case QPaintDevice::PdmNumColors:
                return INT_MAX;
            case QPaintDevice::PdmDepth:
                return 32;
            default:
                return 0;
        }
    }
    QPrinter::PrinterState printerState() const override { return state_; }

  private:
    Failure failure_;
    QPageLayout layout_;
    QHash<PrintEnginePropertyKey, QVariant> properties_;
    QPrinter::PrinterState state_ = QPrinter::Idle;
    int pages_ = 0;
};

// A table printed from the price list's window that owns its paper, as a settlement slip does.
class OwnPaperDocument final : public PrintDocument {
  public:
    OwnPaperDocument(const TableDocument& table, QPageSize paper) : table_(table), paper_(paper) {}
    std::unique_ptr<PageLayout> layOut(const PrintMargins& margins, QSizeF paperMm) const override {
        return table_.layOut(margins, paperMm);
    }
    QWidget* window() const override { return table_.window(); }
    std::optional<QPageSize> fixedPageSize() const override { return paper_; }

  private:
    const TableDocument& table_;
    QPageSize paper_;
};

// A printer whose jobs go to a StandInPrintEngine.
class StandInPrinter : public QPrinter {
  public:
    explicit StandInPrinter(StandInPrintEngine& engine) : QPrinter(QPrinter::HighResolution) {
        setEngines(&engine, &engine);
    }
};
}  // namespace

class PrintStepTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir home_;
    QString documents_;
    test::ModalGuard* guard_ = nullptr;

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(home_.isValid());
        // The proposed PDF files land in this test's own home folder.
        qputenv("HOME", QFile::encodeName(home_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath(QStringLiteral(".config"))));
        documents_ = home_.filePath(QStringLiteral("Documents"));
        QVERIFY(QDir().mkpath(documents_));
    }
    void init() { guard_ = new test::ModalGuard; }
    void cleanup() {
        const QString problems = guard_->problems();
        delete guard_;  // first: a failed test must not leave its handlers to the next one
        guard_ = nullptr;
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // PrintPriceList sets the title afresh each time and opens a new preview; 退出 closes it
    // and nothing else comes up.
    void printPriceListSetsTitleAndOpensPreview() {
        PriceListStandIn list(20);
        const QString grains[] = {QStringLiteral("玉米 (2等) "), QStringLiteral("小麦 (1等) ")};
        for (const QString& grain : grains) {
            const GbkText settingsTitle = ToGbk(grain);
            bool seen = false;
            guard_->expect([&](QWidget* modal) {
                auto* preview = qobject_cast<PrintPreviewWindow*>(modal);
                QVERIFY(preview != nullptr);
                seen = true;
                const auto* document = dynamic_cast<const TableDocument*>(&preview->document());
                QVERIFY(document != nullptr);
                const TableTitle& title = document->table().title;
                QCOMPARE(title.text, grain + QStringLiteral("水分价格表"));
                QCOMPARE(title.face, QStringLiteral("黑体"));
                QCOMPARE(title.pixelSize, 26);
                QVERIFY(title.bold);
                QCOMPARE(title.alignment, CellAlignment::Centred);
                preview->button(QStringLiteral("退出"))->click();
            });
            PrintPriceList(*list.grid, settingsTitle);
            QVERIFY(seen);
        }
        QVERIFY(!QFile::exists(ProposedPdfPath(kCaption)));
    }

    // "打印" closes the preview and opens the print dialog; cancelling it prints nothing and
    // shows nothing.
    void cancellingThePrintDialogPrintsNothing() {
#ifdef Q_OS_WIN
        QSKIP(
            "on Windows QPrintDialog opens the system's own print dialog (PrintDlgEx), not a Qt "
            "widget: the test cannot see or answer it");
#endif
        PriceListStandIn list(20);
        QFile::remove(ProposedPdfPath(kCaption));
        bool previewClosed = false;
        bool dialogSeen = false;
        guard_->expect([&](QWidget* modal) {
            auto* preview = qobject_cast<PrintPreviewWindow*>(modal);
            QVERIFY(preview != nullptr);
            preview->button(QStringLiteral("打印"))->click();
            previewClosed = !preview->isVisible();
        });
        guard_->expect([&](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            QVERIFY(dialog != nullptr);
            dialogSeen = true;
            dialog->reject();
        });
        PrintPriceList(*list.grid, {});
        QVERIFY(previewClosed);
        QVERIFY(dialogSeen);
        QVERIFY(!QFile::exists(ProposedPdfPath(kCaption)));
        QVERIFY(QDir(documents_).entryList(QDir::Files).isEmpty());
    }

    // Ctrl+P, then the print dialog confirmed: every page printed as one document named after
    // the price list window, to the proposed PDF file where no printer is installed.
    void printingThroughTheDialog() {
#ifdef Q_OS_WIN
        QSKIP(
            "on Windows QPrintDialog opens the system's own print dialog (PrintDlgEx), not a Qt "
            "widget: the test cannot see or answer it");
#endif
        PriceListStandIn list(200);
        const GbkText settingsTitle = ToGbk(QStringLiteral("玉米 (2等) "));
        const QString target = ProposedPdfPath(kCaption);
        QFile::remove(target);
        int pages = 0;
        bool dialogSeen = false;
        guard_->expect([&](QWidget* modal) {
            auto* preview = qobject_cast<PrintPreviewWindow*>(modal);
            QVERIFY(preview != nullptr);
            pages = preview->pageCount();
            preview->activateWindow();
            if (!QTest::qWaitForWindowActive(preview))
                preview->reject();  // fails below, without hanging
            QTest::keyClick(preview, Qt::Key_P, Qt::ControlModifier);
        });
        guard_->expect([&](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            QVERIFY(dialog != nullptr);
            dialogSeen = true;
            QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintPageRange));
            QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintSelection));
            QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintCurrentPage));
            // Qt's own dialog writes a real PDF file: printing to a file stays offered.
            QVERIFY(dialog->testOption(QAbstractPrintDialog::PrintToFile));
            QCOMPARE(dialog->printer()->docName(), kCaption);
            // Where the machine has printers of its own the dialog starts on the default one:
            // the job goes to the file entry, the last, as it does where there are none.
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            QVERIFY(printers != nullptr && printers->count() > 0);
            printers->setCurrentIndex(printers->count() - 1);
            auto* box = dialog->findChild<QDialogButtonBox*>();
            QVERIFY(box != nullptr);
            box->button(QDialogButtonBox::Ok)->click();
        });
        PrintPriceList(*list.grid, settingsTitle);
        QVERIFY(dialogSeen);
        QVERIFY(pages > 1);
        QVERIFY2(QFile::exists(target), qPrintable(target));
        QCOMPARE(test::PdfInfoField(target, QStringLiteral("Pages")).toInt(), pages);
        QCOMPARE(test::PdfInfoField(target, QStringLiteral("Title")), kCaption);
        const QStringList texts = test::PdfPageTexts(target);
        QCOMPARE(texts.size(), pages);
        QVERIFY(texts.last().contains(test::RowMarker(200, 6)));
        QFile::remove(target);
    }

    // A printer that cannot be opened, and one that fails while the pages go out (a device
    // that takes no data): the message box of each, and the window stays as it was.
    void printFailureShowsTheError_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::newRow("cannot open") << QStringLiteral("missing/folder/price list.pdf")
                                     << static_cast<int>(PrintOutcome::CannotOpen)
                                     << QStringLiteral("打印机初始化出错,请检查打印设置!");
        QTest::newRow("fails part-way")
            << QStringLiteral("/dev/full") << static_cast<int>(PrintOutcome::FailedPartWay)
            << QStringLiteral("打印表格出错,请检查打印设置或稍候重试!");
    }
    void printFailureShowsTheError() {
        QFETCH(QString, path);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        if (QDir::isAbsolutePath(path) && !QFile::exists(path))
            QSKIP("no such device here");
        const QString target = QDir::isAbsolutePath(path) ? path : home_.filePath(path);
        PriceListStandIn list(200);
        QPrinter printer(QPrinter::HighResolution);
        test::SetUpPdfPrinter(printer, target);
        test::SeenMessageBox seen;
        guard_->expectMessageBox(&seen);
        QCOMPARE(static_cast<int>(
                     PrintPages(list.document, printer, DefaultPrintMargins(), &list.window)),
                 outcome);
        QCOMPARE(seen.caption, QStringLiteral("错误"));
        QCOMPARE(seen.text, message);
        QCOMPARE(seen.icon, static_cast<int>(QMessageBox::Critical));
        QCOMPARE(list.window.windowTitle(), kCaption);
        QCOMPARE(list.grid->rowCount(), 201);
        if (!QDir::isAbsolutePath(path))
            QVERIFY(!QFile::exists(target));
    }

    // A printer rather than a file: Qt's print engine reports through the printer's state,
    // also once the last page is out; each failure shows its box, a job that goes through none.
    void printerStateAfterTheJob_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");  // empty: no box
        QTest::newRow("printed") << static_cast<int>(StandInPrintEngine::None)
                                 << static_cast<int>(PrintOutcome::Printed) << QString();
        QTest::newRow("cannot start") << static_cast<int>(StandInPrintEngine::AtStart)
                                      << static_cast<int>(PrintOutcome::CannotOpen)
                                      << QStringLiteral("打印机初始化出错,请检查打印设置!");
        QTest::newRow("second page refused")
            << static_cast<int>(StandInPrintEngine::AtSecondPage)
            << static_cast<int>(PrintOutcome::FailedPartWay)
            << QStringLiteral("打印表格出错,请检查打印设置或稍候重试!");
        QTest::newRow("error state after the last page")
            << static_cast<int>(StandInPrintEngine::AtTheEnd)
            << static_cast<int>(PrintOutcome::FailedPartWay)
            << QStringLiteral("打印表格出错,请检查打印设置或稍候重试!");
    }
    void printerStateAfterTheJob() {
        QFETCH(int, failure);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        PriceListStandIn list(200);
        StandInPrintEngine engine(static_cast<StandInPrintEngine::Failure>(failure));
        test::SeenMessageBox seen;
        {
            StandInPrinter printer(engine);
            if (!message.isEmpty())
                guard_->expectMessageBox(&seen);
            QCOMPARE(static_cast<int>(
                         PrintPages(list.document, printer, DefaultPrintMargins(), &list.window)),
                     outcome);
        }
        QCOMPARE(seen.text, message);
        if (!message.isEmpty()) {
            QCOMPARE(seen.caption, QStringLiteral("错误"));
            QCOMPARE(seen.icon, static_cast<int>(QMessageBox::Critical));
        }
        // Every page of the table went out, or the rest of the document was abandoned.
        if (failure == StandInPrintEngine::AtSecondPage) {
            QCOMPARE(engine.pagesStarted(), 2);
            QVERIFY(engine.aborted());
        } else if (failure != StandInPrintEngine::AtStart) {
            QVERIFY(engine.pagesStarted() > 2);
        }
    }

    // After the print dialog the printer holds the paper the dialog left (Qt's on Linux puts
    // US Letter in place of a custom size): a document that owns its paper is printed on it,
    // one that does not (the price list, the ledger's list) on the printer's.
    void paperLeftByTheDialog_data() {
        QTest::addColumn<bool>("ownsPaper");
        QTest::addColumn<QString>("pageSize");  // pdfinfo's
        QTest::newRow("the price list: the printer's paper")
            << false << QStringLiteral("612 x 792");
        QTest::newRow("a document with its own paper") << true << QStringLiteral("227 x 567");
    }
    void paperLeftByTheDialog() {
        QFETCH(bool, ownsPaper);
        QFETCH(QString, pageSize);
        PriceListStandIn list(20);
        const OwnPaperDocument own(
            list.document, QPageSize(QSizeF(80, 200), QPageSize::Millimeter,
                                     QStringLiteral("80 毫米小票纸"), QPageSize::ExactMatch));
        const QString path = home_.filePath(QStringLiteral("paper.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        test::SetUpPdfPrinter(printer, path);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        const PrintDocument& document =
            ownsPaper ? static_cast<const PrintDocument&>(own) : list.document;
        QCOMPARE(PrintPages(document, printer, DefaultPrintMargins(), &list.window),
                 PrintOutcome::Printed);
        const QString size = test::PdfInfoField(path, QStringLiteral("Page size"));
        QVERIFY2(size.startsWith(pageSize + QStringLiteral(" pts")), qPrintable(size));
        QFile::remove(path);
    }

    // A printer that does not take the document's own paper prints nothing and says why; a
    // printer whose paper is the same size, defined in its own whole points, prints.
    void printerWithAPaperOfItsOwn_data() {
        QTest::addColumn<QSizeF>("printerPaper");
        QTest::addColumn<int>("unit");  // QPageSize::Unit
        QTest::addColumn<bool>("printed");
        QTest::newRow("A4") << QSizeF(210, 297) << static_cast<int>(QPageSize::Millimeter) << false;
        QTest::newRow("241 × 140 mm, 0.3 mm off")
            << QSizeF(241, 140) << static_cast<int>(QPageSize::Millimeter) << false;
        QTest::newRow("684 × 396 points, the same paper")
            << QSizeF(684, 396) << static_cast<int>(QPageSize::Point) << true;
    }
    void printerWithAPaperOfItsOwn() {
        QFETCH(QSizeF, printerPaper);
        QFETCH(int, unit);
        QFETCH(bool, printed);
        PriceListStandIn list(20);
        const QString name = QStringLiteral("9.5×5.5 英寸连续纸");
        const OwnPaperDocument own(list.document, QPageSize(QSizeF(9.5, 5.5), QPageSize::Inch, name,
                                                            QPageSize::ExactMatch));
        StandInPrintEngine engine(StandInPrintEngine::None,
                                  QPageSize(printerPaper, static_cast<QPageSize::Unit>(unit),
                                            QStringLiteral("纸"), QPageSize::ExactMatch));
        test::SeenMessageBox seen;
        {
            StandInPrinter printer(engine);
            if (!printed)
                guard_->expectMessageBox(&seen);
            QCOMPARE(PrintPages(own, printer, DefaultPrintMargins(), &list.window),
                     printed ? PrintOutcome::Printed : PrintOutcome::PaperRefused);
        }
        if (printed) {
            QVERIFY(seen.text.isEmpty());
            QVERIFY(engine.pagesStarted() >= 1);
            return;
        }
        QCOMPARE(seen.caption, QStringLiteral("错误"));
        QCOMPARE(seen.text, PaperRefusedMessage(name));
        QVERIFY(seen.text.contains(QStringLiteral("没有打印")));
        QCOMPARE(seen.icon, static_cast<int>(QMessageBox::Critical));
        QCOMPARE(engine.pagesStarted(), 0);
    }

    void printingToAWritableFileShowsNothing() {
        PriceListStandIn list(20);
        const QString path = home_.filePath(QStringLiteral("fine.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        test::SetUpPdfPrinter(printer, path);
        QCOMPARE(PrintPages(list.document, printer, DefaultPrintMargins(), &list.window),
                 PrintOutcome::Printed);
        QCOMPARE(test::PdfInfoField(path, QStringLiteral("Pages")), QStringLiteral("1"));
    }

    // The proposed file is always a file in the documents folder, never the bare folder.
    void proposedPdfPath_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("caption") << kCaption << kCaption + QStringLiteral(".pdf");
        QTest::newRow("empty") << QString() << QStringLiteral("水分价格表.pdf");
        QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("水分价格表.pdf");
        QTest::newRow("separators")
            << QStringLiteral("a/b\\c:d*?") << QStringLiteral("a_b_c_d__.pdf");
        QTest::newRow("dots") << QStringLiteral("..") << QStringLiteral("水分价格表.pdf");
    }
    void proposedPdfPath() {
        QFETCH(QString, caption);
        QFETCH(QString, fileName);
#ifdef Q_OS_WIN
        // Windows names the documents folder itself (a known folder), not through HOME: the
        // file is proposed in the user's own documents folder.
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QFileInfo(documents).isDir());
        QCOMPARE(ProposedPdfPath(caption), QDir(documents).filePath(fileName));
#else
        QCOMPARE(ProposedPdfPath(caption), QDir(documents_).filePath(fileName));
#endif
    }

    // A printer without a file name: the print dialog still proposes a file, not a folder.
    void printDialogProposesAFile() {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(QString());
        printer.setDocName(kCaption);
        QPrintDialog dialog(&printer);
        ConfigurePrintDialog(dialog);
        auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        if (file == nullptr)
            QSKIP("this platform's print dialog has no file field");
        QCOMPARE(file->text(), ProposedPdfPath(kCaption));
    }

    // When the print step asks for the PDF file with its own save dialog.
    void asksForPdfFile_data() {
        QTest::addColumn<bool>("pdfOutput");
        QTest::addColumn<bool>("dialogWritesPdf");
        QTest::addColumn<bool>("pdfWriterPrinter");
        QTest::addColumn<bool>("asks");
        QTest::newRow("Windows, no printer installed") << true << false << false << true;
        QTest::newRow("Windows, Microsoft Print to PDF chosen") << false << false << true << true;
        QTest::newRow("Windows, a real printer chosen") << false << false << false << false;
        QTest::newRow("Qt's dialog, a file named in it") << true << true << false << false;
        QTest::newRow("Qt's dialog, a printer chosen") << false << true << false << false;
        QTest::newRow("Qt's dialog, a PDF writer") << false << true << true << false;
    }
    void asksForPdfFile() {
        QFETCH(bool, pdfOutput);
        QFETCH(bool, dialogWritesPdf);
        QFETCH(bool, pdfWriterPrinter);
        QFETCH(bool, asks);
        QCOMPARE(AsksForPdfFile(pdfOutput, dialogWritesPdf, pdfWriterPrinter), asks);
    }

    // The program's own save dialog for the PDF file: it opens where the save dialogs of this
    // run open and proposes the caption; cancelled it gives nothing, confirmed the path, whose
    // folder the next proposal takes.
    void pdfFileDialog() {
        const QString elsewhere = home_.filePath(QStringLiteral("另存"));
        QVERIFY(QDir().mkpath(elsewhere));
        const QString chosen = QDir(elsewhere).filePath(QStringLiteral("五月.pdf"));
        struct Seen {
            QString caption, folder, file, suffix;
            QStringList filters;
        };
        auto answer = [](Seen* seen, const QString& file) {
            return [seen, file](QWidget* widget) {
                auto* dialog = qobject_cast<QFileDialog*>(widget);
                QVERIFY(dialog != nullptr);
                seen->caption = dialog->windowTitle();
                seen->folder = dialog->directory().absolutePath();
                seen->file = QFileInfo(dialog->selectedFiles().value(0)).fileName();
                seen->suffix = dialog->defaultSuffix();
                seen->filters = dialog->nameFilters();
                if (file.isEmpty()) {
                    dialog->reject();
                    return;
                }
                if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    edit->setText(file);
                static_cast<QDialog*>(dialog)->accept();
            };
        };
        Seen cancelled;
        const QString proposedBefore = ProposedPdfPath(kCaption);
        guard_->expect(answer(&cancelled, QString()));
        QVERIFY(!AskForPdfFile(kCaption, nullptr).has_value());
        QCOMPARE(cancelled.caption, QStringLiteral("打印到文件"));
        QCOMPARE(cancelled.folder, QFileInfo(proposedBefore).absolutePath());
        QCOMPARE(cancelled.file, kCaption + QStringLiteral(".pdf"));
        QCOMPARE(cancelled.suffix, QStringLiteral("pdf"));
        QCOMPARE(cancelled.filters, QStringList{QStringLiteral("PDF 文件 (*.pdf)")});
        QCOMPARE(ProposedPdfPath(kCaption), proposedBefore);  // a cancel remembers nothing

        Seen confirmed;
        guard_->expect(answer(&confirmed, chosen));
        QCOMPARE(AskForPdfFile(kCaption, nullptr), std::optional<QString>(chosen));
        QCOMPARE(ProposedPdfPath(kCaption), QDir(elsewhere).filePath(kCaption + ".pdf"));
        // The folder gone, the proposals go back to the documents folder.
        QVERIFY(QDir(elsewhere).removeRecursively());
        QCOMPARE(ProposedPdfPath(kCaption), proposedBefore);
    }

    // A PDF file named in Qt's own print dialog is remembered like one chosen in a save dialog.
    void fileNamedInThePrintDialogIsRemembered() {
#ifdef Q_OS_WIN
        QSKIP("Windows' print dialog names no file (the program's save dialog does)");
#endif
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("a printer is installed: the print dialog would not start on the file output");
        PriceListStandIn list(20);
        const QString elsewhere = home_.filePath(QStringLiteral("打印件"));
        QVERIFY(QDir().mkpath(elsewhere));
        const QString target = QDir(elsewhere).filePath(QStringLiteral("价格.pdf"));
        guard_->expect([&](QWidget* modal) {
            auto* preview = qobject_cast<PrintPreviewWindow*>(modal);
            QVERIFY(preview != nullptr);
            preview->button(QStringLiteral("打印"))->click();
        });
        guard_->expect([&](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            QVERIFY(dialog != nullptr);
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            QVERIFY(file != nullptr);
            file->setText(target);
            auto* box = dialog->findChild<QDialogButtonBox*>();
            QVERIFY(box != nullptr);
            box->button(QDialogButtonBox::Ok)->click();
        });
        PrintPriceList(*list.grid, {});
        QVERIFY2(QFile::exists(target), qPrintable(target));
        QCOMPARE(ProposedPdfPath(kCaption), QDir(elsewhere).filePath(kCaption + ".pdf"));
        QVERIFY(QDir(elsewhere).removeRecursively());
    }

    void proposedPdfPathWithoutDocumentsFolder() {
#ifdef Q_OS_WIN
        QSKIP(
            "Windows names the documents folder itself, not through HOME: the test cannot "
            "take the user's own folder away");
#endif
        QVERIFY(QDir(documents_).removeRecursively());
        const QString path = ProposedPdfPath(kCaption);
        QVERIFY(QDir().mkpath(documents_));
        QCOMPARE(path, QDir(home_.path()).filePath(kCaption + QStringLiteral(".pdf")));
    }
};

QTEST_MAIN(PrintStepTest)
#include "print_step_test.moc"
