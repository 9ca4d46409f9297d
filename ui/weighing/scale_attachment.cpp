/*
 * Puts a scale's live panel below a window and moves weights from the scale's port into two weight
 * fields. useSettingsFile() starts it: it loads the settings, makes the shortcuts once and calls
 * attach(), which openSettings() calls again after an accepted dialog. attach() replaces panel and
 * port together and refits the window. Panel buttons and F2/F3 meet in take(), which uses port and
 * panel unchecked and so may run only while a scale is attached.
 */
#include "ui/weighing/scale_attachment.hpp"

#include <QShortcut>
#include <QWidget>

#include "ui/platform/gbk.hpp"
#include "ui/platform/qt_compat.hpp"
#include "ui/platform/window_frame.hpp"
#include "ui/station/scale_port.hpp"
#include "ui/station/station.hpp"
#include "ui/station/weight_field.hpp"
#include "ui/weighing/live_weight_panel.hpp"
#include "ui/weighing/scale_settings_dialog.hpp"

namespace velmora {

ScaleAttachment::ScaleAttachment(QWidget* window, QSize designSize, Station& station,
                                 WeightField* gross, WeightField* tare)
    : QObject(window),
      window_(window),
      designSize_(designSize),
      station_(station),
      gross_(gross),
      tare_(tare) {}

// The panel goes first because it points to the port, which the station then gives up for default
// settings. The QPointer is already null if the window has destroyed the panel as its child.
ScaleAttachment::~ScaleAttachment() {
    delete panel_.data();
    station_.attachScale(ScaleSettings{});
}

ScalePort* ScaleAttachment::port() const {
    return station_.scalePort();
}

void ScaleAttachment::useSettingsFile(const QString& file) {
    station_.useScaleSettings(file);
    // A later call changes only the settings. A second shortcut on the same key would make it
    // ambiguous, and Qt then stops emitting activated for it.
    if (settingsKey_ == nullptr) {
        settingsKey_ =
            new QShortcut(qt_compat::KeyWithModifiers(Qt::ControlModifier, Qt::Key_F2), window_);
        connect(settingsKey_, &QShortcut::activated, this, [this] { openSettings(); });
        for (const auto& [key, kind] : {std::pair{Qt::Key_F2, WeighingKind::Gross},
                                        std::pair{Qt::Key_F3, WeighingKind::Tare}}) {
            auto* shortcut = new QShortcut(QKeySequence(key), window_);
            // A plain copy, because a lambda cannot capture a structured binding before C++20.
            const WeighingKind taken = kind;
            // F2 and F3 stay registered without a scale and do nothing then.
            connect(shortcut, &QShortcut::activated, this, [this, taken] {
                if (port() != nullptr)
                    take(taken);
            });
        }
    }
    attach(station_.scaleSettings());
}

void ScaleAttachment::attach(const ScaleSettings& settings) {
    const bool wasAttached = panel_ != nullptr;
    // The panel may be the one whose 地磅设置 button is being handled: it goes once that is done.
    if (panel_ != nullptr) {
        panel_->hide();
        panel_->deleteLater();
        // Cleared at once although the old panel lives on until the event loop deletes it;
        // otherwise panelHeight() would still count it.
        panel_ = nullptr;
    }
    ScalePort* port = station_.attachScale(settings);
    if (port == nullptr) {
        // With no panel before and none now, the window's size has not changed and is left alone.
        if (wasAttached)
            refit();
        return;
    }
    panel_ = new LiveWeightPanel(port, window_);
    placePanel(ClientSizeFor(designSize_).height());
    connect(panel_, &LiveWeightPanel::grossAsked, this, [this] { take(WeighingKind::Gross); });
    connect(panel_, &LiveWeightPanel::tareAsked, this, [this] { take(WeighingKind::Tare); });
    connect(panel_, &LiveWeightPanel::settingsAsked, this, [this] { openSettings(); });
    panel_->show();
    refit();
    // Started last, so that what the port signals on opening already reaches a connected, visible
    // panel.
    port->start();
}

void ScaleAttachment::take(WeighingKind kind) {
    const QString fieldName =
        kind == WeighingKind::Gross ? QStringLiteral("毛重") : QStringLiteral("皮重");
    QString why;
    ScalePort* port = station_.scalePort();
    std::optional<TakenWeight> weight = port->takeWeight(kind, &why);
    // The test is on the text, so "20.0" is refused just as "20.5" is. The port has already handed
    // the weight out, so it is told that the take is cancelled, and the reset leads into the
    // common refusal below.
    if (weight && weight->kilograms.contains(u'.')) {
        // The weight fields take whole kilograms only.
        port->takeCancelled();
        why = QStringLiteral("地磅重量 %1 公斤带小数，%2只收整公斤：请把仪表设为整公斤")
                  .arg(weight->kilograms, fieldName);
        weight.reset();
    }
    if (!weight) {
        panel_->showRefusal(QStringLiteral("不能取%1：").arg(fieldName) + why);
        return;
    }
    field(kind).hold(*weight);
    panel_->showTaken(QStringLiteral("%1 %2 公斤取自地磅").arg(fieldName, weight->kilograms));
}

// Cancel leaves station, port and panel as they are. OK saves first and then attaches anew, even
// if nothing was altered. When the panel's own button opened the dialog, all this runs inside that
// button's click, which is why attach() defers the deletion.
void ScaleAttachment::openSettings() {
    ScaleSettingsDialog dialog(station_.scaleSettings(), SystemPorts(), window_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ScaleSettings settings = dialog.settings();
    station_.saveScaleSettings(settings);
    attach(settings);
}

int ScaleAttachment::panelHeight() const {
    return panel_ != nullptr ? LiveWeightPanel::kHeight : 0;
}

void ScaleAttachment::placePanel(int top) {
    if (panel_ != nullptr)
        panel_->setGeometry(0, top, ClientSizeFor(designSize_).width(), LiveWeightPanel::kHeight);
}

// Without a callback, a design of 500 x 400 becomes 500 x 482 with the panel and 500 x 400 again
// once it goes.
void ScaleAttachment::refit() {
    if (refit_)
        refit_();
    else
        FixOuterSizeAndCentre(window_, designSize_ + QSize(0, panelHeight()));
}

void ScaleAttachment::fillSources(ledger::LotEntry& lot) const {
    FillWeightSources(lot, *gross_, *tare_, port() != nullptr);
}

std::optional<TakenWeight> ScaleAttachment::takenWeight(WeighingKind kind) const {
    const std::optional<TakenWeight>& held = field(kind).held();
    // A weight held from a ticket can have the origin Scale too, but TicketWeight() copies neither
    // frame nor time, so a field with a ticket number gives nothing here.
    if (held && held->origin == WeightOrigin::Scale && field(kind).heldTicket().empty())
        return held;
    return std::nullopt;
}

}  // namespace velmora
