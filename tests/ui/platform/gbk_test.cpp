// The one place where texts change encoding, and what it does with texts that are not GBK.
//
// Qt 6 converts GBK through ICU where Qt is built with it (Debian), Qt 5.15 (the legacy Windows
// program) through its own GBK codec, and a Qt without a codec through the system (iconv, code
// page 936). Left to themselves they differ on bytes and characters outside GBK: ICU reads 0x80
// as "€" and 0xFF as U+F8F5 and keeps the byte after a broken pair, Qt 5 reads both as U+FFFD and
// drops that byte; Qt 5 drops a character it cannot write where ICU writes "?", and its codec,
// GB18030's two-byte half, writes some that code page 936 has not (U+4DAE as FE 9F). The tables
// below are the one behaviour every build has.
#include <QTest>

#include "ui/platform/gbk.hpp"

using namespace velmora;

namespace {

QByteArray Bytes(const GbkText& text) {
    return QByteArray(text.bytes().data(), static_cast<qsizetype>(text.bytes().size()));
}

GbkText Gbk(const QByteArray& bytes) {
    return GbkText(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString Replacement() {
    return QString(QChar(0xFFFD));
}

}  // namespace

class GbkTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QVERIFY(GbkAvailable()); }

    // Texts that GBK holds go there and back unchanged, through QString and through UTF-8.
    void roundTrip_data() {
        QTest::addColumn<QString>("unicode");
        QTest::addColumn<QByteArray>("gbk");
        QTest::newRow("ascii") << QStringLiteral("14.0") << QByteArray("14.0");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("moisture header")
            << QStringLiteral("水　分") << QByteArray("\xCB\xAE\xA1\xA1\xB7\xD6");
        QTest::newRow("full-width digits")
            << QStringLiteral("１２．５") << QByteArray("\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5");
        QTest::newRow("payment") << QStringLiteral("2,164.35元") << QByteArray("2,164.35\xD4\xAA");
        QTest::newRow("title") << QStringLiteral("玉米 (2等) ")
                               << QByteArray("\xD3\xF1\xC3\xD7 (2\xB5\xC8) ");
        QTest::newRow("pinyin letters")
            << QStringLiteral("āéü") << QByteArray("\xA8\xA1\xA8\xA6\xA8\xB9");
        QTest::newRow("seller's surname") << QStringLiteral("刘") << QByteArray("\xC1\xF5");
    }
    void roundTrip() {
        QFETCH(QString, unicode);
        QFETCH(QByteArray, gbk);
        const GbkText bytes = ToGbk(unicode);
        QCOMPARE(Bytes(bytes), gbk);
        QCOMPARE(FromGbk(bytes), unicode);
        QCOMPARE(FromUtf8(GbkToUtf8(bytes)), unicode);
    }

    // Reading GBK: a byte that begins no pair of GBK (lead 0x81..0xFE, trail 0x40..0xFE but
    // 0x7F) is one U+FFFD, and the next byte is read afresh.
    void fromBytesOutsideGbk_data() {
        QTest::addColumn<QByteArray>("gbk");
        QTest::addColumn<QString>("unicode");
        const QString r = Replacement();
        QTest::newRow("0x80 alone") << QByteArray("\x80") << r;
        QTest::newRow("0xFF alone") << QByteArray("\xFF") << r;
        QTest::newRow("lead before a blank") << QByteArray("\x81 b") << r + QStringLiteral(" b");
        QTest::newRow("lead before 0x7F") << QByteArray(
                                                 "\x81\x7F"
                                                 "c")
                                          << r + QChar(0x7F) + QStringLiteral("c");
        QTest::newRow("lead at the end") << QByteArray("a\x81") << QStringLiteral("a") + r;
        QTest::newRow("lead before 0xFF") << QByteArray("\xA3\xFF") << r + r;
        QTest::newRow("0x80 between pairs")
            << QByteArray("\xA1\xA1\x80\xA1\xA1")
            << QStringLiteral("\u3000") + r + QStringLiteral("\u3000");
        QTest::newRow("four-byte GB18030")
            << QByteArray("\x81\x30\x81\x30") << r + QStringLiteral("0") + r + QStringLiteral("0");
        QTest::newRow("GBK after a broken byte")
            << QByteArray("\xFF\xCB\xAE\xB7\xD6") << r + QStringLiteral("水分");
    }
    void fromBytesOutsideGbk() {
        QFETCH(QByteArray, gbk);
        QFETCH(QString, unicode);
        QCOMPARE(FromGbk(Gbk(gbk)), unicode);
        QCOMPARE(FromUtf8(GbkToUtf8(Gbk(gbk))), unicode);
    }

    // Writing GBK: a character that GBK does not hold is one "?", its neighbours kept.
    void toGbkOfCharactersOutsideGbk_data() {
        QTest::addColumn<QString>("unicode");
        QTest::addColumn<QByteArray>("gbk");
        QTest::newRow("刘䶮 (U+4DAE)") << QStringLiteral("刘䶮") << QByteArray("\xC1\xF5?");
        QTest::newRow("between GBK") << QStringLiteral("水ő分") << QByteArray("\xCB\xAE?\xB7\xD6");
        QTest::newRow("beyond U+FFFF") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
        QTest::newRow("lone high surrogate")
            << QString(QChar(0xD800)) + QStringLiteral("x") << QByteArray("?x");
        QTest::newRow("lone low surrogate")
            << QStringLiteral("x") + QChar(0xDC00) << QByteArray("x?");
        QTest::newRow("euro sign") << QStringLiteral("€5") << QByteArray("?5");
        QTest::newRow("U+F8F5") << QString(QChar(0xF8F5)) << QByteArray("?");
    }
    void toGbkOfCharactersOutsideGbk() {
        QFETCH(QString, unicode);
        QFETCH(QByteArray, gbk);
        QCOMPARE(Bytes(ToGbk(unicode)), gbk);
    }

    // UTF-8 and QString, both ways, for any text: nothing of a name outside GBK is lost.
    void utf8_data() {
        QTest::addColumn<QString>("unicode");
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("ascii") << QStringLiteral("2026-000123") << QByteArray("2026-000123");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("刘䶮") << QStringLiteral("刘䶮") << QByteArray("\xE5\x88\x98\xE4\xB6\xAE");
        QTest::newRow("beyond U+FFFF")
            << QStringLiteral("\U0001F600") << QByteArray("\xF0\x9F\x98\x80");
    }
    void utf8() {
        QFETCH(QString, unicode);
        QFETCH(QByteArray, utf8);
        const std::string bytes = ToUtf8(unicode);
        QCOMPARE(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), utf8);
        QCOMPARE(FromUtf8(bytes), unicode);
    }
};

QTEST_GUILESS_MAIN(GbkTest)
#include "gbk_test.moc"
