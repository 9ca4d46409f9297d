/*
 * Loads and saves a station's rule settings as text keys in a QSettings store, and compares two
 * sets of them. Loading goes through a single Reader that keeps its first problem; later reads
 * then return empty values, so LoadRuleSettings tests for failure between entries and once at the
 * end. It then finds the table in force by name and runs CheckRead, and a problem at any stage
 * swaps the whole result for the defaults. Saving removes the group and writes the same keys, with
 * list entries numbered from 1, so reader and writer have to change together.
 */
#include "ui/station/rule_settings_store.hpp"

#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <optional>

#include "core/grading.hpp"
#include "core/station_table_check.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/platform/station_settings.hpp"
#include "ui/station/settings_keys.hpp"

namespace velmora {

namespace {

// Compared as text on loading, so a stored "01" is refused as well as "2". Raising this number
// makes files already stored load as the defaults, with a problem, unless the loader also learns
// to accept the old one.
constexpr int kFormat = 1;
// More entries than any station keeps: a larger count is a damaged file, not a list to walk.
constexpr int kMaxEntries = 1000;

// Pairs a rule kind with the word that stands for it in the file.
struct NamedKind {
    RuleKind kind;
    const char* key;
};
// The words are part of the stored format: renaming one makes files that hold the old word fail to
// load. The order may change freely, since LoadRuleSettings builds its choices from this array and
// indexes the same array with the answer.
constexpr NamedKind kRuleKeys[] = {{RuleKind::Designed, "designed"},
                                   {RuleKind::National2024, "national2024"},
                                   {RuleKind::National2010, "national2010"},
                                   {RuleKind::Station, "station"}};

// A kind absent from kRuleKeys gives an empty string, which the loader would refuse as unknown, so
// a new RuleKind needs its entry in the table before it can be saved.
QString RuleKey(RuleKind kind) {
    for (const NamedKind& named : kRuleKeys)
        if (named.kind == kind)
            return QLatin1String(named.key);
    return {};
}

QString Number(FixedDecimal value) {
    return FromUtf8(FixedDecimalText(value));
}

// Must give the same two words that Reader::flag accepts.
QString Flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString Quoted(const QString& text) {
    return QStringLiteral("“") + text + QStringLiteral("”");
}

// Reads the group's keys strictly, remembering the first thing wrong.
class Reader {
  public:
    explicit Reader(QSettings& store) : store_(store) {}

    // An empty problem_ means nothing has gone wrong, so a call to fail() with an empty text would
    // not count as a failure.
    bool failed() const { return !problem_.isEmpty(); }
    const QString& problem() const { return problem_; }
    // Later problems are dropped: they are often just consequences of the first one, such as a
    // missing count.
    void fail(const QString& problem) {
        if (problem_.isEmpty())
            problem_ = problem;
    }

    // Once a problem is recorded nothing more is read and the result is nullopt. The other read
    // methods all come through here, so callers can chain reads without testing each one.
    std::optional<QString> text(const QString& key) {
        if (failed())
            return std::nullopt;
        // A missing key is a problem, while a key present with an empty value is not. The writer
        // therefore stores empty values instead of leaving keys out.
        if (!store_.contains(key)) {
            fail(QStringLiteral("缺少设置项 ") + key);
            return std::nullopt;
        }
        const QVariant value = store_.value(key);
        // A comma in an INI value makes a list of it ("35,5" is "35" and "5"): never one value.
        if (value.userType() == QMetaType::QStringList) {
            // Joining with a comma shows the value much as it stands in the file: the list "35"
            // and "5" is reported as "35,5". A text saved by QSettings with a comma in it is
            // quoted in the file and comes back as one string, so it does not end up here.
            fail(QStringLiteral("设置项 ") + key + QStringLiteral(" 的值“") +
                 value.toStringList().join(QLatin1Char(',')) + QStringLiteral("”含有逗号"));
            return std::nullopt;
        }
        return value.toString();
    }
    // Empty both for an empty value and after a failure; failed() tells the two apart.
    QString name(const QString& key) { return text(key).value_or(QString()); }

    // After a failure the result is a default FixedDecimal, which must not be used before failed()
    // has been tested.
    FixedDecimal number(const QString& key) {
        const std::optional<QString> value = text(key);
        if (!value)
            return {};
        const std::optional<FixedDecimal> number = ParseFixedDecimal(ToUtf8(*value));
        if (!number) {
            fail(QStringLiteral("设置项 ") + key + QStringLiteral(" 的值") + Quoted(*value) +
                 QStringLiteral("不是数字"));
            return {};
        }
        return *number;
    }

    // Accepts whole numbers from `least` to kMaxEntries. A failure gives 0 even when `least` is 1,
    // so loops driven by the count simply do not run.
    int count(const QString& key, int least = 0) {
        const std::optional<QString> value = text(key);
        if (!value)
            return 0;
        bool ok = false;
        const int count = value->toInt(&ok);
        // toInt() ignores spaces around a number, so the comparison with the trimmed text is what
        // refuses " 3".
        if (!ok || count < least || count > kMaxEntries || value->trimmed() != *value) {
            fail(QStringLiteral("设置项 ") + key + QStringLiteral(" 的值") + Quoted(*value) +
                 QStringLiteral("不是可用的个数"));
            return 0;
        }
        return count;
    }

    // One of `choices` (their keys), as its index.
    int choice(const QString& key, const QStringList& choices) {
        // The match is exact, case included. A failure gives index 0, which keeps the result
        // usable as an index into a list that is not empty, but means the first choice is not
        // proof that it was stored.
        const std::optional<QString> value = text(key);
        if (!value)
            return 0;
        const int index = static_cast<int>(choices.indexOf(*value));
        if (index < 0)
            fail(QStringLiteral("设置项 ") + key + QStringLiteral(" 的值") + Quoted(*value) +
                 QStringLiteral("不认识（应为 ") + choices.join(QStringLiteral("、")) +
                 QStringLiteral("）"));
        return std::max(index, 0);
    }

    bool flag(const QString& key) {
        // The position of "true" in the list is 1, so "false" and a failed read both give false.
        // "True" or "1" is refused as unknown.
        return choice(key, {QStringLiteral("false"), QStringLiteral("true")}) == 1;
    }

  private:
    QSettings& store_;
    QString problem_;
};

// Gives the full path from the root of the store, so it works only while no group is open on that
// store.
QString Key(const QString& path) {
    return settings_keys::kRules + QLatin1Char('/') + path;
}
// Turns an index from 0 into an entry numbered from 1: list "stations", index 0 and field "name"
// end in "stations/1/name", the key that SaveRuleSettings reaches through its groups.
QString Entry(const QString& list, int index, const QString& field) {
    return Key(list + QLatin1Char('/') + QString::number(index + 1) + QLatin1Char('/') + field);
}

// Positions matter in these three lists: loading tests for index 0 and saving picks 0 or 1 for the
// same meaning. Swapping the words of a list would silently reverse the meaning of files already
// stored.
const QStringList kReachKeys = {QStringLiteral("whole"), QStringLiteral("part")};
const QStringList kImpurityKeys = {QStringLiteral("flat"), QStringLiteral("steps")};
const QStringList kTotalsKeys = {QStringLiteral("additive"), QStringLiteral("sequential")};

// Reads one table without stopping at a problem; after a failure the returned table is partly
// default and the caller has to discard it.
StationTable ReadStationTable(Reader& reader, int index) {
    const QString list = QStringLiteral("stations");
    StationTable table;
    table.name = ToUtf8(reader.name(Entry(list, index, QStringLiteral("name"))));
    const int bands = reader.count(Entry(list, index, QStringLiteral("bands/count")));
    // Testing failed() here ends the walk at the first bad band rather than adding empty bands up
    // to the count.
    for (int band = 0; band < bands && !reader.failed(); ++band) {
        // Bands are numbered from 1 inside their table: band 1 of table 2 has its lower end at
        // "stations/2/bands/2/from" when both indexes are 1.
        const QString prefix = QStringLiteral("bands/%1/").arg(band + 1);
        MoistureBand read;
        read.from = reader.number(Entry(list, index, prefix + QStringLiteral("from")));
        read.to = reader.number(Entry(list, index, prefix + QStringLiteral("to")));
        read.ratio = reader.number(Entry(list, index, prefix + QStringLiteral("ratio")));
        table.bands.push_back(read);
    }
    table.rejectAbove = reader.number(Entry(list, index, QStringLiteral("rejectAbove")));
    table.reach = reader.choice(Entry(list, index, QStringLiteral("reach")), kReachKeys) == 0
                      ? BandReach::WholeExcess
                      : BandReach::PartInBand;
    StationImpurity& impurity = table.impurity;
    impurity.mode =
        reader.choice(Entry(list, index, QStringLiteral("impurity")), kImpurityKeys) == 0
            ? ImpurityMode::Flat
            : ImpurityMode::Steps;
    // The flat ratio and the steps are both read whichever mode is chosen, so the values of the
    // unused mode survive a save and load, and their keys must be present too.
    impurity.flatRatio = reader.number(Entry(list, index, QStringLiteral("impurityRatio")));
    impurity.steps.step = reader.number(Entry(list, index, QStringLiteral("impurityStep")));
    impurity.steps.percentAbove =
        reader.number(Entry(list, index, QStringLiteral("impurityAbove")));
    impurity.steps.percentBelow =
        reader.number(Entry(list, index, QStringLiteral("impurityBelow")));
    const QString capKey = Entry(list, index, QStringLiteral("impurityCap"));
    // An empty value means no cap. Any other text must be a count of at least 1, so "0" is refused
    // and does not mean "no cap". After a failed read the text is empty as well, and the cap is
    // just reset.
    if (reader.text(capKey).value_or(QString()).isEmpty())
        impurity.steps.capStepsBelow.reset();
    else
        impurity.steps.capStepsBelow = reader.count(capKey, 1);
    return table;
}

GradeTable ReadGradeTable(Reader& reader, int index) {
    const QString list = QStringLiteral("grades");
    GradeTable table;
    table.variety = ToUtf8(reader.name(Entry(list, index, QStringLiteral("variety"))));
    table.readingName = ToUtf8(reader.name(Entry(list, index, QStringLiteral("reading"))));
    table.unit = ToUtf8(reader.name(Entry(list, index, QStringLiteral("unit"))));
    table.edition = ToUtf8(reader.name(Entry(list, index, QStringLiteral("edition"))));
    // The number of keys follows the size of `minimums`, from "grade1" upwards; a larger array
    // would make files without the new keys fail to load.
    for (std::size_t grade = 0; grade < table.minimums.size(); ++grade)
        table.minimums[grade] = reader.number(
            Entry(list, index, QStringLiteral("grade%1").arg(static_cast<int>(grade) + 1)));
    return table;
}

// What the settings read say against themselves: the checks the rule card makes before storing.
QString CheckRead(const RuleSettings& settings, const QString& inForce) {
    // Computed once and used for every table, because a station table is not tied to one variety.
    // With standards of 14.5 and 13.0 the tables are checked against 14.5.
    const FixedDecimal standard = HighestStandardMoisture(settings);
    for (const StationTable& table : settings.stationTables) {
        const std::vector<std::string> problems = CheckStationTable(table, standard);
        if (!problems.empty())
            return QStringLiteral("本站规则表") + Quoted(FromUtf8(table.name)) +
                   QStringLiteral("：") + FromUtf8(problems.front());
    }
    for (const GradeTable& table : settings.gradeTables) {
        const std::vector<std::string> problems = CheckGradeTable(table);
        if (!problems.empty())
            return FromUtf8(table.variety) + QStringLiteral("的定等表：") +
                   FromUtf8(problems.front());
    }
    // Zero is accepted for moisture and impurity; a negative value or an empty variety name is
    // refused.
    for (const VarietyStandard& standard : settings.standards)
        if (standard.variety.empty() || standard.moisture < FixedDecimal() ||
            standard.impurity < FixedDecimal())
            return QStringLiteral("品种") + Quoted(FromUtf8(standard.variety)) +
                   QStringLiteral("的标准值不可用");
    if (settings.grading.priceStepPerKg < FixedDecimal())
        return QStringLiteral("每等差价不能小于 0");
    // A rule of another kind may still have a table in force, or none; only the station rule
    // requires one.
    if (settings.rules.kind == RuleKind::Station && inForce.isEmpty())
        return QStringLiteral("扣量规则为本站规则，却没有在用的规则表");
    return {};
}

}  // namespace

namespace {

// Two absent caps are equal, and an absent cap differs from any number.
bool SameSteps(const StepRule& a, const StepRule& b) {
    return a.step == b.step && a.percentAbove == b.percentAbove &&
           a.percentBelow == b.percentBelow && a.capStepsBelow == b.capStepsBelow;
}

// std::equal is given both ends of both lists, so lists of different lengths compare as different
// without reading past the shorter one. Values of the impurity mode not in use count too.
bool SameTable(const StationTable& a, const StationTable& b) {
    return a.name == b.name && a.rejectAbove == b.rejectAbove && a.reach == b.reach &&
           std::equal(a.bands.begin(), a.bands.end(), b.bands.begin(), b.bands.end(),
                      [](const MoistureBand& x, const MoistureBand& y) {
                          return x.from == y.from && x.to == y.to && x.ratio == y.ratio;
                      }) &&
           a.impurity.mode == b.impurity.mode && a.impurity.flatRatio == b.impurity.flatRatio &&
           SameSteps(a.impurity.steps, b.impurity.steps);
}

}  // namespace

// Order counts: the same tables or standards in another sequence are a difference. The fields are
// listed by hand, so a new one must be added here as well as to loading and saving.
bool SameRuleSettings(const RuleSettings& a, const RuleSettings& b) {
    return a.rules.kind == b.rules.kind && a.rules.totals == b.rules.totals &&
           SameTable(a.rules.station, b.rules.station) &&
           std::equal(a.stationTables.begin(), a.stationTables.end(), b.stationTables.begin(),
                      b.stationTables.end(), SameTable) &&
           std::equal(a.standards.begin(), a.standards.end(), b.standards.begin(),
                      b.standards.end(),
                      [](const VarietyStandard& x, const VarietyStandard& y) {
                          return x.variety == y.variety && x.moisture == y.moisture &&
                                 x.impurity == y.impurity;
                      }) &&
           a.grading.enabled == b.grading.enabled &&
           a.grading.priceStepPerKg == b.grading.priceStepPerKg &&
           a.grading.offGradeByHand == b.grading.offGradeByHand &&
           std::equal(a.gradeTables.begin(), a.gradeTables.end(), b.gradeTables.begin(),
                      b.gradeTables.end(), [](const GradeTable& x, const GradeTable& y) {
                          return x.variety == y.variety && x.readingName == y.readingName &&
                                 x.unit == y.unit && x.edition == y.edition &&
                                 x.minimums == y.minimums;
                      });
}

FixedDecimal HighestStandardMoisture(const RuleSettings& settings) {
    // Starts from a default value, so negative standards cannot pull the result below it;
    // CheckRead refuses those afterwards.
    FixedDecimal highest;
    for (const VarietyStandard& standard : settings.standards)
        highest = std::max(highest, standard.moisture);
    return highest;
}

LoadedRuleSettings LoadRuleSettings(QSettings& store) {
    LoadedRuleSettings loaded{DefaultRuleSettings(), {}};
    // The way out for each failure: it puts the defaults in place, adds the file name to the
    // problem, and returns a copy of `loaded`.
    auto damaged = [&](const QString& what) {
        loaded.settings = DefaultRuleSettings();
        loaded.problem = QStringLiteral("扣量规则的设置有误，已改用默认设置（按设计）：") + what +
                         QStringLiteral("。设置文件：") + store.fileName();
        return loaded;
    };
    // Checked before looking for the group, since a file that could not be parsed may look empty
    // and would then pass for one with nothing stored yet.
    if (store.status() == QSettings::FormatError)
        return damaged(QStringLiteral("设置文件的格式损坏，无法读出"));
    if (store.status() == QSettings::AccessError)
        return damaged(QStringLiteral("设置文件无法读取"));
    store.beginGroup(settings_keys::kRules);
    const bool absent = store.childKeys().isEmpty() && store.childGroups().isEmpty();
    // The group has to be closed before the Reader is used, because Key() already includes its
    // name; left open, the lookups would go to the group's name twice over.
    store.endGroup();
    if (absent)
        return loaded;

    Reader reader(store);
    const std::optional<QString> format = reader.text(Key(QStringLiteral("format")));
    // When the key is missing the Reader has already failed, so only a version that was read is
    // compared. A wrong version stops all the reads below from touching the store.
    if (format && *format != QString::number(kFormat))
        reader.fail(QStringLiteral("设置的格式版本") + Quoted(*format) + QStringLiteral("不认识"));
    RuleSettings settings;
    QStringList ruleKeys;
    for (const NamedKind& named : kRuleKeys)
        ruleKeys << QLatin1String(named.key);
    // The index is within range even after a failure, when it is 0; the kind it then selects is
    // discarded with the rest.
    settings.rules.kind = kRuleKeys[reader.choice(Key(QStringLiteral("rule")), ruleKeys)].kind;
    settings.rules.totals = reader.choice(Key(QStringLiteral("totals")), kTotalsKeys) == 0
                                ? TotalsMode::Additive
                                : TotalsMode::Sequential;
    const QString inForce = reader.name(Key(QStringLiteral("inForce")));

    const int tables = reader.count(Key(QStringLiteral("stations/count")));
    for (int index = 0; index < tables && !reader.failed(); ++index)
        settings.stationTables.push_back(ReadStationTable(reader, index));
    const int standards = reader.count(Key(QStringLiteral("standards/count")));
    for (int index = 0; index < standards && !reader.failed(); ++index) {
        const QString list = QStringLiteral("standards");
        VarietyStandard standard;
        standard.variety = ToUtf8(reader.name(Entry(list, index, QStringLiteral("variety"))));
        standard.moisture = reader.number(Entry(list, index, QStringLiteral("moisture")));
        standard.impurity = reader.number(Entry(list, index, QStringLiteral("impurity")));
        settings.standards.push_back(standard);
    }
    settings.grading.enabled = reader.flag(Key(QStringLiteral("grading/enabled")));
    settings.grading.priceStepPerKg = reader.number(Key(QStringLiteral("grading/priceStep")));
    settings.grading.offGradeByHand = reader.flag(Key(QStringLiteral("grading/offGradeByHand")));
    const int grades = reader.count(Key(QStringLiteral("grades/count")));
    for (int index = 0; index < grades && !reader.failed(); ++index)
        settings.gradeTables.push_back(ReadGradeTable(reader, index));
    if (reader.failed())
        return damaged(reader.problem());

    // The file stores just the name of the table in force, and the table itself is copied from the
    // list. If two tables share the name, the first is taken.
    if (!inForce.isEmpty()) {
        const std::string name = ToUtf8(inForce);
        const auto found =
            std::find_if(settings.stationTables.begin(), settings.stationTables.end(),
                         [&name](const StationTable& table) { return table.name == name; });
        if (found == settings.stationTables.end())
            return damaged(QStringLiteral("在用的本站规则表") + Quoted(inForce) +
                           QStringLiteral("不在设置中"));
        settings.rules.station = *found;
    }
    const QString problem = CheckRead(settings, inForce);
    if (!problem.isEmpty())
        return damaged(problem);
    // Nothing reaches the result before this point, so a caller gets either the complete stored
    // settings or the complete defaults.
    loaded.settings = std::move(settings);
    return loaded;
}

bool SaveRuleSettings(QSettings& store, const RuleSettings& settings) {
    // Removing the group first clears entries that the new settings no longer have: after going
    // from three tables to one, "stations/2" and "stations/3" would otherwise stay in the file.
    store.remove(settings_keys::kRules);
    store.beginGroup(settings_keys::kRules);
    store.setValue(QStringLiteral("format"), QString::number(kFormat));
    store.setValue(QStringLiteral("rule"), RuleKey(settings.rules.kind));
    store.setValue(QStringLiteral("totals"),
                   kTotalsKeys[settings.rules.totals == TotalsMode::Additive ? 0 : 1]);
    // Only the name is kept, so settings.rules.station must also be in stationTables under that
    // name, or the next load reports it as missing. Its contents are taken from the list.
    store.setValue(QStringLiteral("inForce"), FromUtf8(settings.rules.station.name));

    store.setValue(QStringLiteral("stations/count"),
                   QString::number(static_cast<int>(settings.stationTables.size())));
    for (std::size_t i = 0; i < settings.stationTables.size(); ++i) {
        const StationTable& table = settings.stationTables[i];
        // Groups nest, so the short keys below land under this entry of the rules group. Each
        // beginGroup needs its endGroup, or the following entries would be written inside this
        // one.
        store.beginGroup(QStringLiteral("stations/%1").arg(static_cast<int>(i) + 1));
        store.setValue(QStringLiteral("name"), FromUtf8(table.name));
        store.setValue(QStringLiteral("bands/count"),
                       QString::number(static_cast<int>(table.bands.size())));
        for (std::size_t b = 0; b < table.bands.size(); ++b) {
            const QString prefix = QStringLiteral("bands/%1/").arg(static_cast<int>(b) + 1);
            store.setValue(prefix + QStringLiteral("from"), Number(table.bands[b].from));
            store.setValue(prefix + QStringLiteral("to"), Number(table.bands[b].to));
            store.setValue(prefix + QStringLiteral("ratio"), Number(table.bands[b].ratio));
        }
        store.setValue(QStringLiteral("rejectAbove"), Number(table.rejectAbove));
        store.setValue(QStringLiteral("reach"),
                       kReachKeys[table.reach == BandReach::WholeExcess ? 0 : 1]);
        const StationImpurity& impurity = table.impurity;
        store.setValue(QStringLiteral("impurity"),
                       kImpurityKeys[impurity.mode == ImpurityMode::Flat ? 0 : 1]);
        store.setValue(QStringLiteral("impurityRatio"), Number(impurity.flatRatio));
        store.setValue(QStringLiteral("impurityStep"), Number(impurity.steps.step));
        store.setValue(QStringLiteral("impurityAbove"), Number(impurity.steps.percentAbove));
        store.setValue(QStringLiteral("impurityBelow"), Number(impurity.steps.percentBelow));
        // No cap is written as an empty value, because the loader treats a missing key as damage.
        store.setValue(QStringLiteral("impurityCap"),
                       impurity.steps.capStepsBelow ? QString::number(*impurity.steps.capStepsBelow)
                                                    : QString());
        store.endGroup();
    }

    store.setValue(QStringLiteral("standards/count"),
                   QString::number(static_cast<int>(settings.standards.size())));
    for (std::size_t i = 0; i < settings.standards.size(); ++i) {
        const VarietyStandard& standard = settings.standards[i];
        store.beginGroup(QStringLiteral("standards/%1").arg(static_cast<int>(i) + 1));
        store.setValue(QStringLiteral("variety"), FromUtf8(standard.variety));
        store.setValue(QStringLiteral("moisture"), Number(standard.moisture));
        store.setValue(QStringLiteral("impurity"), Number(standard.impurity));
        store.endGroup();
    }

    store.setValue(QStringLiteral("grading/enabled"), Flag(settings.grading.enabled));
    store.setValue(QStringLiteral("grading/priceStep"), Number(settings.grading.priceStepPerKg));
    store.setValue(QStringLiteral("grading/offGradeByHand"), Flag(settings.grading.offGradeByHand));
    store.setValue(QStringLiteral("grades/count"),
                   QString::number(static_cast<int>(settings.gradeTables.size())));
    for (std::size_t i = 0; i < settings.gradeTables.size(); ++i) {
        const GradeTable& table = settings.gradeTables[i];
        store.beginGroup(QStringLiteral("grades/%1").arg(static_cast<int>(i) + 1));
        store.setValue(QStringLiteral("variety"), FromUtf8(table.variety));
        store.setValue(QStringLiteral("reading"), FromUtf8(table.readingName));
        store.setValue(QStringLiteral("unit"), FromUtf8(table.unit));
        store.setValue(QStringLiteral("edition"), FromUtf8(table.edition));
        for (std::size_t g = 0; g < table.minimums.size(); ++g)
            store.setValue(QStringLiteral("grade%1").arg(static_cast<int>(g) + 1),
                           Number(table.minimums[g]));
        store.endGroup();
    }
    store.endGroup();
    // The status is worth asking for only after sync(), as QSettings may hold changes in memory
    // until then.
    store.sync();
    return store.status() == QSettings::NoError;
}

std::unique_ptr<QSettings> OpenRuleSettingsStore() {
    return OpenStationSettings();
}

}  // namespace velmora
