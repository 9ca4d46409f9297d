// Test support: every field of a RuleSettings as one "name=value" line, so that two settings
// compare field by field and a difference names its field.
#pragma once

#include <QString>
#include <QStringList>

#include "core/rule_settings.hpp"
#include "ui/platform/gbk.hpp"

namespace velmora::test {

// The whole number behind the decimal is printed, so 12.75 comes out as "127500" and no rounding
// for display can hide a difference.
inline QString DumpNumber(FixedDecimal value) {
    return QString::number(value.units());  // the exact ten-thousandths
}

// Appends to the caller's list. `where` starts each line, which keeps the table in force and the
// numbered tables apart in one dump.
inline void DumpTable(QStringList& lines, const QString& where, const StationTable& table) {
    lines << where + QStringLiteral(".name=") + FromUtf8(table.name);
    // One line for each band, numbered from 0, so a lost or extra band shows up as a changed line
    // count. The store's keys count from 1: band0 here is bands\1 in the file.
    for (std::size_t b = 0; b < table.bands.size(); ++b)
        lines << where + QStringLiteral(".band%1=%2,%3,%4")
                             .arg(b)
                             .arg(DumpNumber(table.bands[b].from), DumpNumber(table.bands[b].to),
                                  DumpNumber(table.bands[b].ratio));
    lines << where + QStringLiteral(".reject=") + DumpNumber(table.rejectAbove);
    lines << where + QStringLiteral(".reach=%1").arg(static_cast<int>(table.reach));
    const StationImpurity& impurity = table.impurity;
    // The mode fills %1 first; the five texts then fill %2 to %6 together. An absent cap is
    // written as "none", which keeps it distinct from a cap of 0 and avoids reading an empty
    // optional.
    lines << where + QStringLiteral(".impurity=%1,%2,%3,%4,%5,%6")
                         .arg(static_cast<int>(impurity.mode))
                         .arg(DumpNumber(impurity.flatRatio), DumpNumber(impurity.steps.step),
                              DumpNumber(impurity.steps.percentAbove),
                              DumpNumber(impurity.steps.percentBelow),
                              impurity.steps.capStepsBelow
                                  ? QString::number(*impurity.steps.capStepsBelow)
                                  : QStringLiteral("none"));
}

// The order of lines is fixed and follows the order of the lists, so the same tables in another
// order count as a difference.
inline QStringList DumpSettings(const RuleSettings& settings) {
    QStringList lines;
    lines << QStringLiteral("kind=%1").arg(static_cast<int>(settings.rules.kind));
    lines << QStringLiteral("totals=%1").arg(static_cast<int>(settings.rules.totals));
    // The table in force is a value of its own beside the list of tables, so it is dumped
    // separately even when it equals one of them.
    DumpTable(lines, QStringLiteral("inForce"), settings.rules.station);
    for (std::size_t i = 0; i < settings.stationTables.size(); ++i)
        DumpTable(lines, QStringLiteral("table%1").arg(i), settings.stationTables[i]);
    for (const VarietyStandard& standard : settings.standards)
        lines << QStringLiteral("standard=") + FromUtf8(standard.variety) + QLatin1Char(',') +
                     DumpNumber(standard.moisture) + QLatin1Char(',') +
                     DumpNumber(standard.impurity);
    lines << QStringLiteral("grading=%1,%2,%3")
                 .arg(settings.grading.enabled)
                 .arg(DumpNumber(settings.grading.priceStepPerKg))
                 .arg(settings.grading.offGradeByHand);
    // The minimums come last because their number may vary; the line simply grows with them.
    for (const GradeTable& table : settings.gradeTables) {
        QString line = QStringLiteral("grades=") + FromUtf8(table.variety) + QLatin1Char(',') +
                       FromUtf8(table.readingName) + QLatin1Char(',') + FromUtf8(table.unit) +
                       QLatin1Char(',') + FromUtf8(table.edition);
        for (const FixedDecimal minimum : table.minimums)
            line += QLatin1Char(',') + DumpNumber(minimum);
        lines << line;
    }
    return lines;
}

}  // namespace velmora::test
