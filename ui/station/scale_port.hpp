// ScalePort: the scale's serial port, read continuously. It opens the port set up in 地磅设置
// with Qt Serial Port, feeds what arrives to the core's frame reader and the frames to the
// scale's watch, and tells whenever the live weight or its state changes. When the port fails
// (the adapter pulled) it is closed and tried again every half second, under its name or,
// when the adapter's serial number or vendor and product ids are known, under whatever name the
// adapter now has. A port that stays silent for a few seconds is opened afresh too. A weight
// older than the watch's staleMillis is never shown as current: a timer brings "无数据".
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

#include "core/scale_reader.hpp"
#include "core/scale_stability.hpp"
#include "ui/station/scale_settings.hpp"
#include "ui/station/taken_weight.hpp"

namespace velmora {

// A serial port the system offers, as the port's list shows it.
struct PortCandidate {
    QString name;
    QString description;
    QString serialNumber;
    quint16 vendorId = 0;  // 0 when unknown
    quint16 productId = 0;
};
using PortLister = std::function<QList<PortCandidate>()>;

// The system's serial ports (QSerialPortInfo).
QList<PortCandidate> SystemPorts();

class ScalePort : public QObject {
    Q_OBJECT
  public:
    // Does nothing until start(). `lister` gives the ports to look for the adapter among.
    explicit ScalePort(ScaleSettings settings, QObject* parent = nullptr,
                       PortLister lister = &SystemPorts);
    ~ScalePort() override;

    // Opens the port, and keeps trying while it cannot.
    void start();

    const ScaleSettings& settings() const { return settings_; }
    bool isOpen() const { return port_.isOpen(); }
    // The name the port is open under (or was last tried under).
    const QString& portName() const { return portName_; }

    LiveState state() const;
    // The weight shown now ("36540"), empty under 无数据.
    QString weightText() const;
    // The state's text: 稳定, 动态, 超载 or 无数据.
    QString stateText() const;
    std::uint64_t badFrames() const { return reader_.badFrames(); }
    // The last whole frame, as received.
    const QByteArray& lastRawFrame() const { return lastRaw_; }

    // A stable weight to take as `kind`, with its frame and the time; or nothing, with the
    // reason in `whyRefused`.
    std::optional<TakenWeight> takeWeight(WeighingKind kind, QString* whyRefused);
    // The weight taken last was not used: the next one needs no return to zero for it.
    void takeCancelled() { watch_.takeCancelled(); }

  Q_SIGNALS:
    // The weight shown or its state changed (after each frame, and when the data stops).
    void liveChanged();
    // Bytes as they arrived, whole frames or not (the raw view).
    void bytesArrived(const QByteArray& bytes);
    // The port was opened under `name`.
    void opened(const QString& name);

  private:
    void tryOpen();
    bool openNamed(const QString& name);
    void readArrived();
    void failed(QSerialPort::SerialPortError error);
    void tick();
    std::int64_t now() const { return clock_.elapsed(); }

    ScaleSettings settings_;
    PortLister lister_;
    QSerialPort port_;
    QString portName_;
    ScaleFrameReader reader_;
    ScaleWatch watch_;
    QElapsedTimer clock_;
    QTimer reopenTimer_;
    QTimer tickTimer_;
    QByteArray lastRaw_;
    std::int64_t lastBytesAt_ = 0;
    LiveState shownState_ = LiveState::NoData;
};

}  // namespace velmora
