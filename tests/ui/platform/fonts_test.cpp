// The substitutes of the design's font faces, in the order tried: the Windows faces first (a
// Windows whose display language is not Chinese knows only their English names, and may lack
// SimHei and KaiTi), a face every Windows has before Qt's own fall-back, the Debian font last.
#include <QFont>
#include <QFontInfo>
#include <QTest>

#include "ui/platform/fonts.hpp"

using namespace velmora;

class FontsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void substitutes_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QStringList>("substitutes");
        QTest::newRow("楷体_GB2312 (Windows XP only)")
            << QStringLiteral("楷体_GB2312")
            << QStringList{"KaiTi", "楷体", "STKaiti", "SimSun", "AR PL UKai CN"};
        QTest::newRow("黑体") << QStringLiteral("黑体")
                              << QStringList{"SimHei", "Microsoft YaHei", "WenQuanYi Zen Hei"};
        QTest::newRow("宋体") << QStringLiteral("宋体")
                              << QStringList{"SimSun", "NSimSun", "AR PL UMing CN"};
        QTest::newRow("a face the designs do not name") << QStringLiteral("仿宋") << QStringList();
        QTest::newRow("an English name is not a design face")
            << QStringLiteral("SimSun") << QStringList();
    }
    void substitutes() {
        QFETCH(QString, face);
        QFETCH(QStringList, substitutes);
        QCOMPARE(FontSubstitutes(face), substitutes);
    }

    // The papers' faces, in the order tried: the Windows face under its Chinese and its English
    // name, then the Debian fonts; a heading's sans-serif face before the body's.
    void paperFamilies_data() {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QStringList>("expected");
        const QStringList body{"宋体", "SimSun", "AR PL UMing CN", "WenQuanYi Zen Hei",
                               "Noto Sans CJK SC"};
        QTest::newRow("a paper's text") << PaperBodyFamilies() << body;
        QTest::newRow("a paper's heading")
            << PaperHeadingFamilies() << QStringList{"黑体", "SimHei"} + body;
        QTest::newRow("behind a table title's face")
            << TitleFallbackFamilies()
            << QStringList{"SimHei",           "Microsoft YaHei",    "WenQuanYi Zen Hei",
                           "Noto Sans CJK SC", "Source Han Sans SC", "Droid Sans Fallback"};
    }
    void paperFamilies() {
        QFETCH(QStringList, families);
        QFETCH(QStringList, expected);
        QCOMPARE(families, expected);
    }

    // Installed as Qt's substitutes, in the same order, once however often start-up runs.
    void installedForQt_data() {
        QTest::addColumn<QString>("face");
        for (const QString& face : DesignFontFaces())
            QTest::newRow(qPrintable(face)) << face;
    }
    void installedForQt() {
        QFETCH(QString, face);
        QFont::insertSubstitution(face, QStringLiteral("Left Over From Before"));
        InstallFontSubstitutes();
        InstallFontSubstitutes();
        QStringList expected;  // Qt keeps family names in lower case
        for (const QString& substitute : FontSubstitutes(face))
            expected << substitute.toLower();
        QCOMPARE(QFont::substitutes(face), expected);
        // Qt reaches an installed face through the list (here the Debian one).
        QVERIFY(FontSubstitutes(face).contains(QFontInfo(QFont(face, 12)).family()));
    }
};

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
