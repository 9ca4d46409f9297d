// The slips' font: its faces (黑体 before the Song faces for a heading), its size rounded to
// whole pixels of at least one, and its weight.
#include <QFont>
#include <QTest>

#include "ui/documents/paper_font.hpp"
#include "ui/platform/fonts.hpp"

using namespace velmora;

// Runs SlipFont over a table of requests. Each slipFont_data row gives a size, the two flags and
// the expected result, and slipFont builds the font once and compares families, pixel size and
// bold. The expected families come from PaperBodyFamilies and PaperHeadingFamilies, so the rows
// pin which list is picked, not what the lists hold.
class PaperFontTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void slipFont_data() {
        QTest::addColumn<double>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("heading");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QStringList>("families");
        QTest::newRow("text") << 36.0 << false << false << 36 << PaperBodyFamilies();
        QTest::newRow("bold text") << 38.0 << true << false << 38 << PaperBodyFamilies();
        QTest::newRow("heading") << 64.0 << true << true << 64 << PaperHeadingFamilies();
        // 33.5 is exact in binary, so this row tests a true tie: 34, not 33.
        QTest::newRow("a half rounds up") << 33.5 << false << false << 34 << PaperBodyFamilies();
        QTest::newRow("less than a half rounds down")
            << 41.4 << true << false << 41 << PaperBodyFamilies();
        // Plain rounding would turn 0.2 into 0, which QFont does not accept as a pixel size.
        QTest::newRow("never below one pixel")
            << 0.2 << false << true << 1 << PaperHeadingFamilies();
    }
    void slipFont() {
        QFETCH(double, pixelSize);
        QFETCH(bool, bold);
        QFETCH(bool, heading);
        QFETCH(int, pixels);
        QFETCH(QStringList, families);
        const QFont font = SlipFont(pixelSize, bold, heading);
        QCOMPARE(font.families(), families);
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(font.bold(), bold);
    }
};

QTEST_MAIN(PaperFontTest)
#include "paper_font_test.moc"
