// The station's rule settings kept between runs, where the platform keeps a program's settings
// (an INI file, see OpenRuleSettingsStore), under the group "rules". Numbers are written as
// their exact decimal text ("12.5", "0.65"), never as binary floating point, so that what is
// read back is what was stored.
#pragma once

#include <QString>
#include <memory>

#include "core/rule_settings.hpp"

class QSettings;

namespace velmora {

struct LoadedRuleSettings {
    RuleSettings settings;
    // Empty when the settings were read whole (or none were stored yet). Otherwise what was
    // wrong with the stored settings, in Chinese, and `settings` holds the defaults: a damaged
    // or hand-edited file never gives a rule the station did not set.
    QString problem;
};

// Reads the rule settings from `store`. An absent group gives the defaults and no problem; an
// unreadable number, an unknown name, a station table that CheckStationTable refuses, a grade
// table that CheckGradeTable refuses, a missing table in force or a file that cannot be parsed
// gives the defaults and the problem.
LoadedRuleSettings LoadRuleSettings(QSettings& store);

// Replaces the group "rules" of `store` with `settings` and writes it out (QSettings::sync).
// False, with the store's status, when the file could not be written.
bool SaveRuleSettings(QSettings& store, const RuleSettings& settings);

// The program's settings file: organisation and program "Velmora", an INI file in the user's
// scope on every system (on Linux ~/.config/Velmora/Velmora.ini, on Windows
// %APPDATA%\Velmora\Velmora.ini), read and written as UTF-8.
std::unique_ptr<QSettings> OpenRuleSettingsStore();

// True when the two hold the same rule, tables, standards and grading, field by field.
bool SameRuleSettings(const RuleSettings& a, const RuleSettings& b);

// The standard moisture a station table is checked against: the highest of the varieties'
// standards (a reject limit must lie above every variety's), 0 when there are none.
FixedDecimal HighestStandardMoisture(const RuleSettings& settings);

}  // namespace velmora
