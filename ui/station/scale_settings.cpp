/*
 * Translates ScaleSettings to and from QSettings keys, with one reader and one writer for every
 * place the settings can lie. Both use the keys relative to wherever the store stands: the station
 * variants enter the scale group first, while a scale's own file is passed with no group open. A
 * missing key leaves the default of the struct's member, so an empty store reads as a scale that
 * is not configured. A key added to the reader must be added to the writer under the same name and
 * in the same form.
 */
#include "ui/station/scale_settings.hpp"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <memory>
#include <string>

#include "core/fixed_decimal.hpp"
#include "ui/platform/data_folder.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/platform/station_settings.hpp"
#include "ui/station/settings_keys.hpp"

namespace velmora {
namespace {

namespace keys = settings_keys;

// A missing key and text that does not parse both give `fallback`. The value travels as text, so a
// decimal never passes through binary floating point on its way to or from the file.
FixedDecimal DecimalOr(const QSettings& store, const QString& key, FixedDecimal fallback) {
    if (!store.contains(key))
        return fallback;
    const std::string text = ToUtf8(store.value(key).toString());
    return ParseFixedDecimal(text).value_or(fallback);
}

QString DecimalValue(FixedDecimal value) {
    return FromUtf8(FixedDecimalText(value));
}

}  // namespace

QString DefaultScaleSettingsFile() {
    return QDir(UserDataFolder()).filePath(QStringLiteral("scale.ini"));
}

void MoveScaleSettingsFile(QSettings& station, const QString& file) {
    // An existing group wins, even one with a single key, so later changes are not overwritten by
    // the old file. childGroups() looks below the current group, so `station` must come with no
    // group open.
    if (station.childGroups().contains(keys::kScale) || !QFileInfo(file).isFile())
        return;
    const QSettings old(file, QSettings::IniFormat);
    station.beginGroup(keys::kScale);
    // allKeys() gives the full path within the file, so "port/name" lands as "scale/port/name" and
    // the reader finds it unchanged.
    for (const QString& key : old.allKeys())
        station.setValue(key, old.value(key));
    station.endGroup();
    station.sync();
}

ScaleSettings StationScaleSettings() {
    const std::unique_ptr<QSettings> station = OpenStationSettings();
    station->beginGroup(keys::kScale);
    return ReadScaleSettings(*station);
}

void SaveStationScaleSettings(const ScaleSettings& settings) {
    const std::unique_ptr<QSettings> station = OpenStationSettings();
    station->beginGroup(keys::kScale);
    WriteScaleSettings(*station, settings);
}

ScaleSettings ReadScaleSettings(const QSettings& store) {
    ScaleSettings settings;
    const ScaleSettings defaults;
    settings.portName = store.value(keys::kPortName).toString();
    // The default stands in only for a missing key; a stored text that is no number reads as 0.
    settings.baudRate = store.value(keys::kPortBaud, defaults.baudRate).toInt();
    settings.dataBits = static_cast<QSerialPort::DataBits>(
        store.value(keys::kPortDataBits, int{defaults.dataBits}).toInt());
    settings.parity = static_cast<QSerialPort::Parity>(
        store.value(keys::kPortParity, int{defaults.parity}).toInt());
    settings.stopBits = static_cast<QSerialPort::StopBits>(
        store.value(keys::kPortStopBits, int{defaults.stopBits}).toInt());
    // The adapter's identity needs no fallback: missing keys read as an empty string and 0, which
    // already mean unknown.
    settings.serialNumber = store.value(keys::kPortSerialNumber).toString();
    settings.vendorId = static_cast<quint16>(store.value(keys::kPortVendorId).toUInt());
    settings.productId = static_cast<quint16>(store.value(keys::kPortProductId).toUInt());
    const std::string key = ToUtf8(store.value(keys::kIndicatorFormat).toString());
    // A format key that is not recognised counts as a missing one.
    settings.format = IndicatorFormatFromKey(key).value_or(defaults.format);
    settings.pattern = store.value(keys::kIndicatorPattern).toString();
    // A reference into the result, whose members still hold their defaults here, so each line
    // below passes the member's present value as its own fallback.
    StabilitySettings& rules = settings.stability;
    rules.frames = store.value(keys::kStableFrames, rules.frames).toInt();
    rules.bandKg = DecimalOr(store, keys::kStableBandKg, rules.bandKg);
    rules.minMillis = store.value(keys::kStableMinMillis, qint64{rules.minMillis}).toLongLong();
    rules.zeroBandKg = DecimalOr(store, keys::kZeroBandKg, rules.zeroBandKg);
    rules.staleMillis = store.value(keys::kStaleMillis, qint64{rules.staleMillis}).toLongLong();
    return settings;
}

void WriteScaleSettings(QSettings& store, const ScaleSettings& settings) {
    store.setValue(keys::kPortName, settings.portName);
    store.setValue(keys::kPortBaud, settings.baudRate);
    // The line settings are stored as Qt's enum numbers, which the reader casts back: Data8,
    // NoParity and OneStop are written as 8, 0 and 1.
    store.setValue(keys::kPortDataBits, int{settings.dataBits});
    store.setValue(keys::kPortParity, int{settings.parity});
    store.setValue(keys::kPortStopBits, int{settings.stopBits});
    store.setValue(keys::kPortSerialNumber, settings.serialNumber);
    store.setValue(keys::kPortVendorId, settings.vendorId);
    store.setValue(keys::kPortProductId, settings.productId);
    store.setValue(keys::kIndicatorFormat, FromUtf8(IndicatorFormatKey(settings.format)));
    store.setValue(keys::kIndicatorPattern, settings.pattern);
    const StabilitySettings& rules = settings.stability;
    store.setValue(keys::kStableFrames, rules.frames);
    store.setValue(keys::kStableBandKg, DecimalValue(rules.bandKg));
    store.setValue(keys::kStableMinMillis, qint64{rules.minMillis});
    store.setValue(keys::kZeroBandKg, DecimalValue(rules.zeroBandKg));
    store.setValue(keys::kStaleMillis, qint64{rules.staleMillis});
    // Writes the file now rather than when the store is destroyed or the event loop gets to it.
    store.sync();
}

}  // namespace velmora
