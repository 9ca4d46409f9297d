// The station's scale as set up in 地磅设置: the serial port and its line settings, the
// indicator's format (or pattern) and the stability rules. Kept in the group "scale" of the
// station's settings file (settings_keys), or in a file of their own where a test names one; a
// station with no port named has no scale, and the program then does nothing about one.
#pragma once

#include <QSerialPort>
#include <QString>

#include "core/scale_frames.hpp"
#include "core/scale_stability.hpp"

class QSettings;

namespace velmora {

struct ScaleSettings {
    QString portName;  // "/dev/ttyUSB0", "COM3"; empty: no scale set up
    qint32 baudRate = 9600;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    IndicatorFormat format = IndicatorFormat::YaohuaA9;
    QString pattern;  // for IndicatorFormat::Pattern
    StabilitySettings stability;
    // The adapter the port was chosen as (from the list of ports), so that it is found again
    // when it comes back under another name; empty and 0 when unknown.
    QString serialNumber;
    quint16 vendorId = 0;
    quint16 productId = 0;

    bool configured() const { return !portName.isEmpty(); }
};

// The user's data folder's "scale.ini", where the scale's settings were kept before they joined
// the station's settings file.
QString DefaultScaleSettingsFile();

// Copies the keys of `file` (an earlier "scale.ini") into the group "scale" of `station`, once:
// only while the station has no such group. The file itself is left as it was.
void MoveScaleSettingsFile(QSettings& station, const QString& file);

// The scale's settings in the group "scale" of the station's settings file.
ScaleSettings StationScaleSettings();
void SaveStationScaleSettings(const ScaleSettings& settings);

ScaleSettings ReadScaleSettings(const QSettings& store);
void WriteScaleSettings(QSettings& store, const ScaleSettings& settings);

}  // namespace velmora
