#include <QTest>

#include "ui/platform/gbk.hpp"

using namespace velmora;

class GbkTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void roundTrip_data() {
        QTest::addColumn<QString>("unicode");
        QTest::addColumn<QByteArray>("gbk");
        QTest::newRow("ascii") << QStringLiteral("14.0") << QByteArray("14.0");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("moisture header")
            << QStringLiteral("水　分") << QByteArray("\xCB\xAE\xA1\xA1\xB7\xD6");
        QTest::newRow("full-width digits")
            << QStringLiteral("１２．５") << QByteArray("\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5");
    }
    void roundTrip() {
        QFETCH(QString, unicode);
        QFETCH(QByteArray, gbk);
        QVERIFY(GbkAvailable());
        const std::string bytes = ToGbk(unicode);
        QCOMPARE(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), gbk);
        QCOMPARE(FromGbk(bytes), unicode);
        QCOMPARE(QString::fromStdString(GbkToUtf8(bytes)), unicode);
    }
};

QTEST_GUILESS_MAIN(GbkTest)
#include "gbk_test.moc"
