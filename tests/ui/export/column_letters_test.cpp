// The column letters of a worksheet's cell addresses.
#include <QTest>
#include <cstdint>

#include "ui/export/excel_export.hpp"

using namespace velmora;

// Checks ColumnLetters from two sides. A table pins the letters of chosen numbers, mainly those
// around a carry to one more letter, and asks for an empty string outside 1 to 16384. A loop then
// takes each number in that range and turns its letters back into a number, which covers the
// columns the table leaves out.
class ColumnLettersTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void columnLetters_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("letters");
        QTest::newRow("1") << 1 << "A";
        QTest::newRow("8") << 8 << "H";
        QTest::newRow("26") << 26 << "Z";
        QTest::newRow("27") << 27 << "AA";
        QTest::newRow("52") << 52 << "AZ";
        QTest::newRow("53") << 53 << "BA";
        QTest::newRow("234") << 234 << "HZ";
        QTest::newRow("235") << 235 << "IA";
        QTest::newRow("260") << 260 << "IZ";
        QTest::newRow("261") << 261 << "JA";
        QTest::newRow("702") << 702 << "ZZ";
        QTest::newRow("703") << 703 << "AAA";
        QTest::newRow("728") << 728 << "AAZ";
        QTest::newRow("16384") << 16384 << "XFD";
        QTest::newRow("16385") << 16385 << "";
        QTest::newRow("0") << 0 << "";
        QTest::newRow("-1") << -1 << "";
        QTest::newRow("int min") << int(INT32_MIN) << "";
        QTest::newRow("int max") << int(INT32_MAX) << "";
    }
    void columnLetters() {
        QFETCH(int, n);
        QFETCH(QString, letters);
        QCOMPARE(QString::fromStdString(ColumnLetters(n)), letters);
    }

    // Every column of a worksheet gets letters that read back as its number.
    void columnLettersReadBackForEveryColumn() {
        for (std::int32_t n = 1; n <= 16384; ++n) {
            const std::string letters = ColumnLetters(n);
            std::int32_t value = 0;
            for (char c : letters) {
                if (c < 'A' || c > 'Z') {
                    // No column is numbered -1, so one character outside A to Z fails the
                    // comparison below.
                    value = -1;
                    break;
                }
                // Letters count from 1, with no zero digit: "XFD" gives 24, then 24 * 26 + 6 =
                // 630, then 630 * 26 + 4 = 16384.
                value = value * 26 + (c - 'A' + 1);
            }
            QVERIFY2(!letters.empty() && value == n, qPrintable(QString::number(n)));
        }
    }
};

QTEST_GUILESS_MAIN(ColumnLettersTest)
#include "column_letters_test.moc"
