// The posted notice printed to a PDF file and read back: the rule's name, its steps or bands,
// the standard values and, with grading on, the grade tables and the price of a grade.
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include "tests/ui/printing/print_test_support.hpp"
#include "ui/documents/posted_notice.hpp"
#include "ui/printing/pdf_file.hpp"

using namespace velmora;

// Prints the notice for three rule settings and searches the text of the resulting PDF. Each data
// row names a rule kind, the grading switch, phrases that must appear and phrases that must not;
// the test builds the settings, prints them through PrintToPdfFile and reads the pages back, with
// Solid applied to both sides of the search. The unsaid phrases show that parts belonging to
// another rule or to grading stay off the sheet.
Q_DECLARE_METATYPE(velmora::RuleKind)

namespace {

// The text without any blank: pdftotext breaks lines and spaces table columns its own way.
QString Solid(QString text) {
    // The expected phrase has to pass through here as well as the printed text: "玉米 14% 1%" is
    // searched for as "玉米14%1%".
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

}  // namespace

class PostedNoticeTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void theNoticeSaysTheRuleInForce_data() {
        QTest::addColumn<RuleKind>("kind");
        QTest::addColumn<bool>("grading");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QStringList>("unsaid");
        QTest::newRow("2024 with grading")
            << RuleKind::National2024 << true
            << QStringList{QStringLiteral("收购质量标准及增扣量公示"),
                           QStringLiteral("执行规则：国家标准 2024（国粮标〔2024〕198号）"),
                           QStringLiteral("每高 0.5 个百分点扣量 0.65%"),
                           QStringLiteral("低于标准满 2.5 个百分点及以上 增量 3.25%"),
                           QStringLiteral("高于标准满 0.9 个百分点 扣量 0.9%"),
                           QStringLiteral("玉米 14% 1%"),
                           QStringLiteral("小麦 容重（g/L） ≥ 790 ≥ 770 ≥ 750 ≥ 730 ≥ 710"),
                           QStringLiteral("GB 1351-2008"),
                           QStringLiteral("每高一等每公斤加价 0.04 元"),
                           QStringLiteral("等外粮不收购")}
            << QStringList{QStringLiteral("水分超过")};
        // Grading is off here, so 定等 and the GB 1351-2008 reference that the graded row demands
        // must both be gone.
        QTest::newRow("2010 without grading")
            << RuleKind::National2010 << false
            << QStringList{QStringLiteral("国家标准 2010（国粮发〔2010〕178号）"),
                           QStringLiteral("每高 0.5 个百分点扣量 1%，每低 0.5 个百分点增量 0.75%"),
                           QStringLiteral("高于标准满 1.5 个百分点 扣量 3%"),
                           QStringLiteral("每高 0.5 个百分点扣量 1.5%")}
            << QStringList{QStringLiteral("定等"), QStringLiteral("GB 1351-2008")};
        QTest::newRow("station") << RuleKind::Station << false
                                 << QStringList{QStringLiteral("执行规则：本站规则"),
                                                QStringLiteral(
                                                    "水分 20%–30%：每超 1 个百分点扣量 1.2%"),
                                                QStringLiteral("20%–30% 1 : 1.2"),
                                                QStringLiteral("水分超过 35% 不收购")}
                                 << QStringList{QStringLiteral("水分增扣量对照")};
    }
    void theNoticeSaysTheRuleInForce() {
        QFETCH(RuleKind, kind);
        QFETCH(bool, grading);
        QFETCH(QStringList, said);
        QFETCH(QStringList, unsaid);
        RuleSettings settings = DefaultRuleSettings();
        settings.rules.kind = kind;
        // Set for each row, whatever its kind; front() needs at least one station table, so the
        // default settings must bring one.
        settings.rules.station = settings.stationTables.front();
        settings.grading.enabled = grading;

        QWidget window;
        window.setWindowTitle(QStringLiteral("扣量规则"));
        const PostedNoticeDocument notice(settings, &window);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("公示.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        test::SetUpPdfPrinter(printer, path);
        QCOMPARE(PrintToPdfFile(notice, printer, DefaultPrintMargins()), PrintOutcome::Printed);
        const QStringList pages = test::PdfPageTexts(path);
        QVERIFY(!pages.isEmpty());
        // Checked page by page, because once the pages are joined an empty one would no longer
        // show.
        for (const QString& page : pages)
            QVERIFY2(!page.trimmed().isEmpty(), "a page of the notice is blank");
        // Joining without a separator lets a phrase cut by a page break still be found. It also
        // makes neighbouring words touch, so an unsaid phrase must be one that adjacent texts
        // cannot form by accident.
        const QString text = Solid(pages.join(QString()));
        for (const QString& words : said)
            QVERIFY2(text.contains(Solid(words)), qPrintable(words + QStringLiteral(" in\n") +
                                                             pages.join(QStringLiteral("\f"))));
        for (const QString& words : unsaid)
            QVERIFY2(!text.contains(Solid(words)), qPrintable(words));
        // The row's tag becomes the file name, with blanks replaced: "2024 with grading" gives
        // posted_notice_2024_with_grading.pdf.
        test::KeepSample(path, QStringLiteral("posted_notice_%1.pdf")
                                   .arg(QString::fromLatin1(QTest::currentDataTag())
                                            .replace(QLatin1Char(' '), QLatin1Char('_'))));
    }
};

QTEST_MAIN(PostedNoticeTest)
#include "posted_notice_test.moc"
