// Printing to a PDF file: a write that fails anywhere (a full disk, a file size limit, a device
// that takes no data) shows the print step's box, the file under the chosen name stays as it
// was, and no temporary file is left; a print that succeeds replaces the file whole.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "tests/ui/printing/print_test_support.hpp"
#include "tests/ui/support/modal_guard.hpp"
#include "ui/grid/price_list_grid.hpp"
#include "ui/printing/pdf_file.hpp"
#include "ui/printing/printing.hpp"

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <csignal>
#endif

using namespace velmora;
using velmora::test::PriceListStandIn;

namespace {

const QByteArray kOldContents = "the price list printed yesterday\n";

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file in a folder, hidden ones included (a left-over temporary file must show).
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

#ifdef Q_OS_UNIX
// While it lives, no file of this process grows past `bytes`: a write beyond fails with EFBIG,
// as on a full disk, instead of ending the process with SIGXFSZ.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return set_; }

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool set_ = false;
};
#endif

}  // namespace

class PrintToFileTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir dir_;
    QString temporaryFolder_;
    test::ModalGuard* guard_ = nullptr;

    // Prints `list` to `path` and returns the outcome; `seen` receives the box, if one came.
    PrintOutcome print(PriceListStandIn& list, const QString& path,
                       test::SeenMessageBox* seen = nullptr) {
        QPrinter printer(QPrinter::HighResolution);
        test::SetUpPdfPrinter(printer, path);
        if (seen != nullptr)
            guard_->expectMessageBox(seen);
        const PrintOutcome outcome =
            PrintPages(list.document, printer, DefaultPrintMargins(), &list.window);
        // The operator's choice stays for the next print dialog.
        [&] { QCOMPARE(printer.outputFileName(), path); }();
        return outcome;
    }

    void verifyFailureBox(const test::SeenMessageBox& seen) {
        QCOMPARE(seen.caption, QStringLiteral("错误"));
        QCOMPARE(seen.text, PrintFailedMessage());
        QCOMPARE(seen.icon, static_cast<int>(QMessageBox::Critical));
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The temporary files made for devices land here, where the test can look for them.
        temporaryFolder_ = dir_.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(temporaryFolder_));
        qputenv("TMPDIR", QFile::encodeName(temporaryFolder_));
#ifdef Q_OS_WIN
        // Windows' temporary folder (GetTempPath) comes from TMP, then TEMP, not TMPDIR.
        qputenv("TMP", QDir::toNativeSeparators(temporaryFolder_).toLocal8Bit());
        qputenv("TEMP", QDir::toNativeSeparators(temporaryFolder_).toLocal8Bit());
#endif
        QCOMPARE(QDir::tempPath(), temporaryFolder_);
    }
    void init() {
        guard_ = new test::ModalGuard;
    }
    void cleanup() {
        const QString problems = guard_->problems();
        delete guard_;  // first: a failed test must not leave its handlers to the next one
        guard_ = nullptr;
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // The file size limited while the pages are written: to the first kilobyte, to half the
    // document, and to one byte short of it (only the very last write, at closing, fails).
    void aFailedWriteKeepsTheOldFile_data() {
        QTest::addColumn<int>("dataRows");
        QTest::addColumn<int>("limit");  // bytes; 0 for "the whole document less one byte"
        QTest::addColumn<int>("half");   // 1: half the document
        QTest::newRow("one page, 1 KiB") << 20 << 1024 << 0;
        QTest::newRow("one page, half") << 20 << 0 << 1;
        QTest::newRow("one page, all but the last byte") << 20 << 0 << 0;
        QTest::newRow("several pages, 1 KiB") << 200 << 1024 << 0;
        QTest::newRow("several pages, half") << 200 << 0 << 1;
        QTest::newRow("several pages, all but the last byte") << 200 << 0 << 0;
    }
    void aFailedWriteKeepsTheOldFile() {
#ifdef Q_OS_UNIX
        QFETCH(int, dataRows);
        QFETCH(int, limit);
        QFETCH(int, half);
        PriceListStandIn list(dataRows);
        const QString folder = dir_.filePath(QStringLiteral("limited"));
        QVERIFY(QDir().mkpath(folder));
        const QString measured = QDir(folder).filePath(QStringLiteral("measured.pdf"));
        QCOMPARE(print(list, measured), PrintOutcome::Printed);
        const qint64 size = QFileInfo(measured).size();
        QVERIFY(QFile::remove(measured));
        QVERIFY(size > 2048);
        const qint64 bytes = limit > 0 ? limit : half != 0 ? size / 2 : size - 1;

        const QString target = QDir(folder).filePath(QStringLiteral("price list.pdf"));
        QVERIFY(WriteFile(target, kOldContents));
        test::SeenMessageBox seen;
        PrintOutcome outcome = PrintOutcome::Printed;
        {
            FileSizeLimit limited(static_cast<rlim_t>(bytes));
            QVERIFY(limited.set());
            outcome = print(list, target, &seen);
        }
        QCOMPARE(outcome, PrintOutcome::FailedPartWay);
        verifyFailureBox(seen);
        QCOMPARE(ReadAll(target), kOldContents);
        QCOMPARE(FilesIn(folder), QStringList{QStringLiteral("price list.pdf")});

        // With the limit gone the same print goes through and replaces the old file.
        QCOMPARE(print(list, target), PrintOutcome::Printed);
        QCOMPARE(QFileInfo(target).size(), size);
        QCOMPARE(FilesIn(folder), QStringList{QStringLiteral("price list.pdf")});
        QVERIFY(QDir(folder).removeRecursively());
#else
        QSKIP("needs a file size limit (RLIMIT_FSIZE)");
#endif
    }

    // A device is written directly, every write checked; the document is first made in the
    // temporary folder, which is empty again afterwards.
    void printingToADevice_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("dataRows");
        QTest::addColumn<bool>("fails");
        QTest::newRow("/dev/full, one page") << QStringLiteral("/dev/full") << 20 << true;
        QTest::newRow("/dev/full, several pages") << QStringLiteral("/dev/full") << 200 << true;
        QTest::newRow("/dev/null, several pages") << QStringLiteral("/dev/null") << 200 << false;
    }
    void printingToADevice() {
        QFETCH(QString, device);
        QFETCH(int, dataRows);
        QFETCH(bool, fails);
        if (!QFile::exists(device))
            QSKIP("no such device here");
        PriceListStandIn list(dataRows);
        test::SeenMessageBox seen;
        const PrintOutcome outcome = print(list, device, fails ? &seen : nullptr);
        QCOMPARE(outcome, fails ? PrintOutcome::FailedPartWay : PrintOutcome::Printed);
        if (fails)
            verifyFailureBox(seen);
        QVERIFY(QFileInfo(device).exists() && !QFileInfo(device).isFile());
        QCOMPARE(FilesIn(temporaryFolder_), QStringList());
    }

    // A print that succeeds replaces the old file with the whole document and leaves nothing
    // else in the folder; one that cannot start leaves the folder as it was.
    void printingReplacesTheOldFile() {
        PriceListStandIn list(200);
        const QString folder = dir_.filePath(QStringLiteral("replaced"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = QDir(folder).filePath(QStringLiteral("水分价格表.pdf"));
        QVERIFY(WriteFile(target, kOldContents));
        QCOMPARE(print(list, target), PrintOutcome::Printed);
        const int pages = test::PdfInfoField(target, QStringLiteral("Pages")).toInt();
        QVERIFY(pages > 1);
        QVERIFY(IsWholePdfFile(target, pages));
        QCOMPARE(FilesIn(folder), QStringList{QStringLiteral("水分价格表.pdf")});
    }

    // Cases that cannot start: nothing is written and the printer's box comes up.
    void aPrintThatCannotStart_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("a folder") << QStringLiteral("folder") << false;
        QTest::newRow("a read-only file") << QStringLiteral("read-only.pdf") << true;
    }
    void aPrintThatCannotStart() {
        QFETCH(QString, name);
        QFETCH(bool, readOnly);
        const QString folder = dir_.filePath(QStringLiteral("cannot start"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = QDir(folder).filePath(name);
        if (readOnly) {
            QVERIFY(WriteFile(target, kOldContents));
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadUser));
            if (QFileInfo(target).isWritable())
                QSKIP("running with the right to write any file");
        } else {
            QVERIFY(QDir().mkpath(target));
        }
        const QStringList before = FilesIn(folder);
        PriceListStandIn list(20);
        test::SeenMessageBox seen;
        QCOMPARE(print(list, target, &seen), PrintOutcome::CannotOpen);
        QCOMPARE(seen.caption, QStringLiteral("错误"));
        QCOMPARE(seen.text, CannotOpenPrinterMessage());
        QCOMPARE(seen.icon, static_cast<int>(QMessageBox::Critical));
        QCOMPARE(FilesIn(folder), before);
        if (readOnly)
            QCOMPARE(ReadAll(target), kOldContents);
    }

    // The check of a written file against a real document of three pages, whole and damaged
    // the ways a failed write damages it.
    void wholePdf_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("whole");
        QTest::newRow("whole") << QStringLiteral("none") << 3 << true;
        QTest::newRow("whole, CR LF at the end") << QStringLiteral("crlf") << 3 << true;
        QTest::newRow("a page more laid out") << QStringLiteral("none") << 4 << false;
        QTest::newRow("a page fewer laid out") << QStringLiteral("none") << 2 << false;
        QTest::newRow("empty") << QStringLiteral("empty") << 3 << false;
        QTest::newRow("first kilobyte only") << QStringLiteral("1024") << 3 << false;
        QTest::newRow("last byte missing") << QStringLiteral("last byte") << 3 << false;
        QTest::newRow("\"%%EOF\" missing") << QStringLiteral("eof") << 3 << false;
        QTest::newRow("4 KiB lost in the middle") << QStringLiteral("middle") << 3 << false;
        QTest::newRow("entries lost from the table") << QStringLiteral("table") << 3 << false;
        QTest::newRow("the trailer's root lost") << QStringLiteral("trailer") << 3 << false;
    }
    void wholePdf() {
        QFETCH(QString, damage);
        QFETCH(int, pages);
        QFETCH(bool, whole);
        PriceListStandIn list(70);
        const QString path = dir_.filePath(QStringLiteral("three pages.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        test::SetUpPdfPrinter(printer, path);
        int laidOut = 0;
        QCOMPARE(RenderDocument(list.document, printer, DefaultPrintMargins(), &laidOut),
                 PrintOutcome::Printed);
        QCOMPARE(laidOut, 3);
        QCOMPARE(test::PdfInfoField(path, QStringLiteral("Pages")), QStringLiteral("3"));
        QByteArray bytes = ReadAll(path);
        QVERIFY(bytes.endsWith("%%EOF\n"));
        const qsizetype table = bytes.lastIndexOf("\nxref\n") + 1;
        QVERIFY(table > 0);
        if (damage == QLatin1String("crlf"))
            bytes.insert(bytes.size() - 1, '\r');
        else if (damage == QLatin1String("empty"))
            bytes.clear();
        else if (damage == QLatin1String("1024"))
            bytes.truncate(1024);
        else if (damage == QLatin1String("last byte"))
            bytes.chop(1);
        else if (damage == QLatin1String("eof"))
            bytes.chop(6);
        else if (damage == QLatin1String("middle"))
            bytes.remove(bytes.size() / 3, 4096);
        else if (damage == QLatin1String("table"))
            bytes.remove(table + 40, 40);  // two entries
        else if (damage == QLatin1String("trailer"))
            bytes.remove(bytes.indexOf("/Root", table), 12);
        QCOMPARE(IsWholePdf(std::string_view(bytes.constData(), bytes.size()), pages), whole);
        QVERIFY(WriteFile(path, bytes));
        QCOMPARE(IsWholePdfFile(path, pages), whole);
    }
};

QTEST_MAIN(PrintToFileTest)
#include "print_to_file_test.moc"
