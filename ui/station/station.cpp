/*
 * Owns the ledger session and the scale's port, and makes each only on request: the session at the
 * first ledger(), the port at attachScale(). An empty scaleFile_ sends both reading and saving of
 * the scale's settings to the station's shared file.
 */
#include "ui/station/station.hpp"

#include <QSettings>

#include "ui/platform/station_settings.hpp"
#include "ui/station/scale_port.hpp"

namespace velmora {

Station::Station(QString ledgerFile) : ledgerFile_(std::move(ledgerFile)) {}

// Defined here because the header only declares ScalePort, and unique_ptr needs the whole type to
// delete it.
Station::~Station() = default;

void Station::setLedgerFile(const QString& file) {
    ledgerFile_ = file;
    // References from ledger() end here; the next call makes a new session and runs onLedgerMade_
    // on it again.
    ledger_.reset();
}

LedgerSession& Station::ledger() {
    if (!ledger_) {
        ledger_ = std::make_unique<LedgerSession>(ledgerFile_.isEmpty() ? DefaultLedgerFile()
                                                                        : ledgerFile_);
        if (onLedgerMade_)
            onLedgerMade_(*ledger_);
    }
    return *ledger_;
}

void Station::useScaleSettings(const QString& file) {
    scaleFile_ = file;
    if (scaleFile_.isEmpty())
        MoveScaleSettingsFile(*OpenStationSettings(), DefaultScaleSettingsFile());
}

ScaleSettings Station::scaleSettings() const {
    if (scaleFile_.isEmpty())
        return StationScaleSettings();
    const QSettings store(scaleFile_, QSettings::IniFormat);
    return ReadScaleSettings(store);
}

void Station::saveScaleSettings(const ScaleSettings& settings) {
    if (scaleFile_.isEmpty()) {
        SaveStationScaleSettings(settings);
        return;
    }
    QSettings store(scaleFile_, QSettings::IniFormat);
    WriteScaleSettings(store, settings);
}

ScalePort* Station::attachScale(const ScaleSettings& settings) {
    // The old port goes before the new one is made, so two never hold the same device. Pointers
    // from scalePort() are invalid from here.
    port_.reset();
    if (settings.configured())
        port_ = std::make_unique<ScalePort>(settings);
    return port_.get();
}

WeightSource Station::weightSource() {
    if (weightSource_ || port_ == nullptr)
        return weightSource_;
    // Looks port_ up at each call, so a source handed out earlier follows a replaced or removed
    // port. It must not outlive the station.
    return [this](WeighingKind kind, QString* why) -> std::optional<TakenWeight> {
        if (port_ == nullptr) {
            *why = QStringLiteral("地磅未连接。");
            return std::nullopt;
        }
        return port_->takeWeight(kind, why);
    };
}

}  // namespace velmora
