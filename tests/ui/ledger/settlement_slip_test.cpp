// The settlement slip: what it says, and one whole page on each paper a buying point uses,
// printed to a PDF file and read back.
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "tests/ui/ledger/ledger_fixture.hpp"
#include "tests/ui/printing/print_test_support.hpp"
#include "ui/ledger/settlement_slip.hpp"
#include "ui/printing/pdf_file.hpp"

using namespace velmora;

namespace {

// Builds one sample lot whose payment text varies and checks its settlement slip twice, first as
// values and then as print. The content test compares what MakeSlipContent returns, looking up
// labelled fields through FieldValue. The paper test wraps the same kind of content in a
// SlipDocument, prints it to a PDF in a temporary folder and reads page count, page size and text
// back. QtTest runs each test once for each row of its _data function.
ledger::LotRecord Lot(const char* payment) {
    ledger::LotRecord lot;
    // Assigns only the LotEntry part of the record; the fields set below belong to the lot as
    // recorded.
    static_cast<ledger::LotEntry&>(lot) =
        test::SampleLot(QDate(2026, 12, 16), "10:30:05", "12500", "350", payment);
    lot.number = "2026-000123";
    lot.seller = "李四";
    // The weights agree: 12500 - 350 = 12150, and 12150 - 547 = 11603. Nothing here computes them,
    // so changing one means changing the others by hand.
    lot.deduction = "547";
    lot.netAfter = "11603";
    return lot;
}

// Takes the first field with this caption, wherever it stands. The "(none)" result makes an absent
// field read differently from an empty one in a failure message.
QString FieldValue(const SlipContent& slip, const QString& caption) {
    for (const SlipField& field : slip.fields)
        if (field.caption == caption)
            return field.value;
    return QStringLiteral("(none)");
}

}  // namespace

class SettlementSlipTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void content_data() {
        QTest::addColumn<QString>("payment");
        QTest::addColumn<bool>("reprint");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("first print") << "27142.50" << false << "27,142.50 元"
                                     << "人民币 贰万柒仟壹佰肆拾贰元伍角整";
        // Covers zeros inside the amount: the empty hundreds and tens give a single 零, the empty 角
        // gives another before 柒分, and an amount ending in 分 takes no closing 整.
        QTest::newRow("reprint") << "1005.07" << true << "1,005.07 元"
                                 << "人民币 壹仟零伍元零柒分";
        // Text that is not a number passes unchanged into the figure, while the words give way to
        // a fixed notice.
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
        // valid throughout both calls.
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
        QTest::addColumn<int>("paper");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        QTest::newRow("A4") << static_cast<int>(SlipPaper::A4) << 210.0 << 297.0;
        QTest::newRow("A5") << static_cast<int>(SlipPaper::A5) << 148.0 << 210.0;
        QTest::newRow("continuous")
            << static_cast<int>(SlipPaper::Continuous241x140) << 241.0 << 140.0;
        QTest::newRow("receipt") << static_cast<int>(SlipPaper::Receipt80) << 80.0 << 200.0;
    }
    void onEachPaper() {
        QFETCH(int, paper);
        QFETCH(double, widthMm);
        QFETCH(double, heightMm);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("slip.pdf"));
        // Declared before the slip, so it is destroyed after the document that was given its
        // address.
        QWidget window;
        const SlipDocument slip(MakeSlipContent(Lot("27142.50"), true), &window);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(SlipPageSize(static_cast<SlipPaper>(paper)));
        PreparePrinter(printer);
        QCOMPARE(PrintToPdfFile(slip, printer, DefaultPrintMargins()), PrintOutcome::Printed);

        QCOMPARE(test::PdfInfoField(path, QStringLiteral("Pages")), QStringLiteral("1"));
        const QStringList size =
            test::PdfInfoField(path, QStringLiteral("Page size")).split(QLatin1Char(' '));
        QVERIFY2(size.size() >= 3, qPrintable(size.join(u' ')));
        // Millimetres become points at 72 to 25.4 mm: A4's 210 mm is about 595.3. The tolerance of
        // 1.5 points is roughly half a millimetre, so a page turned on its side fails.
        QVERIFY(qAbs(size[0].toDouble() - widthMm * 72 / 25.4) < 1.5);
        QVERIFY(qAbs(size[2].toDouble() - heightMm * 72 / 25.4) < 1.5);

        const QStringList pages = test::PdfPageTexts(path);
        QCOMPARE(pages.size(), 1);
        QString text = pages.first();
        // Extracted text may have spaces between its pieces, so they are dropped and the expected
        // strings are written without them, date and time run together. Line breaks stay, so each
        // string must come out on one line.
        text.remove(QLatin1Char(' '));
        for (const char* expected : {"粮食收购结算单（补打）", "2026-000123", "2026-12-1610:30:05",
                                     "李四", "12500公斤", "11603公斤", "27,142.50元",
                                     "贰万柒仟壹佰肆拾贰元伍角整", "收购员签字", "售粮人签字"}) {
            QVERIFY2(text.contains(QString::fromUtf8(expected)),
                     qPrintable(QString::fromUtf8(expected) + QStringLiteral(" not in:\n") + text));
        }
        // Reached only when every check above passed, and it must run before the temporary folder
        // deletes the PDF.
        test::KeepSample(
            path, QStringLiteral("slip-%1.pdf").arg(QString::fromUtf8(QTest::currentDataTag())));
    }
};

QTEST_MAIN(SettlementSlipTest)
#include "settlement_slip_test.moc"
