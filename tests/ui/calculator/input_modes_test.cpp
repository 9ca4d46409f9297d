// The rewriting rules and key filters of the input modes, one row per case.
#include <QTest>

#include "ui/calculator/input_modes.hpp"

using namespace velmora;

// Makes InputMode known to Qt's meta-type system, through which data columns store and fetch their
// values. The macro specialises a template, so it stands at global scope, before the first use as
// a column type.
Q_DECLARE_METATYPE(velmora::InputMode)

class InputModesTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Each expected text is also fed back in by rewrite(), so a new row must give a result that
    // its own mode leaves alone.
    void rewrite_data() {
        QTest::addColumn<InputMode>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rewritten");
        const InputMode whole = InputMode::WholeNumber;
        const InputMode shortWhole = InputMode::ShortWholeNumber;
        const InputMode decimal = InputMode::DecimalNumber;
        QTest::newRow("any: unchanged") << InputMode::AnyText << " 0x1 "
                                        << " 0x1 ";
        // Contrast with the number modes below, where a zero becomes an empty text.
        QTest::newRow("any: zero kept") << InputMode::AnyText << "0"
                                        << "0";
        QTest::newRow("whole: plain") << whole << "1000"
                                      << "1000";
        QTest::newRow("whole: fraction dropped") << whole << "1000.5"
                                                 << "1000";
        // The fraction is cut off towards zero; rounding down would give -8.
        QTest::newRow("whole: negative fraction") << whole << "-7.9"
                                                  << "-7";
        // Blanks in front are skipped and reading ends at the first character that cannot continue
        // the number.
        QTest::newRow("whole: leading blanks") << whole << "  42kg"
                                               << "42";
        // A plus is read here although KeyAccepted refuses it as a key, and it is not written
        // back.
        QTest::newRow("whole: plus sign") << whole << "+5"
                                          << "5";
        QTest::newRow("whole: no number") << whole << "kg"
                                          << "";
        QTest::newRow("whole: empty") << whole << ""
                                      << "";
        // Zero gives the same empty text as no number at all, so the result does not tell the two
        // apart.
        QTest::newRow("whole: zero") << whole << "000"
                                     << "";
        QTest::newRow("whole: minus zero") << whole << "-0"
                                           << "";
        // Only one sign may come before the digits; the second one leaves no number to read.
        QTest::newRow("whole: double sign") << whole << "--5"
                                            << "";
        QTest::newRow("whole: top") << whole << "2147483647"
                                    << "2147483647";
        // One above the 32-bit maximum stays at the limit and does not wrap round to a negative
        // number.
        QTest::newRow("whole: above top") << whole << "2147483648"
                                          << "2147483647";
        QTest::newRow("whole: bottom") << whole << "-2147483648"
                                       << "-2147483648";
        // This value does not fit a 64-bit integer either, so reading into a wider type and
        // limiting afterwards is not enough unless that read also stops at its own limits.
        QTest::newRow("whole: far below") << whole << "-99999999999999999999999"
                                          << "-2147483648";
        QTest::newRow("short: top") << shortWhole << "32767"
                                    << "32767";
        QTest::newRow("short: above top") << shortWhole << "32768"
                                          << "32767";
        // The short mode keeps to the signed 16-bit range, -32768 to 32767, in the same way.
        QTest::newRow("short: below bottom") << shortWhole << "-32769"
                                             << "-32768";
        QTest::newRow("short: 2.9") << shortWhole << "2.9"
                                    << "2";
        QTest::newRow("decimal: 1.0") << decimal << "1.0"
                                      << "1";
        QTest::newRow("decimal: 2.35 stays") << decimal << "2.35"
                                             << "2.35";
        QTest::newRow("decimal: 0.75 stays") << decimal << "0.75"
                                             << "0.75";
        // Six significant digits are kept, not six decimals, and the last one is rounded:
        // 2.3456789 gives 2.34568.
        QTest::newRow("decimal: six digits") << decimal << "2.3456789"
                                             << "2.34568";
        // The nearest single-precision value is about 0.100000001; six digits hide the difference.
        QTest::newRow("decimal: single precision") << decimal << "0.1"
                                                   << "0.1";
        // Single precision has no 16777217 and holds 16777216. The second pass reads 1.67772e+07
        // as 16777200, which is written the same way again.
        QTest::newRow("decimal: 16777217 in single") << decimal << "16777217"
                                                     << "1.67772e+07";
        // The exponent form starts where six digits no longer reach the units: 123456 would still
        // be written plainly, 1234567 is not.
        QTest::newRow("decimal: exponent form") << decimal << "1234567"
                                                << "1.23457e+06";
        // On the small side the exponent form starts below 0.0001.
        QTest::newRow("decimal: small") << decimal << "0.00001"
                                        << "1e-05";
        QTest::newRow("decimal: point first") << decimal << ".5"
                                              << "0.5";
        QTest::newRow("decimal: point last") << decimal << "5."
                                             << "5";
        QTest::newRow("decimal: negative") << decimal << "-.25"
                                           << "-0.25";
        QTest::newRow("decimal: second point ends") << decimal << "1.2.3"
                                                    << "1.2";
        // Exponents must be readable because the rewriting itself produces them, as in 1e-05
        // above.
        QTest::newRow("decimal: exponent read") << decimal << "1e3"
                                                << "1000";
        // An exponent letter without digits does not belong to the number, so reading ends before
        // it.
        QTest::newRow("decimal: bare exponent letter") << decimal << "12e"
                                                       << "12";
        // The point is the only decimal separator; a comma ends the number, and the digits after
        // it are lost.
        QTest::newRow("decimal: comma ends") << decimal << "1,5"
                                             << "1";
        QTest::newRow("decimal: no number") << decimal << "abc"
                                            << "";
        QTest::newRow("decimal: lone point") << decimal << "."
                                             << "";
        QTest::newRow("decimal: zero") << decimal << "0.000"
                                       << "";
        QTest::newRow("decimal: negative zero") << decimal << "-0"
                                                << "";
        // Smaller than the least single-precision value (about 1.4e-45), so it becomes zero and is
        // emptied like one.
        QTest::newRow("decimal: below single") << decimal << "1e-50"
                                               << "";
        // Held at the largest single-precision value instead of becoming infinity. Its six-digit
        // form lies just below that limit, so the second pass reads it without limiting.
        QTest::newRow("decimal: beyond single") << decimal << "1e39"
                                                << "3.40282e+38";
        // Too large even for double precision; the sign still decides which limit applies.
        QTest::newRow("decimal: beyond double") << decimal << "-1e400"
                                                << "-3.40282e+38";
        // C's strtod would accept this word, and would read the next row as 16. Here "0x10" ends
        // at the x, leaving a zero and so an empty text.
        QTest::newRow("decimal: no words") << decimal << "inf"
                                           << "";
        QTest::newRow("decimal: no hexadecimal") << decimal << "0x10"
                                                 << "";
    }
    void rewrite() {
        QFETCH(InputMode, mode);
        QFETCH(QString, text);
        QFETCH(QString, rewritten);
        QCOMPARE(RewriteText(mode, text), rewritten);
        // Rewriting is settled: a second pass changes nothing.
        QCOMPARE(RewriteText(mode, rewritten), rewritten);
    }

    // Each string is a set of separate characters, not a text typed in order.
    void keys_data() {
        QTest::addColumn<InputMode>("mode");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QString>("refused");
        QTest::newRow("any") << InputMode::AnyText << "09-.aZ 　１％"
                             << "";
        // The filter is given no position, so it cannot keep a minus to the front; a text such as
        // "--5" is left to the rewriting. Full-width digits are refused, which a general Unicode
        // digit test would let through.
        QTest::newRow("whole") << InputMode::WholeNumber << "0123456789-"
                               << ".+eE ,a１－";
        QTest::newRow("short") << InputMode::ShortWholeNumber << "0123456789-"
                               << ".+e １";
        // The letter e is refused as a key even though RewriteText both reads and writes
        // exponents.
        QTest::newRow("decimal") << InputMode::DecimalNumber << "0123456789-."
                                 << "+eE ,a．１";
    }
    void keys() {
        QFETCH(InputMode, mode);
        QFETCH(QString, accepted);
        QFETCH(QString, refused);
        for (QChar c : accepted)
            QVERIFY2(KeyAccepted(mode, c), qPrintable(QString(c)));
        // For AnyText the refused set is empty and this loop checks nothing.
        for (QChar c : refused)
            QVERIFY2(!KeyAccepted(mode, c), qPrintable(QString(c)));
    }
};

// The rules work on plain strings and characters, so no GUI application or display is needed.
QTEST_GUILESS_MAIN(InputModesTest)
#include "input_modes_test.moc"
