// The stream cipher and the nine enciphered texts.
#include <QTest>

#include <string>

#include "ui/calculator/cipher.hpp"
#include "ui/platform/gbk.hpp"

using namespace velmora;

namespace {

// Copies the bytes, so the result stays valid after a temporary vector from Decipher is gone. The
// length is passed explicitly, which keeps zero bytes that a C string would stop at.
QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// Only a view: the array must outlive the span and stay unchanged while it is used, so callers
// pass named locals.
std::span<const std::uint8_t> Span(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

}  // namespace

// The cipher is first checked against outside vectors, then used on the stored texts, so a failure
// in storedTexts alone points to the blocks, their keys or the GBK conversion.
class CipherTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Published RC4 test vectors.
    void knownVectors_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("enciphered");
        QTest::newRow("Key") << QByteArray("Key") << QByteArray("Plaintext")
                             << QByteArray::fromHex("BBF316E8D940AF0AD3");
        QTest::newRow("Wiki") << QByteArray("Wiki") << QByteArray("pedia")
                              << QByteArray::fromHex("1021BF0420");
        QTest::newRow("Secret") << QByteArray("Secret") << QByteArray("Attack at dawn")
                                << QByteArray::fromHex("45A01F645FC35B383552544B9BF5");
    }
    void knownVectors() {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, enciphered);
        const std::string_view keyText(key.constData(), static_cast<std::size_t>(key.size()));
        // RC4 combines the data with a key stream by exclusive or, so one function works in both
        // directions. With "Key" the stream starts with 0xEB: 'P' (0x50) becomes 0xBB, and 0xBB
        // becomes 0x50 again.
        QCOMPARE(Bytes(Decipher(Span(enciphered), keyText)), plain);
        QCOMPARE(Bytes(Decipher(Span(plain), keyText)), enciphered);
    }

    void emptyBlockAndKey() {
        QVERIFY(Decipher({}, "key").empty());
        const QByteArray block("\x01\x02\x03", 3);
        QCOMPARE(Bytes(Decipher(Span(block), "")), block);
    }

    // Each stored text deciphers with its own key to a GBK text ended by a zero byte, and
    // its plain bytes appear nowhere in the stored block.
    void storedTexts_data() {
        QTest::addColumn<int>("which");
        const char* const names[] = {"window caption", "link address", "link caption",
                                     "rights notice",  "tip line 1",   "tip line 2",
                                     "tip line 3",     "tip line 4",   "tip line 5"};
        // The index is both the row name's position and the MakerText value, so the names need at
        // least kMakerTextCount entries.
        for (int i = 0; i < kMakerTextCount; ++i)
            QTest::newRow(names[i]) << i;
    }
    void storedTexts() {
        QFETCH(int, which);
        const auto text = static_cast<MakerText>(which);
        const std::span<const std::uint8_t> block = EncipheredBlock(text);
        const std::vector<std::uint8_t> plain = Decipher(block, CipherKey(text));
        QVERIFY(!plain.empty());
        QCOMPARE(plain.back(), std::uint8_t{0});

        const GbkText deciphered = DecipherText(text);
        // DecipherText leaves out the closing zero byte that Decipher still returns.
        QCOMPARE(deciphered.size() + 1, plain.size());
        const QString unicode = FromGbk(deciphered);
        QVERIFY(!unicode.isEmpty());
        QVERIFY(!unicode.contains(QChar::ReplacementCharacter));
        // The round trip catches bytes that decode to some character but do not encode back to the
        // same bytes.
        QCOMPARE(ToGbk(unicode), deciphered);

        const QByteArray stored(reinterpret_cast<const char*>(block.data()),
                                static_cast<qsizetype>(block.size()));
        // Looks for the whole text as one run; single bytes that happen to agree do not fail the
        // test.
        QVERIFY(!stored.contains(QByteArray::fromStdString(deciphered.bytes())));
        // No other key deciphers it.
        const MakerText other = static_cast<MakerText>((which + 1) % kMakerTextCount);
        // One other key is tried per row, that of the next text; the remainder pairs the last text
        // with the first.
        QVERIFY(Decipher(block, CipherKey(other)) != plain);
    }

    void contactAddressIsReserved() {
        const QString address = FromGbk(DecipherText(MakerText::LinkAddress));
        QVERIFY(address.endsWith(QStringLiteral("@example.com")));
        QVERIFY(!address.contains(QLatin1Char(' ')));
    }
};

QTEST_GUILESS_MAIN(CipherTest)
#include "cipher_test.moc"
