// Test support: the simulated indicator (scale_simulator) as a child process on a
// pseudo-terminal, driven by its command lines, and the settings of a scale on its line.
#pragma once

#include <QProcess>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTest>

#include "ui/station/scale_settings.hpp"

namespace velmora::test {

class SimulatorProcess {
  public:
    ~SimulatorProcess() {
        if (process_.state() != QProcess::NotRunning) {
            send("quit");
            if (!process_.waitForFinished(2000))
                process_.kill();
            process_.waitForFinished(2000);
        }
    }

    // Starts the simulator for `format` ("yaohua-a9", ...); true once it named its line.
    bool start(const QString& format, int periodMs = 50) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(VELMORA_SCALE_SIMULATOR),
                       {QStringLiteral("--format"), format, QStringLiteral("--period-ms"),
                        QString::number(periodMs)});
        return process_.waitForStarted(5000) && !waitForSlave().isEmpty();
    }

    void send(const QString& command) {
        process_.write((command + u'\n').toUtf8());
        process_.waitForBytesWritten(1000);
    }

    // The next line's name the simulator prints ("slave /dev/pts/7"); empty when none came.
    QString waitForSlave() {
        for (int waited = 0; waited < 50; ++waited) {
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                if (line.startsWith(QStringLiteral("slave "))) {
                    slave_ = line.mid(6);
                    return slave_;
                }
            }
            process_.waitForReadyRead(100);
        }
        return {};
    }

    // The line's name now.
    const QString& slave() const { return slave_; }

  private:
    QProcess process_;
    QString slave_;
};

// A scale on `port` reading `format`, at the default stability rules.
inline ScaleSettings SimulatedScale(const QString& port, const QString& format) {
    ScaleSettings settings;
    settings.portName = port;
    settings.format =
        IndicatorFormatFromKey(format.toStdString()).value_or(IndicatorFormat::YaohuaA9);
    return settings;
}

}  // namespace velmora::test
