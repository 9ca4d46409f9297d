// The printed pages, rendered to PDF through the page renderer and read back with poppler.
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "tests/ui/printing/print_test_support.hpp"
#include "tests/ui/support/modal_guard.hpp"
#include "ui/grid/price_list_grid.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/price_list/price_list_table.hpp"
#include "ui/printing/page_renderer.hpp"

using namespace velmora;
using velmora::test::FillPriceGrid;
using velmora::test::PdfPageTexts;
using velmora::test::RowMarker;

namespace {

// Only the first part is handed to the table in titled(); the closing 水分价格表 has to be added by
// PriceListTable. The pages test looks for this text with its spaces as written, unlike the
// footer.
const QString kTitle = QStringLiteral("玉米 (2等) 水分价格表");

// pdftotext sets the spaces of the Chinese texts as it pleases: compare without white space.
QString Squeezed(QString text) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // `text` is a copy, so stripping it in place leaves the caller's page text untouched for
    // messages and position checks.
    return text.remove(space);
}

// The data rows (by their column 0 marker) in the order a page shows them.
QList<int> RowsOnPage(const QString& page) {
    QList<int> rows;
    // Exactly four digits are needed: r0012c0 gives 12, while a fifth digit would keep the row
    // from matching at all.
    static const QRegularExpression marker(QStringLiteral("r(\\d{4})c0"));
    for (auto it = marker.globalMatch(page); it.hasNext();)
        rows << it.next().captured(1).toInt();
    return rows;
}

}  // namespace

// Most tests go the same way: fill a grid, turn it into a TextTable, print it to a PDF in dir_ and
// check the text read back. The file must be complete before it is read.
class PrintingTest : public QObject {
    Q_OBJECT
  private:
    // Shared by all tests, so a file name used twice is overwritten. The date test does that with
    // date.pdf, but reads each file back before its next data row starts.
    QTemporaryDir dir_;
    test::ModalGuard* guard_ = nullptr;

    QString render(const TextTable& table, const QString& name,
                   const PrintMargins& margins = DefaultPrintMargins()) {
        const QString path = dir_.filePath(name);
        QPrinter printer(QPrinter::HighResolution);
        test::SetUpPdfPrinter(printer, path);
        // QCOMPARE leaves a failing function with a bare `return;`, which does not compile in a
        // function that returns a QString. The lambda takes that return; the failure is still
        // recorded and the path is still handed back.
        [&] {
            QCOMPARE(RenderDocument(TableDocument(table, nullptr), printer, margins),
                     PrintOutcome::Printed);
        }();
        test::KeepSample(path, name);
        return path;
    }

    // The price list's table of `grid`, titled kTitle as the print button titles it.
    static TextTable titled(const PriceListGrid& grid) {
        return PriceListTable(grid, ToGbk(QStringLiteral("玉米 (2等) ")));
    }

  private Q_SLOTS:
    // A failure here makes Qt Test skip the tests, which would otherwise print into a folder that
    // does not exist.
    void initTestCase() { QVERIFY(dir_.isValid()); }
    // Runs before each data row too, so every row has its own guard.
    void init() { guard_ = new test::ModalGuard; }
    void cleanup() {
        // No test here announces a dialog, so one that the guard lists as unexpected fails the
        // test that just ran.
        QVERIFY2(guard_->unexpected().isEmpty(), qPrintable(guard_->unexpected().join(u'\n')));
        delete guard_;
    }

    // Every page: the title, then the header row, then its rows, then the footer; the rows run
    // on from page to page, each printed once.
    void pages_data() {
        // The two bounds only bracket the page count; pages() works out the exact figure from the
        // rows it finds on page one.
        QTest::addColumn<int>("dataRows");
        QTest::addColumn<int>("minPages");
        QTest::addColumn<int>("maxPages");
        QTest::newRow("header only") << 0 << 1 << 1;
        QTest::newRow("one row") << 1 << 1 << 1;
        QTest::newRow("default 20 rows") << 20 << 1 << 1;
        QTest::newRow("several pages") << 200 << 3 << 20;
    }
    void pages() {
        QFETCH(int, dataRows);
        QFETCH(int, minPages);
        QFETCH(int, maxPages);
        PriceListGrid grid;
        FillPriceGrid(grid, dataRows);
        const TextTable table = titled(grid);
        const QString path = render(table, QStringLiteral("rows%1.pdf").arg(dataRows));

        const QStringList pages = PdfPageTexts(path);
        const int count = static_cast<int>(pages.size());
        // Two independent readings of the PDF must agree: its page count field and the number of
        // page texts.
        QCOMPARE(test::PdfInfoField(path, QStringLiteral("Pages")).toInt(), count);
        QVERIFY2(count >= minPages && count <= maxPages, qPrintable(QString::number(count)));

        const QString date = PageRenderer::dateText(QDate::currentDate());
        QList<int> printed;
        int rowsOnFirstPage = 0;
        for (int i = 0; i < count; ++i) {
            const QString page = pages[i];
            const QString footer = PageRenderer::pageText(i + 1, count);
            const auto title = page.indexOf(kTitle);
            const auto header = page.indexOf(QStringLiteral("价格(元/市斤)"));
            const auto pageText = Squeezed(page).indexOf(Squeezed(footer));
            QVERIFY2(title >= 0, qPrintable(page));
            // indexOf gives -1 for a missing text, and the title is already known to be at 0 or
            // later, so this also catches a missing header.
            QVERIFY2(header > title, qPrintable(page));
            QCOMPARE(page.count(QStringLiteral("价格(元/市斤)")), 4);
            // Counted after the title only, since the title itself contains 水分 and would make it
            // five.
            QCOMPARE(Squeezed(page.mid(title + kTitle.size())).count(QStringLiteral("水分")), 4);
            QVERIFY2(pageText >= 0, qPrintable(footer + u'\n' + page));
            QVERIFY2(page.contains(date), qPrintable(page));
            const QList<int> rows = RowsOnPage(page);
            // A table with only its header has no rows, and first() and last() must not be called
            // on an empty list.
            if (!rows.isEmpty()) {
                QVERIFY(page.indexOf(RowMarker(rows.first(), 0)) > header);
                // The last date on the page is taken as the footer's, so the last row has to come
                // before it.
                QVERIFY(page.lastIndexOf(RowMarker(rows.last(), 0)) < page.lastIndexOf(date));
            }
            // Page one sets the measure for the full pages after it. The last page is left out
            // because it may be partly filled.
            if (i == 0)
                rowsOnFirstPage = static_cast<int>(rows.size());
            else if (i < count - 1)
                QCOMPARE(rows.size(), rowsOnFirstPage);  // equal rows fill every full page
            printed << rows;
        }
        // Rows count from 1. A row lost, printed twice or out of order makes the two lists differ.
        QList<int> expected;
        for (int r = 1; r <= dataRows; ++r)
            expected << r;
        QCOMPARE(printed, expected);
        // Division rounded up: 200 rows at 45 a page would give 244 / 45 = 5 pages. Asking for
        // more than one page first also avoids dividing by zero when no data rows were printed.
        if (count > 1)  // no page more than needed
            QCOMPARE(count, (dataRows + rowsOnFirstPage - 1) / rowsOnFirstPage);
    }

    void headerOnlyTableIsPageOneOfOne() {
        PriceListGrid grid;
        FillPriceGrid(grid, 0);
        const TextTable table = titled(grid);
        const QStringList pages = PdfPageTexts(render(table, QStringLiteral("header.pdf")));
        QCOMPARE(pages.size(), 1);
        // The footer is spelled out here, whereas pages() takes it from PageRenderer::pageText and
        // would not notice changed wording.
        QVERIFY2(Squeezed(pages[0]).contains(QStringLiteral("第1页/共1页")), qPrintable(pages[0]));
    }

    // Month and day are written without a leading zero, each on its own: 10 keeps both digits
    // while the day beside it stays a single 1.
    void dateText_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("single digits") << QDate(2024, 5, 3) << QStringLiteral("2024-5-3");
        QTest::newRow("two digits") << QDate(2025, 12, 31) << QStringLiteral("2025-12-31");
        QTest::newRow("month ten") << QDate(2026, 10, 1) << QStringLiteral("2026-10-1");
    }
    void dateText() {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        PriceListGrid grid;
        FillPriceGrid(grid, 3);
        const TextTable table = test::UntitledTable(grid);
        const QString path = dir_.filePath(QStringLiteral("date.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        test::SetUpPdfPrinter(printer, path);
        // The renderer is used directly so that a fixed date can be passed in.
        const PageRenderer renderer(table, DefaultPrintMargins(), PaperSizeMm(printer), date);
        QPainter painter(&printer);
        renderer.paintPage(painter, 0);
        // Ending the painter completes the PDF; before that the file cannot be read back.
        QVERIFY(painter.end());
        const QStringList pages = PdfPageTexts(path);
        QCOMPARE(pages.size(), 1);
        // White space or the end of the text must stand on both sides, so that 2024-5-3 is not
        // found inside 2024-5-30.
        QVERIFY2(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(text))
                     .match(pages[0])
                     .hasMatch(),
                 qPrintable(pages[0]));
    }

    // A table wider than the paper shrinks to fit: every column is printed.
    void wideTableFitsThePaperWidth() {
        PriceListGrid grid;
        FillPriceGrid(grid, 2);
        grid.setColumnCount(16);
        // Only row 1 gets markers in the added columns; one row is enough to show whether a column
        // reached the paper.
        for (int c = 8; c < 16; ++c)
            grid.SetCellText(1, c, ToGbk(RowMarker(1, c)));
        const TextTable table = test::UntitledTable(grid);
        const QStringList pages = PdfPageTexts(render(table, QStringLiteral("wide.pdf")));
        QCOMPARE(pages.size(), 1);
        for (int c = 8; c < 16; ++c)
            QVERIFY2(pages[0].contains(RowMarker(1, c)), qPrintable(pages[0]));
    }

    // Larger margins leave room for fewer rows: the margins are applied.
    void marginsChangeTheLayout() {
        PriceListGrid grid;
        FillPriceGrid(grid, 60);
        const TextTable table = test::UntitledTable(grid);
        QPrinter printer(QPrinter::HighResolution);
        // This printer only supplies the paper size for the two layouts; nothing is painted on it.
        test::SetUpPdfPrinter(printer, dir_.filePath(QStringLiteral("unused.pdf")));
        const PageRenderer normal(table, DefaultPrintMargins(), PaperSizeMm(printer));
        PrintMargins wide = DefaultPrintMargins();
        // 999 is the largest value ClampedMargins lets through, so the clamping does not alter it.
        wide.top = 999;
        wide.bottom = 999;
        const PageRenderer narrow(table, wide, PaperSizeMm(printer));
        QVERIFY(narrow.lastRow(0) < normal.lastRow(0));
        QVERIFY(narrow.pageCount() > normal.pageCount());

        const QStringList pages = PdfPageTexts(render(table, QStringLiteral("margins.pdf"), wide));
        QCOMPARE(pages.size(), narrow.pageCount());
        // Data rows count from 1, so the number of the last row on page one is also how many rows
        // that page holds.
        QCOMPARE(RowsOnPage(pages[0]).size(), narrow.lastRow(0));
    }

    // The preview paints again whenever it wants: the same document each time.
    void renderingTwiceGivesTheSamePages() {
        PriceListGrid grid;
        FillPriceGrid(grid, 80);
        const TextTable table = titled(grid);
        const QStringList first = PdfPageTexts(render(table, QStringLiteral("first.pdf")));
        const QStringList second = PdfPageTexts(render(table, QStringLiteral("second.pdf")));
        // With a single page the comparison would say nothing about where the pages break.
        QVERIFY(first.size() > 1);
        QCOMPARE(second, first);
    }

    void chineseFontsAreEmbedded() {
        PriceListGrid grid;
        FillPriceGrid(grid, 20);
        const TextTable table = titled(grid);
        const QString fonts = test::PdfFonts(render(table, QStringLiteral("fonts.pdf")));
        // The first two lines of the listing are its headings and the dashes below them.
        const QStringList lines = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);  // the table
        // Without this check an empty listing would pass, as the loop would have nothing to look
        // at.
        QVERIFY2(!lines.isEmpty(), qPrintable(fonts));
        for (const QString& line : lines) {
            // name, type (one or two words), encoding, emb, sub, uni, object, id
            const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
            QVERIFY2(columns.size() >= 7, qPrintable(line));
            // Counted from the end because the type may be one or two words. With nine columns
            // this is index 4, followed by sub, uni and the two numbers of the object.
            QCOMPARE(columns[columns.size() - 5], QStringLiteral("yes"));  // emb
        }
    }

    // Each field is held to 0 to 999 on its own: -5 becomes 0, 5000 becomes 999, and both limits
    // and the 50 stay as they are.
    void clampedMargins() {
        PrintMargins m{-5, 1000, 0, 999, 5000, -1, 50};
        const PrintMargins c = ClampedMargins(m);
        QCOMPARE(c.top, 0);
        QCOMPARE(c.bottom, 999);
        QCOMPARE(c.left, 0);
        QCOMPARE(c.right, 999);
        QCOMPARE(c.header, 999);
        QCOMPARE(c.footer, 0);
        QCOMPARE(c.titleGap, 50);
    }
};

// The moc file has to be included after the class, because Q_OBJECT is used in a .cpp file.
QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
