/*
 * Keeps a scale's serial port open and turns its bytes into weights that can be taken. Bytes pass
 * from the port through reader_, which cuts them into frames, to watch_, which judges the live
 * state and whether a weight may be taken. Two timers work beside this: one retries a port that
 * would not open, the other notices silence and changes of state that come with time alone.
 * Nothing happens until start() is called, and Qt's event loop must run for the timers and port
 * signals to arrive.
 */
#include "ui/station/scale_port.hpp"

#include <QDateTime>
#include <QSerialPortInfo>

#include <string>
#include <string_view>
#include <utility>

#include "core/fixed_decimal.hpp"
#include "ui/platform/gbk.hpp"

namespace velmora {
namespace {

// How often a closed port is tried again, and the clock that brings 无数据.
constexpr int kReopenMillis = 500;
constexpr int kTickMillis = 100;
// A port open but silent this long is closed and opened again (an adapter that went away
// without an error).
constexpr std::int64_t kSilentReopenMillis = 3000;

// A serial number, when set, decides alone, even if vendor and product would match. Otherwise both
// ids must match, and a vendor id of 0 means none was set, so it does not match ports that report
// no id.
bool SameAdapter(const PortCandidate& candidate, const ScaleSettings& settings) {
    if (!settings.serialNumber.isEmpty())
        return candidate.serialNumber == settings.serialNumber;
    return settings.vendorId != 0 && candidate.vendorId == settings.vendorId &&
           candidate.productId == settings.productId;
}

}  // namespace

QList<PortCandidate> SystemPorts() {
    QList<PortCandidate> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        PortCandidate port;
        port.name = info.portName();
        port.description = info.description();
        port.serialNumber = info.serialNumber();
        port.vendorId = info.hasVendorIdentifier() ? info.vendorIdentifier() : 0;
        port.productId = info.hasProductIdentifier() ? info.productIdentifier() : 0;
        ports.append(port);
    }
    return ports;
}

// settings_ takes over the parameter first, and portName_, reader_ and watch_ are built from the
// member. Members are initialised in the order of their declaration, so settings_ must stay
// declared before them.
ScalePort::ScalePort(ScaleSettings settings, QObject* parent, PortLister lister)
    : QObject(parent),
      settings_(std::move(settings)),
      lister_(std::move(lister)),
      portName_(settings_.portName),
      reader_(settings_.format, ToUtf8(settings_.pattern)),
      watch_(settings_.stability) {
    clock_.start();
    reopenTimer_.setInterval(kReopenMillis);
    tickTimer_.setInterval(kTickMillis);
    connect(&reopenTimer_, &QTimer::timeout, this, [this] { tryOpen(); });
    connect(&tickTimer_, &QTimer::timeout, this, [this] { tick(); });
    connect(&port_, &QSerialPort::readyRead, this, [this] { readArrived(); });
    connect(&port_, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { failed(error); });
}

ScalePort::~ScalePort() = default;

// The tick starts whether or not the port opens, so the state is kept up to date without a scale
// too.
void ScalePort::start() {
    tickTimer_.start();
    tryOpen();
}

void ScalePort::tryOpen() {
    if (port_.isOpen())
        return;
    // The adapter by its identity first, wherever it is now; else the name set up.
    bool open = false;
    if (!settings_.serialNumber.isEmpty() || settings_.vendorId != 0) {
        for (const PortCandidate& candidate : lister_()) {
            // A matching adapter that will not open does not end the search; the next match is
            // tried, then the configured name.
            if (SameAdapter(candidate, settings_) && openNamed(candidate.name)) {
                open = true;
                break;
            }
        }
    }
    if (!open)
        open = openNamed(settings_.portName);
    if (open) {
        reopenTimer_.stop();
        // Drops what is left of a frame cut off by the last closing, so it is not joined to new
        // bytes. Setting lastBytesAt_ gives the new connection its full silent time before tick()
        // closes it.
        reader_.reset();
        lastBytesAt_ = now();
        Q_EMIT opened(portName_);
    } else {
        reopenTimer_.start();
    }
}

bool ScalePort::openNamed(const QString& name) {
    // Set before opening, so after a failure it holds the name last tried.
    portName_ = name;
    port_.setPortName(name);
    port_.setBaudRate(settings_.baudRate);
    port_.setDataBits(settings_.dataBits);
    port_.setParity(settings_.parity);
    port_.setStopBits(settings_.stopBits);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadOnly))
        return false;
    // What waited in the line before it was opened is old.
    port_.clear();
    return true;
}

void ScalePort::readArrived() {
    const QByteArray bytes = port_.readAll();
    if (bytes.isEmpty())
        return;
    const std::int64_t at = now();
    // Any bytes count as a sign of life, even when they complete no frame. Frames from one read
    // share one time.
    lastBytesAt_ = at;
    const std::vector<ScaleFrame> frames =
        reader_.feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    for (const ScaleFrame& frame : frames)
        watch_.feed(frame, at);
    if (!frames.empty()) {
        const std::string& raw = frames.back().raw;
        lastRaw_ = QByteArray(raw.data(), static_cast<qsizetype>(raw.size()));
    }
    Q_EMIT bytesArrived(bytes);
    if (!frames.empty()) {
        // Storing the state before the signal keeps the next tick from announcing it again. The
        // signal is sent even if the state is unchanged, since the weight may differ.
        shownState_ = watch_.state(at);
        Q_EMIT liveChanged();
    }
}

void ScalePort::failed(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
        return;
    // Opening errors are the reopening's own; an open port that fails is closed and tried again.
    if (port_.isOpen()) {
        port_.close();
        reopenTimer_.start();
        // Reports a changed state at once instead of at the next timer tick.
        tick();
    }
}

void ScalePort::tick() {
    const std::int64_t at = now();
    // With the last bytes at 10000 ms, a tick at 13000 leaves the port open and one at 13100
    // closes and reopens it.
    if (port_.isOpen() && at - lastBytesAt_ > kSilentReopenMillis) {
        port_.close();
        tryOpen();
    }
    const LiveState state = watch_.state(at);
    if (state != shownState_) {
        shownState_ = state;
        Q_EMIT liveChanged();
    }
}

LiveState ScalePort::state() const {
    return watch_.state(now());
}

QString ScalePort::weightText() const {
    const std::optional<ScaleFrame> frame = watch_.current(now());
    // Overload and underload give an empty text, as having no current frame does.
    if (!frame || frame->overload || frame->underload)
        return {};
    return FromUtf8(FixedDecimalText(frame->kilograms));
}

QString ScalePort::stateText() const {
    return FromUtf8(LiveStateText(state()));
}

// On refusal the reason is written if whyRefused is not null, and watch_ is left unmarked. On
// success whyRefused is untouched, and weight and raw bytes come from the very frame that was
// judged, not from a later one.
std::optional<TakenWeight> ScalePort::takeWeight(WeighingKind kind, QString* whyRefused) {
    const TakeDecision decision = watch_.canTake(now(), kind);
    if (!decision.allowed) {
        if (whyRefused != nullptr)
            *whyRefused = FromUtf8(decision.reason);
        return std::nullopt;
    }
    watch_.taken(kind);
    TakenWeight weight;
    weight.kilograms = FromUtf8(FixedDecimalText(decision.frame.kilograms));
    weight.origin = WeightOrigin::Scale;
    weight.rawFrame =
        QByteArray(decision.frame.raw.data(), static_cast<qsizetype>(decision.frame.raw.size()));
    weight.takenAt = QDateTime::currentDateTime();
    return weight;
}

}  // namespace velmora
