// The running buying point, below the windows that show it: the ledger session on the one
// ledger file, the rule in force, the scale's settings and its port, and where a weighing takes
// the scale's weight. The program makes one station, then the calculator on it; every window
// that needs the ledger, the rule or the scale is handed the station and asks it.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "core/rule_settings.hpp"
#include "ui/station/ledger_session.hpp"
#include "ui/station/scale_settings.hpp"
#include "ui/station/taken_weight.hpp"

namespace velmora {

class ScalePort;

class Station {
  public:
    // `ledgerFile`: the ledger's SQLite file, DefaultLedgerFile() when empty.
    explicit Station(QString ledgerFile = {});
    ~Station();
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    // The ledger file (DefaultLedgerFile() when empty); the session on another one is let go.
    void setLedgerFile(const QString& file);

    // The ledger session, made when first asked (no file is opened or made until the session
    // needs it); `onMade` runs once on it first, where one is set.
    LedgerSession& ledger();
    void setOnLedgerMade(std::function<void(LedgerSession&)> onMade) {
        onLedgerMade_ = std::move(onMade);
    }

    // The rule the lots are deducted and priced by (DefaultRuleSettings() until set).
    const RuleSettings& rules() const { return rules_; }
    void setRules(const RuleSettings& rules) { rules_ = rules; }

    // Where the scale's settings are kept: a file of their own when `file` names one (the keys
    // at its top), else the station's settings file (StationScaleSettings), into which an
    // earlier "scale.ini" is moved now, once.
    void useScaleSettings(const QString& file);
    ScaleSettings scaleSettings() const;
    void saveScaleSettings(const ScaleSettings& settings);
    // The port on the scale set up in the settings (replacing the one before), or none when
    // they name no port.
    ScalePort* attachScale(const ScaleSettings& settings);
    ScalePort* scalePort() const { return port_.get(); }

    // Where a weighing takes the scale's weight: the source set, else the attached port's;
    // none where neither is (weights are typed).
    WeightSource weightSource();
    void setWeightSource(WeightSource source) { weightSource_ = std::move(source); }

  private:
    QString ledgerFile_;
    std::unique_ptr<LedgerSession> ledger_;
    std::function<void(LedgerSession&)> onLedgerMade_;
    RuleSettings rules_ = DefaultRuleSettings();
    QString scaleFile_;  // empty: the station's settings file
    std::unique_ptr<ScalePort> port_;
    WeightSource weightSource_;
};

}  // namespace velmora
