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

namespace velmora {
namespace {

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
    if (station.childGroups().contains(kScaleGroup) || !QFileInfo(file).isFile())
        return;
    const QSettings old(file, QSettings::IniFormat);
    station.beginGroup(kScaleGroup);
    for (const QString& key : old.allKeys())
        station.setValue(key, old.value(key));
    station.endGroup();
    station.sync();
}

ScaleSettings StationScaleSettings() {
    const std::unique_ptr<QSettings> station = OpenStationSettings();
    MoveScaleSettingsFile(*station, DefaultScaleSettingsFile());
    station->beginGroup(kScaleGroup);
    return ReadScaleSettings(*station);
}

void SaveStationScaleSettings(const ScaleSettings& settings) {
    const std::unique_ptr<QSettings> station = OpenStationSettings();
    station->beginGroup(kScaleGroup);
    WriteScaleSettings(*station, settings);
}

ScaleSettings ReadScaleSettings(const QSettings& store) {
    ScaleSettings settings;
    const ScaleSettings defaults;
    settings.portName = store.value(QStringLiteral("port/name")).toString();
    settings.baudRate = store.value(QStringLiteral("port/baud"), defaults.baudRate).toInt();
    settings.dataBits = static_cast<QSerialPort::DataBits>(
        store.value(QStringLiteral("port/dataBits"), int{defaults.dataBits}).toInt());
    settings.parity = static_cast<QSerialPort::Parity>(
        store.value(QStringLiteral("port/parity"), int{defaults.parity}).toInt());
    settings.stopBits = static_cast<QSerialPort::StopBits>(
        store.value(QStringLiteral("port/stopBits"), int{defaults.stopBits}).toInt());
    settings.serialNumber = store.value(QStringLiteral("port/serialNumber")).toString();
    settings.vendorId = static_cast<quint16>(store.value(QStringLiteral("port/vendorId")).toUInt());
    settings.productId =
        static_cast<quint16>(store.value(QStringLiteral("port/productId")).toUInt());
    const std::string key = ToUtf8(store.value(QStringLiteral("indicator/format")).toString());
    settings.format = IndicatorFormatFromKey(key).value_or(defaults.format);
    settings.pattern = store.value(QStringLiteral("indicator/pattern")).toString();
    StabilitySettings& rules = settings.stability;
    rules.frames = store.value(QStringLiteral("stability/frames"), rules.frames).toInt();
    rules.bandKg = DecimalOr(store, QStringLiteral("stability/bandKg"), rules.bandKg);
    rules.minMillis =
        store.value(QStringLiteral("stability/minMillis"), qint64{rules.minMillis}).toLongLong();
    rules.zeroBandKg = DecimalOr(store, QStringLiteral("stability/zeroBandKg"), rules.zeroBandKg);
    rules.staleMillis =
        store.value(QStringLiteral("stability/staleMillis"), qint64{rules.staleMillis})
            .toLongLong();
    return settings;
}

void WriteScaleSettings(QSettings& store, const ScaleSettings& settings) {
    store.setValue(QStringLiteral("port/name"), settings.portName);
    store.setValue(QStringLiteral("port/baud"), settings.baudRate);
    store.setValue(QStringLiteral("port/dataBits"), int{settings.dataBits});
    store.setValue(QStringLiteral("port/parity"), int{settings.parity});
    store.setValue(QStringLiteral("port/stopBits"), int{settings.stopBits});
    store.setValue(QStringLiteral("port/serialNumber"), settings.serialNumber);
    store.setValue(QStringLiteral("port/vendorId"), settings.vendorId);
    store.setValue(QStringLiteral("port/productId"), settings.productId);
    store.setValue(QStringLiteral("indicator/format"),
                   FromUtf8(IndicatorFormatKey(settings.format)));
    store.setValue(QStringLiteral("indicator/pattern"), settings.pattern);
    const StabilitySettings& rules = settings.stability;
    store.setValue(QStringLiteral("stability/frames"), rules.frames);
    store.setValue(QStringLiteral("stability/bandKg"), DecimalValue(rules.bandKg));
    store.setValue(QStringLiteral("stability/minMillis"), qint64{rules.minMillis});
    store.setValue(QStringLiteral("stability/zeroBandKg"), DecimalValue(rules.zeroBandKg));
    store.setValue(QStringLiteral("stability/staleMillis"), qint64{rules.staleMillis});
    store.sync();
}

}  // namespace velmora
