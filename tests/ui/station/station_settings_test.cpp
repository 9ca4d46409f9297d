// The scale's settings in the station's settings file: an earlier "scale.ini" is moved into the
// group "scale" once, keeping every value it held, and never again over what the station keeps.
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "ui/station/scale_settings.hpp"
#include "ui/station/settings_keys.hpp"

using namespace velmora;

class StationSettingsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QVERIFY(folder_.isValid()); }

    void anEarlierScaleFileMovesInOnce() {
        const QString old = folder_.filePath(QStringLiteral("scale.ini"));
        ScaleSettings kept;
        kept.portName = QStringLiteral("/dev/ttyUSB0");
        kept.baudRate = 4800;
        kept.parity = QSerialPort::EvenParity;
        kept.format = IndicatorFormat::Pattern;
        kept.pattern = QStringLiteral("ww(?<kg>[0-9.]+)kg");
        kept.serialNumber = QStringLiteral("A9-00417");
        kept.vendorId = 0x1a86;
        kept.productId = 0x7523;
        kept.stability.frames = 7;
        {
            QSettings file(old, QSettings::IniFormat);
            WriteScaleSettings(file, kept);
        }
        const QByteArray oldBytes = ReadAll(old);
        QSettings station(folder_.filePath(QStringLiteral("Velmora.ini")), QSettings::IniFormat);
        station.setValue(settings_keys::kDailyGenerations, 20);  // the station's own keys stay

        MoveScaleSettingsFile(station, old);
        station.beginGroup(settings_keys::kScale);
        const ScaleSettings moved = ReadScaleSettings(station);
        station.endGroup();
        QCOMPARE(moved.portName, kept.portName);
        QCOMPARE(moved.baudRate, kept.baudRate);
        QCOMPARE(moved.parity, kept.parity);
        QCOMPARE(moved.format, kept.format);
        QCOMPARE(moved.pattern, kept.pattern);
        QCOMPARE(moved.serialNumber, kept.serialNumber);
        QCOMPARE(moved.vendorId, kept.vendorId);
        QCOMPARE(moved.productId, kept.productId);
        QCOMPARE(moved.stability.frames, kept.stability.frames);
        QCOMPARE(station.value(settings_keys::kDailyGenerations).toInt(), 20);
        QCOMPARE(ReadAll(old), oldBytes);  // the old file is left as it was

        // Changed in 地磅设置 since: a later start does not bring the old file back.
        station.setValue(settings_keys::kScale + u'/' + settings_keys::kPortName,
                         QStringLiteral("/dev/ttyS1"));
        MoveScaleSettingsFile(station, old);
        station.beginGroup(settings_keys::kScale);
        QCOMPARE(ReadScaleSettings(station).portName, QStringLiteral("/dev/ttyS1"));
        station.endGroup();
    }

    // No earlier file, nothing moved: the station knows no scale.
    void noEarlierFile() {
        QSettings station(folder_.filePath(QStringLiteral("fresh.ini")), QSettings::IniFormat);
        MoveScaleSettingsFile(station, folder_.filePath(QStringLiteral("missing.ini")));
        QVERIFY(!station.childGroups().contains(settings_keys::kScale));
        station.beginGroup(settings_keys::kScale);
        QVERIFY(!ReadScaleSettings(station).configured());
    }

  private:
    static QByteArray ReadAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder_;
};

QTEST_MAIN(StationSettingsTest)
#include "station_settings_test.moc"
