// The rule settings kept in an INI file: every field back exactly, and a damaged or
// hand-edited file giving the defaults and a message naming what was wrong.
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/ui/rules/rule_settings_dump.hpp"
#include "ui/platform/qt_compat.hpp"
#include "ui/station/rule_settings_store.hpp"

using namespace velmora;
using velmora::test::DumpSettings;

namespace {

// Settings that differ from the defaults in every part the store keeps.
RuleSettings ChangedSettings() {
    // Starts from the defaults and edits them in place. The calls to front() need the defaults to
    // hold at least one station table, one standard and one grade table.
    RuleSettings settings = DefaultRuleSettings();
    settings.rules.kind = RuleKind::Station;
    settings.rules.totals = TotalsMode::Sequential;
    settings.stationTables.front().name = "甲表";
    StationTable second;
    // Chinese characters, a space and brackets in the name put the file's encoding and escaping to
    // the test.
    second.name = "乙表 (稻谷)";
    // The bands meet at 18.0 without overlapping. The second one's ratio, 1.25, is the value
    // looked up later in the raw file as stations\2\bands\2\ratio.
    second.bands = {{13.5_fd, 18.0_fd, 0.8_fd}, {18.0_fd, 25.0_fd, 1.25_fd}};
    second.rejectAbove = 25.5_fd;
    second.reach = BandReach::PartInBand;
    second.impurity.mode = ImpurityMode::Steps;
    // Set although the mode is Steps: the dump prints the flat ratio in either mode, so the store
    // has to keep it too.
    second.impurity.flatRatio = 1.1_fd;
    second.impurity.steps = {0.5_fd, 1.5_fd, 0.75_fd, 4};
    settings.stationTables.push_back(second);
    // The same table goes into the list and into force. The file names the table in force under
    // "inForce", and a name that is not among the tables is refused on loading.
    settings.rules.station = second;
    settings.standards.front().moisture = 12.75_fd;
    settings.standards.push_back({"高粱", 14.0_fd, 1.5_fd});
    settings.grading.enabled = true;
    settings.grading.priceStepPerKg = 0.0333_fd;
    settings.grading.offGradeByHand = true;
    settings.gradeTables.front().edition = "GB 1351-2023";
    settings.gradeTables.front().minimums[0] = 790.5_fd;
    return settings;
}

// A file that cannot be opened gives empty bytes, so a test that looks for a text in it fails at
// that check.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QFile makes no folders, so the folder of `path` must already exist. A failed check here marks
// the test as failed but returns from this helper alone, not from its caller.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Loads through a QSettings object of its own. The encoding is set before any key is read and
// matches the one used for saving, or the Chinese names would not compare equal.
LoadedRuleSettings LoadFile(const QString& path) {
    QSettings store(path, QSettings::IniFormat);
    qt_compat::UseUtf8Ini(store);
    return LoadRuleSettings(store);
}

}  // namespace

// Qt Test runs the private slots as tests on one object, so they share the temporary folder;
// init() clears the common file between them.
class RuleSettingsStoreTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Runs before every test and again before every row of a data-driven one.
    void init() {
        QVERIFY(folder_.isValid());
        // The folder name is Chinese on purpose, so paths outside ASCII are covered as well.
        path_ = folder_.filePath(QStringLiteral("设置/Velmora.ini"));
        QFile::remove(path_);
    }

    void everyFieldComesBackExactly() {
        const RuleSettings changed = ChangedSettings();
        {
            // The inner block destroys this object, which writes out anything pending before the
            // file is loaded and its bytes are read.
            QSettings store(path_, QSettings::IniFormat);
            qt_compat::UseUtf8Ini(store);
            QVERIFY(SaveRuleSettings(store, changed));
        }
        const LoadedRuleSettings loaded = LoadFile(path_);
        QCOMPARE(loaded.problem, QString());
        QCOMPARE(DumpSettings(loaded.settings), DumpSettings(changed));
        // Checked both ways: a comparison that called everything equal would pass the first line
        // and fail the second.
        QVERIFY(SameRuleSettings(loaded.settings, changed));
        QVERIFY(!SameRuleSettings(loaded.settings, DefaultRuleSettings()));
        // The numbers as their exact decimal texts, never as a binary fraction.
        const QByteArray text = ReadAll(path_);
        // QSettings writes the group "rules" as a section heading and the deeper separators as
        // backslashes, hence keys without "rules" and with "\\".
        QVERIFY2(text.contains("grading\\priceStep=0.0333"), text.constData());
        QVERIFY(text.contains("standards\\1\\moisture=12.75"));
        QVERIFY(text.contains("stations\\2\\bands\\2\\ratio=1.25"));
    }

    // Saving again replaces what was kept: a table removed does not come back.
    void savingReplacesTheGroup() {
        QSettings store(path_, QSettings::IniFormat);
        qt_compat::UseUtf8Ini(store);
        // A key outside the rules group, to show that saving clears its own group and leaves the
        // rest of the file alone.
        store.setValue(QStringLiteral("other/kept"), QStringLiteral("yes"));
        QVERIFY(SaveRuleSettings(store, ChangedSettings()));
        const RuleSettings defaults = DefaultRuleSettings();
        QVERIFY(SaveRuleSettings(store, defaults));
        const LoadedRuleSettings loaded = LoadFile(path_);
        QCOMPARE(loaded.problem, QString());
        QCOMPARE(DumpSettings(loaded.settings), DumpSettings(defaults));
        // Searched in the raw text, since a leftover second table beyond the saved count might not
        // show in the loaded settings.
        QVERIFY(!ReadAll(path_).contains("stations\\2\\"));
        QCOMPARE(QSettings(path_, QSettings::IniFormat).value(QStringLiteral("other/kept")),
                 QVariant(QStringLiteral("yes")));
    }

    // No file is a normal first start, not damage: the defaults come back with an empty problem
    // text.
    void anAbsentStoreGivesTheDefaultsQuietly() {
        const LoadedRuleSettings loaded = LoadFile(path_);
        QCOMPARE(loaded.problem, QString());
        QCOMPARE(DumpSettings(loaded.settings), DumpSettings(DefaultRuleSettings()));
        QVERIFY(!QFile::exists(path_));  // reading makes no file
    }

    void theProgramsStoreIsAnIniFileOfVelmora() {
        // The store's properties are read and no key is set, so the user's own settings stay
        // unchanged.
        const std::unique_ptr<QSettings> store = OpenRuleSettingsStore();
        QCOMPARE(store->format(), QSettings::IniFormat);
        QCOMPARE(store->scope(), QSettings::UserScope);
        QCOMPARE(store->organizationName(), QStringLiteral("Velmora"));
        QCOMPARE(store->applicationName(), QStringLiteral("Velmora"));
        // Just the end of the path is compared, because the folder before it depends on the
        // platform and the user.
        QVERIFY2(store->fileName().endsWith(QStringLiteral("Velmora/Velmora.ini")),
                 qPrintable(store->fileName()));
    }

    // A key of a good file set to `value` (or its line taken out when `value` is null).
    void aDamagedFileGivesTheDefaultsAndSaysWhy_data() {
        // `key` is spelled as in the file, with backslashes; `named` is a piece of the message,
        // where the same key appears with slashes and its group.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");
        auto row = [](const char* name, const char* key, const QString& value, const char* named) {
            QTest::newRow(name) << QString::fromUtf8(key) << value << QString::fromUtf8(named);
        };
        // A number followed by other text is refused whole, not read as 0.04.
        row("unreadable price step", "grading\\priceStep", QStringLiteral("0.04元"),
            "rules/grading/priceStep 的值“0.04元”不是数字");
        // Four decimal places are the finest step: 14.0001 is 140001 units, while 14.00001 falls
        // between two units.
        row("five places", "standards\\2\\moisture", QStringLiteral("14.00001"),
            "rules/standards/2/moisture");
        // QSettings reads an unquoted comma in an INI value as a list separator, so "35,5" arrives
        // as two strings; the message must still show it as it was typed.
        row("a comma for the point", "stations\\1\\rejectAbove", QStringLiteral("35,5"),
            "rules/stations/1/rejectAbove 的值“35,5”含有逗号");
        row("a comma in a name", "grades\\1\\unit", QStringLiteral("g,L"), "rules/grades/1/unit");
        row("unknown rule", "rule", QStringLiteral("national2030"), "“national2030”不认识");
        row("unknown totals", "totals", QStringLiteral("both"), "rules/totals");
        row("unknown flag", "grading\\enabled", QStringLiteral("yes"), "rules/grading/enabled");
        row("overlapping band", "stations\\1\\bands\\2\\from", QStringLiteral("19"), "重叠");
        row("ratio below 0", "stations\\1\\bands\\3\\ratio", QStringLiteral("-1.5"), "不能小于 0");
        // Well-formed by itself, this limit fails only against another part of the settings, the
        // standard moisture.
        row("reject limit under the standard", "stations\\1\\rejectAbove", QStringLiteral("12"),
            "低于标准水分");
        row("grades not falling", "grades\\1\\grade2", QStringLiteral("800"), "小麦的定等表");
        row("table in force missing", "inForce", QStringLiteral("不存在的表"),
            "在用的本站规则表“不存在的表”不在设置中");
        row("station rule without a table", "rule", QStringLiteral("station"), "没有在用的规则表");
        // A null QString takes the whole line out. The empty but non-null text of the "empty
        // variety" row leaves the key in place with nothing after the equals sign.
        row("missing key", "totals", QString(), "缺少设置项 rules/totals");
        row("missing band", "stations\\1\\bands\\3\\to", QString(),
            "缺少设置项 rules/stations/1/bands/3/to");
        // The count itself is refused, instead of the load running on to the first table that is
        // not there.
        row("absurd count", "stations\\count", QStringLiteral("99999"), "不是可用的个数");
        row("count not a number", "grades\\count", QStringLiteral("five"), "rules/grades/count");
        row("unknown version", "format", QStringLiteral("7"), "格式版本“7”不认识");
        row("empty variety", "standards\\3\\variety", QStringLiteral(""), "品种“”的标准值");
    }
    // Saves a good file, changes one line of its text, and expects the load to name the damage and
    // return the defaults as a whole, not the good file with one value replaced.
    void aDamagedFileGivesTheDefaultsAndSaysWhy() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, named);
        {
            QSettings store(path_, QSettings::IniFormat);
            qt_compat::UseUtf8Ini(store);
            QVERIFY(SaveRuleSettings(store, DefaultRuleSettings()));
        }
        QString text = QString::fromUtf8(ReadAll(path_));
        // Multiline mode lets ^ match at each line's start, and "=" directly after the key rules
        // out longer keys. Escaping is needed because the backslashes in the keys would otherwise
        // be pattern syntax.
        const QRegularExpression line(
            QStringLiteral("^") + QRegularExpression::escape(key) + QStringLiteral("=.*\\n"),
            QRegularExpression::MultilineOption);
        // Without this check a key renamed in the store would leave the text undamaged, and the
        // row would fail further on with a less helpful message.
        QVERIFY2(text.contains(line), qPrintable(text));
        // The pattern must stay free of capture groups: the key goes into the replacement, and
        // with a group present the "\1" in "stations\1\rejectAbove" would be taken for a back
        // reference.
        text.replace(line, value.isNull() ? QString() : key + QLatin1Char('=') + value + '\n');
        // The damaged file under a name of its own: Qt keeps the settings files a process has
        // read in a cache, and a file rewritten in place can be taken for the one it cached.
        const QString damaged =
            folder_.filePath(QStringLiteral("设置/%1.ini").arg(QTest::currentDataTag()));
        WriteAll(damaged, text.toUtf8());

        const LoadedRuleSettings loaded = LoadFile(damaged);
        QVERIFY2(loaded.problem.contains(named), qPrintable(loaded.problem));
        QVERIFY(loaded.problem.startsWith(QStringLiteral("扣量规则的设置有误，已改用默认设置")));
        QVERIFY(loaded.problem.contains(damaged));
        QCOMPARE(DumpSettings(loaded.settings), DumpSettings(DefaultRuleSettings()));
    }

    // Bytes that are no INI text at all, and a file that cannot be read.
    void aFileThatIsNoSettingsGivesTheDefaults() {
        // The length is given because the text holds a zero byte, where a plain C string would
        // end. It counts 8 + 9 bytes for the first two lines and 5 + 4 + 8 for the last.
        WriteAll(path_, QByteArray("[rules]\nformat=1\nrule=\xff\xfe\x00\x01garbage\n", 34));
        const LoadedRuleSettings loaded = LoadFile(path_);
        QVERIFY2(!loaded.problem.isEmpty(), "a garbled file must be reported");
        QCOMPARE(DumpSettings(loaded.settings), DumpSettings(DefaultRuleSettings()));
    }

  private:
    QTemporaryDir folder_;
    QString path_;
};

QTEST_MAIN(RuleSettingsStoreTest)
#include "rule_settings_store_test.moc"
