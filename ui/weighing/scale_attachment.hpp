// The weighbridge on the calculator. With a scale set up (地磅设置, kept in the settings file the
// program names), the live weight's panel goes below the designed controls, which keep their
// places and sizes, and the window grows by the panel's height; F2 takes the stable weight into
// 毛重编辑框, F3 into 皮重编辑框 (also the panel's buttons), and a refused take shows its reason on
// the panel. Ctrl+F2 opens 地磅设置, with or without a scale. With no scale set up, nothing of
// this is there and the window is as designed.
//
// Whatever the scale, the weight boxes (WeightField) keep where their text came from: a weight
// taken from the scale stays "scale" until the operator edits the box, any other text is
// "typed" (the lot's grossSource and tareSource).
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

#include "core/scale_stability.hpp"
#include "ledger/lot_record.hpp"
#include "ui/station/scale_settings.hpp"
#include "ui/station/taken_weight.hpp"
#include "ui/weighing/live_weight_panel.hpp"

class QShortcut;
class QWidget;

namespace velmora {

class ScalePort;
class Station;
class WeightField;

class ScaleAttachment : public QObject {
  public:
    // `window` is the calculator, `designSize` its outer size as designed; the scale and its
    // settings are the station's.
    ScaleAttachment(QWidget* window, QSize designSize, Station& station, WeightField* gross,
                    WeightField* tare);
    ~ScaleAttachment() override;

    // Reads the scale's settings from `file`, or from the station's settings file when `file`
    // is empty (and writes 地磅设置's changes there); attaches the scale when one is set up.
    void useSettingsFile(const QString& file);

    // The window's own fitting of what goes below its design, called when the panel comes or
    // goes; without one the window is fitted to its design and the panel.
    void setRefit(std::function<void()> refit) { refit_ = std::move(refit); }
    // The panel's height while a scale is attached, else 0, and its place below the design.
    int panelHeight() const;
    void placePanel(int top);

    // The lot's weights' sources and weigh ticket from the weight boxes (FillWeightSources).
    void fillSources(ledger::LotEntry& lot) const;
    // The weight in the field as taken from the scale (its frame and time), while the field
    // still shows it.
    std::optional<TakenWeight> takenWeight(WeighingKind kind) const;

    // The port and panel while a scale is attached, else null.
    ScalePort* port() const;
    LiveWeightPanel* panel() const { return panel_; }

  private:
    void attach(const ScaleSettings& settings);
    void take(WeighingKind kind);
    void openSettings();
    void refit();
    WeightField& field(WeighingKind kind) const {
        return kind == WeighingKind::Gross ? *gross_ : *tare_;
    }

    QWidget* window_;
    QSize designSize_;
    Station& station_;
    WeightField* gross_;
    WeightField* tare_;
    QPointer<LiveWeightPanel> panel_;
    QShortcut* settingsKey_ = nullptr;
    std::function<void()> refit_;
};

}  // namespace velmora
