#include "ui/weighing/scale_attachment.hpp"

#include <QLineEdit>
#include <QSettings>
#include <QShortcut>
#include <QWidget>

#include "ui/platform/gbk.hpp"
#include "ui/platform/qt_compat.hpp"
#include "ui/platform/window_frame.hpp"
#include "ui/weighing/live_weight_panel.hpp"
#include "ui/station/scale_port.hpp"
#include "ui/weighing/scale_settings_dialog.hpp"

namespace velmora {

ScaleAttachment::ScaleAttachment(QWidget* window, QSize designSize, QLineEdit* gross,
                                 QLineEdit* tare)
    : QObject(window), window_(window), designSize_(designSize) {
    gross_.edit = gross;
    tare_.edit = tare;
    // An edit by the operator makes the field's weight a typed one.
    for (Field* entry : {&gross_, &tare_})
        connect(entry->edit, &QLineEdit::textEdited, this, [entry] { entry->taken.reset(); });
}

ScaleAttachment::~ScaleAttachment() {
    delete panel_.data();
}

void ScaleAttachment::useSettingsFile(const QString& file) {
    settingsFile_ = file;
    if (settingsKey_ == nullptr) {
        settingsKey_ =
            new QShortcut(qt_compat::KeyWithModifiers(Qt::ControlModifier, Qt::Key_F2), window_);
        connect(settingsKey_, &QShortcut::activated, this, [this] { openSettings(); });
        for (const auto& [key, kind] : {std::pair{Qt::Key_F2, WeighingKind::Gross},
                                        std::pair{Qt::Key_F3, WeighingKind::Tare}}) {
            auto* shortcut = new QShortcut(QKeySequence(key), window_);
            const WeighingKind taken = kind;
            connect(shortcut, &QShortcut::activated, this, [this, taken] {
                if (port_ != nullptr)
                    take(taken);
            });
        }
    }
    const QSettings store(file, QSettings::IniFormat);
    attach(ReadScaleSettings(store));
}

void ScaleAttachment::attach(const ScaleSettings& settings) {
    const bool wasAttached = panel_ != nullptr;
    // The panel may be the one whose 地磅设置 button is being handled: it goes once that is done.
    if (panel_ != nullptr) {
        panel_->hide();
        panel_->deleteLater();
        panel_ = nullptr;
    }
    port_.reset();
    if (!settings.configured()) {
        if (wasAttached)
            refit();
        return;
    }
    port_ = std::make_unique<ScalePort>(settings);
    panel_ = new LiveWeightPanel(port_.get(), window_);
    placePanel(ClientSizeFor(designSize_).height());
    connect(panel_, &LiveWeightPanel::grossAsked, this, [this] { take(WeighingKind::Gross); });
    connect(panel_, &LiveWeightPanel::tareAsked, this, [this] { take(WeighingKind::Tare); });
    connect(panel_, &LiveWeightPanel::settingsAsked, this, [this] { openSettings(); });
    panel_->show();
    refit();
    port_->start();
}

void ScaleAttachment::take(WeighingKind kind) {
    const QString fieldName =
        kind == WeighingKind::Gross ? QStringLiteral("毛重") : QStringLiteral("皮重");
    QString why;
    std::optional<TakenWeight> weight = port_->takeWeight(kind, &why);
    if (weight && weight->kilograms.contains(u'.')) {
        // The weight fields take whole kilograms only.
        port_->takeCancelled();
        why = QStringLiteral("地磅重量 %1 公斤带小数，%2只收整公斤：请把仪表设为整公斤")
                  .arg(weight->kilograms, fieldName);
        weight.reset();
    }
    if (!weight) {
        panel_->showRefusal(QStringLiteral("不能取%1：").arg(fieldName) + why);
        return;
    }
    Field& target = field(kind);
    target.edit->setText(weight->kilograms);
    target.taken = *weight;
    panel_->showTaken(QStringLiteral("%1 %2 公斤取自地磅").arg(fieldName, weight->kilograms));
}

void ScaleAttachment::openSettings() {
    QSettings store(settingsFile_, QSettings::IniFormat);
    ScaleSettingsDialog dialog(ReadScaleSettings(store), SystemPorts(), window_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ScaleSettings settings = dialog.settings();
    WriteScaleSettings(store, settings);
    attach(settings);
}

int ScaleAttachment::panelHeight() const {
    return panel_ != nullptr ? LiveWeightPanel::kHeight : 0;
}

void ScaleAttachment::placePanel(int top) {
    if (panel_ != nullptr)
        panel_->setGeometry(0, top, ClientSizeFor(designSize_).width(), LiveWeightPanel::kHeight);
}

void ScaleAttachment::refit() {
    if (refit_)
        refit_();
    else
        FixOuterSizeAndCentre(window_, designSize_ + QSize(0, panelHeight()));
}

void ScaleAttachment::fillSources(ledger::LotEntry& lot) const {
    if (port_ == nullptr)
        return;
    const auto source = [](const Field& entry) -> std::string {
        const QString text = entry.edit->text();
        if (text.isEmpty())
            return {};
        const bool fromScale = entry.taken && entry.taken->kilograms == text;
        return OriginKey(fromScale ? WeightOrigin::Scale : WeightOrigin::Typed);
    };
    lot.grossSource = source(gross_);
    lot.tareSource = source(tare_);
}

std::optional<TakenWeight> ScaleAttachment::takenWeight(WeighingKind kind) const {
    const Field& entry = field(kind);
    if (entry.taken && entry.taken->kilograms == entry.edit->text())
        return entry.taken;
    return std::nullopt;
}

}  // namespace velmora
