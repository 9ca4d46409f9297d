// Which cell texts become numbers (and with which number format), and how wide a text is.
#include <QTest>

#include "ui/export/workbook_cells.hpp"

using namespace velmora;

// Checks the text helpers behind the workbook's cells against tables of examples. Qt Test calls a
// slot ending in _data first, then runs the slot of the same name once per row, and QFETCH picks
// up that row's columns. The accepted rows set the decimal count that numberFormatFor then turns
// into a format, so "1.1750" reads as 1.175 with 4 decimals and "0.0000" brings its last zero
// back.
class WorkbookCellsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void readPlainDecimal_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::newRow("moisture") << QByteArray("14.0") << true << 14.0 << 1;
        QTest::newRow("price") << QByteArray("1.1750") << true << 1.175 << 4;
        QTest::newRow("negative price") << QByteArray("-0.0059") << true << -0.0059 << 4;
        QTest::newRow("whole") << QByteArray("100") << true << 100.0 << 0;
        QTest::newRow("zero") << QByteArray("0") << true << 0.0 << 0;
        QTest::newRow("zero point five") << QByteArray("0.5") << true << 0.5 << 1;
        // Digits are counted on both sides of the point: 10 + 5 = 15 passes here, while the 10 + 6
        // = 16 below is refused.
        QTest::newRow("15 significant digits")
            << QByteArray("1234567890.12345") << true << 1234567890.12345 << 5;
        // Zeros ahead of the first non-zero digit do not count towards the limit: this text has 15
        // decimals but one significant digit.
        QTest::newRow("tiny") << QByteArray("0.000000000000001") << true << 1e-15 << 15;
        QTest::newRow("16 significant digits")
            << QByteArray("1234567890.123456") << false << 0.0 << 0;
        // From here on the texts are refused. Their 0.0 and 0 are fillers that the test does not
        // compare.
        QTest::newRow("empty") << QByteArray("") << false << 0.0 << 0;
        QTest::newRow("minus only") << QByteArray("-") << false << 0.0 << 0;
        QTest::newRow("point at end") << QByteArray("1.") << false << 0.0 << 0;
        QTest::newRow("point first") << QByteArray(".5") << false << 0.0 << 0;
        QTest::newRow("plus sign") << QByteArray("+5") << false << 0.0 << 0;
        QTest::newRow("exponent") << QByteArray("1e5") << false << 0.0 << 0;
        QTest::newRow("leading space") << QByteArray(" 14.0") << false << 0.0 << 0;
        QTest::newRow("trailing space") << QByteArray("14.0 ") << false << 0.0 << 0;
        QTest::newRow("grouped") << QByteArray("1,234") << false << 0.0 << 0;
        // A zero may stand before the point, as in "0.5" above, but not ahead of further digits.
        QTest::newRow("leading zero") << QByteArray("007") << false << 0.0 << 0;
        QTest::newRow("negative zero") << QByteArray("-0.0") << false << 0.0 << 0;
        QTest::newRow("two points") << QByteArray("1.2.3") << false << 0.0 << 0;
        QTest::newRow("header") << QByteArray("水　分") << false << 0.0 << 0;
        QTest::newRow("full-width digits") << QByteArray("１４") << false << 0.0 << 0;
    }
    void readPlainDecimal() {
        QFETCH(QByteArray, text);
        QFETCH(bool, number);
        QFETCH(double, value);
        QFETCH(int, decimals);
        // The view borrows the bytes of `text`, which stays alive until the slot returns.
        const auto read = ReadPlainDecimal(std::string_view(text.constData(), text.size()));
        QCOMPARE(read.has_value(), number);
        // A mismatch in the QCOMPARE above leaves the slot, so `read` holds a value whenever this
        // branch is entered.
        if (number) {
            QCOMPARE(read->value, value);
            QCOMPARE(read->decimals, decimals);
        }
    }

    void numberFormatFor() {
        QCOMPARE(NumberFormatFor(0), std::string("0"));
        QCOMPARE(NumberFormatFor(1), std::string("0.0"));
        QCOMPARE(NumberFormatFor(4), std::string("0.0000"));
    }

    void textDisplayWidth_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("empty") << QByteArray("") << 0;
        QTest::newRow("number") << QByteArray("14.0") << 4;
        // Three wide characters of 2 columns, the ideographic space among them, give 6.
        QTest::newRow("header with ideographic space") << QByteArray("水　分") << 6;
        // Five ideographs at 2 plus the ASCII "(", "/" and ")" at 1 give 13.
        QTest::newRow("price header") << QByteArray("价格(元/市斤)") << 13;
        QTest::newRow("full-width letter") << QByteArray("ａ") << 2;
        QTest::newRow("accented letter") << QByteArray("é") << 1;
        QTest::newRow("supplementary ideograph") << QByteArray("\xF0\xA0\x80\x80") << 2;
        // A lead byte without its continuation bytes still takes one column: 1 for "a" and 1 for
        // the stray byte.
        QTest::newRow("cut-off sequence") << QByteArray("a\xE6") << 2;
    }
    void textDisplayWidth() {
        QFETCH(QByteArray, text);
        QFETCH(int, width);
        QCOMPARE(TextDisplayWidth(std::string_view(text.constData(), text.size())), width);
    }
};

QTEST_GUILESS_MAIN(WorkbookCellsTest)
#include "workbook_cells_test.moc"
